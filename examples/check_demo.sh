#!/usr/bin/env bash
# `make demo-check`: the public header as strict C99, the example host on Linux and against the
# DLL under Wine with what both wrote compared, and the example built against the installed
# trees (CMake package and pkg-config). Expects the libraries built in LINUX_BUILD and DLL_BUILD.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_build=${LINUX_BUILD:-build/linux}
dll_build=${DLL_BUILD:-build/dll}
out=${DEMO_CHECK_DIR:-build/demo-check}
rm -rf "$out"
mkdir -p "$out"/linux "$out"/dll "$out"/installed-cmake "$out"/installed-pkgconfig
out=$root/$out
flags=(-std=c99 -O2 -Wall -Wextra -pedantic -Werror -ffp-contract=off -I"$root"/include)
windows_flags=(-msse2 -mfpmath=sse -static)
mingw_cc=${MINGW_CC:-i686-w64-mingw32-gcc-posix}

echo "== public header: declarations and strict C99"
python3 tests/header/check_declarations.py src/exports/export_list.txt include/zoradid32/zoradid32.h
gcc "${flags[@]}" -c tests/header/public_header_c99.c -o "$out"/header_linux.o
"$mingw_cc" "${flags[@]}" -msse2 -mfpmath=sse -c tests/header/public_header_c99.c -o "$out"/header_dll.o
g++ -std=c++11 -Wall -Wextra -pedantic -Werror -I"$root"/include -x c++ -fsyntax-only tests/header/public_header_c99.c
echo "compiles with gcc and $mingw_cc (-std=c99 -Wall -Wextra -pedantic -Werror), and as C++11"

echo "== example host on Linux"
gcc "${flags[@]}" examples/zoradid_demo.c -o "$out"/linux/zoradid_demo -L"$root/$linux_build" -lZoradid32 -lm \
  -Wl,-rpath,"$root/$linux_build"
(cd "$out"/linux && ./zoradid_demo)

printf 'not a grid\n' >"$out"/linux/not_a_grid.txt
if (cd "$out"/linux && ./zoradid_demo -o . not_a_grid.txt 2>refusal.txt); then
  echo "the example accepted a file that is no grid"; exit 1
fi
grep -q "GRDRDH refused not_a_grid.txt (status -1006)" "$out"/linux/refusal.txt
echo "a file that is no grid: $(cat "$out"/linux/refusal.txt)"

echo "== example host against the DLL"
"$mingw_cc" "${flags[@]}" "${windows_flags[@]}" examples/zoradid_demo.c "$dll_build"/libZoradid32.dll.a \
  -o "$out"/dll/zoradid_demo.exe
dll=$dll_build/bin/Zoradid32.dll
[ -f "$dll" ] || dll=$dll_build/Zoradid32.dll
cp "$dll" "$out"/dll/
can_run_windows=
if WINEDEBUG=-all wine cmd /c exit 0 >/dev/null 2>&1; then
  can_run_windows=yes
  (cd "$out"/dll && WINEDEBUG=-all wine zoradid_demo.exe)
  echo "== Linux and DLL outputs"
  python3 examples/compare_demo_outputs.py "$out"/linux "$out"/dll
else
  echo "This machine cannot run 32-bit Windows programs: the DLL's example is built, not run."
fi

echo "== example host against the installed Linux tree"
cmake --install "$linux_build" --prefix "$out"/install >/dev/null
cmake -S examples -B "$out"/cmake-linux -G Ninja -DCMAKE_PREFIX_PATH="$out"/install >/dev/null
cmake --build "$out"/cmake-linux >/dev/null
(cd "$out"/installed-cmake && "$out"/cmake-linux/zoradid_demo >/dev/null)
python3 examples/compare_demo_outputs.py "$out"/linux "$out"/installed-cmake >/dev/null
echo "find_package(Zoradid32): built, ran, same outputs"
read -r -a package_flags <<<"$(PKG_CONFIG_PATH="$out"/install/lib/pkgconfig pkg-config --cflags --libs zoradid32)"
gcc "${flags[@]}" examples/zoradid_demo.c "${package_flags[@]}" -lm -Wl,-rpath,"$out"/install/lib \
  -o "$out"/installed-pkgconfig/zoradid_demo
(cd "$out"/installed-pkgconfig && ./zoradid_demo >/dev/null)
python3 examples/compare_demo_outputs.py "$out"/linux "$out"/installed-pkgconfig >/dev/null
echo "pkg-config zoradid32: built, ran, same outputs"

echo "== example host against the installed Windows tree"
cmake --install "$dll_build" --prefix "$out"/install-dll >/dev/null
for file in bin/Zoradid32.dll lib/libZoradid32.dll.a include/zoradid32/zoradid32.h lib/cmake/Zoradid32/Zoradid32Config.cmake; do
  [ -f "$out/install-dll/$file" ] || { echo "missing from the Windows install tree: $file"; exit 1; }
done
cmake -S examples -B "$out"/cmake-dll -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root"/cmake/mingw-i686.cmake \
  -DCMAKE_PREFIX_PATH="$out"/install-dll >/dev/null
cmake --build "$out"/cmake-dll >/dev/null
if [ -n "${can_run_windows:-}" ]; then
  mkdir -p "$out"/installed-dll
  cp "$out"/install-dll/bin/Zoradid32.dll "$out"/cmake-dll/zoradid_demo.exe "$out"/installed-dll/
  (cd "$out"/installed-dll && WINEDEBUG=-all wine zoradid_demo.exe >/dev/null)
  python3 examples/compare_demo_outputs.py "$out"/linux "$out"/installed-dll >/dev/null
  echo "find_package(Zoradid32) with MinGW: built against the import library, ran under Wine, same outputs"
else
  echo "find_package(Zoradid32) with MinGW: built against the import library"
fi
echo "demo-check: all passed"

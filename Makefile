# Commands over the CMake presets. Each installs what it lacks on Debian first.
SHELL := /bin/bash
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
JOBS ?= $(shell nproc)

.PHONY: all test test-32 test-faults fuzz fuzz-smoke fuzz-replay-32 tools-fuzz dll test-dll check bench demo demo-check tools tools-dll tools-check clean

all: test

# Debian packages each command needs; installed only when missing.
define need
	@missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then echo "installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing >/dev/null; fi
endef

tools:
	$(call need,g++ cmake ninja-build libgtest-dev libgmock-dev python3 locales)

tools-dll: tools
	@dpkg --print-foreign-architectures | grep -q i386 || { echo "adding the i386 architecture for Wine"; $(SUDO) dpkg --add-architecture i386; $(SUDO) apt-get update -qq; }
	$(call need,g++-mingw-w64-i686-posix binutils-mingw-w64-i686 googletest wine wine32:i386)

tools-check: tools
	$(call need,clang-format clang-tidy)

test: tools
	cmake --preset linux >/dev/null
	cmake --build --preset linux -j $(JOBS)
	ctest --preset linux

# The 32-bit Linux build (gcc -m32, ASan, UBSan): the DLL's widths with the sanitizers' eyes.
test-32: tools
	$(call need,g++-multilib googletest)
	cmake --preset linux32 >/dev/null
	cmake --build --preset linux32 -j $(JOBS)
	ctest --preset linux32

# The file fault sweep, against a core built with the test-only seam.
test-faults: tools
	cmake --preset faults >/dev/null
	cmake --build --preset faults -j $(JOBS) --target test_faults
	ctest --preset faults -R test_faults

# The libFuzzer harnesses (clang, ASan, UBSan), each run for FUZZ_SECONDS, side by side, from
# seeds made from every format's sample and the kept cases. Inputs that broke a property land
# in build/fuzz/findings/.
# FUZZ_RUNS and FUZZ_SEED, when set, bound the runs and fix the mutations; with a fresh
# FUZZ_CORPUS (the seeds alone) such a run repeats on any machine.
FUZZ_SECONDS ?= 900
FUZZ_CORPUS ?= build/fuzz/corpus
FUZZ_LIMITS = -max_total_time=$(FUZZ_SECONDS) $(if $(FUZZ_RUNS),-runs=$(FUZZ_RUNS)) $(if $(FUZZ_SEED),-seed=$(FUZZ_SEED))
FUZZERS := header_import byte_rasters contour_mask arguments
# Per harness: the argument harness holds every call to a second and to 64 MiB in any one
# allocation, and builds inputs up to the arguments of the longest prototypes at once.
fuzz_options = $(if $(filter arguments,$(1)),-timeout=1 -malloc_limit_mb=64 -max_len=1024 -len_control=0,-timeout=30)

tools-fuzz: tools
	$(call need,clang-14 libclang-rt-14-dev)

fuzz: tools-fuzz
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_seeds $(addprefix fuzz_,$(FUZZERS))
	build/fuzz/tests/fuzz_seeds $(FUZZ_CORPUS) >/dev/null
	@mkdir -p build/fuzz/findings; status=0; pids=""; \
	$(foreach h,$(FUZZERS),kept=tests/fuzz/cases/$(h); [ -d $$kept ] || kept=; \
	  build/fuzz/tests/fuzz_$(h) $(FUZZ_LIMITS) -rss_limit_mb=2048 $(call fuzz_options,$(h)) \
	    -artifact_prefix=$(CURDIR)/build/fuzz/findings/$(h)- $(FUZZ_CORPUS)/$(h) $$kept >build/fuzz/$(h).log 2>&1 & pids="$$pids $$!";) \
	for p in $$pids; do wait $$p || status=1; done; \
	for h in $(FUZZERS); do echo "$$h: $$(grep -h '^Done' build/fuzz/$$h.log || echo 'stopped early')"; done; \
	if [ $$status != 0 ]; then echo "A fuzzer found a fault: see build/fuzz/*.log and build/fuzz/findings/."; exit 1; fi

# The short run of every harness in CI: the same mutations on every machine.
fuzz-smoke:
	rm -rf build/fuzz/smoke-corpus
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=180 FUZZ_RUNS=15000 FUZZ_SEED=1 FUZZ_CORPUS=build/fuzz/smoke-corpus

# Every harness's kept cases and its smoke-run corpus (from make fuzz-smoke, when there) through
# the 32-bit build (gcc -m32, ASan, UBSan), the harness entry under a plain main.
fuzz-replay-32: tools
	$(call need,g++-multilib googletest)
	cmake --preset linux32 >/dev/null
	cmake --build --preset linux32 -j $(JOBS) --target $(addprefix replay_,$(FUZZERS))
	@export UBSAN_OPTIONS=abort_on_error=1:print_stacktrace=1 ASAN_OPTIONS=abort_on_error=1; \
	for h in $(FUZZERS); do \
	  inputs=""; for d in tests/fuzz/cases/$$h build/fuzz/smoke-corpus/$$h; do [ -d $$d ] && inputs="$$inputs $$d"; done; \
	  printf '%s: ' $$h; build/linux32/tests/replay_$$h $$inputs || { echo "$$h: a replayed input found a fault"; exit 1; }; \
	done

dll: tools-dll
	cmake --preset dll >/dev/null
	cmake --build --preset dll -j $(JOBS) --target Zoradid32

test-dll: tools-dll
	cmake --preset dll >/dev/null
	cmake --build --preset dll -j $(JOBS)
	@if WINEDEBUG=-all wine cmd /c exit 0 >/dev/null 2>&1; then \
	  WINEDEBUG=-all ctest --preset dll; \
	else \
	  echo "This machine cannot run 32-bit Windows programs: checking the DLL's exports only."; \
	  ctest --preset dll -R export_list; \
	fi

check: tools-check
	@echo "clang-format"; git ls-files '*.cpp' '*.hpp' '*.h' '*.c' | xargs clang-format --dry-run -Werror
	cmake --preset check >/dev/null
	cmake --build --preset check -j $(JOBS)
	@echo "clang-tidy"; git ls-files 'src/*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy -p build/check --quiet --warnings-as-errors='*' 2>/dev/null
	ctest --preset check

# The benchmark table (bench/run.py): the optimised library against GDAL and SciPy, and the DLL
# under Wine through the C host bench/zoradid_bench.c.
BENCH_PYTHON ?= /usr/bin/python3
bench: tools-dll
	$(call need,python3-gdal python3-scipy python3-numpy gdal-bin)
	cmake --preset linux >/dev/null
	cmake --build --preset linux -j $(JOBS) --target Zoradid32
	cmake --preset dll >/dev/null
	cmake --build --preset dll -j $(JOBS) --target Zoradid32
	i686-w64-mingw32-gcc-posix $(DEMO_CFLAGS) -msse2 -mfpmath=sse -static bench/zoradid_bench.c \
	  build/dll/libZoradid32.dll.a -o build/dll/bin/zoradid_bench.exe
	$(BENCH_PYTHON) bench/run.py

# The example host (examples/zoradid_demo.c) on a sample terrain it makes, or on GRID=file.
DEMO_CFLAGS := -std=c99 -O2 -Wall -Wextra -pedantic -Werror -ffp-contract=off -Iinclude
demo: tools
	cmake --preset linux >/dev/null
	cmake --build --preset linux -j $(JOBS) --target Zoradid32
	@mkdir -p build/demo
	gcc $(DEMO_CFLAGS) examples/zoradid_demo.c -o build/demo/zoradid_demo -Lbuild/linux -lZoradid32 -lm \
	  -Wl,-rpath,$(CURDIR)/build/linux
	cd build/demo && ./zoradid_demo -o $(CURDIR)/build/demo $(if $(GRID),"$(abspath $(GRID))")

# The example on Linux and against the DLL under Wine, outputs compared; built against the
# installed trees; the public header as strict C99.
demo-check: tools-dll
	$(call need,pkgconf)
	cmake --preset linux >/dev/null
	cmake --build --preset linux -j $(JOBS) --target Zoradid32
	cmake --preset dll >/dev/null
	cmake --build --preset dll -j $(JOBS) --target Zoradid32
	bash examples/check_demo.sh

clean:
	rm -rf build

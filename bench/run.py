#!/usr/bin/env python3
"""Prints one table: for every case of the bench/cases_*.py modules, our time and the peer's on
the same generated input, their ratio, the target ratio, our peak memory, and the time of the
32-bit DLL on the same input with its ratio to ours.

Times are of the calls alone, in this process, the best of a few runs in each of a few rounds in
which ours, the peer's and the DLL's take turns. Peak memory is the growth of the peak resident
set over the setup, measured for our call in a fresh process. The DLL's
calls are made by the C host bench/zoradid_bench.c under Wine, which times them itself, so that
Wine's start is not counted. Everything runs single-threaded. A benchmark, not a test: nothing
here decides a build."""

import os

for variable in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS", "GDAL_NUM_THREADS"):
    os.environ[variable] = "1"
os.environ["GDAL_PAM_ENABLED"] = "NO"  # no .aux.xml side files

import argparse
import importlib
import json
import math
import resource
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
DLL_HOST = HERE.parent / "build" / "dll" / "bin" / "zoradid_bench.exe"
WINE_ENVIRONMENT = dict(os.environ, WINEDEBUG="-all")


def modules():
    for path in sorted(HERE.glob("cases_*.py")):
        yield path.stem, importlib.import_module(path.stem)


def best_time(call, prepare, context, runs):
    best = float("inf")
    for _ in range(runs):
        if prepare:
            prepare(context)
        start = time.perf_counter()
        call(context)
        best = min(best, time.perf_counter() - start)
    return best


def peak_growth_mib(module, case, context):
    """Our call alone in a fresh process: growth of ru_maxrss over its setup."""
    result = subprocess.run(
        [sys.executable, __file__, "--memory", module, case, json.dumps(context)],
        capture_output=True, text=True, check=False)
    if result.returncode != 0:
        return float("nan")
    return float(result.stdout.strip().splitlines()[-1])


def peak_resident_kib():
    """The peak resident set of this process image, in KiB. ru_maxrss survives exec and so
    would carry the parent's peak; the kernel's per-image high-water mark does not."""
    try:
        with open("/proc/self/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss


def measure_memory(module_name, case_name, context_text):
    module = importlib.import_module(module_name)
    case = next(c for c in module.CASES if c.name == case_name)
    context = json.loads(context_text)
    import support
    support.library()
    if case.prepare:
        case.prepare(context)
    before = peak_resident_kib()
    case.ours(context)
    after = peak_resident_kib()
    print(f"{(after - before) / 1024.0:.1f}")


def dll_unavailable():
    """Why the DLL cannot be timed here, or None when it can."""
    if not DLL_HOST.exists():
        return "no DLL host"
    try:
        probe = subprocess.run(["wine", "cmd", "/c", "exit", "0"], capture_output=True, env=WINE_ENVIRONMENT,
                               check=False, timeout=300)
    except (OSError, subprocess.TimeoutExpired):
        probe = None
    if probe is None or probe.returncode != 0:
        return "cannot run 32-bit programs here"
    return None


def windows_path(argument: str) -> str:
    """Wine sees the file system as drive Z:. An argument may join several paths with "|"."""
    return "|".join("Z:" + a.replace("/", "\\") if a.startswith("/") else a for a in argument.split("|"))


def dll_time(case, context, runs):
    arguments = [windows_path(str(a)) for a in case.host(context)]
    result = subprocess.run(["wine", str(DLL_HOST), str(runs), *arguments], capture_output=True, text=True,
                            env=WINE_ENVIRONMENT, cwd=context.get("folder"), check=False)
    # Wine's own processes stay a few seconds after the host has gone; wait for them, so that
    # they take no processor time from the next side timed.
    try:
        subprocess.run(["wineserver", "-w"], env=WINE_ENVIRONMENT, check=False, timeout=60)
    except (OSError, subprocess.TimeoutExpired):
        pass
    lines = result.stdout.strip().splitlines()
    if result.returncode != 0 or not lines:
        print(f"  the DLL host failed on {case.name}: {result.stderr.strip()}", file=sys.stderr)
        return float("nan")
    return float(lines[-1])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--runs", type=int, default=3, help="timed runs per call in a round (best is kept)")
    parser.add_argument("--rounds", type=int, default=5, help="rounds in which each side is timed in turn")
    parser.add_argument("--only", help="run only cases whose name contains this text")
    parser.add_argument("--memory", nargs=3, help=argparse.SUPPRESS)
    arguments = parser.parse_args()
    if arguments.memory:
        measure_memory(*arguments.memory)
        return

    header = ("case", "ours (s)", "peer (s)", "ratio peer/ours", "target", "our peak MiB", "DLL (s)",
              "DLL/ours")
    unavailable = dll_unavailable()
    rows = []
    with tempfile.TemporaryDirectory(prefix="zoradid-bench-") as scratch:
        for module_name, module in modules():
            for case in module.CASES:
                if arguments.only and arguments.only not in case.name:
                    continue
                folder = Path(scratch) / f"{module_name}-{len(rows)}"
                folder.mkdir()
                context = case.setup(folder)
                timed_dll = not unavailable and case.host is not None
                ours = peer = float("inf")
                dll_times = []
                # The three sides take turns, so that a busy spell of a shared machine slows
                # all of them rather than one.
                for _ in range(arguments.rounds):
                    ours = min(ours, best_time(case.ours, case.prepare, context, arguments.runs))
                    peer = min(peer, best_time(case.peer, case.prepare, context, arguments.runs))
                    if timed_dll:
                        dll_times.append(dll_time(case, context, arguments.runs))
                memory = peak_growth_mib(module_name, case.name, context)
                if timed_dll:
                    seconds = float("nan") if any(math.isnan(t) for t in dll_times) else min(dll_times)
                    dll = (f"{seconds:.3f}", f"{seconds / ours:.2f}")
                else:
                    dll = (unavailable or "no host case", "")
                rows.append((case.name, f"{ours:.3f}", f"{peer:.3f}", f"{peer / ours:.1f}", f"{case.target:g}",
                             f"{memory:.1f}", *dll))
                # The case's files go now, so that later cases do not run beside them in the page
                # cache.
                shutil.rmtree(folder, ignore_errors=True)
                print(f"  measured {case.name}", file=sys.stderr)
    widths = [max(len(str(r[k])) for r in rows + [header]) for k in range(len(header))]
    line = "  ".join("{:<%d}" % widths[0] if k == 0 else "{:>%d}" % widths[k] for k in range(len(header)))
    print(line.format(*header))
    print("  ".join("-" * w for w in widths))
    for row in rows:
        print(line.format(*row))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Compares the names a built library exports with the export list.

usage: check_exports.py so|dll EXPORT_LIST LIBRARY TOOL
The .so must export each NAME; the DLL each NAME and _NAME@BYTES; neither anything else.
Both totals are fixed: 65 routines, so 65 names in the .so and 130 in the DLL.
"""
import re
import subprocess
import sys

ROUTINES = 65
TOTALS = {"so": ROUTINES, "dll": 2 * ROUTINES}


def expected(kind, listing):
    names = set()
    with open(listing, encoding="ascii") as f:
        for line in f:
            m = re.match(r"^([A-Z][A-Z0-9_]*)\s+(\d+)", line)
            if m:
                names.add(m.group(1))
                if kind == "dll":
                    names.add(f"_{m.group(1)}@{m.group(2)}")
    return names


def exported_by_so(library, nm):
    out = subprocess.run([nm, "-D", "--defined-only", library], check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "TtWiDdBbRr":
            names.add(parts[2].split("@")[0])
    return names


def exported_by_dll(library, objdump):
    out = subprocess.run([objdump, "-p", library], check=True, capture_output=True, text=True).stdout
    names, in_table = set(), False
    for line in out.splitlines():
        if "[Ordinal/Name Pointer] Table" in line:
            in_table = True
            continue
        if in_table:
            m = re.match(r"^\s*\[\s*\d+\]\s+(\S+)", line)
            if m:
                names.add(m.group(1))
            elif line.strip() == "":
                break
    return names


def main():
    kind, listing, library, tool = sys.argv[1:5]
    want = expected(kind, listing)
    have = exported_by_so(library, tool) if kind == "so" else exported_by_dll(library, tool)
    missing, extra = sorted(want - have), sorted(have - want)
    for name in missing:
        print(f"missing export: {name}")
    for name in extra:
        print(f"unexpected export: {name}")
    total = TOTALS[kind]
    counts = {"the export list gives": len(want), "the library exports": len(have)}
    wrong_totals = [what for what, count in counts.items() if count != total]
    for what in wrong_totals:
        print(f"wrong total: {what} {counts[what]} names, not {total}")
    print(f"{library}: {len(have)} exports, {len(want)} expected")
    return 1 if missing or extra or wrong_totals else 0


if __name__ == "__main__":
    sys.exit(main())

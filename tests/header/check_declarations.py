#!/usr/bin/env python3
"""Every routine of the export list is declared in the public header, and nothing else is.

usage: check_declarations.py EXPORT_LIST HEADER
"""
import re
import sys


def main():
    listing, header = sys.argv[1], sys.argv[2]
    with open(listing, encoding="ascii") as f:
        exported = [m.group(1) for m in (re.match(r"^([A-Z][A-Z0-9_]*)\s+\d+", line) for line in f) if m]
    with open(header, encoding="ascii") as f:
        declared = re.findall(r"ZORADID_CALL\s+([A-Z][A-Z0-9_]*)\s*\(", f.read())
    missing = sorted(set(exported) - set(declared))
    extra = sorted(set(declared) - set(exported))
    twice = sorted({name for name in declared if declared.count(name) > 1})
    for label, names in (("not declared in the header", missing), ("declared but not exported", extra),
                         ("declared twice", twice)):
        if names:
            print(f"{label}: {' '.join(names)}")
    if missing or extra or twice:
        return 1
    print(f"header declares the {len(exported)} exported routines")
    return 0


if __name__ == "__main__":
    sys.exit(main())

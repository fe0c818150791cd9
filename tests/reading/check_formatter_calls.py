#!/usr/bin/env python3
"""The number formatter of a 32-bit build calls no 64-bit arithmetic helper of the compiler's
runtime: its digits come from 32-bit parts and its conversions are done inline.

    check_formatter_calls.py NM LIBRARY   (the static library holding number_format.cpp)"""

import re
import subprocess
import sys

HELPERS = re.compile(r"^_*(u?divdi3|u?moddi3|udivmoddi4|divmoddi4|fix(uns)?[sd]fdi|float(un)?di[sd]f)$")


def main():
    nm, library = sys.argv[1:3]
    listing = subprocess.run([nm, "-u", library], capture_output=True, text=True, check=True).stdout
    member, calls, found = None, [], False
    for line in filter(str.strip, listing.splitlines()):
        if line.endswith(":") and "number_format" in line:
            member, found = line, True
            continue
        if line.endswith(":"):
            member = None
        elif member and HELPERS.match(line.split()[-1]):
            calls.append(line.split()[-1])
    if not found:
        sys.exit("number_format not found in " + library)
    if calls:
        sys.exit("the formatter calls " + ", ".join(sorted(set(calls))))
    print("the formatter calls no 64-bit helper")


if __name__ == "__main__":
    main()

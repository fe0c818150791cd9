#!/usr/bin/env python3
"""Compares what two runs of zoradid_demo wrote (the Linux build and the DLL under Wine).

usage: compare_demo_outputs.py DIR_A DIR_B

Every file must be the same byte for byte, with one allowance: the slope-code table of the
derivative file is built with the C library's asin and pow, which the two C libraries may round
differently in the last bit. So in terrain_work.drv a slope code may differ by 1, and in
terrain.bmp a pixel may differ only in a cell whose slope codes differ. Everything else (the
sample terrain, the native grid, the contour file, the ArcInfo export, every header) must be
identical. Exits 1 when a file is missing or beyond that bound.
"""
import struct
import sys
from pathlib import Path

EXACT = ["sample_terrain.asc", "terrain_work.grd", "terrain.cnt", "terrain_export.asc"]
SLOPES = "terrain_work.drv"
BITMAP = "terrain.bmp"
DERIVATIVE_HEADER = 512


def slope_codes(data, columns, rows):
    """Per record (stored grid row): the x codes, then the y codes, 16-bit little-endian."""
    count = 2 * columns * rows
    return struct.unpack_from(f"<{count}h", data, DERIVATIVE_HEADER)


def compare_slopes(a, b):
    """Returns (cells whose codes differ, problem text or None)."""
    if a == b:
        return set(), None
    if a[:DERIVATIVE_HEADER] != b[:DERIVATIVE_HEADER]:
        return None, "headers differ"
    if len(a) != len(b):
        return None, "sizes differ"
    columns = struct.unpack_from("<i", a, 8)[0] // 2
    rows = struct.unpack_from("<i", a, 12)[0]
    if len(a) == DERIVATIVE_HEADER:
        return set(), None
    codes_a, codes_b = slope_codes(a, columns, rows), slope_codes(b, columns, rows)
    cells = set()
    for index, (code_a, code_b) in enumerate(zip(codes_a, codes_b)):
        if code_a != code_b:
            if abs(code_a - code_b) > 1 or code_a == 0 or code_b == 0:
                return None, f"slope code {code_a} against {code_b}"
            record, within = divmod(index, 2 * columns)
            cells.add((record, within % columns))
    return cells, None


def compare_bitmap(a, b, cells, rows):
    """Pixels may differ only in cells whose slope codes differ (record k is grid row k from
    the north; the bitmap stores the southern row first)."""
    offset = struct.unpack_from("<i", a, 10)[0]
    if a[:offset] != b[:offset] or len(a) != len(b):
        return "headers or sizes differ"
    width = struct.unpack_from("<i", a, 18)[0]
    stride = (3 * width + 3) // 4 * 4
    for position in range(offset, len(a)):
        if a[position] != b[position]:
            bottom_row, within = divmod(position - offset, stride)
            cell = (rows - 1 - bottom_row, within // 3)
            if within >= 3 * width or cell not in cells:
                return f"pixel of row {bottom_row} (from the bottom), byte {within} differs"
    return None


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    first, second = Path(sys.argv[1]), Path(sys.argv[2])
    failures = 0
    for name in EXACT + [SLOPES, BITMAP]:
        if not (first / name).is_file() or not (second / name).is_file():
            print(f"MISSING {name}")
            failures += 1
    if failures:
        return 1

    for name in EXACT:
        same = (first / name).read_bytes() == (second / name).read_bytes()
        print(f"{'identical' if same else 'DIFFERENT'}  {name}")
        failures += not same

    slopes_a, slopes_b = (first / SLOPES).read_bytes(), (second / SLOPES).read_bytes()
    cells, problem = compare_slopes(slopes_a, slopes_b)
    if problem:
        print(f"DIFFERENT  {SLOPES}: {problem}")
        failures += 1
    else:
        print(f"{'identical' if not cells else 'within bound'}  {SLOPES}"
              + (f": {len(cells)} cells with a slope code 1 apart" if cells else ""))
        rows = struct.unpack_from("<i", slopes_a, 12)[0]
        bitmap_a, bitmap_b = (first / BITMAP).read_bytes(), (second / BITMAP).read_bytes()
        problem = None if bitmap_a == bitmap_b else compare_bitmap(bitmap_a, bitmap_b, cells, rows)
        if problem:
            print(f"DIFFERENT  {BITMAP}: {problem}")
            failures += 1
        else:
            print(f"{'identical' if bitmap_a == bitmap_b else 'within bound'}  {BITMAP}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

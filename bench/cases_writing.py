"""Grid writing: GRDWRG exporting a native grid against GDAL translating the same grid from a
raw float file (ArcInfo ASCII with 6 decimals, XYZ points, ER Mapper)."""

import ctypes
from pathlib import Path

import numpy as np
from osgeo import gdal

import support
from support import Case, Descriptor, grdrdh, library, remove, require, terrain

gdal.UseExceptions()

SIZE = 2048
ORIGIN = (500000.0, 7000000.0)  # x of the western column, y of the southern row
CELL = 25.0

F = ctypes.c_float
I = ctypes.c_int32


def setup(folder: Path) -> dict:
    values = terrain(SIZE, SIZE, seed=11)
    grid = str(folder / "terrain.grd")
    support.native_grid(grid, values, CELL, ORIGIN)
    raw = str(folder / "terrain.raw")
    values.astype("<f4").tofile(raw)
    Path(raw).with_suffix(".hdr").write_text(
        "ENVI\nsamples = %d\nlines = %d\nbands = 1\nheader offset = 0\nfile type = ENVI Standard\n"
        "data type = 4\ninterleave = bsq\nbyte order = 0\nmap info = {UTM, 1, 1, %r, %r, %r, %r, 33, North}\n"
        % (SIZE, SIZE, ORIGIN[0] - CELL / 2, ORIGIN[1] + (SIZE - 0.5) * CELL, CELL, CELL))
    return {"grid": grid, "raw": raw, "folder": str(folder)}


def grdwrg(output: str, code: int, grid: str, descriptor: Descriptor) -> int:
    """Exports the whole grid in output format `code`."""
    igr = (I * 45)()
    rgr = (F * 66)()
    ctypes.memmove(igr, descriptor.igr, 60)
    ctypes.memmove(rgr, descriptor.rgr, 88)
    r = descriptor.rgr
    names = (grid + "\r\r\r").encode()
    derivatives = b"\r\r\r"
    projection = b" "
    out = output.encode()
    ierr = I(99)
    zero_f = F(0)
    palette = (I * (257 * 4 * 65))()
    library().GRDWRG(
        ctypes.c_char_p(out), I(len(out)), ctypes.byref(I(code)), ctypes.byref(I(0)),
        ctypes.byref(F(r[0])), ctypes.byref(F(r[1])), ctypes.byref(F(r[2])), ctypes.byref(F(r[3])),
        ctypes.byref(F(r[4])), ctypes.byref(F(r[5])), ctypes.byref(I(descriptor.igr[7])),
        ctypes.byref(I(descriptor.igr[8])), ctypes.byref(F(r[9])), ctypes.byref(F(r[10])), ctypes.byref(F(-9999)),
        ctypes.byref(I(0)), ctypes.c_char_p(names), I(len(names)), ctypes.c_char_p(derivatives), I(len(derivatives)),
        (I * 4)(0, 1, 0, 0), (I * 4)(), (I * 4)(), ctypes.byref(I(1)), ctypes.byref(I(1)), ctypes.byref(I(0)),
        ctypes.byref(F(45)), ctypes.byref(F(45)), ctypes.byref(I(0)), (F * (4096 * 3))(), ctypes.byref(zero_f),
        ctypes.byref(F(1)), ctypes.byref(F(100)), ctypes.byref(I(1)), ctypes.byref(I(0)), (F * 5)(),
        (I * (4096 * 5))(), (F * 3)(), ctypes.byref(I(33)), ctypes.c_char_p(projection), I(len(projection)),
        ctypes.byref(I(0)), igr, rgr, (F * 4)(0, 0, -1.0e30, 1.0e30), (I * 65)(), palette, (F * 64)(),
        (ctypes.c_int16 * (20480 * 2))(), (F * (20480 * 4))(), ctypes.byref(I(238)), (I * 768)(), (I * 768)(),
        ctypes.byref(ierr))
    return ierr.value


def ours_for(code: int, leaf: str):
    def ours(context: dict):
        descriptor = Descriptor()
        require(grdrdh(context["grid"], descriptor), "GRDRDH")
        require(grdwrg(str(Path(context["folder"]) / leaf), code, context["grid"], descriptor), "GRDWRG")
    return ours


def peer_for(driver: str, leaf: str, options=None):
    def peer(context: dict):
        target = str(Path(context["folder"]) / leaf)
        gdal.Translate(target, context["raw"], format=driver, creationOptions=options or [])
        remove(target + ".aux.xml", str(Path(target).with_suffix(".prj")))
    return peer


def prepare_for(*leaves):
    """Each run, on either side, writes new files: an existing one would be emptied first,
    which costs more for a large file than writing it."""
    def prepare(context: dict):
        remove(*(str(Path(context["folder"]) / leaf) for leaf in leaves))
    return prepare


def host_for(code: int, leaf: str, *written):
    def host(context: dict) -> list:
        folder = Path(context["folder"])
        return ["export", str(code), context["grid"], str(folder / leaf), "|".join(str(folder / w) for w in written)]
    return host


CASES = [
    Case("GRDWRG ArcInfo ASCII 2048x2048", setup, ours_for(9, "ours"), peer_for("AAIGrid", "peer.asc",
                                                                                   ["DECIMAL_PRECISION=6"]), 15,
         prepare_for("ours.asc", "peer.asc"), host=host_for(9, "ours", "ours.asc")),
    Case("GRDWRG XYZ 2048x2048", setup, ours_for(10, "ours"), peer_for("XYZ", "peer.xyz"), 1,
         prepare_for("ours.xyz", "peer.xyz"), host=host_for(10, "ours", "ours.xyz")),
    Case("GRDWRG ER Mapper 2048x2048", setup, ours_for(1, "ours"), peer_for("ERS", "peer.ers"), 1,
         prepare_for("ours", "ours.ers", "peer", "peer.ers"), host=host_for(1, "ours", "ours", "ours.ers")),
]

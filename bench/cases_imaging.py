"""Grid analysis and rendering: GRDSTAT against GDAL's exact statistics, 24-bit GRD2BMP against
gdaldem color-relief, and GRDDRV + 24-bit GRDSUN2BMP against gdaldem hillshade + color-relief,
all on the same 4096 x 4096 terrain."""

import ctypes
import math
from pathlib import Path

import numpy as np
from osgeo import gdal

import support
from support import Case, library, raw, remove, require, terrain

gdal.UseExceptions()

SIZE = 4096
ORIGIN = (500000.0, 7000000.0)  # x of the western column, y of the southern row
CELL = 25.0
LOW, HIGH = -400.0, 2600.0

F = ctypes.c_float
I = ctypes.c_int32


def envi(raw: str, values: np.ndarray):
    values.astype("<f4").tofile(raw)
    Path(raw).with_suffix(".hdr").write_text(
        "ENVI\nsamples = %d\nlines = %d\nbands = 1\nheader offset = 0\nfile type = ENVI Standard\n"
        "data type = 4\ninterleave = bsq\nbyte order = 0\nmap info = {UTM, 1, 1, %r, %r, %r, %r, 33, North}\n"
        % (SIZE, SIZE, ORIGIN[0] - CELL / 2, ORIGIN[1] + (SIZE - 0.5) * CELL, CELL, CELL))


def descriptor():
    igr = (I * 15)(2, 1, 1, 0, 0, -2, 2, SIZE, SIZE, 0, 0, 0, 0, SIZE, SIZE)
    top = (ORIGIN[0] + (SIZE - 1) * CELL, ORIGIN[1] + (SIZE - 1) * CELL)
    extent = [ORIGIN[0], top[0], ORIGIN[1], top[1], CELL, CELL]
    rgr = (F * 22)(*extent, -1.0e32, 0, 1, LOW, HIGH, 0, 0, LOW, HIGH, 0, *extent)
    return igr, rgr


def palette():
    """256 rows: white, black, then a blue-green-red ramp, stored column by column."""
    rows = [(255, 255, 255), (0, 0, 0)]
    for k in range(254):
        t = k / 253
        rows.append((int(255 * min(1, 2 * t)) if t > 0.5 else 0, int(255 * (1 - abs(2 * t - 1))),
                     int(255 * max(0, 1 - 2 * t))))
    return (I * 768)(*[r[0] for r in rows], *[r[1] for r in rows], *[r[2] for r in rows])


def setup(folder: Path) -> dict:
    values = terrain(SIZE, SIZE, seed=11, low=LOW, high=HIGH)
    grid = str(folder / "terrain.grd")
    support.native_grid(grid, values, CELL, ORIGIN)
    raw = str(folder / "terrain.raw")
    envi(raw, values)
    ramp = folder / "ramp.txt"
    ramp.write_text("-400 0 0 255\n1100 0 255 0\n2600 255 0 0\nnv 255 255 255\n")
    return {"grid": grid, "raw": raw, "ramp": str(ramp), "folder": str(folder)}


def out(context: dict, leaf: str) -> str:
    return str(Path(context["folder"]) / leaf)


def prepare(context: dict):
    remove(*[out(context, leaf) for leaf in ("ours.bmp", "ours.drv", "shade.tif", "colour.tif")])


def grdstat(context: dict):
    igr, rgr = descriptor()
    name = context["grid"].encode()
    values = [F() for _ in range(4)]
    counts = [I(), I()]
    ierr = I(99)
    library().GRDSTAT(ctypes.c_char_p(name), I(len(name)), igr, rgr, *[ctypes.byref(v) for v in values],
                      *[ctypes.byref(c) for c in counts], ctypes.byref(ierr))
    require(ierr.value, "GRDSTAT")


def gdal_statistics(context: dict):
    dataset = gdal.Open(context["raw"])
    dataset.GetRasterBand(1).ComputeStatistics(False)
    dataset = None


def grd2bmp(context: dict):
    igr, rgr = descriptor()
    name = context["grid"].encode()
    bitmap = out(context, "ours.bmp").encode()
    ierr = I(99)
    library().GRD2BMP(ctypes.c_char_p(name), I(len(name)), ctypes.c_char_p(bitmap), I(len(bitmap)), igr, rgr,
                      ctypes.byref(I(1)), (I * 4096)(), ctypes.byref(I(256)), palette(), ctypes.byref(I(24)),
                      ctypes.byref(ierr))
    require(ierr.value, "GRD2BMP")


def colour_relief(context: dict):
    gdal.DEMProcessing(out(context, "colour.tif"), context["raw"], "color-relief", colorFilename=context["ramp"])


def sun():
    """T1, T2, T3, CMIN and CMAX of a sun in the north-west at 45 degrees, and SUN_SX."""
    az, inc = math.radians(315), math.radians(45)
    vector = (F * 5)(math.cos(inc) * math.sin(az), math.cos(inc) * math.cos(az), math.sin(inc),
                     math.cos(math.pi - inc), 1.0)
    return vector, (F * 64)(*[math.sin((k - 31.5) * math.pi / 64) for k in range(64)])


def grddrv_sun(context: dict):
    igr, rgr = descriptor()
    name = context["grid"].encode()
    slopes = out(context, "ours.drv").encode()
    bitmap = out(context, "ours.bmp").encode()
    ierr = I(99)
    library().GRDDRV(ctypes.c_char_p(name), I(len(name)), igr, rgr, ctypes.c_char_p(slopes), I(len(slopes)),
                     ctypes.byref(ierr))
    require(ierr.value, "GRDDRV")
    vector, sun_sx = sun()
    sun_vector = [F(v) for v in vector]
    library().GRDSUN2BMP(ctypes.c_char_p(name), I(len(name)), ctypes.c_char_p(slopes), I(len(slopes)),
                         ctypes.c_char_p(bitmap), I(len(bitmap)), igr, rgr, ctypes.byref(I(24)), ctypes.byref(I(0)),
                         ctypes.byref(I(1)), (I * 4096)(), ctypes.byref(I(256)), palette(),
                         *[ctypes.byref(s) for s in sun_vector], sun_sx, ctypes.byref(ierr))
    require(ierr.value, "GRDSUN2BMP")


def hillshade_colour(context: dict):
    gdal.DEMProcessing(out(context, "shade.tif"), context["raw"], "hillshade", azimuth=315, altitude=45)
    colour_relief(context)


def host_descriptor(context: dict) -> list:
    igr, rgr = descriptor()
    return [raw(context["folder"], "igr", igr), raw(context["folder"], "rgr", rgr), context["grid"]]


def host_stat(context: dict) -> list:
    return ["stat"] + host_descriptor(context)


def host_render(context: dict) -> list:
    return ["render"] + host_descriptor(context) + [out(context, "ours.bmp"), raw(context["folder"], "palette",
                                                                                     palette())]


def host_shade(context: dict) -> list:
    vector, sun_sx = sun()
    return ["shade"] + host_descriptor(context) + [
        out(context, "ours.drv"), out(context, "ours.bmp"), raw(context["folder"], "palette", palette()),
        raw(context["folder"], "sun", vector), raw(context["folder"], "sun_sx", sun_sx)]


CASES = [
    Case("GRDSTAT 4096x4096", setup, grdstat, gdal_statistics, 3, prepare, host_stat),
    Case("GRD2BMP 24-bit 4096x4096", setup, grd2bmp, colour_relief, 5, prepare, host_render),
    Case("GRDDRV+GRDSUN2BMP 24-bit 4096x4096", setup, grddrv_sun, hillshade_colour, 2, prepare, host_shade),
]

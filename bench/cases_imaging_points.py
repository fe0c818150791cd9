"""Point values and grid editing: GRDVAL against SciPy's map_coordinates (order 2, no
prefilter), GRDRESAMP against gdalwarp cubic, and, listed without a target, GRDVAL on a file,
IMG2BMP against gdaldem hillshade + color-relief, and GRDMSK with a 1000-edge polygon against
gdal_rasterize."""

import ctypes
import math
import shutil
from pathlib import Path

import numpy as np
from osgeo import gdal, ogr
from scipy import ndimage

import support
from support import Case, library, raw, remove, require, terrain

gdal.UseExceptions()

SIZE = 4096
ORIGIN = (500000.0, 7000000.0)  # x of the western column, y of the southern row
CELL = 25.0
POINTS = 1_000_000

F = ctypes.c_float
I = ctypes.c_int32


def envi(raw: str, values: np.ndarray):
    values.astype("<f4").tofile(raw)
    Path(raw).with_suffix(".hdr").write_text(
        "ENVI\nsamples = %d\nlines = %d\nbands = 1\nheader offset = 0\nfile type = ENVI Standard\n"
        "data type = 4\ninterleave = bsq\nbyte order = 0\nmap info = {UTM, 1, 1, %r, %r, %r, %r, 33, North}\n"
        % (SIZE, SIZE, ORIGIN[0] - CELL / 2, ORIGIN[1] + (SIZE - 0.5) * CELL, CELL, CELL))


def descriptor(low: float = -400.0, high: float = 2600.0):
    """IGR and RGR of the native grid (values low..high), both geometries."""
    igr = (I * 15)(2, 1, 1, 0, 0, -2, 2, SIZE, SIZE, 0, 0, 0, 0, SIZE, SIZE)
    top = (ORIGIN[0] + (SIZE - 1) * CELL, ORIGIN[1] + (SIZE - 1) * CELL)
    extent = [ORIGIN[0], top[0], ORIGIN[1], top[1], CELL, CELL]
    rgr = (F * 22)(*extent, -1.0e32, 0, 1, low, high, 0, 0, low, high, 0, *extent)
    return igr, rgr


def setup(folder: Path) -> dict:
    values = terrain(SIZE, SIZE, seed=21)
    grid = str(folder / "terrain.grd")
    support.native_grid(grid, values, CELL, ORIGIN)
    raw = str(folder / "terrain.raw")
    envi(raw, values)
    rng = np.random.default_rng(4)
    columns = rng.uniform(0, SIZE - 1, POINTS)
    rows = rng.uniform(0, SIZE - 1, POINTS)  # from the south
    np.save(folder / "columns.npy", columns)
    np.save(folder / "rows.npy", rows)
    return {"grid": grid, "raw": raw, "folder": str(folder)}


_cache = {}


def loaded(context: dict, with_array: bool = True):
    """The points as map coordinates and as array indices, and the grid array (rows from the
    north), loaded once per process."""
    key = (context["folder"], with_array)
    if key not in _cache:
        folder = Path(context["folder"])
        columns = np.load(folder / "columns.npy")
        rows = np.load(folder / "rows.npy")
        x = (ORIGIN[0] + columns * CELL).astype(np.float32)
        y = (ORIGIN[1] + rows * CELL).astype(np.float32)
        array = np.fromfile(context["raw"], dtype="<f4").reshape(SIZE, SIZE) if with_array else np.zeros(1, np.float32)
        indices = np.vstack([(SIZE - 1) - rows, columns]) if with_array else None
        _cache.clear()
        _cache[key] = (x, y, np.ascontiguousarray(array), indices)
    return _cache[key]


def grdval(context: dict, from_file: bool):
    x, y, array, _ = loaded(context, with_array=not from_file)
    z = np.empty(POINTS, dtype=np.float32)
    igr, rgr = descriptor()
    name = context["grid"].encode()
    ierr = I(99)
    p = lambda a: a.ctypes.data_as(ctypes.POINTER(F))
    library().GRDVAL(ctypes.byref(I(0 if from_file else 1)), ctypes.c_char_p(name), I(len(name)), igr, rgr, p(array),
                     ctypes.byref(I(POINTS)), p(x), p(y), p(z), ctypes.byref(ierr))
    require(ierr.value, "GRDVAL")
    return z


def map_coordinates(context: dict, from_file: bool):
    _, _, array, indices = loaded(context)
    if from_file:
        array = np.fromfile(context["raw"], dtype="<f4").reshape(SIZE, SIZE)
    return ndimage.map_coordinates(array, indices, order=2, prefilter=False, mode="nearest")


def grdresamp(context: dict):
    igr, rgr = descriptor()
    source = context["grid"].encode()
    target = str(Path(context["folder"]) / "resampled.grd").encode()
    top = (ORIGIN[0] + (SIZE - 1) * CELL, ORIGIN[1] + (SIZE - 1) * CELL)
    window = [F(ORIGIN[0]), F(top[0]), F(ORIGIN[1]), F(top[1])]  # the whole grid
    ierr = I(99)
    library().GRDRESAMP(ctypes.c_char_p(source), I(len(source)), igr, rgr, ctypes.c_char_p(target), I(len(target)),
                        ctypes.byref(window[0]), ctypes.byref(window[1]), ctypes.byref(F(1.3 * CELL)),
                        ctypes.byref(window[2]), ctypes.byref(window[3]), ctypes.byref(F(1.3 * CELL)),
                        ctypes.byref(ierr))
    require(ierr.value, "GRDRESAMP")
    remove(target.decode())


def gdalwarp(context: dict):
    target = str(Path(context["folder"]) / "warped.tif")
    gdal.Warp(target, context["raw"], xRes=1.3 * CELL, yRes=1.3 * CELL, resampleAlg="cubic", multithread=False,
              warpOptions=["NUM_THREADS=1"], creationOptions=["NUM_THREADS=1"])
    remove(target)


def setup_image(folder: Path) -> dict:
    context = setup(folder)
    values = np.fromfile(context["raw"], dtype="<f4").reshape(SIZE, SIZE)
    igr, rgr = descriptor()
    grid = context["grid"].encode()
    slopes = str(folder / "terrain.drv").encode()
    ierr = I(99)
    library().GRDDRV(ctypes.c_char_p(grid), I(len(grid)), igr, rgr, ctypes.c_char_p(slopes), I(len(slopes)),
                     ctypes.byref(ierr))
    require(ierr.value, "GRDDRV")
    # The bitmap as the host prepares it: headers of a 24-bit file, rows to be filled.
    stride = (3 * SIZE + 3) // 4 * 4
    header = bytearray(54)
    header[0:2] = b"BM"
    header[2:54] = np.array([54 + stride * SIZE, 0, 54, 40, SIZE, SIZE], dtype="<i4").tobytes() + \
        np.array([1, 24], dtype="<i2").tobytes() + np.array([0, 0, 4096, 4096, 0, 0], dtype="<i4").tobytes()
    bitmap = folder / "composed.bmp"
    with open(bitmap, "wb") as out:
        out.write(bytes(header))
        out.write(bytes(stride * SIZE))
    ramp = folder / "ramp.txt"
    ramp.write_text("-400 0 0 255\n1100 0 255 0\n2600 255 0 0\nnv 255 255 255\n")
    context.update({"slopes": slopes.decode(), "bitmap": str(bitmap), "ramp": str(ramp)})
    return context


VALUES_MIN, VALUES_MAX = -400.0, 2600.0


def composition():
    """The four-grid descriptors, the sun (T1 .. CMAX), SUN_SX, CELL and DZHIST of IMG2BMP."""
    igr, rgr = descriptor(VALUES_MIN, VALUES_MAX)
    igr4 = (I * 60)()
    rgr4 = (F * 88)()
    ctypes.memmove(igr4, igr, 60)
    ctypes.memmove(rgr4, rgr, 88)
    az, inc = math.radians(315), math.radians(45)
    sun = (F * 5)(math.cos(inc) * math.sin(az), math.cos(inc) * math.cos(az), math.sin(inc),
                  math.cos(math.pi - inc), 1.0)
    sun_sx = (F * 64)(*[math.sin((k - 31.5) * math.pi / 64) for k in range(64)])
    cell = (I * (4096 * 5))(*([k + 1 for k in range(4096)] * 5))
    dzhist = (F * 5)(*([(VALUES_MAX - VALUES_MIN) / 4096] * 5))
    return igr4, rgr4, sun, sun_sx, cell, dzhist


def img2bmp(context: dict):
    values_min, values_max = VALUES_MIN, VALUES_MAX
    igr4, rgr4, sun_values, sun_sx, cell, dzhist = composition()
    sun = [F(v) for v in sun_values]
    names = (context["grid"] + "\r").encode()
    slopes = (context["slopes"] + "\r").encode()
    bitmap = context["bitmap"].encode()
    four = lambda *v: (I * 4)(*v)
    ierr = I(99)
    library().IMG2BMP(
        ctypes.byref(I(5)), ctypes.byref(I(0)), ctypes.byref(I(0)), ctypes.byref(F(0)), ctypes.byref(F(0)),
        ctypes.byref(I(0)), *[ctypes.byref(s) for s in sun], sun_sx, ctypes.byref(I(24)), four(0, 0, 0, 0),
        ctypes.byref(I(256)), (I * 256)(), ctypes.byref(I(3)), ctypes.byref(I(0)), (F * (4096 * 3))(),
        four(2, 0, 0, 0), ctypes.c_char_p(names), I(len(names)), ctypes.c_char_p(slopes), I(len(slopes)), igr4, rgr4,
        ctypes.byref(I(SIZE)), ctypes.byref(I(SIZE)), ctypes.byref(I(1)), ctypes.byref(I(1)), four(0, 0, 0, 0),
        four(0, 0, 0, 0), four(0, 0, 0, 0), four(0, 0, 0, 0), cell, dzhist, ctypes.byref(F(values_min)),
        ctypes.byref(F(values_max)), (F * 4)(), ctypes.c_char_p(bitmap), I(len(bitmap)), ctypes.byref(ierr))
    require(ierr.value, "IMG2BMP")


def gdaldem(context: dict):
    folder = Path(context["folder"])
    shade = str(folder / "shade.tif")
    colour = str(folder / "colour.tif")
    gdal.DEMProcessing(shade, context["raw"], "hillshade", azimuth=315, altitude=45)
    gdal.DEMProcessing(colour, context["raw"], "color-relief", colorFilename=context["ramp"])
    remove(shade, colour)


def star(edges: int):
    """A star-shaped polygon of `edges` corners inside the grid, in map coordinates."""
    centre = (ORIGIN[0] + SIZE * CELL / 2, ORIGIN[1] + SIZE * CELL / 2)
    corners = []
    for k in range(edges):
        a = 2 * math.pi * k / edges
        radius = SIZE * CELL * (0.30 + 0.12 * math.sin(7 * a) + 0.05 * (k % 2))
        corners.append((centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a)))
    return corners


def setup_mask(folder: Path) -> dict:
    context = setup(folder)
    corners = star(1000)
    x = (F * 1000)(*[c[0] for c in corners])
    y = (F * 1000)(*[c[1] for c in corners])
    table = (ctypes.c_double * (5 * 1001))()
    library().CNVPOL.restype = None
    ncorn = I(1000)
    library().CNVPOL(ctypes.byref(ncorn), table, x, y, ctypes.byref(F(0.001)))
    np.save(folder / "polcof.npy", np.ctypeslib.as_array(table))
    context.update({"ncorn": str(ncorn.value), "copy": str(folder / "masked.grd")})
    ring = ogr.Geometry(ogr.wkbLinearRing)
    for cx, cy in corners + corners[:1]:
        ring.AddPoint_2D(cx, cy)
    polygon = ogr.Geometry(ogr.wkbPolygon)
    polygon.AddGeometry(ring)
    (folder / "star.wkt").write_text(polygon.ExportToWkt())
    return context


def grdmsk(context: dict):
    shutil.copyfile(context["grid"], context["copy"])
    table = np.load(Path(context["folder"]) / "polcof.npy")
    igr, rgr = descriptor()
    name = context["copy"].encode()
    ierr = I(99)
    library().GRDMSK(ctypes.c_char_p(name), I(len(name)), igr, rgr, ctypes.byref(I(2)),
                     ctypes.byref(I(int(context["ncorn"]))), table.ctypes.data_as(ctypes.POINTER(ctypes.c_double)),
                     ctypes.byref(F(0.001)), ctypes.byref(ierr))
    require(ierr.value, "GRDMSK")


def rasterize(context: dict):
    folder = Path(context["folder"])
    target = str(folder / "masked.raw")
    shutil.copyfile(context["raw"], target)
    shutil.copyfile(Path(context["raw"]).with_suffix(".hdr"), Path(target).with_suffix(".hdr"))
    source = ogr.GetDriverByName("Memory").CreateDataSource("")
    layer = source.CreateLayer("star")
    feature = ogr.Feature(layer.GetLayerDefn())
    feature.SetGeometry(ogr.CreateGeometryFromWkt((folder / "star.wkt").read_text()))
    layer.CreateFeature(feature)
    dataset = gdal.Open(target, gdal.GA_Update)
    gdal.RasterizeLayer(dataset, [1], layer, burn_values=[-1.0e32])
    dataset = None
    remove(target, str(Path(target).with_suffix(".hdr")))


def host_descriptor(context: dict) -> list:
    igr, rgr = descriptor()
    return [raw(context["folder"], "igr", igr), raw(context["folder"], "rgr", rgr), context["grid"]]


def host_values(from_file: bool):
    def host(context: dict) -> list:
        x, y, _, _ = loaded(context, with_array=False)
        folder = context["folder"]
        return ["values"] + host_descriptor(context) + [
            "-" if from_file else context["raw"], raw(folder, "x", x), raw(folder, "y", y)]
    return host


def host_resample(context: dict) -> list:
    top = (ORIGIN[0] + (SIZE - 1) * CELL, ORIGIN[1] + (SIZE - 1) * CELL)
    folder = context["folder"]
    return ["resample"] + host_descriptor(context) + [
        str(Path(folder) / "resampled.grd"), raw(folder, "window", (F * 4)(ORIGIN[0], top[0], ORIGIN[1], top[1])),
        raw(folder, "cells", (F * 2)(1.3 * CELL, 1.3 * CELL))]


def host_compose(context: dict) -> list:
    folder = context["folder"]
    for leaf, data in zip(("igr", "rgr", "sun", "sun_sx", "cell", "dzhist"), composition()):
        raw(folder, leaf, data)
    raw(folder, "range", (F * 2)(VALUES_MIN, VALUES_MAX))
    return ["compose", folder + "/", context["grid"], context["slopes"], context["bitmap"]]


def host_mask(context: dict) -> list:
    table = np.load(Path(context["folder"]) / "polcof.npy")
    return ["mask"] + host_descriptor(context) + [context["copy"], raw(context["folder"], "polcof", table),
                                                  context["ncorn"]]


CASES = [
    Case("GRDVAL array 1M points 4096x4096", setup, lambda c: grdval(c, False), lambda c: map_coordinates(c, False), 2,
         host=host_values(False)),
    Case("GRDVAL file 1M points 4096x4096", setup, lambda c: grdval(c, True), lambda c: map_coordinates(c, True), 0,
         host=host_values(True)),
    Case("GRDRESAMP 4096x4096 to 1.3 cell", setup, grdresamp, gdalwarp, 5, host=host_resample),
    Case("IMG2BMP sun-shaded 24-bit 4096x4096", setup_image, img2bmp, gdaldem, 0, host=host_compose),
    Case("GRDMSK 1000 edges 4096x4096", setup_mask, grdmsk, rasterize, 0, host=host_mask),
]

"""Contouring: CONTGRID on a native grid against GDAL's contour generator writing the same
levels into a memory layer from a memory dataset."""

import ctypes
from pathlib import Path

import numpy as np
from osgeo import gdal, ogr

from support import Case, library, raw, require, terrain, text

gdal.UseExceptions()
ogr.UseExceptions()

CELL = 25.0
_datasets = {}


def write_native(values: np.ndarray, name: str):
    """A native grid file: a 512-byte header (not read by contouring) and the rows, north first."""
    rows, columns = values.shape
    header = np.zeros(128, dtype="<i4")
    header[0], header[1], header[2], header[3], header[4] = 4, 2, columns, rows, -2
    with open(name, "wb") as out:
        out.write(header.tobytes())
        out.write(values.astype("<f4").tobytes())


def noise(columns: int, rows: int, seed: int) -> np.ndarray:
    return np.random.default_rng(seed).uniform(0.0, 100.0, (rows, columns)).astype(np.float32)


def setup(values: np.ndarray, levels, folder: Path) -> dict:
    name = str(folder / "grid.grd")
    write_native(values, name)
    np.save(folder / "grid.npy", values)
    rows, columns = values.shape
    return {"grid": name, "array": str(folder / "grid.npy"), "contour": str(folder / "lines.cnt"),
            "columns": str(columns), "rows": str(rows), "levels": ",".join(f"{v:.9g}" for v in levels)}


def terrain_levels(values):
    low, high = float(values.min()), float(values.max())
    return [low + (high - low) * (k + 1) / 21 for k in range(20)]


def setup_terrain(folder: Path) -> dict:
    values = terrain(4096, 4096, seed=11)
    return setup(values, terrain_levels(values), folder)


def setup_noise(size: int):
    def make(folder: Path) -> dict:
        return setup(noise(size, size, seed=size), [25.0, 50.0, 75.0], folder)
    return make


def descriptor(context: dict):
    columns, rows = int(context["columns"]), int(context["rows"])
    igr = (ctypes.c_int32 * 15)()
    igr[0], igr[7], igr[8] = 2, columns, rows
    rgr = (ctypes.c_float * 22)()
    rgr[0], rgr[1], rgr[2], rgr[3] = 0.0, (columns - 1) * CELL, 0.0, (rows - 1) * CELL
    rgr[4], rgr[5], rgr[6] = CELL, CELL, -1.0e32
    return igr, rgr


def levels(context: dict):
    values = [float(v) for v in context["levels"].split(",")]
    return (ctypes.c_float * len(values))(*values)


def ours(context: dict):
    igr, rgr = descriptor(context)
    clvl = levels(context)
    grid, grid_length = text(context["grid"])
    lines, lines_length = text(context["contour"])
    status = library().CONTGRID(grid, grid_length, igr, rgr, lines, lines_length,
                                ctypes.byref(ctypes.c_int32(len(clvl))), clvl)
    require(status, "CONTGRID")


def peer(context: dict):
    if context["array"] not in _datasets:
        values = np.load(context["array"])
        rows, columns = values.shape
        dataset = gdal.GetDriverByName("MEM").Create("", columns, rows, 1, gdal.GDT_Float32)
        dataset.SetGeoTransform((-CELL / 2, CELL, 0, (rows - 0.5) * CELL, 0, -CELL))
        dataset.GetRasterBand(1).WriteArray(values)
        _datasets[context["array"]] = dataset
    band = _datasets[context["array"]].GetRasterBand(1)
    levels = [float(v) for v in context["levels"].split(",")]
    source = ogr.GetDriverByName("Memory").CreateDataSource("lines")
    layer = source.CreateLayer("contour")
    layer.CreateField(ogr.FieldDefn("ID", ogr.OFTInteger))
    layer.CreateField(ogr.FieldDefn("ELEV", ogr.OFTReal))
    gdal.ContourGenerate(band, 0, 0, levels, 0, 0, layer, 0, 1)


def host(context: dict) -> list:
    folder = str(Path(context["grid"]).parent)
    igr, rgr = descriptor(context)
    return ["contour", raw(folder, "igr", igr), raw(folder, "rgr", rgr), context["grid"], context["contour"],
            raw(folder, "levels", levels(context))]


CASES = [
    Case("CONTGRID 20 levels terrain 4096x4096", setup_terrain, ours, peer, 2, host=host),
    # Time should grow with cells plus points: four times the cells, about four times the time.
    Case("CONTGRID 3 levels noise 512x512", setup_noise(512), ours, peer, 1, host=host),
    Case("CONTGRID 3 levels noise 1024x1024", setup_noise(1024), ours, peer, 1, host=host),
]

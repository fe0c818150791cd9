"""Grid reading: GRDRDH + GRDRDG against GDAL translating the same file to raw floats and
computing its statistics."""

from pathlib import Path

import numpy as np
from osgeo import gdal

from support import Case, Descriptor, grdrdg, grdrdh, remove, require, terrain

gdal.UseExceptions()


def memory_dataset(values: np.ndarray, data_type, origin, cell, nodata=None):
    rows, columns = values.shape
    dataset = gdal.GetDriverByName("MEM").Create("", columns, rows, 1, data_type)
    dataset.SetGeoTransform((origin[0], cell, 0, origin[1], 0, -cell))
    band = dataset.GetRasterBand(1)
    if nodata is not None:
        band.SetNoDataValue(nodata)
    band.WriteArray(values)
    return dataset


def with_voids(values: np.ndarray, null) -> np.ndarray:
    """A few rectangles of nulls, always the same."""
    out = values.copy()
    rows, columns = out.shape
    out[rows // 5: rows // 5 + rows // 50, columns // 3: columns // 3 + columns // 20] = null
    out[rows // 2: rows // 2 + 3, :columns // 4] = null
    return out


def setup_er_mapper(folder: Path) -> dict:
    values = with_voids(terrain(4096, 4096, seed=3), -9999.0)
    name = str(folder / "terrain.ers")
    gdal.GetDriverByName("ERS").CreateCopy(name, memory_dataset(values, gdal.GDT_Float32, (500000, 7000000), 25, -9999))
    return {"source": name, "folder": str(folder)}


def setup_arcinfo(folder: Path) -> dict:
    values = with_voids(np.round(terrain(2048, 2048, seed=5), 2), -9999.0)
    name = str(folder / "terrain.asc")
    gdal.GetDriverByName("AAIGrid").CreateCopy(name, memory_dataset(values, gdal.GDT_Float32, (300000, 6000000), 10,
                                                                  -9999), options=["DECIMAL_PRECISION=2"])
    return {"source": name, "folder": str(folder)}


def setup_dted(folder: Path) -> dict:
    values = with_voids(np.round(terrain(3601, 3601, seed=7)).astype(np.int16), -32767)
    cell = 1.0 / 3600
    name = str(folder / "e006n45.dt2")
    source = memory_dataset(values, gdal.GDT_Int16, (6 - cell / 2, 46 + cell / 2), cell, -32767)
    source.SetProjection('GEOGCS["WGS 84",DATUM["WGS_1984",SPHEROID["WGS 84",6378137,298.257223563]],'
                         'PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433]]')
    gdal.GetDriverByName("DTED").CreateCopy(name, source)
    return {"source": name, "folder": str(folder)}


def outputs(context: dict):
    folder = Path(context["folder"])
    return str(folder / "ours.grd"), str(folder / "peer.raw")


def prepare(context: dict):
    """Both sides write new files."""
    ours_name, peer_name = outputs(context)
    remove(ours_name, peer_name, peer_name + ".hdr", str(Path(peer_name).with_suffix(".hdr")))


def ours(context: dict):
    target = outputs(context)[0]
    descriptor = Descriptor()
    require(grdrdh(context["source"], descriptor), "GRDRDH")
    require(grdrdg(context["source"], target, descriptor), "GRDRDG")


def peer(context: dict):
    dataset = gdal.Translate(outputs(context)[1], context["source"], format="ENVI", outputType=gdal.GDT_Float32)
    dataset.GetRasterBand(1).ComputeStatistics(False)
    dataset = None


def host(context: dict) -> list:
    return ["read", context["source"], outputs(context)[0]]


CASES = [
    Case("GRDRDH+GRDRDG ER Mapper 4096x4096", setup_er_mapper, ours, peer, 3, prepare, host),
    Case("GRDRDH+GRDRDG ArcInfo ASCII 2048x2048", setup_arcinfo, ours, peer, 8, prepare, host),
    Case("GRDRDH+GRDRDG DTED 3601x3601", setup_dted, ours, peer, 4, prepare, host),
]

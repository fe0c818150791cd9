"""What the benchmark cases share: the case record, the library through ctypes, the
descriptor arrays, and deterministic synthetic terrain."""

import ctypes
import os
from dataclasses import dataclass
from pathlib import Path
from typing import Any, Callable, Optional

import numpy as np

ROOT = Path(__file__).resolve().parent.parent
LIBRARY = ROOT / "build" / "linux" / "libZoradid32.so"


@dataclass
class Case:
    """One row of the table.

    setup(folder) writes the inputs into folder and returns a dict of strings (the context,
    handed to a fresh process for the memory run); ours(context) and peer(context) are the
    timed calls; target is the speed ratio peer/ours the case must reach; prepare(context),
    when given, runs untimed before every timed call (to remove the outputs of the last);
    host(context), when given, writes what the C host (bench/zoradid_bench.c) needs beyond the
    context's files and returns its arguments: the case's name there, then its own."""

    name: str
    setup: Callable[[Path], dict]
    ours: Callable[[dict], Any]
    peer: Callable[[dict], Any]
    target: float
    prepare: Optional[Callable[[dict], Any]] = None
    host: Optional[Callable[[dict], list]] = None


_library = None


def library():
    global _library
    if _library is None:
        _library = ctypes.CDLL(str(LIBRARY))
    return _library


def text(value: str):
    """A text argument and its length, as the library takes them."""
    data = value.encode()
    return ctypes.c_char_p(data), ctypes.c_int32(len(data))


class Descriptor:
    """IGR, RGR and PIXSTR of one grid."""

    def __init__(self):
        self.igr = (ctypes.c_int32 * 15)()
        self.rgr = (ctypes.c_float * 22)()
        self.pixstr = ctypes.create_string_buffer(b" " * (16 * 512), 16 * 512)


def grdrdh(name: str, descriptor: Descriptor) -> int:
    ierr = ctypes.c_int32(99)
    grid, length = text(name)
    library().GRDRDH(grid, length, descriptor.igr, descriptor.rgr, descriptor.pixstr, ctypes.c_int32(512),
                     ctypes.byref(ierr))
    return ierr.value


def grdrdg(source: str, target: str, descriptor: Descriptor, x_skip: int = 1, y_skip: int = 1) -> int:
    """Imports the whole grid."""
    ierr = ctypes.c_int32(99)
    s, s_length = text(source)
    t, t_length = text(target)
    low, high = ctypes.c_float(-3.0e38), ctypes.c_float(3.0e38)
    library().GRDRDG(s, s_length, t, t_length, descriptor.igr, descriptor.rgr, ctypes.byref(low),
                     ctypes.byref(high), ctypes.byref(ctypes.c_int32(x_skip)), ctypes.byref(low),
                     ctypes.byref(high), ctypes.byref(ctypes.c_int32(y_skip)), ctypes.byref(ierr))
    return ierr.value


def raw(folder, leaf: str, data) -> str:
    """Writes an array (ctypes or NumPy) as raw bytes for the C host; returns the file's name."""
    name = str(Path(folder) / leaf)
    with open(name, "wb") as out:
        out.write(data.tobytes() if isinstance(data, np.ndarray) else bytes(data))
    return name


def require(status: int, what: str):
    if status != 0:
        raise RuntimeError(f"{what} failed with status {status}")


def terrain(columns: int, rows: int, seed: int = 1, low: float = -400.0, high: float = 2600.0) -> np.ndarray:
    """Rolling synthetic terrain, rows from the north: a few long waves, ridges and seeded noise,
    scaled into [low, high]. The same arguments always give the same grid."""
    rng = np.random.default_rng(seed)
    y, x = np.mgrid[0:rows, 0:columns].astype(np.float64)
    x /= max(columns - 1, 1)
    y /= max(rows - 1, 1)
    z = np.zeros((rows, columns))
    for k in range(6):
        fx, fy = rng.uniform(0.5, 6.0, 2)
        phase = rng.uniform(0, 2 * np.pi, 2)
        z += np.sin(2 * np.pi * fx * x + phase[0]) * np.cos(2 * np.pi * fy * y + phase[1]) / (k + 1)
    z += 0.05 * rng.standard_normal((rows, columns))
    z = (z - z.min()) / (z.max() - z.min())
    return (low + (high - low) * z).astype(np.float32)


def remove(*names):
    for name in names:
        try:
            os.remove(name)
        except FileNotFoundError:
            pass


def native_grid(name: str, values: np.ndarray, cell: float, origin: tuple):
    """A native grid file: the 512-byte header with its statistics, then float rows from the north.

    `origin` is the x of the western column and the y of the southern row."""
    rows, columns = values.shape
    header = bytearray(b" " * 512)
    header[0:20] = np.array([4, 2, columns, rows, -2], dtype="<i4").tobytes()
    header[20:76] = np.array([cell, cell, origin[0], origin[1], 0.0, 0.0, 1.0], dtype="<f8").tobytes()
    header[140:160] = bytes(20)
    header[160:176] = np.array([values.min(), values.max(), -1.0e32, -1.0e32], dtype="<f4").tobytes()
    header[176:184] = np.array([-1.0e32], dtype="<f8").tobytes()
    header[184:188] = bytes(4)
    with open(name, "wb") as out:
        out.write(bytes(header))
        out.write(values.astype("<f4").tobytes())

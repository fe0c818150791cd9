"""Numerical primitives: the cubic spline fit CUBSPL (not-a-knot ends) on a long terrain
profile against SciPy's CubicSpline with the same ends."""

import ctypes

import numpy as np
from scipy.interpolate import CubicSpline

from support import Case, library, raw, terrain

KNOTS = 1_000_000

I = ctypes.c_int32
D = ctypes.POINTER(ctypes.c_double)

_cache = {}


def setup(folder) -> dict:
    return {"knots": str(KNOTS), "folder": str(folder)}


def profile(context: dict):
    """A profile across generated terrain at irregular spacing, made once per process."""
    if "x" not in _cache:
        n = int(context["knots"])
        values = terrain(n // 1000, 1000, seed=9).astype(np.float64).ravel()
        rng = np.random.default_rng(5)
        _cache["x"] = np.cumsum(rng.uniform(0.5, 1.5, n))
        _cache["y"] = values[:n]
        _cache["c"] = np.zeros(4 * n)
    return _cache["x"], _cache["y"], _cache["c"]


def cubspl(context: dict):
    x, y, c = profile(context)
    c[0::4] = y
    n, ends = I(len(x)), I(0)
    library().CUBSPL(ctypes.byref(n), x.ctypes.data_as(D), c.ctypes.data_as(D), ctypes.byref(ends),
                     ctypes.byref(ends))


def scipy_fit(context: dict):
    x, y, _ = profile(context)
    CubicSpline(x, y, bc_type="not-a-knot")


def host(context: dict) -> list:
    x, y, _ = profile(context)
    return ["spline", raw(context["folder"], "x", x), raw(context["folder"], "y", y)]


CASES = [
    Case("CUBSPL 1M knots", setup, cubspl, scipy_fit, 1, host=host),
]

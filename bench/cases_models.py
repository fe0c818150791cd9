"""Model sections: MOD2GRD plan sections of a 200 x 200 x 100 block model (trilinear, the
logarithmic tricubic, and through a turned trapezoid mesh) against SciPy's
RegularGridInterpolator (the tricubic against map_coordinates of order 3) at the same points, and LYR2GRD with spline interfaces against SciPy's
bicubic splines and NumPy classifying the same cells."""

import ctypes

import numpy as np
from scipy.interpolate import RectBivariateSpline, RegularGridInterpolator
from scipy.ndimage import map_coordinates

from support import Case, library, raw

MX, MY, MZ = 200, 200, 100
CELL = 10.0
SECTION = 1000
LAYER = 40  # the plan section runs through the centre of this layer

I32 = ctypes.c_int32
F32 = ctypes.c_float
F64 = ctypes.c_double

_cache = {}


def i32(v):
    return ctypes.byref(I32(v))


def f32(v):
    return ctypes.byref(F32(v))


def f64(v):
    return ctypes.byref(F64(v))


def ptr(a, kind):
    return a.ctypes.data_as(ctypes.POINTER(kind))


def model():
    """The block model, made once per process: cells of 10 m, a smooth positive field."""
    if "model" not in _cache:
        x = np.arange(MX + 1) * CELL
        y = np.arange(MY + 1) * CELL
        z = 0.0 - np.arange(MZ + 1) * CELL
        xm = np.append((x[:-1] + x[1:]) / 2, 0.0)
        ym = np.append((y[:-1] + y[1:]) / 2, 0.0)
        zm = np.append((z[:-1] + z[1:]) / 2, 0.0)
        gx, gy, gz = np.meshgrid(xm[:-1], ym[:-1], zm[:-1], indexing="ij")
        field = 2.0 + np.sin(gx / 170.0) * np.cos(gy / 230.0) + 0.5 * np.sin(gz / 90.0) + 0.0005 * gx
        sus = np.asfortranarray(field.astype(np.float32))  # x fastest
        topo = np.zeros((MX + 1) * (MY + 1), dtype=np.float32)
        _cache["model"] = dict(x=x, y=y, z=z, xm=xm, ym=ym, zm=zm, sus=sus, topo=topo)
    return _cache["model"]


def section_points(angle=0.0):
    """Plan coordinates of the section's nodes (column by column, from the top), and the same
    points in the model's frame."""
    cell = MX * CELL / SECTION
    xs = (np.arange(SECTION) + 0.5) * cell
    ys = MY * CELL - (np.arange(SECTION) + 0.5) * cell
    px, py = np.meshgrid(xs, ys, indexing="ij")
    c, s = np.cos(angle), np.sin(angle)
    return px, py, px * c + py * s, -px * s + py * c


def mesh(angle):
    """The model's plan grid turned by `angle` as a trapezoid mesh, with its bracketing tables."""
    key = ("mesh", angle)
    if key not in _cache:
        m = model()
        gx, gy = np.meshgrid(m["x"], m["y"], indexing="ij")
        c, s = np.cos(angle), np.sin(angle)
        nodes = np.concatenate([(gx * c - gy * s).ravel(order="F"), (gx * s + gy * c).ravel(order="F")])
        coeff = np.zeros(10 * (MX + 1) * (MY + 1))
        xrange = np.zeros(4 * (MX + 1))
        yrange = np.zeros(4 * (MY + 1))
        xrange[2 * (MX + 1):3 * (MX + 1)] = m["x"] - 1e-6
        xrange[3 * (MX + 1):] = m["x"] + 1e-6
        yrange[2 * (MY + 1):3 * (MY + 1)] = m["y"] - 1e-6
        yrange[3 * (MY + 1):] = m["y"] + 1e-6
        _cache[key] = dict(nodes=nodes, coeff=coeff, xrange=xrange, yrange=yrange, srot=-s, crot=c)
    return _cache[key]


def mod2grd(isect=2, bicubic=0, method=1, trap=None, area=1.0):
    m = model()
    n = int(SECTION * area)
    gval = _cache.setdefault(("gval", n), np.zeros(n * n, dtype=np.float32))
    cell = MX * CELL / SECTION
    name = b" "
    zero = np.zeros(1)
    t = trap or dict(nodes=zero, coeff=zero, xrange=zero, yrange=zero, srot=0.0, crot=1.0)
    eps = F64(0.0)
    start = np.zeros(3)
    direction = np.array([0, 0, 0, 0, 1, 1], dtype=np.float64)
    vmin, vmax, ierr = F32(0), F32(0), I32(0)
    ix, iy = I32(1), I32(1)
    library().MOD2GRD(
        i32(n), i32(n), f32(0), f32(0), f32(cell), f32(0), f32(MY * CELL), f32(cell), i32(MX), i32(MY), i32(MZ),
        ptr(m["x"], F64), ptr(m["y"], F64), ptr(m["z"], F64), ptr(m["z"], F64), ptr(m["xm"], F64),
        ptr(m["ym"], F64), ptr(m["zm"], F64), ptr(m["sus"], F32), ptr(m["topo"], F32), i32(isect), i32(1),
        i32(method), i32(bicubic), ctypes.byref(ix), ctypes.byref(iy), i32(LAYER), i32(0), i32(0), i32(0), i32(0),
        i32(0), i32(0), f32(0), f32(0), f32(0), f32(0), f32(0), f32(0), f32(0), i32(1 if trap else 0),
        ptr(t["xrange"], F64), ptr(t["yrange"], F64), ptr(t["nodes"], F64), ptr(t["coeff"], F64), f64(t["srot"]),
        f64(t["crot"]), ctypes.byref(eps), ptr(start, F64), ptr(direction, F64), ctypes.byref(vmin),
        ctypes.byref(vmax), ptr(gval, F32), ctypes.c_char_p(name), I32(len(name)), ctypes.byref(ierr))


def interpolator():
    m = model()
    # RegularGridInterpolator wants ascending axes: z is flipped.
    return RegularGridInterpolator((m["xm"][:-1], m["ym"][:-1], m["zm"][-2::-1]), m["sus"][:, :, ::-1],
                                   method="linear", bounds_error=False, fill_value=None)


def peer_points(angle=0.0, area=1.0):
    key = ("points", angle, area)
    if key not in _cache:
        _, _, x, y = section_points(angle)
        n = int(SECTION * area)
        x, y = x[:n, :n], y[:n, :n]
        z = np.full(x.shape, model()["zm"][LAYER - 1])
        _cache[key] = np.column_stack([x.ravel(), y.ravel(), z.ravel()])
    return _cache[key]


def setup(folder) -> dict:
    return {"folder": str(folder)}


def prepare(context: dict):
    """The model and the points exist before the timed calls, in every process."""
    model()
    mesh(0.4)
    peer_points()
    peer_points(0.4)
    peer_points(0.0, 0.5)
    layered()


def plan_ours(context: dict):
    mod2grd()


def plan_peer(context: dict):
    interpolator()(peer_points())


def tricubic_ours(context: dict):
    mod2grd(bicubic=1, method=2, area=0.5)


def tricubic_peer(context: dict):
    """Cubic spline interpolation of the logarithms (map_coordinates, order 3) at the same points,
    in cell-index coordinates."""
    m = model()
    p = peer_points(0.0, 0.5)
    coordinates = np.array([p[:, 0] / CELL - 0.5, p[:, 1] / CELL - 0.5, -p[:, 2] / CELL - 0.5])
    np.exp(map_coordinates(np.log(m["sus"]), coordinates, order=3, mode="nearest"))


def mesh_ours(context: dict):
    m = mesh(0.4)
    mod2grd(trap=m)


def mesh_peer(context: dict):
    interpolator()(peer_points(0.4))


# --- layered models ---

LNX, LNY, LAYERS = 200, 200, 6
COLUMNS, ROWS = 2000, 400


def layered():
    if "layered" not in _cache:
        xs = (np.arange(LNX) + 0.5) * 50.0
        ys = (np.arange(LNY) + 0.5) * 50.0
        gx, gy = np.meshgrid(xs, ys, indexing="ij")
        plane = (LNX + 1) * (LNY + 1)
        depth = np.zeros((LAYERS + 1, LNY + 1, LNX + 1), dtype=np.float32)
        for k in range(1, LAYERS + 1):
            depth[k, 1:, 1:] = (-400.0 * k + 150 * np.sin(gx / 900.0 + k) * np.cos(gy / 1300.0)).T
        flags = np.ones((LAYERS + 1) * plane, dtype=np.int32)
        index = np.zeros((LAYERS + 1) * plane, dtype=np.int32)
        parameter = np.linspace(2.0, 2.9, LAYERS + 1).astype(np.float32)
        basement = np.full(plane, 2.95, dtype=np.float32)
        value = np.zeros((COLUMNS + 1) * (ROWS + 1), dtype=np.float32)
        cells = np.zeros((COLUMNS + 1) * (ROWS + 1), dtype=np.int16)
        # The local model is switched off but declared with the same grid, so its arrays have
        # that size too: the library may read what the host declares.
        local = dict(local_flags=np.zeros_like(flags), local_index=np.zeros_like(index),
                     local_depth=np.zeros_like(depth), local_parameter=np.zeros_like(parameter),
                     local_basement=np.zeros_like(basement))
        _cache["layered"] = dict(xs=xs, ys=ys, depth=depth, flags=flags, index=index, parameter=parameter,
                                 basement=basement, value=value, cells=cells, **local)
    return _cache["layered"]


CELL_L, DIRECTION = 4.5, (-0.6, 0.8)  # the section heads along (DY, -DX)
LOCAL_PARS = np.array([0, 0, 0, LNX, LNY, 0, 50, 0, 50, LAYERS], dtype=np.float32)
REGIONAL_PARS = np.array([1, 0, 1, LNX, LNY, 0, 50, 0, 50, LAYERS], dtype=np.float32)
GENERAL_PARS = np.array([1, 0, 0, 1.0, 0, 0, 1.5, 1.5, 3.0, 0], dtype=np.float32)


def lyr2grd_ours(context: dict):
    L = layered()
    pars, reg, gen = LOCAL_PARS, REGIONAL_PARS, GENERAL_PARS
    none = np.zeros(1, dtype=np.float32)
    inone = np.zeros(1, dtype=np.int32)
    ierr = I32(99)
    lib = library()
    lib.LYR2GRD(i32(0), i32(1), i32(COLUMNS), i32(1), i32(COLUMNS), i32(ROWS), f32(CELL_L), f32(DIRECTION[0]),
                f32(DIRECTION[1]), f32(500.0), f32(600.0), f32(0.0), ptr(pars, F32), ptr(L["local_flags"], I32),
                ptr(L["local_index"], I32), ptr(L["local_depth"], F32), ptr(L["local_parameter"], F32),
                ptr(L["local_basement"], F32), ptr(reg, F32),
                ptr(L["flags"], I32), ptr(L["index"], I32), ptr(L["depth"], F32), ptr(L["parameter"], F32),
                ptr(L["basement"], F32), f32(0), f32(0), i32(0), f32(0), f32(0), i32(0), i32(0), ptr(inone, I32),
                ptr(inone, I32), ptr(none, F32), ptr(none, F32), ptr(none, F32), f32(0), f32(0), i32(0), f32(0),
                f32(0), i32(0), ptr(gen, F32), i32(10), ptr(L["value"], F32), ptr(L["cells"], ctypes.c_int16),
                ctypes.byref(ierr))
    if ierr.value != 0:
        raise RuntimeError(f"LYR2GRD failed with {ierr.value}")


def lyr2grd_peer(context: dict):
    """Bicubic splines of every interface at the section's columns, then each cell's layer."""
    L = layered()
    s = (np.arange(1, COLUMNS + 1) - 0.5) * CELL_L
    x = 500.0 + s * DIRECTION[1]
    y = 600.0 - s * DIRECTION[0]
    profiles = []
    for k in range(1, LAYERS + 1):
        spline = RectBivariateSpline(L["xs"], L["ys"], L["depth"][k, 1:, 1:].T, kx=3, ky=3)
        profiles.append(spline.ev(x, y))
    profiles = np.minimum.accumulate(np.array(profiles), axis=0)
    z = -(np.arange(1, ROWS + 1) - 0.5) * CELL_L
    below = (z[None, :, None] <= profiles.T[:, None, :]).sum(axis=2)
    values = np.where(below == 0, -1.0e32, L["parameter"][np.clip(below, 0, LAYERS)])
    return values.astype(np.float32)


def host_section(area=1.0, bicubic=0, method=1, turned=False):
    def host(context: dict) -> list:
        folder = context["folder"]
        m = model()
        for leaf in ("x", "y", "z", "xm", "ym", "zm", "sus", "topo"):
            raw(folder, leaf, m[leaf].ravel(order="A"))  # in memory order: the cells x fastest
        raw(folder, "model_size", np.array([MX, MY, MZ], dtype=np.int32))
        raw(folder, "layer", np.array([LAYER], dtype=np.int32))
        raw(folder, "section", np.array([MX * CELL / SECTION, MY * CELL], dtype=np.float32))
        zero = np.zeros(1)
        for prefix, t in (("flat_", dict(nodes=zero, coeff=zero, xrange=zero, yrange=zero, srot=0.0, crot=1.0)),
                          ("mesh_", mesh(0.4))):
            for leaf in ("xrange", "yrange", "nodes", "coeff"):
                raw(folder, prefix + leaf, t[leaf])
            raw(folder, prefix + "rotation", np.array([t["srot"], t["crot"]], dtype=np.float64))
        return ["section", folder + "/", str(int(SECTION * area)), str(bicubic), str(method), str(1 if turned else 0)]
    return host


def host_layers(context: dict) -> list:
    folder = context["folder"]
    L = layered()
    for leaf in ("flags", "index", "depth", "parameter", "basement"):
        raw(folder, leaf, L[leaf])
        raw(folder, "local_" + leaf, L["local_" + leaf])
    raw(folder, "local_pars", LOCAL_PARS)
    raw(folder, "regional_pars", REGIONAL_PARS)
    raw(folder, "general_pars", GENERAL_PARS)
    raw(folder, "integers", np.array([0, 1, COLUMNS, 1, COLUMNS, ROWS], dtype=np.int32))
    raw(folder, "reals", np.array([CELL_L, DIRECTION[0], DIRECTION[1], 500.0, 600.0, 0.0], dtype=np.float32))
    return ["layers", folder + "/"]


CASES = [
    Case("MOD2GRD smoothed plan 1000x1000 of 200x200x100", setup, plan_ours, plan_peer, 3, prepare, host_section()),
    Case("MOD2GRD log tricubic plan 500x500 of 200x200x100", setup, tricubic_ours, tricubic_peer, 1, prepare,
         host_section(area=0.5, bicubic=1, method=2)),
    Case("MOD2GRD turned-mesh plan 1000x1000 of 200x200x100", setup, mesh_ours, mesh_peer, 1, prepare,
         host_section(turned=True)),
    Case("LYR2GRD spline interfaces 2000x400, 200x200 grid", setup, lyr2grd_ours, lyr2grd_peer, 1, prepare,
         host_layers),
]

// The two measures of the cell-row tracer: where a crossing lies on a cell edge, and the
// gradient value stored with each point. Both are inline, since the tracer asks for them at
// every crossing and point; both take std::abs, since on the 32-bit Windows target std::fabs
// of a double goes through the x87 unit.
#pragma once

#include <cmath>

namespace zoradid::contour {

// C: the fraction (0..1) between the middle two of four equally spaced values at which the
// cubic through them (Catmull-Rom between x1 and x2) takes `level`; 0 or 1 when x1 or x2
// is within `tolerance` of it. Needs x1 and x2 on opposite sides of the level.
inline float crossing_fraction(float x0, float x1, float x2, float x3, float level, float tolerance) {
    const double v0 = x0, v1 = x1, v2 = x2, v3 = x3, conv = level;
    const double d01 = v1 - conv, d10 = v1 - v0, d11 = v2 - v1, d12 = v3 - v2;
    const double d20 = (d11 - d10) / 2, d21 = (d12 - d11) / 2, p1 = (d10 + d11) / 2;
    const double d30 = d21 - d20;
    auto f = [&](double t) { return (((t - 1) * d30 + d20) * t + p1) * t + d01; };
    double a = 0, b = 1, fa = v1 - conv, fb = v2 - conv;
    if (std::abs(fa) <= tolerance) return 0.0f;
    if (std::abs(fb) <= tolerance) return 1.0f;
    for (int step = 0; step < 5; ++step) {
        const double cc = (a + b) / 2, fc = f(cc);
        if (fc == 0) return static_cast<float>(cc);
        if ((fc > 0) == (fa > 0)) {
            a = cc;
            fa = fc;
        } else {
            b = cc;
            fb = fc;
        }
    }
    return static_cast<float>((a * fb - b * fa) / (fb - fa));
}

// The four corners of a cell in the level window.
struct CellCorners {
    float top_left, top_right, bottom_left, bottom_right;
};

// ZGRAD: the gradient of the bilinear surface of cell (ix, iy) across the segment
// (x0, y0)-(x1, y1) in grid coordinates, perpendicular to it, scaled by `per_map_unit`
// (sqrt(2 / (DX^2 + DY^2))) into value units per map unit.
inline float ZGRAD(const CellCorners& cell, int ix, int iy, double x0, double y0, double x1, double y1,
                   double per_map_unit) {
    const double tl = cell.top_left, tr = cell.top_right, bl = cell.bottom_left, br = cell.bottom_right;
    const double twist = br + tl - tr - bl;
    const double gx = (tr - tl) + twist * (y0 + y1 - 2.0 * iy) / 2;
    const double gy = (bl - tl) + twist * (x0 + x1 - 2.0 * ix) / 2;
    const double dx = x1 - x0, dy = y1 - y0;
    const auto g = static_cast<float>(std::abs(dy * gx - dx * gy) / std::sqrt(dx * dx + dy * dy));
    return static_cast<float>(g * per_map_unit);
}

}  // namespace zoradid::contour

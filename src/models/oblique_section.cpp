// Oblique-section geometry: a strike rotation about the vertical, then a dip rotation about
// the strike; draping on the topography by bilinear interpolation at the plan nodes; and a
// scan with bisection for the crossing of a section line with the topography.
#include "models/oblique_section.hpp"

#include <algorithm>
#include <cmath>

namespace zoradid::models {

void TRANSFORM_OBLIQUE_COORD_POINT(int32_t IDIR, Point3& p, const ObliquePlane& plane) {
    const double cs = plane.strike_cos(), ss = plane.strike_sin();
    const double cd = plane.dip_cos(), sd = plane.dip_sin();
    const auto& o = plane.start;
    if (IDIR == model_to_section) {
        const double dx = p.x - o[0], dy = p.y - o[1], dz = p.z - o[2];
        const double u = dx * cs + dy * ss;
        const double h = dy * cs - dx * ss;
        p = {u, h * cd - dz * sd, h * sd + dz * cd};
    } else {
        const double h = p.y * cd + p.z * sd;
        const double dz = p.z * cd - p.y * sd;
        p = {p.x * cs - h * ss + o[0], p.x * ss + h * cs + o[1], dz + o[2]};
    }
}

namespace {

// The plan interval of a coordinate along nodes: the last node at or below it, the first
// below the nodes, the last interval at or beyond them; one node gives a constant.
struct Span {
    int32_t n, n1;
    double fraction;
};

Span plan_span(std::span<const double> nodes, int32_t cells, double v, primitives::SearchHint& hint) {
    if (cells < 1) return {1, 1, 0.0};
    const auto found = primitives::INTERV(nodes.first(static_cast<std::size_t>(cells) + 1), v, hint);
    const int32_t n = found.MFLAG == 1 ? cells : found.LEFT;
    const double low = nodes[static_cast<std::size_t>(n - 1)];
    return {n, n + 1, (v - low) / (nodes[static_cast<std::size_t>(n)] - low)};
}

}  // namespace

Point3 PROJECT_OBLIQUE_POINT_TO_TOPO(Point3& section, const BlockModel& m, const ObliquePlane& plane,
                                     primitives::SearchHint& x_hint, primitives::SearchHint& y_hint) {
    Point3 p = section;
    TRANSFORM_OBLIQUE_COORD_POINT(-1, p, plane);
    const Span sx = plan_span(m.XNODE, m.MX, p.x, x_hint);
    const Span sy = plan_span(m.YNODE, m.MY, p.y, y_hint);
    const double DX = sx.fraction, DY = sy.fraction;
    p.z = (1 - DY) * ((1 - DX) * m.topo(sx.n, sy.n) + DX * m.topo(sx.n1, sy.n)) +
          DY * ((1 - DX) * m.topo(sx.n, sy.n1) + DX * m.topo(sx.n1, sy.n1));
    section = p;
    TRANSFORM_OBLIQUE_COORD_POINT(model_to_section, section, plane);
    return p;
}

DrapedPoint CALCULATE_OBLIQUE_TOPO(double GV, double YPOS, const BlockModel& m, const ObliquePlane& plane,
                                   double w_start, double w_end) {
    primitives::SearchHint x_hint, y_hint;
    DrapedPoint last;
    // The offset of the line's point at w from its draped image, 0 where it meets the
    // topography; the draped point is kept as the result so far.
    auto offset = [&](double w) {
        last.section = {GV, YPOS, w};
        last.model = PROJECT_OBLIQUE_POINT_TO_TOPO(last.section, m, plane, x_hint, y_hint);
        return last.section.y - YPOS;
    };
    constexpr double close = 0.5;
    constexpr int32_t steps = 20;  // the forward scan divides the range into this many steps
    double XS = w_start, XE = w_end, DX = 0.0;
    double ZE = offset(XE);
    if (std::fabs(ZE) <= close || std::fabs(plane.dip_angle() - 90.0) <= 1.0) return last;
    double ZS = 0.0;
    for (int32_t step = 0;; ++step) {
        ZS = offset(XS);
        if (std::fabs(ZS) < close) return last;
        if (ZS * ZE < 0.0) break;  // a crossing between the ends, in either order: bisect
        // An empty or reversed range has nothing to scan forward: the draped start.
        if (!(XS < XE)) return last;
        if (step == 0) {
            DX = (XE - XS) / steps;
            XE = XS + DX;
        } else {
            XS += DX;
            XE = XS + DX;
            // Also stop after the planned number of steps, where rounding keeps XE short.
            if (!(XE < w_end) || step >= steps) return last;  // the start of the last step tested
        }
        ZE = offset(XE);
    }
    // Bisection; bounded, since halving a finite range ends within this many steps.
    for (int32_t halving = 0; halving < 2100; ++halving) {
        const double XM = (XS + XE) / 2.0;
        const double ZM = offset(XM);
        if (std::fabs(ZM) < close || std::fabs(XE - XS) < 1.0) break;
        if (ZS * ZM < 0.0) {
            XE = XM;
        } else {
            XS = XM;
            ZS = ZM;
        }
    }
    return last;
}

}  // namespace zoradid::models

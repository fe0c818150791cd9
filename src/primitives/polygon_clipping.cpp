// Distance to a polygon's boundary and clipping of a segment, on the coefficient table.
#include "primitives/polygon_clipping.hpp"

#include <algorithm>
#include <cmath>

namespace zoradid::primitives {
namespace {

double distance(double x0, double y0, double x1, double y1) {
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

template <class Real>
Real DSTPOLY(const PolygonTable& polygon, Real S, Real T) {
    if (polygon.empty()) return Real(0);
    const double s = S, t = T;
    const PolygonBox box = polygon.box();
    double nearest = std::max(distance(s, t, box.x_min, box.y_min), distance(s, t, box.x_max, box.y_max));
    for (int32_t k = 0; k < polygon.edge_count(); ++k) {
        const PolygonEdge e = polygon.edge(k);
        double d = std::fabs(e.a * s + e.b * t + e.c);
        if (e.flattened()) {
            // Along y = -c from x = low to x = high.
            if (s < e.low) d = std::sqrt((s - e.low) * (s - e.low) + d * d);
            if (s > e.high) d = std::sqrt((s - e.high) * (s - e.high) + d * d);
        } else {
            // Positions along the line, u = a y - b x, of the two ends and of the point.
            const double u1 = (e.b * e.c + e.low) / e.a;
            const double u2 = (e.b * e.c + e.high) / e.a;
            const double u = e.a * t - e.b * s;
            const bool ascending = u1 < u2;
            if (ascending ? u < u1 : u > u1) d = distance(s, t, -(e.b * e.low + e.c) / e.a, e.low);
            if (ascending ? u > u2 : u < u2) d = distance(s, t, -(e.b * e.high + e.c) / e.a, e.high);
        }
        nearest = std::min(nearest, d);
    }
    return static_cast<Real>(nearest);
}

template <class Real>
int32_t POLLIN(const PolygonTable& polygon, Real EPS, Real S0, Real T0, Real S1, Real T1, std::span<Real> S,
               std::span<Real> T) {
    const std::size_t room = std::min({S.size(), T.size(), static_cast<std::size_t>(polygon.edge_count()) + 2});
    if (polygon.empty() || room < 2) return 0;
    const double s0 = S0, t0 = T0, s1 = S1, t1 = T1, eps = EPS;
    double A = t1 - t0;
    double B = s0 - s1;
    const double length = std::sqrt(A * A + B * B);
    if (!(length >= eps)) return 0;
    const double s_min = std::min(s0, s1), s_max = std::max(s0, s1);
    const double t_min = std::min(t0, t1), t_max = std::max(t0, t1);
    if (!polygon.complement()) {
        const PolygonBox box = polygon.box();
        if (t_min > box.y_max || t_max < box.y_min || s_max < box.x_min || s_min > box.x_max) return 0;
    }

    // The ordered points: the start, every crossing with an edge by its distance from the
    // start, then the end. The stretches between neighbours are then kept or dropped by
    // their midpoints, which stays right where the segment leaves and re-enters through a
    // vertex.
    std::size_t count = 0;
    S[0] = S0;
    T[0] = T0;
    count = 1;
    A /= length;
    B /= length;
    const double C = (t0 * s1 - t1 * s0) / length;
    for (int32_t k = 0; k < polygon.edge_count() && count < room - 1; ++k) {
        const PolygonEdge e = polygon.edge(k);
        const double det = B * e.a - A * e.b;
        if (std::fabs(det) <= eps) continue;  // parallel to the segment
        double x = (C * e.b - B * e.c) / det;
        double y = (A * e.c - C * e.a) / det;
        // Widened by eps, so that a crossing of an axis-parallel segment is not lost to the
        // rounding of its constant coordinate.
        if (x < s_min - eps || x > s_max + eps || y < t_min - eps || y > t_max + eps) continue;
        const double along = e.flattened() ? x : y;
        if (along < e.low - eps || along > e.high + eps) continue;
        x = std::clamp(x, s_min, s_max);
        y = std::clamp(y, t_min, t_max);
        const Real xr = static_cast<Real>(x);
        const Real yr = static_cast<Real>(y);
        const double r = distance(s0, t0, xr, yr);
        std::size_t place = count;
        while (place > 1 && distance(s0, t0, S[place - 1], T[place - 1]) >= r) {
            S[place] = S[place - 1];
            T[place] = T[place - 1];
            --place;
        }
        S[place] = xr;
        T[place] = yr;
        ++count;
    }
    S[count] = S1;
    T[count] = T1;
    ++count;

    // Runs of kept stretches become pieces, written over the list from its start: a piece
    // never lands beyond the points it was read from.
    std::size_t written = 0;
    bool open = false;
    Real start_s{}, start_t{}, end_s{}, end_t{};
    auto close = [&] {
        S[written] = start_s;
        T[written] = start_t;
        S[written + 1] = end_s;
        T[written + 1] = end_t;
        written += 2;
        open = false;
    };
    for (std::size_t j = 0; j + 1 < count; ++j) {
        const Real mid_s = static_cast<Real>((static_cast<double>(S[j]) + static_cast<double>(S[j + 1])) / 2.0);
        const Real mid_t = static_cast<Real>((static_cast<double>(T[j]) + static_cast<double>(T[j + 1])) / 2.0);
        if (INPOLY(mid_s, mid_t, polygon, EPS)) {
            if (!open) {
                start_s = S[j];
                start_t = T[j];
                open = true;
            }
            end_s = S[j + 1];
            end_t = T[j + 1];
        } else if (open) {
            close();
        }
    }
    if (open) close();
    return static_cast<int32_t>(written);
}

template float DSTPOLY<float>(const PolygonTable&, float, float);
template double DSTPOLY<double>(const PolygonTable&, double, double);
template int32_t POLLIN<float>(const PolygonTable&, float, float, float, float, float, std::span<float>,
                               std::span<float>);
template int32_t POLLIN<double>(const PolygonTable&, double, double, double, double, double, std::span<double>,
                                std::span<double>);

}  // namespace zoradid::primitives

// Polygon coefficient table and point tests. All coefficients and sums are double; the
// templates differ only in the type of the vertices and points they are given.
#include "primitives/polygon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zoradid::primitives {
namespace {

// Regular edges whose half-open y-range holds t, by the side of the point: more to the right
// (D > eps) or not. Their difference is -2 times the winding number around the point.
struct Crossings {
    int64_t positive = 0;
    int64_t negative = 0;
    int64_t difference() const { return positive - negative; }
};

Crossings crossings(const PolygonTable& polygon, double s, double t, double eps) {
    Crossings count;
    for (int32_t k = 0; k < polygon.edge_count(); ++k) {
        const PolygonEdge e = polygon.edge(k);
        if (e.flattened() || !(e.low <= t && t < e.high)) continue;
        if (e.a * s + e.b * t + e.c > eps)
            ++count.positive;
        else
            ++count.negative;
    }
    return count;
}

bool winding_inside(const Crossings& count) {
    const int64_t d = count.difference();
    return d != 0 && d % 2 == 0;
}

}  // namespace

PolygonTable::PolygonTable(int32_t NCORN, std::span<const double> POLCOF) {
    const int64_t n = std::llabs(static_cast<int64_t>(NCORN));
    if (n == 0 || n > std::numeric_limits<int32_t>::max() - 1) return;
    if (static_cast<uint64_t>(POLCOF.size()) < static_cast<uint64_t>(polygon_table_size(n))) return;
    table_ = POLCOF.data();
    edges_ = static_cast<int32_t>(n);
    complement_ = NCORN < 0;
}

PolygonBox PolygonTable::box() const {
    const double* column = table_ + static_cast<std::ptrdiff_t>(edges_) * polygon_rows;
    return {column[0], column[1], column[2], column[3]};
}

template <class Real>
int32_t CNVPOL(int32_t NCORN, std::span<const Real> X, std::span<const Real> Y, Real EPS, std::span<double> POLCOF) {
    const std::size_t room = POLCOF.size() / polygon_rows;  // columns, the box among them
    if (NCORN == 0 || room < 2) return 0;
    const std::size_t n =
        std::min({static_cast<std::size_t>(std::llabs(static_cast<int64_t>(NCORN))), X.size(), Y.size(), room - 1});
    if (n == 0) return 0;
    const double eps = static_cast<double>(EPS);
    double x_min = X[0], x_max = X[0], y_min = Y[0], y_max = Y[0];
    double px = X[0], py = Y[0];
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t next = i + 1 < n ? i + 1 : 0;
        const double qx = X[next];
        const double qy = Y[next];
        const double A = qy - py;
        const double B = px - qx;
        const double L = std::sqrt(A * A + B * B);
        if (!(L > 0.0)) continue;  // a repeated vertex: no edge, the start stays
        double* column = POLCOF.data() + k * polygon_rows;
        ++k;
        const double a = A / L;
        // A level edge becomes exactly horizontal at its own height; an edge that is merely
        // near level but rises by more than eps keeps its line, so that no stripe of the
        // interior is lost beside it.
        const bool level = a == 0.0 || (std::fabs(a) <= eps && std::fabs(A) <= eps);
        if (level) {
            column[0] = 0.0;
            column[1] = 1.0;
            column[2] = -py;
            column[3] = std::min(px, qx);
            column[4] = std::max(px, qx);
        } else {
            column[0] = a;
            column[1] = B / L;
            column[2] = (py * qx - px * qy) / L;
            column[3] = std::min(py, qy);
            column[4] = std::max(py, qy);
        }
        x_min = std::min({x_min, qx, px});
        x_max = std::max({x_max, qx, px});
        y_min = std::min({y_min, qy, py});
        y_max = std::max({y_max, qy, py});
        px = qx;
        py = qy;
    }
    if (k < 3) return 0;
    double* box = POLCOF.data() + k * polygon_rows;
    box[0] = x_min;
    box[1] = x_max;
    box[2] = y_min;
    box[3] = y_max;
    const auto edges = static_cast<int32_t>(k);
    return NCORN < 0 ? -edges : edges;
}

template <class Real>
bool ONPOLY(Real S, Real T, const PolygonTable& polygon, Real EPS) {
    if (polygon.empty()) return false;
    const double s = S, t = T, eps = EPS;
    const PolygonBox box = polygon.box();
    if (s < box.x_min || s > box.x_max || t < box.y_min || t > box.y_max) return false;
    for (int32_t k = 0; k < polygon.edge_count(); ++k) {
        const PolygonEdge e = polygon.edge(k);
        if (!(std::fabs(e.a * s + e.b * t + e.c) <= eps)) continue;
        const double along = e.flattened() ? s : t;
        if (e.low <= along && along <= e.high) return true;
    }
    return false;
}

template <class Real>
bool INPOLY(Real S, Real T, const PolygonTable& polygon, Real EPS) {
    if (polygon.empty()) return false;
    const double s = S, t = T, eps = EPS;
    const PolygonBox box = polygon.box();
    bool inside = false;
    if (s < box.x_min - eps || s > box.x_max + eps || t < box.y_min - eps || t > box.y_max + eps) {
        inside = false;
    } else if (ONPOLY(S, T, polygon, EPS)) {
        inside = true;
    } else {
        Crossings count = crossings(polygon, s, t, eps);
        // An odd count means a level edge spans t, rising by at most eps: just above it the
        // count is whole again.
        if (count.difference() % 2 != 0) count = crossings(polygon, s, t + eps, eps);
        inside = winding_inside(count);
    }
    return polygon.complement() ? !inside : inside;
}

template int32_t CNVPOL<float>(int32_t, std::span<const float>, std::span<const float>, float, std::span<double>);
template int32_t CNVPOL<double>(int32_t, std::span<const double>, std::span<const double>, double, std::span<double>);
template bool ONPOLY<float>(float, float, const PolygonTable&, float);
template bool ONPOLY<double>(double, double, const PolygonTable&, double);
template bool INPOLY<float>(float, float, const PolygonTable&, float);
template bool INPOLY<double>(double, double, const PolygonTable&, double);

}  // namespace zoradid::primitives

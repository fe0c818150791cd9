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

// The points of a segment held in the caller's arrays S and T, from its start at place 0.
// They are ordered in place: a list may hold millions of points, and no storage is taken.
template <class Real>
class SegmentPoints {
public:
    SegmentPoints(std::span<Real> S, std::span<Real> T, double s0, double t0) : S_(S), T_(T), s0_(s0), t0_(t0) {}

    // Orders places first..last - 1 by their distance from the start; of points at the same
    // distance, the later one comes first, as if each had been inserted before its equals.
    void order_by_distance(std::size_t first, std::size_t last) {
        reverse(first, last);
        for (std::size_t run = first; run < last; run += small_run)
            insertion_sort(run, std::min(run + small_run, last));
        for (std::size_t width = small_run; width < last - first; width *= 2)
            for (std::size_t from = first; from + width < last; from += 2 * width)
                merge(from, from + width, std::min(from + 2 * width, last));
    }

private:
    static constexpr std::size_t small_run = 16;

    double key(std::size_t i) const { return distance(s0_, t0_, S_[i], T_[i]); }
    void swap(std::size_t i, std::size_t j) {
        std::swap(S_[i], S_[j]);
        std::swap(T_[i], T_[j]);
    }
    void reverse(std::size_t first, std::size_t last) {
        while (first + 1 < last) swap(first++, --last);
    }
    // Moves places middle..last - 1 before places first..middle - 1.
    void rotate(std::size_t first, std::size_t middle, std::size_t last) {
        reverse(first, middle);
        reverse(middle, last);
        reverse(first, last);
    }
    // The first place in first..last - 1 whose key is not below k (lower), or above k (upper).
    std::size_t lower_bound(std::size_t first, std::size_t last, double k) const {
        return partition_point(first, last, [&](std::size_t i) { return key(i) < k; });
    }
    std::size_t upper_bound(std::size_t first, std::size_t last, double k) const {
        return partition_point(first, last, [&](std::size_t i) { return !(k < key(i)); });
    }
    template <class Before>
    static std::size_t partition_point(std::size_t first, std::size_t last, Before before) {
        while (first < last) {
            const std::size_t middle = first + (last - first) / 2;
            if (before(middle))
                first = middle + 1;
            else
                last = middle;
        }
        return first;
    }
    void insertion_sort(std::size_t first, std::size_t last) {
        for (std::size_t i = first + 1; i < last; ++i)
            for (std::size_t j = i; j > first && key(j) < key(j - 1); --j) swap(j, j - 1);
    }
    // Merges the ordered places first..middle - 1 and middle..last - 1, keeping the order of
    // equal keys, by rotations: the halves split at a key, the split recursing to a depth of
    // the logarithm of the count.
    void merge(std::size_t first, std::size_t middle, std::size_t last) {
        const std::size_t left = middle - first, right = last - middle;
        if (left == 0 || right == 0) return;
        if (left + right == 2) {
            if (key(middle) < key(first)) swap(first, middle);
            return;
        }
        std::size_t first_cut = first, second_cut = middle;
        if (left > right) {
            first_cut = first + left / 2;
            second_cut = lower_bound(middle, last, key(first_cut));
        } else {
            second_cut = middle + right / 2;
            first_cut = upper_bound(first, middle, key(second_cut));
        }
        rotate(first_cut, middle, second_cut);
        const std::size_t new_middle = first_cut + (second_cut - middle);
        merge(first, first_cut, new_middle);
        merge(new_middle, second_cut, last);
    }

    std::span<Real> S_, T_;
    double s0_, t0_;
};

// The segment from (s0, t0) to (s1, t1) as POLLIN works with it.
struct Segment {
    double s0, t0, s1, t1;
    double A, B, C;  // its line, A x + B y + C = 0, normalised
    double s_min, s_max, t_min, t_max;
};

// Appends to the list (places from `count` on, up to `room`) the crossing of the segment's
// line with each edge that lies on the segment and on the edge, in the edges' order, and
// returns the new count.
template <class Real>
std::size_t append_crossings(const PolygonTable& polygon, const Segment& g, double eps, std::span<Real> S,
                             std::span<Real> T, std::size_t count, std::size_t room) {
    for (int32_t k = 0; k < polygon.edge_count() && count < room; ++k) {
        const PolygonEdge e = polygon.edge(k);
        const double det = g.B * e.a - g.A * e.b;
        if (std::fabs(det) <= eps) continue;  // parallel to the segment
        double x = (g.C * e.b - g.B * e.c) / det;
        double y = (g.A * e.c - g.C * e.a) / det;
        // Widened by eps, so that a crossing of an axis-parallel segment is not lost to the
        // rounding of its constant coordinate. A crossing that is not a number (an edge of no
        // length, a negative eps) lies nowhere and is dropped.
        if (!(x >= g.s_min - eps && x <= g.s_max + eps && y >= g.t_min - eps && y <= g.t_max + eps)) continue;
        const double along = e.flattened() ? x : y;
        if (!(along >= e.low - eps && along <= e.high + eps)) continue;
        S[count] = static_cast<Real>(std::clamp(x, g.s_min, g.s_max));
        T[count] = static_cast<Real>(std::clamp(y, g.t_min, g.t_max));
        ++count;
    }
    return count;
}

// Runs of kept stretches between neighbouring points become pieces, written over the list
// from its start (a piece never lands beyond the points it was read from); a stretch is kept
// when its midpoint is inside. Returns the number of points written.
template <class Real>
std::size_t pieces_of_kept_stretches(const PolygonTable& polygon, Real EPS, std::span<Real> S, std::span<Real> T,
                                     std::size_t count) {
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
    // Many crossings at one place give stretches with one midpoint: it is tested once.
    Real tested_s{}, tested_t{};
    bool tested = false, tested_inside = false;
    for (std::size_t j = 0; j + 1 < count; ++j) {
        const Real mid_s = static_cast<Real>((static_cast<double>(S[j]) + static_cast<double>(S[j + 1])) / 2.0);
        const Real mid_t = static_cast<Real>((static_cast<double>(T[j]) + static_cast<double>(T[j + 1])) / 2.0);
        if (!tested || !(mid_s == tested_s && mid_t == tested_t)) {
            tested_inside = INPOLY(mid_s, mid_t, polygon, EPS);
            tested_s = mid_s;
            tested_t = mid_t;
            tested = true;
        }
        if (tested_inside) {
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
    return written;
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
    const double eps = EPS;
    Segment g{S0, T0, S1, T1, T1 - static_cast<double>(T0), S0 - static_cast<double>(S1), 0.0, 0, 0, 0, 0};
    const double length = std::sqrt(g.A * g.A + g.B * g.B);
    if (!(length >= eps)) return 0;
    g.s_min = std::min(g.s0, g.s1);
    g.s_max = std::max(g.s0, g.s1);
    g.t_min = std::min(g.t0, g.t1);
    g.t_max = std::max(g.t0, g.t1);
    if (!polygon.complement()) {
        const PolygonBox box = polygon.box();
        if (g.t_min > box.y_max || g.t_max < box.y_min || g.s_max < box.x_min || g.s_min > box.x_max) return 0;
    }
    g.A /= length;
    g.B /= length;
    g.C = (g.t0 * g.s1 - g.t1 * g.s0) / length;

    // The ordered points: the start, every crossing with an edge by its distance from the
    // start, then the end. The stretches between neighbours are then kept or dropped by
    // their midpoints, which stays right where the segment leaves and re-enters through a
    // vertex.
    S[0] = S0;
    T[0] = T0;
    std::size_t count = append_crossings(polygon, g, eps, S, T, 1, room - 1);
    SegmentPoints<Real>(S, T, g.s0, g.t0).order_by_distance(1, count);
    S[count] = S1;
    T[count] = T1;
    ++count;
    return static_cast<int32_t>(pieces_of_kept_stretches(polygon, EPS, S, T, count));
}

template float DSTPOLY<float>(const PolygonTable&, float, float);
template double DSTPOLY<double>(const PolygonTable&, double, double);
template int32_t POLLIN<float>(const PolygonTable&, float, float, float, float, float, std::span<float>,
                               std::span<float>);
template int32_t POLLIN<double>(const PolygonTable&, double, double, double, double, double, std::span<double>,
                                std::span<double>);

}  // namespace zoradid::primitives

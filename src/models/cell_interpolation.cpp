// Block-model cell interpolators. Both look up the containing cell first and give nothing
// where it is empty; the trilinear one then works on the eight centres around the point, the
// tricubic one on the 4 x 4 x 4 centres, with one-cell axes held constant.
#include "models/cell_interpolation.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "models/interval_lookup.hpp"
#include "primitives/exponential.hpp"

namespace zoradid::models {
namespace {

// A logarithm of a value that holds data; values at or below 0 take the floor -8.
float log10_or_floor(float v) { return v > 0.0f ? std::log10(v) : -8.0f; }
float ln_or_floor(float v) { return v > 0.0f ? std::log(v) : -8.0f; }

// Element by element: the array comparison becomes a library call of memcmp.
template <std::size_t n>
bool same_key(const std::array<int32_t, n>& a, const std::array<int32_t, n>& b) {
    for (std::size_t k = 0; k < n; ++k)
        if (a[k] != b[k]) return false;
    return true;
}

// Where ICLIP above 0 keeps the points: within the model core widened by `widen`, and nowhere
// when the padding does not fit. Formed once for a run of points.
class CoreBox {
public:
    CoreBox(const BlockModel& m, int32_t ICLIP, double widen) : clips_(ICLIP > 0), fits_(m.padding_fits()) {
        if (!clips_ || !fits_) return;
        west_ = m.core_west() - widen;
        east_ = m.core_east() + widen;
        south_ = m.core_south() - widen;
        north_ = m.core_north() + widen;
        top_ = m.core_top() + widen;
        bottom_ = m.core_bottom() - widen;
    }
    bool outside(const ModelPoint& p) const {
        if (!clips_) return false;
        if (!fits_) return true;
        return p.X < west_ || p.X > east_ || p.Y < south_ || p.Y > north_ || p.Z > top_ || p.Z < bottom_;
    }

private:
    bool clips_, fits_;
    double west_ = 0, east_ = 0, south_ = 0, north_ = 0, top_ = 0, bottom_ = 0;
};

// One axis of the trilinear centre pair: lower index `n`, the cell above it `n1` (the same
// cell on a one-cell axis), the spacing and the fractions from each end.
struct Pair {
    int32_t n, n1;
    float dist, left, right;
};

// Keeps in `memo` the centre pair of one axis for `coordinate` in cell `cell`, with lower
// index `n`: the same cell twice, spacing 1 and fractions 0 and 1 on a one-cell axis.
void remember_pair(AxisMemo& memo, double coordinate, int32_t cell, int32_t n, int32_t cells,
                   std::span<const double> centres) {
    memo.coordinate = std::bit_cast<uint64_t>(coordinate);
    memo.valid = true;
    memo.cell = cell;
    if (cells < 2) {
        memo.n = memo.n1 = 1;
        memo.dist = 1.0f;
        memo.left = 0.0f;
        memo.right = 1.0f;
        return;
    }
    const double low = centres[static_cast<std::size_t>(n - 1)];
    const double high = centres[static_cast<std::size_t>(n)];
    memo.n = n;
    memo.n1 = n + 1;
    memo.dist = static_cast<float>(high - low);
    memo.left = static_cast<float>((coordinate - low) / memo.dist);
    memo.right = static_cast<float>((high - coordinate) / memo.dist);
}

Pair pair_of(const AxisMemo& memo) { return {memo.n, memo.n1, memo.dist, memo.left, memo.right}; }

// The containing cell along one axis: the memo's when it holds the coordinate, otherwise
// searched (and the memo cleared). False when the coordinate is outside.
template <class Search>
bool axis_cell(const double& coordinate, AxisMemo& memo, int32_t& index, Search search) {
    if (memo.valid && memo.coordinate == std::bit_cast<uint64_t>(coordinate)) {
        index = memo.cell;
        return true;
    }
    memo.valid = false;
    const primitives::Interval found = search();
    index = found.LEFT;
    return found.MFLAG == 0;
}

// The cell that holds the point, written to `cell` as it is found: a point on the last x or
// y node or on the top node is outside.
bool find_containing_cell(const BlockModel& m, const ModelPoint& p, CellIndices& cell, CellSearch& search) {
    auto& [mx, my, mz] = search.axes;
    return axis_cell(
               p.X, mx, cell.IXPOS,
               [&] { return ascending_interval(m.XNODE.first(static_cast<std::size_t>(m.MX) + 1), p.X, search.x); }) &&
           axis_cell(
               p.Y, my, cell.IYPOS,
               [&] { return ascending_interval(m.YNODE.first(static_cast<std::size_t>(m.MY) + 1), p.Y, search.y); }) &&
           axis_cell(p.Z, mz, cell.IZPOS, [&] {
               return descending_interval(m.ZNODE.first(static_cast<std::size_t>(m.MZ) + 1), p.Z, search.z);
           });
}

// The centre pairs around a point on the three axes. Above the centre of the top layer the
// value is held, not extrapolated.
struct TrilinearFrame {
    Pair x, y, z;
    bool upper_half_of_top = false;
};

// The pairs of the axes whose memo does not hold them yet are found and kept.
TrilinearFrame trilinear_frame(const BlockModel& m, const ModelPoint& p, const CellIndices& containing,
                               CellSearch& search) {
    // The lower index n of the two centres around the point on each axis.
    auto lower_pair = [](int32_t c, int32_t cells, bool below_centre) {
        if (c <= 1) return int32_t{1};
        if (c >= cells) return cells - 1;
        return below_centre ? c - 1 : c;
    };
    const int32_t ic = containing.IXPOS, jc = containing.IYPOS, kc = containing.IZPOS;
    auto& [mx, my, mz] = search.axes;
    if (!mx.valid) remember_pair(mx, p.X, ic, m.MX < 2 ? 1 : lower_pair(ic, m.MX, p.X < m.xmid(ic)), m.MX, m.XMIDPT);
    if (!my.valid) remember_pair(my, p.Y, jc, m.MY < 2 ? 1 : lower_pair(jc, m.MY, p.Y < m.ymid(jc)), m.MY, m.YMIDPT);
    if (!mz.valid) {
        int32_t k = 1;
        bool upper_half_of_top = false;
        if (kc <= 1) {
            upper_half_of_top = p.Z >= m.zmid(1);
        } else if (m.MZ >= 2) {
            k = kc >= m.MZ ? m.MZ - 1 : (p.Z > m.zmid(kc) ? kc - 1 : kc);
        }
        remember_pair(mz, p.Z, kc, k, m.MZ, m.ZMIDPT);
        mz.upper_half_of_top = upper_half_of_top;
    }
    return {pair_of(mx), pair_of(my), pair_of(mz), mz.upper_half_of_top};
}

// The eight corners (a, b, c) at bit a + 2 b + 4 c, transformed, and which of them hold values.
struct Corners {
    std::array<float, 8> v{};
    unsigned mask = 0;
};

Corners corner_values(const BlockModel& m, const TrilinearFrame& f, bool logarithmic) {
    Corners c;
    // The corners' positions in SUS from the base corner's: a step of 0 on a one-cell axis.
    const std::size_t base = m.cell(f.x.n, f.y.n, f.z.n);
    const auto MX = static_cast<std::size_t>(m.MX), MY = static_cast<std::size_t>(m.MY);
    const std::array<std::size_t, 3> step{static_cast<std::size_t>(f.x.n1 - f.x.n),
                                          static_cast<std::size_t>(f.y.n1 - f.y.n) * MX,
                                          static_cast<std::size_t>(f.z.n1 - f.z.n) * MX * MY};
    for (unsigned bit = 0; bit < 8; ++bit) {
        c.v[bit] = m.SUS[base + ((bit & 1u) ? step[0] : 0) + ((bit & 2u) ? step[1] : 0) + ((bit & 4u) ? step[2] : 0)];
        c.mask |= static_cast<unsigned>(c.v[bit] > null_threshold) << bit;
    }
    if (logarithmic)
        for (unsigned bit = 0; bit < 8; ++bit)
            if (c.mask >> bit & 1u) c.v[bit] = log10_or_floor(c.v[bit]);
    return c;
}

// All eight corners hold values: x, then y, then z.
float trilinear_blend(const std::array<float, 8>& v, const TrilinearFrame& f) {
    const Pair &px = f.x, &py = f.y, &pz = f.z;
    const float y00 = px.right * v[0] + px.left * v[1];
    const float y10 = px.right * v[2] + px.left * v[3];
    const float y01 = px.right * v[4] + px.left * v[5];
    const float y11 = px.right * v[6] + px.left * v[7];
    const float z0 = py.right * y00 + py.left * y10;
    const float z1 = py.right * y01 + py.left * y11;
    return f.upper_half_of_top ? z0 : pz.right * z0 + pz.left * z1;
}

// Some corners are empty: a first-order expansion with the mean gradients over the edges whose
// two corners hold values, from the base corner or, where that is empty, from the centre of
// the containing cell (one of the corners, and one that holds a value).
float gradient_expansion(const Corners& c, const TrilinearFrame& f, const CellIndices& containing) {
    const Pair &px = f.x, &py = f.y, &pz = f.z;
    auto gradient = [&](unsigned step, float dist) {
        float sum = 0.0f;
        int32_t count = 0;
        for (unsigned first = 0; first < 8; ++first) {
            if (first & step) continue;
            const unsigned second = first | step;
            if ((c.mask >> first & 1u) && (c.mask >> second & 1u)) {
                sum += (c.v[second] - c.v[first]) / dist;
                ++count;
            }
        }
        return count > 0 ? sum / static_cast<float>(count) : 0.0f;
    };
    const float dx = gradient(1u, px.dist);
    const float dy = gradient(2u, py.dist);
    const float dz = gradient(4u, pz.dist);
    if (c.mask & 1u) return c.v[0] + dx * px.left * px.dist + dy * py.left * py.dist + dz * pz.left * pz.dist;
    const int32_t ax = px.n1 != px.n && containing.IXPOS == px.n1 ? 1 : 0;
    const int32_t ay = py.n1 != py.n && containing.IYPOS == py.n1 ? 1 : 0;
    const int32_t az = pz.n1 != pz.n && containing.IZPOS == pz.n1 ? 1 : 0;
    const float base =
        c.v[static_cast<std::size_t>(ax) + 2 * static_cast<std::size_t>(ay) + 4 * static_cast<std::size_t>(az)];
    return base + dx * (px.left - static_cast<float>(ax)) * px.dist +
           dy * (py.left - static_cast<float>(ay)) * py.dist + dz * (pz.left - static_cast<float>(az)) * pz.dist;
}

// Keys' cubic convolution weights (a = -0.75) of the offsets -1, 0, 1, 2 at fraction t.
std::array<double, 4> keys_weights(float fraction) {
    const double t = fraction;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return {-0.75 * t3 + 1.5 * t2 - 0.75 * t, 1.25 * t3 - 2.25 * t2 + 1.0, -1.25 * t3 + 1.5 * t2 + 0.75 * t,
            0.75 * t3 - 0.75 * t2};
}

int32_t clamp_index(int32_t i, int32_t cells) { return std::clamp(i, int32_t{1}, cells); }

// The tricubic axis: the lower centre of the bracketing pair (`mid`), the containing cell
// (`cell`) and the fraction from the lower centre.
struct CubicAxis {
    int32_t mid, cell;
    float rem;
};

// One tricubic axis. Along z (`descending`) the centres descend and the fraction runs upward
// from the centre below the point.
template <bool descending>
CubicAxis cubic_axis(int32_t cells, double coordinate, std::span<const double> nodes, std::span<const double> centres,
                     primitives::SearchHint& hint, double tolerance) {
    if (cells < 2) return {1, 1, 0.0f};
    const auto list = centres.first(static_cast<std::size_t>(cells));
    const auto found = [&] {
        if constexpr (descending) return descending_interval(list, coordinate, hint);
        return ascending_interval(list, coordinate, hint);
    }();
    int32_t mid = found.LEFT;
    int32_t cell = 0;
    if (found.MFLAG == 1) {
        mid = cells - 1;
        cell = cells;
    } else {
        // A point up to the tolerance short of the node between the two centres counts as
        // lying in the cell of higher index.
        const double node = nodes[static_cast<std::size_t>(mid)];
        const bool higher = descending ? coordinate <= node + tolerance : coordinate >= node - tolerance;
        cell = higher ? mid + 1 : mid;
    }
    const double from = centres[static_cast<std::size_t>(descending ? mid : mid - 1)];
    const double to = centres[static_cast<std::size_t>(descending ? mid - 1 : mid)];
    const auto width = static_cast<float>(to - from);
    return {mid, cell, static_cast<float>((coordinate - from) / width)};
}

// Fills the 16 rows of a stencil around the containing cell `centre` (a position in SUS).
// Each value is taken from the cell it is filled from; with `logarithms` it is that cell's
// logarithm.
void fill_block(const BlockModel& m, int32_t i0, int32_t j0, int32_t k0, std::size_t centre, CellLogarithms* logarithms,
                std::array<float, 64>& block) {
    std::array<int32_t, 4> is{}, js{}, ks{};
    for (int32_t o = 0; o < 4; ++o) {
        is[o] = clamp_index(i0 + o - 1, m.MX);
        js[o] = clamp_index(j0 + o - 1, m.MY);
        ks[o] = clamp_index(k0 + 2 - o, m.MZ);  // offsets r = -1..2 are the cells from the bottom up
    }
    const auto empty = [&](std::size_t cell) { return m.SUS[cell] < null_threshold; };
    for (std::size_t q = 0; q < 4; ++q) {
        for (std::size_t r = 0; r < 4; ++r) {
            std::array<std::size_t, 4> from{};
            for (std::size_t p = 0; p < 4; ++p) from[p] = m.cell(is[p], js[q], ks[r]);
            // Empty neighbours take the value next to them, towards the stencil's centre.
            if (empty(from[1])) from[1] = centre;
            if (empty(from[2])) from[2] = from[1];
            if (empty(from[0])) from[0] = from[1];
            if (empty(from[3])) from[3] = from[2];
            float* c = &block[4 * (4 * q + r)];
            for (std::size_t p = 0; p < 4; ++p)
                c[p] = logarithms != nullptr ? logarithms->of(m.SUS, from[p]) : m.SUS[from[p]];
        }
    }
}

}  // namespace

float CellLogarithms::taken(std::span<const float> SUS, std::size_t cell) {
    if (entries_.empty()) {
        // Up to 2^16 slots, fewer for a model of fewer cells.
        const int32_t bits = std::clamp(static_cast<int32_t>(std::bit_width(SUS.size())), 6, 16);
        entries_.assign(std::size_t{1} << bits, Entry{SIZE_MAX, 0.0f});
        shift_ = 32 - bits;
    }
    Entry& entry = entries_[slot(cell)];
    entry = {cell, ln_or_floor(SUS[cell])};
    return entry.value;
}

namespace {

// The body of the trilinear loop.
float trilinear_at(const BlockModel& m, int32_t IMETH, const CoreBox& box, const ModelPoint& point, CellIndices& cell,
                   CellSearch& search) {
    if (box.outside(point)) return null_value;
    if (!find_containing_cell(m, point, cell, search)) return null_value;
    const CellIndices containing = cell;
    const float own = m.sus(containing.IXPOS, containing.IYPOS, containing.IZPOS);
    if (own < null_threshold) return null_value;
    if (IMETH == cell_method::cell_value) return own;

    const TrilinearFrame frame = trilinear_frame(m, point, containing, search);
    cell = {frame.x.n, frame.y.n, frame.z.n};
    const bool logarithmic = IMETH != cell_method::linear;
    const Corners corners = corner_values(m, frame, logarithmic);
    const float result = corners.mask == 0xFFu ? trilinear_blend(corners.v, frame)
                         : corners.mask == 1u  ? corners.v[0]
                                               : gradient_expansion(corners, frame, containing);
    return logarithmic ? std::pow(10.0f, result) : result;
}

}  // namespace

float trilinear_value(const BlockModel& m, int32_t IMETH, int32_t ICLIP, const ModelPoint& point, CellIndices& cell,
                      CellSearch& search) {
    float value = null_value;
    trilinear_values(m, IMETH, ICLIP, std::span(&point, 1), std::span(&value, 1), cell, search);
    return value;
}

// One loop for one point and for many: a section's loop then keeps the model and the search
// state in registers instead of taking them from a call's arguments at every point.
void trilinear_values(const BlockModel& m, int32_t IMETH, int32_t ICLIP, std::span<const ModelPoint> points,
                      std::span<float> values, CellIndices& cell, CellSearch& search) {
    // Copies that nothing else can reach: the stores of the loop cannot change them, so the
    // model's sizes and arrays need not be fetched again after each store.
    const BlockModel model = m;
    CellSearch kept = search;
    CellIndices at = cell;
    const CoreBox box(model, ICLIP, 0.0);
    for (std::size_t k = 0; k < points.size(); ++k) values[k] = trilinear_at(model, IMETH, box, points[k], at, kept);
    search = kept;
    cell = at;
}

namespace {

constexpr double tricubic_tolerance = static_cast<double>(0.001f);

// The body of the tricubic loop.
float tricubic_at(const BlockModel& m, int32_t IMETH, const CoreBox& box, const ModelPoint& point, CellIndices& cell,
                  CellSearch& search, TricubicBlock& b) {
    if (box.outside(point)) return null_value;

    const CubicAxis ax = cubic_axis<false>(m.MX, point.X, m.XNODE, m.XMIDPT, search.x_centres, tricubic_tolerance);
    const CubicAxis ay = cubic_axis<false>(m.MY, point.Y, m.YNODE, m.YMIDPT, search.y_centres, tricubic_tolerance);
    const CubicAxis az = cubic_axis<true>(m.MZ, point.Z, m.ZNODE, m.ZMIDPT, search.z_centres, tricubic_tolerance);
    cell.IXPOS = ax.cell;
    cell.IYPOS = ay.cell;
    cell.IZPOS = az.cell;
    const float own = m.sus(ax.cell, ay.cell, az.cell);
    if (own < null_threshold) return null_value;
    if (IMETH == cell_method::cell_value) return own;

    const bool logarithmic = IMETH != cell_method::linear;
    const std::array<int32_t, 6> key{ax.mid, ay.mid, az.mid, ax.cell, ay.cell, az.cell};
    if (!b.valid || b.logarithmic != logarithmic || !same_key(b.key, key)) {
        fill_block(m, ax.mid, ay.mid, az.mid, m.cell(ax.cell, ay.cell, az.cell), logarithmic ? &b.logarithms : nullptr,
                   b.C);
        b.valid = true;
        b.logarithmic = logarithmic;
        b.key = key;
    }

    const auto wx = keys_weights(ax.rem);
    const auto wy = keys_weights(ay.rem);
    const auto wz = keys_weights(az.rem);
    std::array<float, 4> along_y{};
    for (std::size_t r = 0; r < 4; ++r) {
        double sum_y = 0.0;
        for (std::size_t q = 0; q < 4; ++q) {
            const float* c = &b.C[4 * (4 * q + r)];
            const auto along_x = static_cast<float>(wx[0] * c[0] + wx[1] * c[1] + wx[2] * c[2] + wx[3] * c[3]);
            sum_y += wy[q] * along_x;
        }
        along_y[r] = static_cast<float>(sum_y);
    }
    const auto value =
        static_cast<float>(wz[0] * along_y[0] + wz[1] * along_y[1] + wz[2] * along_y[2] + wz[3] * along_y[3]);
    return logarithmic ? primitives::exponential(value) : value;
}

}  // namespace

float tricubic_value(const BlockModel& m, int32_t IMETH, int32_t ICLIP, const ModelPoint& point, CellIndices& cell,
                     CellSearch& search, TricubicBlock* block) {
    float value = null_value;
    if (block == nullptr) {
        TricubicBlock single;  // a point of its own: its stencil is not kept
        tricubic_values(m, IMETH, ICLIP, std::span(&point, 1), std::span(&value, 1), cell, search, single);
    } else {
        tricubic_values(m, IMETH, ICLIP, std::span(&point, 1), std::span(&value, 1), cell, search, *block);
    }
    return value;
}

// As the trilinear loop, on copies that its stores cannot reach.
void tricubic_values(const BlockModel& m, int32_t IMETH, int32_t ICLIP, std::span<const ModelPoint> points,
                     std::span<float> values, CellIndices& cell, CellSearch& search, TricubicBlock& block) {
    const BlockModel model = m;
    CellSearch kept = search;
    CellIndices at = cell;
    const CoreBox box(model, ICLIP, tricubic_tolerance);
    for (std::size_t k = 0; k < points.size(); ++k)
        values[k] = tricubic_at(model, IMETH, box, points[k], at, kept, block);
    search = kept;
    cell = at;
}

}  // namespace zoradid::models

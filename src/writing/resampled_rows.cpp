/*
 * Samples a grid at arbitrary points by fitting a surface to the 3x3 nodes around the nearest one.
 * For each output row, row finds the nearest grid row, has load bring it and its two neighbours
 * into a window when the centre has changed, and then calls sample point by point. load also
 * condenses the presence of the nine nodes around each column into a code, from which sample picks
 * its formula. The window is kept between calls, so output rows requested in order of y reuse it
 * and save reads.
 */
#include "writing/resampled_rows.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "primitives/kernels.hpp"
#include "reading/rows/row_access.hpp"
#include "zoradid32/conversions.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::writing {
namespace {

// Bits of the presence code: the nine nodes around the centre column.
enum Node : int32_t {
    // The values follow from load: each column of the window gives three bits, north lowest, with
    // the east column in bits 0 to 2, the centre in 3 to 5 and the west in 6 to 8. A full centre
    // column alone is 8 x 7 = 56, which is N | C | S.
    NE = 1,
    E = 2,
    SE = 4,
    N = 8,
    C = 16,
    S = 32,
    NW = 64,
    W = 128,
    SW = 256,
    all_nodes = 511,
};

// True when all the named nodes are present; others may be present too, so a test for missing
// nodes has to be written out separately.
constexpr bool has(int32_t code, int32_t nodes) { return (code & nodes) == nodes; }

// A NaN fails the comparison and so counts as missing.
bool present(float v) { return v > null_threshold; }

}  // namespace

ResampledRows::ResampledRows(const GridSlot& slot)
    : slot_(slot),
      columns_(std::max(slot.descriptor.ints.file_columns, 0)),
      rows_(std::max(slot.descriptor.ints.rows, 0)),
      stride_(columns_ + 2),
      window_(static_cast<std::size_t>(3 * stride_), null_value),
      codes_(static_cast<std::size_t>(columns_ + 1), 0) {}

void ResampledRows::load(int32_t centre) {
    for (int32_t j = 1; j <= 3; ++j) {
        const int32_t line = centre + j - 2;
        const auto begin = window_.begin() + (j - 1) * stride_;
        // Clearing first makes the border columns and the rows outside the grid read as missing,
        // so sample needs no bounds checks of its own.
        std::fill(begin, begin + stride_, null_value);
        if (line < 1 || line > rows_) continue;
        int32_t status = 0;
        // Reading starts one place into the row, so that grid column c sits at window column c and
        // column 0 stays null.
        reading::GRDRDL(slot_.grid, slot_.descriptor.ints, line,
                        std::span<float>(&*(begin + 1), static_cast<std::size_t>(columns_)), status);
        ++rows_read_;
        require(status == 0);
    }
    centre_ = centre;
    // Column c's pattern: bit 0 north, bit 1 centre, bit 2 south present.
    const auto pattern = [&](int32_t c) {
        return (present(at(1, c)) ? 1 : 0) | (present(at(2, c)) ? 2 : 0) | (present(at(3, c)) ? 4 : 0);
    };
    for (int32_t c = 1; c <= columns_; ++c)
        codes_[static_cast<std::size_t>(c)] = pattern(c + 1) + 8 * pattern(c) + 64 * pattern(c - 1);
}

void ResampledRows::row(float y, float x_min, float dx, float z_null, std::span<float> out) {
    const auto& r = slot_.descriptor.reals;
    const float DX = r.cell_x;
    const float DY = r.cell_y;
    // Every output cell starts as null, so the early returns and the skipped points below need no
    // further handling.
    std::fill(out.begin(), out.end(), z_null);
    // Written as a negated comparison so that a NaN cell size is rejected as well.
    if (!(DX > 0.0f) || !(DY > 0.0f) || columns_ == 0) return;
    // A node stands for the cell around it, so points up to half a cell beyond the outer nodes are
    // still sampled.
    if (y < r.y_min - DY / 2.0f || y > r.y_max + DY / 2.0f) return;
    // With y_max 100, cell 10 and y 87 this is 1.8, cut to 1, so row 2 at height 90, and t_raw
    // becomes 0.3. Positive t points south. The small addition sends a point halfway between two
    // rows to the southern one.
    const int32_t centre = truncated((r.y_max + DY / 2.0f - y) / DY + 0.0001f) + 1;
    if (centre != centre_) load(centre);
    const float y_centre = r.y_max - static_cast<float>(centre_ - 1) * DY;
    const float t_raw = (y_centre - y) / DY;
    const auto bq = primitives::quadratic_weights(t_raw);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Computed from the index rather than by repeated addition, so rounding does not build up
        // along the row.
        const float x = x_min + static_cast<float>(i) * dx;
        if (x < r.x_min - DX / 2.0f || x > r.x_max + DX / 2.0f) continue;
        // The small subtraction sends a point halfway between two columns to the western one, and
        // the clamp keeps rounding at the ends from leaving the grid.
        const int32_t column = std::clamp(truncated((x - r.x_min + DX / 2.0f) / DX - 0.0001f) + 1, 1, columns_);
        const float x_centre = r.x_min + static_cast<float>(column - 1) * DX;
        const float s_raw = (x - x_centre) / DX;
        const auto aq = primitives::quadratic_weights(s_raw);
        // Within 1 % of a cell of a node line the point counts as lying on it. This also keeps the
        // divisions by t in sample away from zero. The quadratic weights keep the raw offset.
        const float s = std::fabs(s_raw) < 0.01f ? 0.0f : s_raw;
        const float t = std::fabs(t_raw) < 0.01f ? 0.0f : t_raw;
        const float v = sample(column, s, t, aq, bq);
        // Only NaN differs from itself; sample returns it for no value, and the cell then keeps
        // z_null.
        if (v == v) out[i] = v;
    }
}

float ResampledRows::sample(int32_t column, float s, float t, const std::array<float, 3>& aq,
                            const std::array<float, 3>& bq) const {
    constexpr float none = std::numeric_limits<float>::quiet_NaN();
    const int32_t code = codes_[static_cast<std::size_t>(column)];
    // The centre and at least two more nodes are required. This comes before the exact hit below,
    // so an isolated node yields nothing even at its own position.
    const int bits = std::popcount(static_cast<uint32_t>(code));
    // Three nodes on a line through the centre span no surface.
    if (bits <= 2 || !has(code, C) || code == (N | C | S) || code == (W | C | E) || code == (NE | C | SW) ||
        code == (NW | C | SE)) {
        return none;
    }
    const float vC = at(2, column), vN = at(1, column), vS = at(3, column);
    const float vE = at(2, column + 1), vNE = at(1, column + 1), vSE = at(3, column + 1);
    const float vW = at(2, column - 1), vNW = at(1, column - 1), vSW = at(3, column - 1);
    const std::span<const float> window(window_);
    // The kernels count buffer columns from 1 at window position 0.
    const auto bilinear = [&](int32_t west, int32_t upper, float fx, float fy) {
        return primitives::BILIN(window, stride_, west + 1, upper, fx, fy);
    };

    if (s == 0.0f && t == 0.0f) return vC;
    if (code == all_nodes) return primitives::BIQUAD(window, stride_, column + 1, aq, bq);

    // On the centre row a parabola through west, centre and east is used if possible, then a line
    // to the neighbour on the point's side. If that neighbour is missing, the mean of the rows
    // above and below stands in.
    if (t == 0.0f) {
        if (has(code, W | C | E)) return aq[0] * vW + aq[1] * vC + aq[2] * vE;
        if (s < 0.0f) {
            if (has(code, W | C)) return (1.0f + s) * vC - s * vW;
            if (has(code, N | S | NW | SW | C)) return ((1.0f + s) * (vN + vS) - s * (vNW + vSW)) / 2.0f;
        } else {
            if (has(code, C | E)) return (1.0f - s) * vC + s * vE;
            if (has(code, N | S | NE | SE | C)) return ((1.0f - s) * (vN + vS) + s * (vNE + vSE)) / 2.0f;
        }
        return none;
    }
    if (s == 0.0f) {
        if (has(code, N | C | S)) return bq[0] * vN + bq[1] * vC + bq[2] * vS;
        if (t < 0.0f) {
            if (has(code, N | C)) return (1.0f + t) * vC - t * vN;
            if (has(code, NW | NE | W | E | C)) return ((1.0f + t) * (vW + vE) - t * (vNW + vNE)) / 2.0f;
        } else {
            if (has(code, C | S)) return (1.0f - t) * vC + t * vS;
            if (has(code, W | E | SW | SE | C)) return ((1.0f - t) * (vW + vE) + t * (vSW + vSE)) / 2.0f;
        }
        return none;
    }
    if (s > 0.0f) {
        // With east missing but all four nodes north and south of it present, the surface spans
        // the two outer rows, and the centre's own value does not enter.
        if (has(code, N | S | NE | SE | C) && !has(code, E)) {
            return (1.0f - s) * ((1.0f - t) * vN + (1.0f + t) * vS) / 2.0f +
                   s * ((1.0f - t) * vNE + (1.0f + t) * vSE) / 2.0f;
        }
        if (t < 0.0f) {
            if (has(code, NE | E | N | C)) return bilinear(column, 1, s, 1.0f + t);
            // Without the fourth corner a plane through three nodes is used, and only inside their
            // triangle, so nothing is extrapolated. For s 0.1 and t -0.4 the weights come to 0.6
            // centre, 0.3 north and 0.1 north-east.
            if (s + t <= 0.0f && has(code, NE | N | C)) {
                const float g1 = (1.0f + t) * vC - t * vN, g2 = (1.0f + t) * vC - t * vNE;
                return ((-t - s) * g1 + s * g2) / (-t);
            }
            if (s - t <= 1.0f && has(code, E | N | C)) {
                const float g1 = (1.0f + t) * vC - t * vN, g2 = (1.0f + t) * vE - t * vN;
                return ((1.0f + t - s) * g1 + s * g2) / (1.0f + t);
            }
            if (s + t >= 0.0f && has(code, NE | E | C)) {
                const float g1 = (1.0f + t) * vC - t * vNE, g2 = (1.0f + t) * vE - t * vNE;
                return ((1.0f - s) * g1 + (s + t) * g2) / (1.0f + t);
            }
        } else {
            if (has(code, E | SE | C | S)) return bilinear(column, 2, s, t);
            if (s - t <= 0.0f && has(code, SE | C | S)) {
                const float g1 = (1.0f - t) * vC + t * vS, g2 = (1.0f - t) * vC + t * vSE;
                return ((t - s) * g1 + s * g2) / t;
            }
            if (s + t <= 1.0f && has(code, E | C | S)) {
                const float g1 = (1.0f - t) * vC + t * vS, g2 = (1.0f - t) * vE + t * vS;
                return ((1.0f - t - s) * g1 + s * g2) / (1.0f - t);
            }
            if (s - t >= 0.0f && has(code, E | SE | C)) {
                const float g1 = (1.0f - t) * vC + t * vSE, g2 = (1.0f - t) * vE + t * vSE;
                return ((1.0f - s) * g1 + (s - t) * g2) / (1.0f - t);
            }
        }
        return none;
    }
    if (has(code, N | S | NW | SW | C) && !has(code, W)) {
        return (1.0f + s) * ((1.0f - t) * vN + (1.0f + t) * vS) / 2.0f -
               s * ((1.0f - t) * vNW + (1.0f + t) * vSW) / 2.0f;
    }
    if (t < 0.0f) {
        // The cell now begins one column to the west, so the fraction is 1 + s: s -0.25 lies 0.75
        // of the way from west to centre.
        if (has(code, NW | W | N | C)) return bilinear(column - 1, 1, 1.0f + s, 1.0f + t);
        if (s + t >= -1.0f && has(code, W | N | C)) {
            const float g1 = (1.0f + t) * vW - t * vN, g2 = (1.0f + t) * vC - t * vN;
            return ((1.0f + s + t) * g2 - s * g1) / (1.0f + t);
        }
        if (s - t <= 0.0f && has(code, NW | W | C)) {
            const float g1 = (1.0f + t) * vW - t * vNW, g2 = (1.0f + t) * vC - t * vNW;
            return ((t - s) * g1 + (1.0f + s) * g2) / (1.0f + t);
        }
        if (s - t >= 0.0f && has(code, NW | N | C)) {
            const float g1 = (1.0f + t) * vC - t * vNW, g2 = (1.0f + t) * vC - t * vN;
            // Here s, t and t - s are all zero or negative, so both quotients are positive
            // weights: s -0.1 and t -0.4 give 0.25 and 0.75.
            return (s * g1 + (t - s) * g2) / t;
        }
    } else {
        if (has(code, W | SW | C | S)) return bilinear(column - 1, 2, 1.0f + s, t);
        if (s + t >= 0.0f && has(code, SW | C | S)) {
            const float g1 = (1.0f - t) * vC + t * vSW, g2 = (1.0f - t) * vC + t * vS;
            return ((s + t) * g2 - s * g1) / t;
        }
        if (s - t >= -1.0f && has(code, W | C | S)) {
            const float g1 = (1.0f - t) * vW + t * vS, g2 = (1.0f - t) * vC + t * vS;
            return ((1.0f + s - t) * g2 - s * g1) / (1.0f - t);
        }
        if (s + t <= 0.0f && has(code, W | SW | C)) {
            const float g1 = (1.0f - t) * vW + t * vSW, g2 = (1.0f - t) * vC + t * vSW;
            return ((1.0f + s) * g2 - (s + t) * g1) / (1.0f - t);
        }
    }
    return none;
}

}  // namespace zoradid::writing

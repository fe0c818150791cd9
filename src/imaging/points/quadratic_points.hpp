// Values at points from the 3 x 3 nodes around the nearest node: biquadratic Lagrange
// interpolation when all nine hold data, else the first fallback that applies. Optionally
// on the base-10 logarithms of the values. Shared by GRDVAL and GRDRESAMP.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "imaging/points/point_grid.hpp"
#include "imaging/points/quadratic_fallbacks.hpp"
#include "primitives/kernels.hpp"

namespace zoradid::imaging {

template <class Rows>
class QuadraticPoints {
public:
    QuadraticPoints(const PointGrid& grid, Rows& rows, bool logarithmic)
        : grid_(grid), rows_(rows), logarithmic_(logarithmic) {}

    // The nearest row of a point inside the grid, or -1 for a point outside.
    int32_t nearest_row(float x, float y) const {
        if (!grid_.inside(x, y)) return -1;
        return nearest_node(y, grid_.y_south, grid_.cell_y, grid_.rows).index;
    }

    // The value at (x, y), or the null value.
    float value_at(float x, float y) {
        if (!grid_.inside(x, y)) return null_value;
        NearestNode cx = nearest_node(x, grid_.x_first, grid_.cell_x, grid_.columns);
        NearestNode cy = nearest_node(y, grid_.y_south, grid_.cell_y, grid_.rows);
        const float v = rows_.row(grid_.stored(cy.index))[cx.index];
        if (static_cast<double>(std::fabs(cx.offset)) + std::fabs(cy.offset) < 0.001) {
            if (logarithmic_ && node_has_data(v)) return finished(logarithm(v));
            return finished(v);
        }
        if (!node_has_data(v)) return null_value;

        const int32_t c0 = place(cx, grid_.columns);
        const int32_t r0 = place(cy, grid_.rows);
        if (c0 != block_column_ || r0 != block_row_) load_block(c0, r0);

        const auto aq = primitives::quadratic_weights(cx.offset);
        const auto bq = primitives::quadratic_weights(cy.offset);
        if (block_.valid == QuadraticBlock::all_valid)
            return finished(primitives::BIQUAD(block_.z, 3, 2, aq, bq));
        const auto fallback = quadratic_fallback(block_, cx.offset, cy.offset, aq, bq);
        return fallback ? finished(*fallback) : null_value;
    }

private:
    // The block origin on one axis: centred on the nearest node, moved inwards at the edges,
    // the offset then measured from the block centre.
    static int32_t place(NearestNode& node, int32_t count) {
        if (node.index == count - 1) {
            node.offset = static_cast<float>(static_cast<double>(node.offset) + 1);
            return node.index - 2;
        }
        if (node.index == 0) {
            node.offset = static_cast<float>(static_cast<double>(node.offset) - 1);
            return 0;
        }
        return node.index - 1;
    }

    // Nodes beyond the grid (grids under three nodes wide or high) have no data.
    void load_block(int32_t c0, int32_t r0) {
        block_column_ = c0;
        block_row_ = r0;
        block_.valid = 0;
        const bool columns_inside = c0 >= 0 && c0 + 2 < grid_.columns;
        for (int32_t j = 0; j < 3; ++j) {
            float* out = &block_.z[static_cast<std::size_t>(3 * j)];
            const int32_t r = r0 + j;
            if (r < 0 || r >= grid_.rows) {
                out[0] = out[1] = out[2] = null_value;
                continue;
            }
            const float* row = rows_.row(grid_.stored(r));
            for (int32_t k = 0; k < 3; ++k) {
                const int32_t c = c0 + k;
                out[k] = columns_inside || (c >= 0 && c < grid_.columns) ? row[c] : null_value;
            }
        }
        for (int32_t i = 0; i < 9; ++i) {
            float& z = block_.z[static_cast<std::size_t>(i)];
            if (!node_has_data(z)) continue;
            block_.valid = static_cast<uint16_t>(block_.valid | (1u << i));
            if (logarithmic_) z = logarithm(z);
        }
    }

    // log10 of a value above 0; -8 (the logarithm of 1.0E-8) otherwise.
    static float logarithm(float v) { return v > 0 ? static_cast<float>(std::log10(static_cast<double>(v))) : -8.0f; }

    float finished(float result) const {
        if (logarithmic_ && result > -1.0e10f) return static_cast<float>(std::pow(10.0, static_cast<double>(result)));
        return result;
    }

    const PointGrid& grid_;
    Rows& rows_;
    bool logarithmic_;
    // Origin of the block at hand; none yet at the start (origins can be negative on small grids).
    int32_t block_column_ = std::numeric_limits<int32_t>::min();
    int32_t block_row_ = std::numeric_limits<int32_t>::min();
    QuadraticBlock block_;
};

}  // namespace zoradid::imaging

// Values at points from the 3 x 3 nodes around the nearest node: biquadratic Lagrange
// interpolation when all nine hold data, else the first fallback that applies. Optionally
// on the base-10 logarithms of the values. Shared by GRDVAL and GRDRESAMP.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "imaging/points/point_grid.hpp"
#include "imaging/points/quadratic_fallbacks.hpp"
#include "primitives/kernels.hpp"

namespace zoradid::imaging {

// What one coordinate of a point decides on its own axis: everything but the nodes' values,
// so that points sharing a column or a row of a regular lattice share it.
struct QuadraticAxis {
    bool inside;                   // at most half a cell beyond the outermost nodes
    int32_t node;                  // the nearest node
    float offset;                  // the point's offset from it, in cells
    int32_t origin;                // first node of the 3-node block (moved inwards at the edges)
    float block_offset;            // the offset from the block centre
    std::array<float, 3> weights;  // quadratic Lagrange weights of the block offset
};

template <class Rows>
class QuadraticPoints {
public:
    QuadraticPoints(const PointGrid& grid, Rows& rows, bool logarithmic)
        : grid_(grid), rows_(rows), logarithmic_(logarithmic) {}

    QuadraticAxis axis_x(float x) const {
        return axis(x, grid_.inside_x(x), grid_.x_first, grid_.cell_x, grid_.columns);
    }
    QuadraticAxis axis_y(float y) const { return axis(y, grid_.inside_y(y), grid_.y_south, grid_.cell_y, grid_.rows); }

    // The stored rows a row of points needs: the nearest row and the block's three (null
    // beyond the grid).
    struct RowsAt {
        const float* nearest;
        std::array<const float*, 3> block;
        bool whole;  // all three exist, the grid has 3 columns or more, and no logarithms are taken
    };
    RowsAt rows_at(const QuadraticAxis& ay) {
        RowsAt at{};
        for (int32_t j = 0; j < 3; ++j) {
            const int32_t r = ay.origin + j;
            at.block[static_cast<std::size_t>(j)] = r >= 0 && r < grid_.rows ? rows_.row(grid_.stored(r)) : nullptr;
            if (r == ay.node) at.nearest = at.block[static_cast<std::size_t>(j)];
        }
        if (at.nearest == nullptr) at.nearest = rows_.row(grid_.stored(ay.node));
        at.whole = at.block[0] && at.block[1] && at.block[2] && grid_.columns >= 3 && !logarithmic_;
        return at;
    }

    // The value at (x, y), or the null value.
    float value_at(float x, float y) {
        const QuadraticAxis ax = axis_x(x);
        const QuadraticAxis ay = axis_y(y);
        if (!(ax.inside && ay.inside)) return null_value;
        return value_at(ax, ay, rows_at(ay));
    }

    // The values of points inside the grid whose nearest node lies on row r (from the south):
    // the row's block and rows are found once, and each point's y axis then needs only its
    // offset, measured from the row's y.
    void row_values(int32_t r, std::span<RowPoint> points) {
        QuadraticAxis ay = block_around(r, grid_.rows);
        const RowsAt rows = rows_at(ay);
        const double row_y = grid_.y_south + r * grid_.cell_y;
        for (RowPoint& p : points) {
            set_offset(ay, static_cast<float>((static_cast<double>(p.y) - row_y) / grid_.cell_y));
            p.value = value_at(axis(p.x, true, grid_.x_first, grid_.cell_x, grid_.columns), ay, rows);
        }
    }

    // The value at the point of two axes, both inside, with the rows of `ay`.
    float value_at(const QuadraticAxis& ax, const QuadraticAxis& ay, const RowsAt& rows) {
        const float v = rows.nearest[ax.node];
        if (static_cast<double>(std::fabs(ax.offset)) + std::fabs(ay.offset) < 0.001) {
            if (logarithmic_ && node_has_data(v)) return finished(logarithm(v));
            return finished(v);
        }
        if (!node_has_data(v)) return null_value;
        // A block in whole rows (its columns then lie inside too) whose nine nodes all hold
        // data is summed where it lies, without a copy.
        if (rows.whole) {
            const float sum = primitives::biquadratic_sum(rows.block, ax.origin, ax.weights, ay.weights);
            if (all_have_data(rows.block, ax.origin)) return sum;
        }
        if (ax.origin != block_column_ || ay.origin != block_row_) load_block(ax.origin, ay.origin, rows);
        if (block_.valid == QuadraticBlock::all_valid)
            return finished(primitives::BIQUAD(block_.z, 3, 2, ax.weights, ay.weights));
        const auto fallback = quadratic_fallback(block_, ax.block_offset, ay.block_offset, ax.weights, ay.weights);
        return fallback ? finished(*fallback) : null_value;
    }

private:
    // The nearest node, then the block around it.
    static QuadraticAxis axis(float coordinate, bool inside, double first, double cell, int32_t count) {
        if (!inside) return {};
        const NearestNode n = nearest_node(coordinate, first, cell, count);
        QuadraticAxis a = block_around(n.index, count);
        set_offset(a, n.offset);
        return a;
    }

    // The block of a nearest node: centred on it and moved inwards by one node at the grid's
    // edges.
    static QuadraticAxis block_around(int32_t node, int32_t count) {
        QuadraticAxis a{};
        a.inside = true;
        a.node = node;
        a.origin = node == count - 1 ? node - 2 : node == 0 ? 0 : node - 1;
        return a;
    }

    // The point's offset from the nearest node, then from the block centre, and the weights.
    static void set_offset(QuadraticAxis& a, float offset) {
        a.offset = offset;
        a.block_offset = offset;
        if (a.origin == a.node - 2)
            a.block_offset = static_cast<float>(static_cast<double>(offset) + 1);
        else if (a.origin == a.node)
            a.block_offset = static_cast<float>(static_cast<double>(offset) - 1);
        a.weights = lagrange_weights(a.block_offset);
    }

    // The quadratic Lagrange weights of the nodes at -1, 0, +1 for an offset s, computed in
    // double precision and stored in single.
    static std::array<float, 3> lagrange_weights(float s) {
        const double d = s;
        return {static_cast<float>((d - 1) * d / 2), static_cast<float>(1 - d * d),
                static_cast<float>((d + 1) * d / 2)};
    }

    static bool all_have_data(const std::array<const float*, 3>& rows, int32_t c0) {
        bool all = true;
        for (const float* row : rows)
            for (std::size_t k = 0; k < 3; ++k) all &= node_has_data(row[static_cast<std::size_t>(c0) + k]);
        return all;
    }

    // Nodes beyond the grid (grids under three nodes wide or high) have no data.
    void load_block(int32_t c0, int32_t r0, const RowsAt& rows) {
        block_column_ = c0;
        block_row_ = r0;
        block_.valid = 0;
        const bool columns_inside = c0 >= 0 && c0 + 2 < grid_.columns;
        if (columns_inside && rows.block[0] && rows.block[1] && rows.block[2] && !logarithmic_) {
            uint32_t valid = 0;
            for (std::size_t j = 0; j < 3; ++j)
                for (std::size_t k = 0; k < 3; ++k) {
                    const float z = rows.block[j][static_cast<std::size_t>(c0) + k];
                    block_.z[3 * j + k] = z;
                    valid |= static_cast<uint32_t>(node_has_data(z)) << (3 * j + k);
                }
            block_.valid = static_cast<uint16_t>(valid);
            return;
        }
        for (std::size_t j = 0; j < 3; ++j) {
            float* out = &block_.z[3 * j];
            const float* row = rows.block[j];
            if (row == nullptr) {
                out[0] = out[1] = out[2] = null_value;
                continue;
            }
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

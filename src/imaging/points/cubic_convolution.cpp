/*
 * Each point is first tied to its nearest node, which alone decides whether there is a value at
 * all. The point is then re-expressed as a cell and a fraction, and four row sums are combined by
 * four column weights. Points arrive grouped by nearest row, so a group touches at most stored
 * rows for r - 2 to r + 2, which the eight-slot row cache can hold together.
 */
#include "imaging/points/cubic_convolution.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "imaging/points/node_rows.hpp"
#include "imaging/points/point_grid.hpp"

namespace zoradid::imaging {
namespace {

constexpr double kernel_a = -0.75f;  // the kernel parameter, single precision

// Weights of the samples at -1, 0, +1, +2 for a fraction t (also outside 0..1 at the grid's
// outer half cell), each stored in single precision.
std::array<double, 4> cubic_weights(float fraction) {
    const double t = fraction, a = kernel_a;
    const auto single = [](double w) { return static_cast<double>(static_cast<float>(w)); };
    // The weights sum to 1 apart from rounding: t = 0.5 gives -0.09375, 0.59375, 0.59375,
    // -0.09375.
    return {single(a * t * (t - 1) * (t - 1)), single((a + 2) * t * t * t - (a + 3) * t * t + 1),
            single(-(a + 2) * t * t * t + (2 * a + 3) * t * t - a * t), single(a * (1 - t) * t * t)};
}

template <class Rows>
class CubicPoints {
public:
    CubicPoints(const PointGrid& grid, Rows& rows) : grid_(grid), rows_(rows) {}

    float value_at(float x, float y) {
        if (!grid_.inside(x, y)) return null_value;
        NearestNode cx = nearest_node(x, grid_.x_first, grid_.cell_x, grid_.columns);
        NearestNode cy = nearest_node(y, grid_.y_south, grid_.cell_y, grid_.rows);
        const float v = node(cx.index, cy.index);
        // Offsets such as 0.0004 and 0.0005 return the node unchanged, without weighting.
        if (static_cast<double>(std::fabs(cx.offset)) + std::fabs(cy.offset) < 0.001) return v;
        // Past this test v holds data, which the filling of gaps below relies on.
        if (!node_has_data(v)) return null_value;
        choose_cell(cx, grid_.columns);
        choose_cell(cy, grid_.rows);

        const auto wx = cubic_weights(cx.offset);
        const auto wy = cubic_weights(cy.offset);
        double sum = 0;
        for (int32_t j = 0; j < 4; ++j) {
            const int32_t r = cy.index + j - 1;
            std::array<float, 4> c{null_value, null_value, null_value, null_value};
            if (r >= 0 && r < grid_.rows) {
                // Asking for further rows may reuse this row's slot, so its samples are copied
                // into c at once.
                const float* row = rows_.row(grid_.stored(r));
                for (int32_t i = 0; i < 4; ++i) {
                    const int32_t col = cx.index + i - 1;
                    if (col >= 0 && col < grid_.columns) c[static_cast<std::size_t>(i)] = row[col];
                }
            }
            // Missing samples take their neighbours' values, in this order.
            if (!node_has_data(c[1])) c[1] = v;
            // c[1] is settled first because c[2] and c[0] copy it, and c[3] follows c[2]: with
            // only c[1] = 4 present, all four become 4. A row outside the grid becomes v
            // throughout.
            if (!node_has_data(c[2])) c[2] = c[1];
            if (!node_has_data(c[0])) c[0] = c[1];
            if (!node_has_data(c[3])) c[3] = c[2];
            const auto along = static_cast<float>(wx[0] * c[0] + wx[1] * c[1] + wx[2] * c[2] + wx[3] * c[3]);
            sum += wy[static_cast<std::size_t>(j)] * along;
        }
        return static_cast<float>(sum);
    }

    // The values of points whose nearest node lies on one row.
    void row_values(int32_t, std::span<RowPoint> points) {
        for (RowPoint& p : points) p.value = value_at(p.x, p.y);
    }

private:
    float node(int32_t c, int32_t r) { return rows_.row(grid_.stored(r))[c]; }

    // The cell whose south-west node starts the fraction: the node below a negative offset,
    // and the last cell beyond the last node.
    static void choose_cell(NearestNode& node, int32_t count) {
        // Node 5 with offset -0.3 becomes node 4 with fraction 0.7. At node 0 the negative offset
        // stays, so the fraction extrapolates.
        if (node.offset < 0 && node.index > 0) {
            node.offset = static_cast<float>(static_cast<double>(node.offset) + 1);
            --node.index;
        }
        // Offset 0.3 at the last node gives the node before it and fraction 1.3; in a one-node
        // axis the index becomes -1, and the column and row checks in value_at cover that.
        if (node.offset > 0 && node.index == count - 1) {
            node.offset = static_cast<float>(static_cast<double>(node.offset) + 1);
            --node.index;
        }
    }

    const PointGrid& grid_;
    Rows& rows_;
};

}  // namespace

void BICUBIC_GRID_INTERPOLATION(const NodeSource& source, const GridIntegers& igr, const GridReals<float>& rgr,
                                int32_t columns, int32_t rows, std::span<const float> x, std::span<const float> y,
                                std::span<float> z) {
    const PointGrid grid = PointGrid::of(igr, rgr);
    require(columns == grid.columns && rows == grid.rows && columns >= 1 && rows >= 1);
    std::fill(z.begin(), z.end(), null_value);
    // With no points the source is never opened.
    if (z.empty()) return;
    with_rows(source, grid, [&](auto& nodes) {
        CubicPoints points(grid, nodes);
        values_by_rows(grid, x, y, z, points);
    });
}

}  // namespace zoradid::imaging

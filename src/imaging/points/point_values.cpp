/*
 * Builds the grid geometry from the descriptor and runs the points through a quadratic
 * interpolator over the rows `with_rows` supplies.
 */
#include "imaging/points/point_values.hpp"

#include <algorithm>
#include <vector>

#include "imaging/points/node_rows.hpp"
#include "imaging/points/quadratic_points.hpp"

namespace zoradid::imaging {

void GRDVAL(const NodeSource& source, const GridIntegers& igr, const GridReals<float>& rgr, bool logarithmic,
            std::span<const float> x, std::span<const float> y, std::span<float> z) {
    std::fill(z.begin(), z.end(), null_value);
    require(!is_byte_raster(igr.format_code));
    const PointGrid grid = PointGrid::of(igr, rgr);
    require(grid.columns >= 1 && grid.rows >= 1);
    // With no points the node source is never touched, but a bad descriptor has already thrown.
    if (z.empty()) return;
    with_rows(source, grid, [&](auto& rows) {
        QuadraticPoints points(grid, rows, logarithmic);
        values_by_rows(grid, x, y, z, points);
    });
}

}  // namespace zoradid::imaging

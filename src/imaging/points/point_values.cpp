#include "imaging/points/point_values.hpp"

#include <algorithm>
#include <vector>

#include "imaging/points/node_rows.hpp"
#include "imaging/points/quadratic_points.hpp"

namespace zoradid::imaging {
namespace {

template <class Rows>
void sample_in_order(QuadraticPoints<Rows>& points, std::span<const float> x, std::span<const float> y,
                     std::span<float> z) {
    for (std::size_t i = 0; i < z.size(); ++i) z[i] = points.value_at(x[i], y[i]);
}

}  // namespace

void GRDVAL(const NodeSource& source, const GridIntegers& igr, const GridReals<float>& rgr, bool logarithmic,
            std::span<const float> x, std::span<const float> y, std::span<float> z) {
    std::fill(z.begin(), z.end(), null_value);
    require(!is_byte_raster(igr.format_code));
    const PointGrid grid = PointGrid::of(igr, rgr);
    require(grid.columns >= 1 && grid.rows >= 1);
    if (z.empty()) return;

    if (!source.from_file) {
        ArrayRows rows(source.values.data(), grid.columns);
        QuadraticPoints points(grid, rows, logarithmic);
        sample_in_order(points, x, y, z);
        return;
    }
    CachedFileRows rows(source.name, grid.columns, grid.rows);
    QuadraticPoints points(grid, rows, logarithmic);
    // Visit the points by row so that the cache reads each grid row about once; the value
    // of a point does not depend on the order.
    std::vector<int32_t> nearest(z.size());
    for (std::size_t i = 0; i < z.size(); ++i) nearest[i] = points.nearest_row(x[i], y[i]);
    for (const int32_t i : row_order(nearest, grid.rows)) {
        const auto k = static_cast<std::size_t>(i);
        z[k] = points.value_at(x[k], y[k]);
    }
}

}  // namespace zoradid::imaging

#include "imaging/points/point_values.hpp"

#include <algorithm>
#include <vector>

#include "imaging/points/node_rows.hpp"
#include "imaging/points/quadratic_points.hpp"

namespace zoradid::imaging {
namespace {

template <class Rows>
void sample(QuadraticPoints<Rows>& points, const PointGrid& grid, std::span<const float> x, std::span<const float> y,
            std::span<float> z) {
    values_by_rows(
        grid.rows, x, y, z, [&](float px, float py) { return points.nearest_row(px, py); },
        [&](float px, float py) { return points.value_at(px, py); });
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
        sample(points, grid, x, y, z);
        return;
    }
    CachedFileRows rows(source.name, grid.columns, grid.rows);
    QuadraticPoints points(grid, rows, logarithmic);
    sample(points, grid, x, y, z);
}

}  // namespace zoradid::imaging

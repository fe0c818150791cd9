// GRDSTAT: minimum, maximum, mean, standard deviation and counts of every value of a grid.
#include <cmath>

#include "imaging/analysis/grid_analysis.hpp"
#include "imaging/render/render_checks.hpp"
#include "imaging/rows/grid_rows.hpp"
#include "imaging/rows/names.hpp"
#include "imaging/rows/record_band.hpp"
#include "reading/native_grid.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::imaging {

GridSummary GRDSTAT(std::string_view grid_text, const GridIntegers& igr) {
    const std::string_view name = required_name(grid_text);
    require_grid_not_raster(igr);
    require(!(igr.format_code == format_geosoft && igr.value_type < 0));
    const int32_t columns = std::max(igr.columns, 0);
    const int32_t rows = std::max(igr.rows, 0);
    const GridRows grid(name, columns, rows);
    reading::GridStatistics statistics;
    if (int64_t{columns} * rows > 0) {
        // A band of rows per read; the rows are still summed one by one.
        RecordBand<float> stored(grid.handle(), reading::native_header_size, grid.row_length(), rows);
        for (int32_t j = 1; j <= rows; ++j) statistics.add(stored.record(j));
    }
    const auto values = static_cast<int32_t>(statistics.count());
    GridSummary summary{null_value, null_value, null_value,
                        null_value, values,     static_cast<int32_t>(int64_t{columns} * rows - statistics.count())};
    if (values > 0) {
        summary.minimum = statistics.minimum();
        summary.maximum = statistics.maximum();
        summary.mean = to_single(statistics.mean());
        summary.deviation = to_single(std::sqrt(statistics.variance()));
    }
    return summary;
}

}  // namespace zoradid::imaging

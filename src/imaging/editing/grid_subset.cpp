#include "imaging/editing/grid_subset.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/analysis/near_values.hpp"
#include "imaging/points/node_rows.hpp"
#include "imaging/points/point_values.hpp"
#include "imaging/points/quadratic_points.hpp"
#include "imaging/rows/grid_rows.hpp"
#include "imaging/rows/record_band.hpp"
#include "platform/file.hpp"
#include "reading/native_grid.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::imaging {
namespace {

// Most columns, and most rows, of a resampled grid: a row's buffer and column table (36 bytes
// a column) stay within the memory budget, and a grid of a few rows cannot become a file of
// gigabytes.
constexpr int64_t max_output_nodes = int64_t{1} << 20;

// A cell size that gives a lattice of nodes.
bool usable_cell(float cell) { return std::isfinite(cell) && cell > 0; }

// Columns (or rows) of the input window, counted from 1 (rows from the south).
struct Span {
    int64_t first;
    int64_t last;
    int64_t count() const { return last - first + 1; }
};

// The node at or below a coordinate (toward the first node), counted from 1.
int64_t node_at_or_below(float coordinate, float origin, float cell) {
    return int64_t{truncated((static_cast<double>(coordinate) - origin) / cell)} + 1;
}

// The window on one axis by the formulas: cut to the grid; an end within a thousandth of a
// cell of the last node takes that node, so that a decimal cell size does not lose it.
Span formula_span(float low, float high, float origin, float last_node, float cell, int32_t count) {
    Span s{std::max<int64_t>(1, node_at_or_below(low, origin, cell)),
           std::min<int64_t>(count, node_at_or_below(high, origin, cell))};
    if (static_cast<double>(high) >= static_cast<double>(last_node) - 0.001 * static_cast<double>(cell)) s.last = count;
    return s;
}

float node_coordinate(float origin, int64_t node, float cell) {
    return static_cast<float>(static_cast<double>(origin) + static_cast<double>(node - 1) * cell);
}

// The subset as both routines settle it before writing.
struct Subset {
    Span columns;
    Span rows;
    int32_t grid_columns;
    int32_t grid_rows;
    bool north_first;
    float x0;  // x of the first output column
    float y0;  // y of the southern output row
};

// Stored position (from 0) of input row j (from 1, counted from the south).
int32_t stored_position(const Subset& s, int64_t j) {
    return static_cast<int32_t>(s.north_first ? s.grid_rows - j : j - 1);
}

Subset settle_window(const GridRows& input, const GridIntegers& igr, const GridReals<float>& rgr, GridWindow window) {
    Subset s{};
    s.grid_columns = igr.file_columns;
    s.grid_rows = igr.file_rows;
    s.north_first = igr.orientation == rows_from_north;
    const bool x_range = window.x_min < window.x_max;
    const bool y_range = window.y_min < window.y_max;
    const Span x_formula = formula_span(window.x_min, window.x_max, rgr.x_min, rgr.x_max, rgr.cell_x, s.grid_columns);
    const Span y_formula = formula_span(window.y_min, window.y_max, rgr.y_min, rgr.y_max, rgr.cell_y, s.grid_rows);

    if (x_range && window.y_min <= window.y_max) {
        s.columns = x_formula;
        s.rows = y_formula;
    } else {
        // Empty axes start reversed and widen to every node that holds data.
        s.columns = x_range ? x_formula : Span{s.grid_columns, 1};
        s.rows = y_range ? y_formula : Span{s.grid_rows, 1};
        const Span search_columns = x_range ? x_formula : Span{1, s.grid_columns};
        const Span search_rows = y_range ? y_formula : Span{1, s.grid_rows};
        std::vector<float> row(input.row_length());
        for (int64_t j = search_rows.first; j <= search_rows.last; ++j) {
            input.read_stored(stored_position(s, j) + 1, row);
            int64_t first = 0, last = 0;
            for (int64_t i = search_columns.first; i <= search_columns.last; ++i)
                if (row[static_cast<std::size_t>(i - 1)] > null_threshold) {
                    if (first == 0) first = i;
                    last = i;
                }
            if (first == 0) continue;
            s.columns = {std::min(s.columns.first, first), std::max(s.columns.last, last)};
            s.rows = {std::min(s.rows.first, j), std::max(s.rows.last, j)};
        }
        if (!x_range) {
            window.x_min = node_coordinate(rgr.x_min, s.columns.first, rgr.cell_x);
            window.x_max = node_coordinate(rgr.x_min, s.columns.last, rgr.cell_x);
        }
        if (!y_range) {
            window.y_min = node_coordinate(rgr.y_min, s.rows.first, rgr.cell_y);
            window.y_max = node_coordinate(rgr.y_min, s.rows.last, rgr.cell_y);
        }
    }
    // At least 5 columns and 5 rows.
    require(s.columns.last - s.columns.first > 3 && s.rows.last - s.rows.first > 3);
    s.x0 = node_coordinate(rgr.x_min, s.columns.first, rgr.cell_x);
    s.y0 = node_coordinate(rgr.y_min, s.rows.first, rgr.cell_y);
    return s;
}

// Count and extremes of the values written; a value within 0.1 of the grid's null value is
// null, and so is NaN.
class WrittenExtremes {
public:
    explicit WrittenExtremes(float null) : null_(null, 0.1) {}
    void add(std::span<const float> values) {
        for (const float v : values) {
            if (!null_.outside(v)) continue;
            ++count_;
            minimum_ = std::min(minimum_, v);
            maximum_ = std::max(maximum_, v);
        }
    }
    // Patched only when the values are not all alike.
    void finish(reading::NativeGridWriter& writer) const {
        if (minimum_ < maximum_)
            writer.finish_extremes(truncated(static_cast<double>(count_)), minimum_, maximum_);
        else
            writer.finish();
    }

private:
    NearValues null_;
    int64_t count_ = 0;
    float minimum_ = 1.0e30f;
    float maximum_ = -1.0e30f;
};

struct Opened {
    GridRows input;
    Subset subset;
};

Opened open_and_settle(std::string_view input, const GridIntegers& igr, const GridReals<float>& rgr,
                       std::string_view output, GridWindow window) {
    require(!input.empty() && !output.empty());
    require(!platform::same_file(input, output));
    require(igr.file_columns >= 1 && igr.file_rows >= 1);
    GridRows rows(input, igr.file_columns, igr.file_rows);
    const Subset subset = settle_window(rows, igr, rgr, window);
    return {std::move(rows), subset};
}

void copy_window(const GridRows& input, const Subset& s, int32_t orientation, const GridReals<float>& rgr,
                 std::string_view output, double cell_x, double cell_y) {
    const auto nx = static_cast<int32_t>(s.columns.count());
    const auto ny = static_cast<int32_t>(s.rows.count());
    reading::NativeGridWriter writer(output, {nx, ny, cell_x, cell_y, s.x0, s.y0}, orientation);
    WrittenExtremes extremes(rgr.file_null);
    std::vector<float> row(input.row_length());
    const auto window = std::span<const float>(row).subspan(static_cast<std::size_t>(s.columns.first - 1),
                                                            static_cast<std::size_t>(nx));
    for (int64_t j = s.rows.first; j <= s.rows.last; ++j) {
        input.read_stored(stored_position(s, j) + 1, row);
        const int64_t k = j - s.rows.first;
        const auto position = static_cast<int32_t>(s.north_first ? ny - 1 - k : k);
        writer.write_row(position + 1, window);
        extremes.add(window);
    }
    extremes.finish(writer);
}

// One output row of a resampled grid: the points of the column lattice on the row `row`.
void resampled_row(QuadraticPoints<CachedFileRows>& points, std::span<const QuadraticAxis> columns,
                   const QuadraticAxis& row, std::span<float> values) {
    if (!row.inside) {
        std::fill(values.begin(), values.end(), null_value);
        return;
    }
    const auto rows_at = points.rows_at(row);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = columns[i].inside ? points.value_at(columns[i], row, rows_at) : null_value;
}

}  // namespace

void GRDSUB(std::string_view input, const GridIntegers& igr, const GridReals<float>& rgr, std::string_view output,
            GridWindow window) {
    const Opened opened = open_and_settle(input, igr, rgr, output, window);
    copy_window(opened.input, opened.subset, igr.orientation, rgr, output, rgr.cell_x, rgr.cell_y);
}

void GRDRESAMP(std::string_view input, const GridIntegers& igr, const GridReals<float>& rgr, std::string_view output,
               GridWindow window, float cell_x, float cell_y) {
    require(usable_cell(cell_x) && usable_cell(cell_y) && usable_cell(rgr.cell_x) && usable_cell(rgr.cell_y));
    const Opened opened = open_and_settle(input, igr, rgr, output, window);
    const Subset& s = opened.subset;
    const bool along_x = cell_x != rgr.cell_x;
    const bool along_y = cell_y != rgr.cell_y;
    const auto resized = [](const Span& span, float old_cell, float new_cell) {
        return int64_t{truncated(static_cast<double>(span.count()) * old_cell / new_cell)};
    };
    const int64_t nx = along_x ? resized(s.columns, rgr.cell_x, cell_x) : s.columns.count();
    const int64_t ny = along_y ? resized(s.rows, rgr.cell_y, cell_y) : s.rows.count();
    require(nx >= 1 && ny >= 1 && nx <= max_output_nodes && ny <= max_output_nodes);
    if (!along_x && !along_y) {
        copy_window(opened.input, s, igr.orientation, rgr, output, cell_x, cell_y);
        return;
    }
    require(!is_byte_raster(igr.format_code));

    // The new nodes from the point interpolation, one output row of points at a time.
    const PointGrid grid = PointGrid::of(igr, rgr);
    CachedFileRows rows(input, grid.columns, grid.rows);
    QuadraticPoints<CachedFileRows> points(grid, rows, false);
    reading::NativeGridWriter writer(
        output, {static_cast<int32_t>(nx), static_cast<int32_t>(ny), cell_x, cell_y, s.x0, s.y0}, igr.orientation);
    WrittenExtremes extremes(rgr.file_null);
    // The new nodes form a lattice: what each column decides on its axis is worked out once.
    std::vector<QuadraticAxis> columns(buffer_length<QuadraticAxis>(nx));
    for (int64_t i = 0; i < nx; ++i)
        columns[static_cast<std::size_t>(i)] = points.axis_x(
            static_cast<float>(static_cast<double>(s.x0) + static_cast<double>(i) * static_cast<double>(cell_x)));
    // The rows are formed a band at a time, and each band is written with one call.
    const auto row_bytes = static_cast<int64_t>(sizeof(float)) * nx;
    const int64_t band_rows = std::clamp<int64_t>(static_cast<int64_t>(record_band_bytes) / row_bytes, 1, ny);
    std::vector<float> band(buffer_length<float>(band_rows * nx));
    for (int64_t first = 0; first < ny; first += band_rows) {
        const int64_t count = std::min(band_rows, ny - first);
        for (int64_t k = 0; k < count; ++k) {
            const int64_t p = first + k;
            const int64_t from_south = s.north_first ? ny - 1 - p : p;
            const QuadraticAxis row = points.axis_y(static_cast<float>(
                static_cast<double>(s.y0) + static_cast<double>(from_south) * static_cast<double>(cell_y)));
            resampled_row(points, columns, row,
                          std::span<float>(band).subspan(static_cast<std::size_t>(k * nx), columns.size()));
        }
        const auto written = std::span<const float>(band).first(static_cast<std::size_t>(count * nx));
        writer.write_rows(static_cast<int32_t>(first) + 1, written);
        extremes.add(written);
    }
    extremes.finish(writer);
}

}  // namespace zoradid::imaging

// The slopes of a native grid row by row, from a window of three stored rows: the formulas of
// the derivative file for a whole 3 x 3 block, and the one-sided cases beside nulls and edges.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imaging/analysis/near_values.hpp"
#include "imaging/rows/grid_rows.hpp"
#include "imaging/rows/record_band.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::imaging {

// One grid row of the window, with what every slope of the rows beside it takes from it.
struct WindowRow {
    explicit WindowRow(std::size_t columns)
        : z(columns + 2, 0.0), valid(columns + 2, 0), along(columns), three_valid(columns) {}
    std::vector<double> z;             // the values, with a null column on each side
    std::vector<uint8_t> valid;        // whether each value counts
    std::vector<double> along;         // z(I+1) - z(I-1) of every column I
    std::vector<uint8_t> three_valid;  // whether z(I-1), z(I) and z(I+1) all count
};

// Slopes of the grid, one stored row at a time, from a window of three rows.
class SlopeRows {
public:
    SlopeRows(const GridRows& grid, const GridReals<float>& rgr)
        : rows_(grid.rows()),
          columns_(static_cast<std::size_t>(grid.columns())),
          band_(grid.handle(), reading::native_header_size, columns_, grid.rows()),
          null_(rgr.file_null),
          null_values_(rgr.file_null, 1.0e-4),
          x_full_(1.0 / rgr.cell_x / 6.0),
          y_full_(1.0 / rgr.cell_y / 6.0),
          x_half_(1.0 / rgr.cell_x / 2.0),
          y_half_(1.0 / rgr.cell_y / 2.0),
          x_one_(1.0 / rgr.cell_x),
          y_one_(1.0 / rgr.cell_y),
          window_{WindowRow(columns_), WindowRow(columns_), WindowRow(columns_)},
          full_(columns_),
          slope_x(columns_),
          slope_y(columns_),
          has_slope(columns_) {}

    // Computes the slopes of stored row `row` (rows are taken in order from 1); cells without
    // a slope hold the null value in both.
    void compute(int32_t row);

private:
    WindowRow& window(int32_t r) { return window_[static_cast<std::size_t>((r % 3 + 3) % 3)]; }
    // The loops of compute() and of the rows it loads, built for each vector width.
    inline void compute_row(int32_t row);
    inline void load(int32_t r);
    // The slope of a cell whose 3 x 3 block is not whole: the first case whose cells hold
    // values. Returns false when there is none (a lone value, a line of values, a null centre).
    bool one_sided(const WindowRow& p, const WindowRow& c, const WindowRow& n, std::size_t k, double& x,
                   double& y) const;

    int32_t rows_;
    std::size_t columns_;
    RecordBand<float> band_;
    double null_;
    NearValues null_values_;  // null within 1.0E-4 of the null value; NaN is null too
    double x_full_, y_full_;  // factors of the slopes: 1 / (6 DX), 1 / (6 DY), ...
    double x_half_, y_half_;
    double x_one_, y_one_;
    std::array<WindowRow, 3> window_;  // rows J-1, J, J+1 in turn
    std::vector<uint8_t> full_;        // whether each cell's whole block holds values

public:
    std::vector<float> slope_x;
    std::vector<float> slope_y;
    std::vector<uint8_t> has_slope;
};

// Visits the slopes of every row.
template <class Visit>
void each_row(const GridRows& grid, const GridReals<float>& rgr, Visit&& visit) {
    SlopeRows slopes(grid, rgr);
    for (int32_t j = 1; j <= grid.rows(); ++j) {
        slopes.compute(j);
        visit(slopes.slope_x, slopes.slope_y, slopes.has_slope);
    }
}

}  // namespace zoradid::imaging

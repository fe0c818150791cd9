// GRDDRV: the slopes of every cell of a native grid, normalised by one clip level from the
// 99th percentile of their magnitudes, as 16-bit codes through a fixed non-linear table.
//
// The grid is read three times with a three-row window: for the largest slope, for the
// histogram of magnitudes, and for the codes. Recomputing the slopes gives the same values
// each time and keeps memory to a few rows, with no scratch file.
#include "imaging/analysis/derivative_file.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/analysis/grid_analysis.hpp"
#include "imaging/render/render_checks.hpp"
#include "imaging/rows/grid_rows.hpp"
#include "imaging/rows/names.hpp"
#include "platform/file.hpp"
#include "zoradid32/byte_view.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::imaging {

std::array<int16_t, slope_code_levels> slope_code_table() {
    std::array<int16_t, slope_code_levels> table{};
    for (int32_t i = 1; i <= slope_code_levels; ++i) {
        float x = static_cast<float>(i - 1) * slope_code_step - 10.0f;
        const float sign = x < 0.0f ? -1.0f : 1.0f;
        x = 10.0f * sign * std::pow(std::fabs(x / 10.0f), 0.75f);
        const float a = std::asin(-x / std::sqrt(x * x + 1.0f)) / 1.5708f;
        const float code = std::min(std::max((a + 1.0f) / 2.0f * 254.0f + 1.0f, 1.0f), 255.0f);
        table[static_cast<std::size_t>(i - 1)] = static_cast<int16_t>(code);
    }
    return table;
}

namespace {

constexpr int32_t magnitude_bins = 2048;

// Neighbourhood bits of a cell: rows previous (J-1), current, next (J+1) by columns I-1, I, I+1.
enum : int32_t {
    next_east = 1,
    here_east = 2,
    previous_east = 4,
    next_here = 8,
    centre = 16,
    previous_here = 32,
    next_west = 64,
    here_west = 128,
    previous_west = 256,
    cross = here_east | next_here | centre | previous_here | here_west,
    east_next = next_east | here_east | next_here | centre,
    east_previous = here_east | previous_east | centre | previous_here,
    west_next = next_here | centre | next_west | here_west,
    west_previous = centre | previous_here | here_west | previous_west,
};

// Slopes of the grid, one stored row at a time, from a window of three rows.
class SlopeRows {
public:
    SlopeRows(const GridRows& grid, const GridReals<float>& rgr)
        : grid_(grid),
          columns_(grid.columns()),
          null_(rgr.file_null),
          x_full_(1.0 / rgr.cell_x / 6.0),
          y_full_(1.0 / rgr.cell_y / 6.0),
          x_half_(1.0 / rgr.cell_x / 2.0),
          y_half_(1.0 / rgr.cell_y / 2.0),
          x_one_(1.0 / rgr.cell_x),
          y_one_(1.0 / rgr.cell_y),
          window_(3 * (static_cast<std::size_t>(columns_) + 2), 0.0f),
          valid_(3 * (static_cast<std::size_t>(columns_) + 2), 0),
          full_(static_cast<std::size_t>(columns_)),
          slope_x(static_cast<std::size_t>(columns_)),
          slope_y(static_cast<std::size_t>(columns_)),
          has_slope(static_cast<std::size_t>(columns_)) {}

    // Computes the slopes of stored row `row` (rows are taken in order from 1); cells without
    // a slope hold the null value in both.
    void compute(int32_t row);

private:
    float* values(int32_t r) { return window_.data() + slot(r) * width(); }
    uint8_t* valid(int32_t r) { return valid_.data() + slot(r) * width(); }
    std::size_t width() const { return static_cast<std::size_t>(columns_) + 2; }
    static std::size_t slot(int32_t r) { return static_cast<std::size_t>((r % 3 + 3) % 3); }
    void load(int32_t r);

    const GridRows& grid_;
    int32_t columns_;
    double null_;
    double x_full_, y_full_;  // factors of the slopes: 1 / (6 DX), 1 / (6 DY), ...
    double x_half_, y_half_;
    double x_one_, y_one_;
    std::vector<float> window_;   // three rows with a null column on each side
    std::vector<uint8_t> valid_;  // whether each value of the window counts
    std::vector<uint8_t> full_;   // whether each cell's whole block holds values

public:
    std::vector<float> slope_x;
    std::vector<float> slope_y;
    std::vector<uint8_t> has_slope;
};

void SlopeRows::load(int32_t r) {
    float* v = values(r);
    uint8_t* ok = valid(r);
    std::fill(ok, ok + width(), uint8_t{0});
    if (r < 1 || r > grid_.rows()) return;
    grid_.read_stored(r, std::span<float>(v + 1, static_cast<std::size_t>(columns_)));
    // Null within 1.0E-4 of the null value; NaN is null too (the comparison fails).
    for (int32_t i = 1; i <= columns_; ++i) ok[i] = std::fabs(static_cast<double>(v[i]) - null_) > 1.0e-4 ? 1 : 0;
}

void SlopeRows::compute(int32_t row) {
    if (row == 1) {
        load(0);
        load(1);
    }
    load(row + 1);
    const float* __restrict__ p = values(row - 1);
    const float* __restrict__ c = values(row);
    const float* __restrict__ n = values(row + 1);
    const uint8_t* __restrict__ vp = valid(row - 1);
    const uint8_t* __restrict__ vc = valid(row);
    const uint8_t* __restrict__ vn = valid(row + 1);
    const auto null = static_cast<float>(null_);
    const auto count = static_cast<std::size_t>(columns_);
    const auto d = [](float a, float b) { return static_cast<double>(a) - static_cast<double>(b); };
    // Every cell as if its whole 3 x 3 block held values: flat loops the compiler vectorises.
    float* __restrict__ out_x = slope_x.data();
    float* __restrict__ out_y = slope_y.data();
    uint8_t* __restrict__ full = full_.data();
    const double fx = x_full_;
    const double fy = y_full_;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = k + 1;
        const double x = (d(p[i + 1], p[i - 1]) + d(c[i + 1], c[i - 1])) + d(n[i + 1], n[i - 1]);
        const double y = (d(p[i - 1], n[i - 1]) + d(p[i], n[i])) + d(p[i + 1], n[i + 1]);
        out_x[k] = static_cast<float>(x * fx);
        out_y[k] = static_cast<float>(y * fy);
        full[k] = static_cast<uint8_t>(vp[i - 1] & vp[i] & vp[i + 1] & vc[i - 1] & vc[i] & vc[i + 1] & vn[i - 1] &
                                       vn[i] & vn[i + 1]);
    }
    // The cells beside nulls and at the edges take the first case whose cells hold values.
    uint8_t* __restrict__ has = has_slope.data();
    for (std::size_t k = 0; k < count; ++k) {
        float& sx = out_x[k];
        float& sy = out_y[k];
        if (!full[k]) {
            const std::size_t i = k + 1;
            const int32_t mask = vn[i + 1] | vc[i + 1] << 1 | vp[i + 1] << 2 | vn[i] << 3 | vc[i] << 4 | vp[i] << 5 |
                                 vn[i - 1] << 6 | vc[i - 1] << 7 | vp[i - 1] << 8;
            double x = 0;
            double y = 0;
            if ((mask & cross) == cross) {
                x = d(c[i + 1], c[i - 1]) * x_half_;
                y = d(p[i], n[i]) * y_half_;
            } else if ((mask & east_next) == east_next) {
                x = d(c[i + 1], c[i]) * x_one_;
                y = d(c[i], n[i]) * y_one_;
            } else if ((mask & east_previous) == east_previous) {
                x = d(c[i + 1], c[i]) * x_one_;
                y = d(p[i], c[i]) * y_one_;
            } else if ((mask & west_next) == west_next) {
                x = d(c[i], c[i - 1]) * x_one_;
                y = d(c[i], n[i]) * y_one_;
            } else if ((mask & west_previous) == west_previous) {
                x = d(c[i], c[i - 1]) * x_one_;
                y = d(p[i], c[i]) * y_one_;
            } else {
                has[k] = 0;  // no case: a lone value, a line of values, or a null centre
                sx = sy = null;
                continue;
            }
            sx = static_cast<float>(x);
            sy = static_cast<float>(y);
        }
        // A zero cell size or infinite values give no slope.
        has[k] = std::isfinite(sx) && std::isfinite(sy) ? 1 : 0;
        if (!has[k]) sx = sy = null;
    }
}

// Visits the slopes of every row that count (both more than 0.1 from the null value).
template <class Visit>
void each_row(const GridRows& grid, const GridReals<float>& rgr, Visit&& visit) {
    SlopeRows slopes(grid, rgr);
    for (int32_t j = 1; j <= grid.rows(); ++j) {
        slopes.compute(j);
        visit(slopes.slope_x, slopes.slope_y, slopes.has_slope);
    }
}

bool counts(float s, double null) { return std::fabs(static_cast<double>(s) - null) > 0.1; }

// The clip level: the largest magnitude, lowered to the 99th percentile of the magnitudes
// when that lies below its half, or raised by a quarter when it lies at the top.
// Returns 0 when no cell has a slope.
float clip_level(const GridRows& grid, const GridReals<float>& rgr) {
    const double null = rgr.file_null;
    float largest = 0.0f;
    each_row(grid, rgr,
             [&](const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<uint8_t>& has) {
                 float row_largest = 0.0f;
                 for (std::size_t i = 0; i < xs.size(); ++i) {
                     const float m = std::max(std::fabs(xs[i]), std::fabs(ys[i]));
                     row_largest = has[i] && m > row_largest ? m : row_largest;
                 }
                 largest = std::max(largest, row_largest);
             });
    if (largest < 1.0e-8f) largest = 1.0f;

    // Separate counts of the x and the y slopes, so that neighbouring increments do not wait
    // on each other.
    std::vector<int64_t> count_x(magnitude_bins + 1, 0);
    std::vector<int64_t> count_y(magnitude_bins + 1, 0);
    int64_t n = 0;
    const double scale = magnitude_bins / static_cast<double>(largest);
    // Nearest bin, halves up, at most the last. The argument is at least 1, and there adding
    // one half and dropping the fraction is exact rounding; no branch depends on the data.
    const auto bin = [&](float s) {
        const double t = std::fabs(static_cast<double>(s)) * scale + 1.0;
        return static_cast<std::size_t>(std::min(t + 0.5, static_cast<double>(magnitude_bins)));
    };
    each_row(grid, rgr,
             [&](const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<uint8_t>& has) {
                 // Local pointers and a local count, so that the increments need not be
                 // reloaded for fear of aliasing.
                 int64_t* __restrict__ cx = count_x.data();
                 int64_t* __restrict__ cy = count_y.data();
                 int64_t counted = 0;
                 for (std::size_t i = 0; i < xs.size(); ++i) {
                     if (!has[i] || !counts(xs[i], null) || !counts(ys[i], null)) continue;
                     ++cx[bin(xs[i])];
                     ++cy[bin(ys[i])];
                     counted += 2;
                 }
                 n += counted;
             });
    if (n <= 0) return 0.0f;

    const double h = n > 32000 ? static_cast<double>(to_single(32000.0 / static_cast<double>(n))) : 1.0;
    std::vector<int64_t> cumulative(magnitude_bins + 1, 0);
    int64_t running = 0;
    for (int32_t k = 1; k <= magnitude_bins; ++k) {
        const auto both = count_x[static_cast<std::size_t>(k)] + count_y[static_cast<std::size_t>(k)];
        running += rounded<int64_t>(h * static_cast<double>(both));
        cumulative[static_cast<std::size_t>(k)] = running;
    }
    const double total = static_cast<double>(std::max<int64_t>(running, 1));
    int32_t percentile = magnitude_bins - 1;
    for (int32_t k = 1; k <= magnitude_bins - 2; ++k) {
        if (static_cast<double>(cumulative[static_cast<std::size_t>(k)]) / total >= static_cast<double>(0.99f)) {
            percentile = k;
            break;
        }
    }
    if (percentile < magnitude_bins / 2) return to_single(percentile * static_cast<double>(largest) / magnitude_bins);
    if (percentile > 2040) return to_single(static_cast<double>(largest) / 0.8);
    return largest;
}

}  // namespace

void GRDDRV(std::string_view grid_text, const GridIntegers& igr, const GridReals<float>& rgr,
            std::string_view derivative_name) {
    const std::string_view grid_name = required_name(grid_text);
    const int32_t code = igr.format_code;
    if (code == format_pcidsk || code == format_esri_bil || code == format_esri_bip) return;
    const GridRows grid(grid_name, igr.columns, igr.rows);
    const std::string_view output = trimmed_name(derivative_name);
    require_distinct_output(output, {grid_name});

    const platform::File source = platform::File::open_or_fail(grid_name);
    ByteRecord header(reading::native_header_size);
    {
        const auto original = source.read_bytes(0, static_cast<std::size_t>(reading::native_header_size));
        std::copy(original.bytes().begin(), original.bytes().end(), header.bytes().begin());
        header.little<int32_t>(0, 2);
        header.little<int32_t>(4, 0);
        header.little<int32_t>(8, static_cast<int32_t>(static_cast<uint32_t>(original.little<int32_t>(8)) * 2u));
        header.little<double>(20, original.little<double>(20) / 2.0);
    }
    const float clip = int64_t{igr.columns} * igr.rows > 0 ? clip_level(grid, rgr) : 0.0f;

    platform::File file = platform::File::create_or_fail(output);
    {
        platform::BufferedWriter out(file.handle(), 0, std::size_t{1} << 18);
        out.write(header.bytes());
        if (clip > 0.0f) {
            const auto table = slope_code_table();
            const double null = rgr.file_null;
            std::vector<int16_t> codes(2 * static_cast<std::size_t>(igr.columns));
            const std::size_t columns = static_cast<std::size_t>(igr.columns);
            each_row(grid, rgr,
                     [&](const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<uint8_t>& has) {
                         int16_t* __restrict__ code_x = codes.data();
                         int16_t* __restrict__ code_y = codes.data() + columns;
                         const int16_t* __restrict__ code_of = table.data();
                         for (std::size_t i = 0; i < columns; ++i) {
                             if (!has[i] || !counts(xs[i], null) || !counts(ys[i], null)) {
                                 code_x[i] = code_y[i] = no_slope_code;
                                 continue;
                             }
                             code_x[i] = code_of[slope_code_entry(xs[i] / clip) - 1];
                             code_y[i] = code_of[slope_code_entry(ys[i] / clip) - 1];
                         }
                         out.put_values(std::span<const int16_t>(codes));
                     });
        }
        out.finish();
    }
    require(file.close());
}

}  // namespace zoradid::imaging

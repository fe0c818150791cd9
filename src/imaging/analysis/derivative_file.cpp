// GRDDRV: the slopes of every cell of a native grid, normalised by one clip level from the
// 99th percentile of their magnitudes, as 16-bit codes through a fixed non-linear table.
//
// The grid is read three times with a three-row window: for the largest slope, for the
// histogram of magnitudes, and for the codes. Recomputing the slopes gives the same values
// each time and keeps memory to a few rows, with no scratch file. Each pass does only its
// own work on a row of slopes, in flat loops without branches on the data.
#include "imaging/analysis/derivative_file.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "imaging/analysis/grid_analysis.hpp"
#include "imaging/render/render_checks.hpp"
#include "imaging/rows/grid_rows.hpp"
#include "imaging/rows/names.hpp"
#include "imaging/rows/record_band.hpp"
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

// The floats within `tolerance` of `centre`, as the test |double(f) - centre| <= tolerance
// finds them: an interval lo..hi, since the rounded difference never falls as f rises. A loop
// then tests each value with two float comparisons, which vectorise, and a NaN value is
// outside like any value for which the test fails. For a centre that is not finite the
// bounds give the same answers as the test: infinite values match only the infinite centre
// of their sign, and a NaN centre matches nothing, so that nothing is outside.
class NearValues {
public:
    NearValues(double centre, double tolerance) {
        const auto near = [&](float f) { return std::fabs(static_cast<double>(f) - centre) <= tolerance; };
        constexpr float infinity = std::numeric_limits<float>::infinity();
        if (std::isnan(centre)) {
            low_ = -infinity;
            high_ = infinity;
        } else if (std::isinf(centre)) {
            low_ = high_ = static_cast<float>(centre);
        } else {
            // Bisection over the floats in their order, from the centre (near) to an infinity
            // (not near).
            const uint32_t middle = key(static_cast<float>(centre));
            uint32_t a = key(-infinity);
            uint32_t b = middle;
            while (b - a > 1) {
                const uint32_t m = a + (b - a) / 2;
                (near(value(m)) ? b : a) = m;
            }
            low_ = value(b);
            a = middle;
            b = key(infinity);
            while (b - a > 1) {
                const uint32_t m = a + (b - a) / 2;
                (near(value(m)) ? a : b) = m;
            }
            high_ = value(a);
        }
    }
    // Whether f is not within the tolerance (NaN is not).
    bool outside(float f) const { return (f < low_) | (f > high_); }
    float low() const { return low_; }
    float high() const { return high_; }

private:
    // The floats but NaN in their order as unsigned integers, and back.
    static uint32_t key(float f) {
        const auto u = std::bit_cast<uint32_t>(f);
        return (u & 0x80000000u) != 0 ? ~u : u | 0x80000000u;
    }
    static float value(uint32_t k) { return std::bit_cast<float>((k & 0x80000000u) != 0 ? k & 0x7fffffffu : ~k); }

    float low_;
    float high_;
};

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
    void load(int32_t r);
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

void SlopeRows::load(int32_t r) {
    WindowRow& row = window(r);
    std::fill(row.valid.begin(), row.valid.end(), uint8_t{0});
    std::fill(row.three_valid.begin(), row.three_valid.end(), uint8_t{0});
    if (r < 1 || r > rows_) return;
    const float* __restrict__ values = band_.record(r).data();
    double* __restrict__ z = row.z.data() + 1;
    uint8_t* __restrict__ ok = row.valid.data() + 1;
    const std::size_t count = columns_;
    for (std::size_t i = 0; i < count; ++i) z[i] = static_cast<double>(values[i]);
    const float low = null_values_.low();
    const float high = null_values_.high();
    for (std::size_t i = 0; i < count; ++i) ok[i] = (values[i] < low) | (values[i] > high);
    double* __restrict__ along = row.along.data();
    uint8_t* __restrict__ three = row.three_valid.data();
    for (std::size_t k = 0; k < count; ++k) {
        along[k] = z[k + 1] - z[k - 1];
        three[k] = ok[k - 1] & ok[k] & ok[k + 1];
    }
}

bool SlopeRows::one_sided(const WindowRow& p, const WindowRow& c, const WindowRow& n, std::size_t k, double& x,
                          double& y) const {
    const std::size_t i = k + 1;
    const int32_t mask = n.valid[i + 1] | c.valid[i + 1] << 1 | p.valid[i + 1] << 2 | n.valid[i] << 3 |
                         c.valid[i] << 4 | p.valid[i] << 5 | n.valid[i - 1] << 6 | c.valid[i - 1] << 7 |
                         p.valid[i - 1] << 8;
    const auto& pz = p.z;
    const auto& cz = c.z;
    const auto& nz = n.z;
    if ((mask & cross) == cross) {
        x = (cz[i + 1] - cz[i - 1]) * x_half_;
        y = (pz[i] - nz[i]) * y_half_;
    } else if ((mask & east_next) == east_next) {
        x = (cz[i + 1] - cz[i]) * x_one_;
        y = (cz[i] - nz[i]) * y_one_;
    } else if ((mask & east_previous) == east_previous) {
        x = (cz[i + 1] - cz[i]) * x_one_;
        y = (pz[i] - cz[i]) * y_one_;
    } else if ((mask & west_next) == west_next) {
        x = (cz[i] - cz[i - 1]) * x_one_;
        y = (cz[i] - nz[i]) * y_one_;
    } else if ((mask & west_previous) == west_previous) {
        x = (cz[i] - cz[i - 1]) * x_one_;
        y = (pz[i] - cz[i]) * y_one_;
    } else {
        return false;
    }
    return true;
}

void SlopeRows::compute(int32_t row) {
    if (row == 1) {
        load(0);
        load(1);
    }
    load(row + 1);
    const WindowRow& p = window(row - 1);
    const WindowRow& c = window(row);
    const WindowRow& n = window(row + 1);
    const std::size_t count = columns_;
    const auto null = static_cast<float>(null_);
    constexpr float largest_finite = std::numeric_limits<float>::max();
    const auto finite = [](float v) { return std::fabs(v) <= largest_finite; };
    // Every cell whose whole 3 x 3 block holds values, in flat loops the compiler vectorises;
    // the differences along the rows are formed once per row and shared by three rows. A
    // zero cell size or infinite values give no slope.
    uint8_t* __restrict__ full = full_.data();
    {
        const uint8_t* __restrict__ p3 = p.three_valid.data();
        const uint8_t* __restrict__ c3 = c.three_valid.data();
        const uint8_t* __restrict__ n3 = n.three_valid.data();
        for (std::size_t k = 0; k < count; ++k) full[k] = p3[k] & c3[k] & n3[k];
    }
    {
        const double* __restrict__ pa = p.along.data();
        const double* __restrict__ ca = c.along.data();
        const double* __restrict__ na = n.along.data();
        const double* __restrict__ pz = p.z.data();
        const double* __restrict__ nz = n.z.data();
        float* __restrict__ out_x = slope_x.data();
        float* __restrict__ out_y = slope_y.data();
        uint8_t* __restrict__ has = has_slope.data();
        const double fx = x_full_;
        const double fy = y_full_;
        for (std::size_t k = 0; k < count; ++k) {
            out_x[k] = static_cast<float>(((pa[k] + ca[k]) + na[k]) * fx);
            const double down = ((pz[k] - nz[k]) + (pz[k + 1] - nz[k + 1])) + (pz[k + 2] - nz[k + 2]);
            out_y[k] = static_cast<float>(down * fy);
        }
        // Apart, since the compiler does not vectorise flags and doubles in one loop.
        for (std::size_t k = 0; k < count; ++k) {
            const float x = out_x[k];
            const float y = out_y[k];
            const bool kept = (full[k] != 0) & finite(x) & finite(y);
            has[k] = kept ? 1 : 0;
            out_x[k] = kept ? x : null;
            out_y[k] = kept ? y : null;
        }
    }
    // The cells beside nulls and at the edges take the first case whose cells hold values;
    // they are found by a search for the next zero among the flags.
    for (std::size_t k = 0; k < count;) {
        const void* found = std::memchr(full + k, 0, count - k);
        if (found == nullptr) break;
        k = static_cast<std::size_t>(static_cast<const uint8_t*>(found) - full);
        double x = 0;
        double y = 0;
        const bool sided = one_sided(p, c, n, k, x, y);
        const auto fx = static_cast<float>(x);
        const auto fy = static_cast<float>(y);
        const bool kept = sided && finite(fx) && finite(fy);
        has_slope[k] = kept ? 1 : 0;
        slope_x[k] = kept ? fx : null;
        slope_y[k] = kept ? fy : null;
        ++k;
    }
}

// Visits the slopes of every row.
template <class Visit>
void each_row(const GridRows& grid, const GridReals<float>& rgr, Visit&& visit) {
    SlopeRows slopes(grid, rgr);
    for (int32_t j = 1; j <= grid.rows(); ++j) {
        slopes.compute(j);
        visit(slopes.slope_x, slopes.slope_y, slopes.has_slope);
    }
}

// The slopes that do not count for the histogram and the codes: within 0.1 of the null value.
// A cell without slope holds the null value, so it never counts.
NearValues uncounted(const GridReals<float>& rgr) { return NearValues(rgr.file_null, 0.1); }

// The largest magnitude of a slope, or 1 when there is none above 1.0E-8.
float largest_slope(const GridRows& grid, const GridReals<float>& rgr) {
    float largest = 0.0f;
    each_row(grid, rgr,
             [&](const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<uint8_t>& has) {
                 const float* __restrict__ x = xs.data();
                 const float* __restrict__ y = ys.data();
                 const uint8_t* __restrict__ h = has.data();
                 const std::size_t count = xs.size();
                 // Separate running maxima of every eighth cell, which the compiler keeps in
                 // vector lanes.
                 constexpr std::size_t lanes = 8;
                 std::array<float, lanes> lane_largest{};
                 std::size_t i = 0;
                 for (; i + lanes <= count; i += lanes) {
                     for (std::size_t l = 0; l < lanes; ++l) {
                         const float ax = std::fabs(x[i + l]);
                         const float ay = std::fabs(y[i + l]);
                         const float m = ax < ay ? ay : ax;
                         const float kept = h[i + l] != 0 ? m : 0.0f;
                         lane_largest[l] = lane_largest[l] < kept ? kept : lane_largest[l];
                     }
                 }
                 float row_largest = 0.0f;
                 for (; i < count; ++i) {
                     const float ax = std::fabs(x[i]);
                     const float ay = std::fabs(y[i]);
                     const float m = ax < ay ? ay : ax;
                     const float kept = h[i] != 0 ? m : 0.0f;
                     row_largest = row_largest < kept ? kept : row_largest;
                 }
                 for (const float m : lane_largest) row_largest = row_largest < m ? m : row_largest;
                 largest = std::max(largest, row_largest);
             });
    return largest < 1.0e-8f ? 1.0f : largest;
}

// Counts of the magnitude bins 1..2048 of the x and the y slopes that count, in several
// tallies so that neighbouring cells, which mostly share a bin, do not wait on each other's
// increments. Bin 0 takes the slopes that do not count and is left out of the sums.
class MagnitudeHistogram {
public:
    explicit MagnitudeHistogram(float largest) : scale_(magnitude_bins / static_cast<double>(largest)) {}

    void add(const std::vector<float>& xs, const std::vector<float>& ys, const NearValues& uncounted) {
        const std::size_t count = xs.size();
        bins_.resize(2 * count);
        int32_t* __restrict__ bx = bins_.data();
        int32_t* __restrict__ by = bins_.data() + count;
        const float* __restrict__ x = xs.data();
        const float* __restrict__ y = ys.data();
        const double scale = scale_;
        const float low = uncounted.low();
        const float high = uncounted.high();
        // Nearest bin, halves up, at most the last. The argument is at least 1, and there
        // adding one half and dropping the fraction is exact rounding. Formed for every slope
        // and then chosen, so that the loop has no branch; a NaN takes the last bin there.
        constexpr auto last = static_cast<double>(magnitude_bins);
        for (std::size_t i = 0; i < count; ++i) {
            const bool used = ((x[i] < low) | (x[i] > high)) & ((y[i] < low) | (y[i] > high));
            const auto bin_x =
                static_cast<int32_t>(std::min(last, std::fabs(static_cast<double>(x[i])) * scale + 1.0 + 0.5));
            const auto bin_y =
                static_cast<int32_t>(std::min(last, std::fabs(static_cast<double>(y[i])) * scale + 1.0 + 0.5));
            bx[i] = used ? bin_x : 0;
            by[i] = used ? bin_y : 0;
        }
        for (std::size_t t = 0; t < tallies; ++t) {
            int64_t* __restrict__ cx = tally_.data() + t * tally_size;
            int64_t* __restrict__ cy = tally_.data() + (t + tallies) * tally_size;
            for (std::size_t i = t; i < count; i += tallies) {
                ++cx[static_cast<std::size_t>(bx[i])];
                ++cy[static_cast<std::size_t>(by[i])];
            }
        }
    }

    // The slopes counted: two for every cell that counts.
    int64_t counted() const {
        int64_t sum = 0;
        for (int32_t k = 1; k <= magnitude_bins; ++k) sum += bin(k);
        return sum;
    }
    // The count of bin k (1..2048), both slopes.
    int64_t bin(int32_t k) const {
        int64_t sum = 0;
        for (std::size_t t = 0; t < 2 * tallies; ++t) sum += tally_[t * tally_size + static_cast<std::size_t>(k)];
        return sum;
    }

private:
    static constexpr std::size_t tallies = 2;  // per slope direction
    static constexpr std::size_t tally_size = magnitude_bins + 1;
    double scale_;
    std::vector<int64_t> tally_ = std::vector<int64_t>(2 * tallies * tally_size, 0);  // x tallies, then y
    std::vector<int32_t> bins_;  // the bins of one row's x slopes, then of its y slopes
};

// The clip level: the largest magnitude, lowered to the 99th percentile of the magnitudes
// when that lies below its half, or raised by a quarter when it lies at the top.
// Returns 0 when no slope counts.
float clip_level(const GridRows& grid, const GridReals<float>& rgr) {
    const float largest = largest_slope(grid, rgr);
    MagnitudeHistogram histogram(largest);
    const NearValues skipped = uncounted(rgr);
    each_row(grid, rgr, [&](const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<uint8_t>&) {
        histogram.add(xs, ys, skipped);
    });
    const int64_t n = histogram.counted();
    if (n <= 0) return 0.0f;

    const double h = n > 32000 ? static_cast<double>(to_single(32000.0 / static_cast<double>(n))) : 1.0;
    std::vector<int64_t> cumulative(magnitude_bins + 1, 0);
    int64_t running = 0;
    for (int32_t k = 1; k <= magnitude_bins; ++k) {
        running += rounded<int64_t>(h * static_cast<double>(histogram.bin(k)));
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

// The slope codes of a row. Each step is a loop of its own, since the compiler vectorises
// the clamp and the entry apart but not together: the clamped relative slopes, their code
// table entries, then the codes (entry 0 gives no slope, for the slopes that do not count).
class CodeRow {
public:
    CodeRow(std::size_t columns, float clip)
        : clip_(clip), relative_(2 * columns), entries_(2 * columns), codes(2 * columns) {
        const auto table = slope_code_table();
        code_of_[0] = no_slope_code;
        std::copy(table.begin(), table.end(), code_of_.begin() + 1);
    }

    void encode(const std::vector<float>& xs, const std::vector<float>& ys, const NearValues& uncounted) {
        const std::size_t count = xs.size();
        const float* __restrict__ x = xs.data();
        const float* __restrict__ y = ys.data();
        const float clip = clip_;
        const float low = uncounted.low();
        const float high = uncounted.high();
        float* __restrict__ relative = relative_.data();
        for (std::size_t i = 0; i < count; ++i) {
            relative[i] = clamped_relative_slope(x[i] / clip);
            relative[count + i] = clamped_relative_slope(y[i] / clip);
        }
        int32_t* __restrict__ entries = entries_.data();
        for (std::size_t i = 0; i < count; ++i) {
            const bool used = ((x[i] < low) | (x[i] > high)) & ((y[i] < low) | (y[i] > high));
            const int32_t entry_x = slope_code_entry_of_clamped(relative[i]);
            const int32_t entry_y = slope_code_entry_of_clamped(relative[count + i]);
            entries[i] = used ? entry_x : 0;
            entries[count + i] = used ? entry_y : 0;
        }
        const int16_t* __restrict__ code_of = code_of_.data();
        int16_t* __restrict__ out = codes.data();
        for (std::size_t i = 0; i < 2 * count; ++i) out[i] = code_of[static_cast<std::size_t>(entries[i])];
    }

private:
    float clip_;
    std::array<int16_t, slope_code_levels + 1> code_of_{};  // entry 0 no slope, then the code table
    std::vector<float> relative_;
    std::vector<int32_t> entries_;

public:
    std::vector<int16_t> codes;  // the x codes of the row, then its y codes
};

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
            CodeRow row(static_cast<std::size_t>(igr.columns), clip);
            const NearValues skipped = uncounted(rgr);
            each_row(grid, rgr,
                     [&](const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<uint8_t>&) {
                         row.encode(xs, ys, skipped);
                         out.put_values(std::span<const int16_t>(row.codes));
                     });
        }
        out.finish();
    }
    require(file.close());
}

}  // namespace zoradid::imaging

// GRDDRV: the slopes of every cell of a native grid, normalised by one clip level from the
// 99th percentile of their magnitudes, as 16-bit codes through a fixed non-linear table.
//
// The grid is read three times with a three-row window: for the largest slope, for the
// histogram of magnitudes, and for the codes. Recomputing the slopes gives the same values
// each time and keeps memory to a few rows, with no scratch file. Each pass does only its
// own work on a row of slopes, in flat loops without branches on the data.
#include "imaging/analysis/derivative_file.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/analysis/grid_analysis.hpp"
#include "imaging/analysis/near_values.hpp"
#include "imaging/analysis/slope_rows.hpp"
#include "imaging/render/render_checks.hpp"
#include "imaging/rows/grid_rows.hpp"
#include "imaging/rows/names.hpp"
#include "imaging/vector_width.hpp"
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
constexpr int32_t top_percentile_bin = 2040;  // above it the clip level rises by a quarter

// Fields of the grid header that the derivative file's header changes, by byte offset.
enum HeaderField : std::size_t { storage_type = 0, storage_factor = 4, values_per_row = 8, cell_x = 20 };

// The slopes that do not count for the histogram and the codes: within 0.1 of the null value.
// A cell without slope holds the null value, so it never counts.
NearValues uncounted(const GridReals<float>& rgr) { return NearValues(rgr.file_null, 0.1); }

// The largest magnitude of the slopes of a row that has them, or 0.
ZORADID_VECTOR_LOOP float row_largest_slope(const std::vector<float>& xs, const std::vector<float>& ys,
                                            const std::vector<uint8_t>& has) {
    const float* __restrict__ x = xs.data();
    const float* __restrict__ y = ys.data();
    const uint8_t* __restrict__ h = has.data();
    const std::size_t count = xs.size();
    // Separate running maxima of every eighth cell, which the compiler keeps in vector lanes.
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
    float largest = 0.0f;
    for (; i < count; ++i) {
        const float ax = std::fabs(x[i]);
        const float ay = std::fabs(y[i]);
        const float m = ax < ay ? ay : ax;
        const float kept = h[i] != 0 ? m : 0.0f;
        largest = largest < kept ? kept : largest;
    }
    for (const float m : lane_largest) largest = largest < m ? m : largest;
    return largest;
}

// The largest magnitude of a slope, or 1 when there is none above 1.0E-8.
float largest_slope(const GridRows& grid, const GridReals<float>& rgr) {
    float largest = 0.0f;
    each_row(
        grid, rgr, [&](const std::vector<float>& xs, const std::vector<float>& ys, const std::vector<uint8_t>& has) {
            largest =
                std::max(largest, vectorised([&]() ZORADID_INLINE_LAMBDA { return row_largest_slope(xs, ys, has); }));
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
        vectorised([&]() ZORADID_INLINE_LAMBDA { add_row(xs, ys, uncounted); });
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
    ZORADID_VECTOR_LOOP void add_row(const std::vector<float>& xs, const std::vector<float>& ys,
                                     const NearValues& uncounted) {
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
            // The float fabs: the 32-bit Windows target takes the double one through the x87 unit.
            const auto bin_x =
                static_cast<int32_t>(std::min(last, static_cast<double>(std::fabs(x[i])) * scale + 1.0 + 0.5));
            const auto bin_y =
                static_cast<int32_t>(std::min(last, static_cast<double>(std::fabs(y[i])) * scale + 1.0 + 0.5));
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
    if (percentile > top_percentile_bin) return to_single(static_cast<double>(largest) / 0.8);
    return largest;
}

// The slope codes of a row. Each step is a loop of its own, since the compiler vectorises
// the clamp and the entry apart but not together: the clamped relative slopes, their code
// table entries, then the codes (entry 0 gives no slope, for the slopes that do not count).
class CodeRow {
public:
    CodeRow(std::size_t columns, float clip)
        : clip_(clip),
          relative_(buffer_length<float>(2 * static_cast<int64_t>(columns))),
          entries_(buffer_length<int32_t>(2 * static_cast<int64_t>(columns))),
          codes(buffer_length<int16_t>(2 * static_cast<int64_t>(columns))) {
        const auto table = slope_code_table();
        code_of_[0] = no_slope_code;
        std::copy(table.begin(), table.end(), code_of_.begin() + 1);
    }

    void encode(const std::vector<float>& xs, const std::vector<float>& ys, const NearValues& uncounted) {
        vectorised([&]() ZORADID_INLINE_LAMBDA { encode_row(xs, ys, uncounted); });
    }

private:
    ZORADID_VECTOR_LOOP void encode_row(const std::vector<float>& xs, const std::vector<float>& ys,
                                        const NearValues& uncounted) {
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
        // 16-bit values (ES 2, SF 0), two per cell (NE doubled, DE halved).
        header.little<int32_t>(storage_type, 2);
        header.little<int32_t>(storage_factor, 0);
        const auto values = static_cast<uint32_t>(original.little<int32_t>(values_per_row));
        header.little<int32_t>(values_per_row, static_cast<int32_t>(values * 2u));
        header.little<double>(cell_x, original.little<double>(cell_x) / 2.0);
    }
    const float clip = int64_t{igr.columns} * igr.rows > 0 ? clip_level(grid, rgr) : 0.0f;

    platform::File file = platform::File::create_or_fail(output);
    {
        platform::BufferedWriter out(file.handle(), 0, std::size_t{1} << 18);
        out.write(header.bytes());
        if (clip > 0.0f) {
            CodeRow row(grid.row_length(), clip);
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

// GRDHST and GRDCUMHST: histograms of a subsample of at most 513 x 513 nodes over the display
// range, the narrowing of that range by tail clipping, and the equalisation table.
#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/analysis/grid_analysis.hpp"
#include "imaging/render/colour_index.hpp"
#include "imaging/render/render_checks.hpp"
#include "imaging/rows/grid_rows.hpp"
#include "imaging/rows/names.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::imaging {
namespace {

constexpr int32_t bins = colour_levels;

// Step between sampled nodes: the smallest s >= 1 with (count - 1) div s <= 512.
int32_t sample_step(int32_t count) { return (count - 1) / 513 + 1; }

// The sampled values of the grid, rows in increasing order, read once.
std::vector<float> subsample(std::string_view name, int32_t columns, int32_t rows) {
    const GridRows grid(name, columns, rows);
    const int32_t step_x = sample_step(columns);
    const int32_t step_y = sample_step(rows);
    std::vector<float> row(grid.row_length());
    std::vector<float> sample;
    sample.reserve(static_cast<std::size_t>(((columns - 1) / step_x + 1)) *
                   static_cast<std::size_t>((rows - 1) / step_y + 1));
    for (int32_t j = 1; j <= rows; j += step_y) {
        grid.read_stored(j, row);
        for (int32_t i = 0; i < columns; i += step_x) sample.push_back(row[static_cast<std::size_t>(i)]);
    }
    return sample;
}

// One pass: the histogram over zmin..zmax; returns the count N.
int64_t histogram(std::span<const float> sample, float zmin, float zmax, std::span<int32_t> cell) {
    std::fill(cell.begin(), cell.end(), 0);
    const double low = zmin;
    const double dz = to_single((static_cast<double>(zmax) - zmin) / bins);
    int64_t counted = 0;
    for (const float v : sample) {
        if (!(v > null_threshold) || !(v >= zmin && v <= zmax)) continue;
        const int32_t bin = std::clamp(truncated((v - low) / dz + 1.0), 1, bins);
        ++cell[static_cast<std::size_t>(bin - 1)];
        ++counted;
    }
    return counted;
}

// The tails of one pass: the first bin from below and from above where ICLIP values are reached.
struct Tails {
    int32_t low_bin;   // IMIN
    int32_t high_bin;  // IMAX
    int64_t low_sum;   // ISUM1
    int64_t high_sum;  // ISUM2
};

Tails tails(std::span<const int32_t> cell, int64_t clip) {
    const auto at = [&](int32_t bin) { return int64_t{cell[static_cast<std::size_t>(bin - 1)]}; };
    Tails t{2, bins - 1, at(1) + at(2), at(bins - 1) + at(bins)};
    while (t.low_bin < bins && t.low_sum < clip) t.low_sum += at(++t.low_bin);
    while (t.high_bin > 1 && t.high_sum < clip) t.high_sum += at(--t.high_bin);
    return t;
}

// Step 2: the caller's range, or the data range with narrowing on. Returns whether to narrow.
bool starting_range(const GridReals<float>& rgr, DisplayRange range) {
    if (range.low < range.high) return false;
    range.low = rgr.data_min;
    range.high = rgr.data_max;
    require(!(range.low > range.high) && !(std::fabs(static_cast<double>(range.low) - rgr.file_null) < 0.1));
    return true;
}

void common_checks(const GridIntegers& igr) {
    require_grid_not_raster(igr);
    require(igr.columns > 1 && igr.rows > 1, histogram_status::too_small);
    require(!(igr.format_code == format_geosoft && igr.value_type < 0));
}

enum class Rule { plain, cumulative };

// The passes of both routines; `cell` ends as the histogram of the last pass over the range
// left in `range`. Returns N of that pass.
int64_t narrowing_passes(Rule rule, std::span<const float> sample, DisplayRange range, bool refine, float clip_percent,
                         std::span<int32_t> cell) {
    const auto degenerate = [&] {
        const double a = range.low;
        const double b = range.high;
        return std::fabs(b - a) < 1.0e-6 * std::max({std::fabs(a), std::fabs(b), 1.0});
    };
    int32_t counted_passes = 0;  // IPASS
    int32_t free_passes = 0;     // IPASSH
    int32_t lowest_bin = 3;      // lower limit of the widening in GRDCUMHST
    bool first = true;
    for (;;) {
        if (rule == Rule::plain && degenerate()) {
            std::fill(cell.begin(), cell.end(), 0);
            cell[0] = 1;
            return 1;
        }
        const int64_t n = histogram(sample, range.low, range.high, cell);
        if (first && n > 0 && 2 * (int64_t{cell[0]} + cell[1]) > n) lowest_bin = 1;  // one spike at the bottom
        first = false;
        if (!refine || counted_passes >= 3) return n;
        ++counted_passes;
        const int64_t hundreds = n / 100;  // N div 100, then the percentage
        // A clip beyond N reaches every tail alike, so it is held at N + 1, where 5 ICLIP fits.
        const int64_t clip = std::min(truncated<int64_t>(static_cast<double>(hundreds) * clip_percent), n + 1);
        if (clip <= 0) return n;
        Tails t = tails(cell, clip);
        if (rule == Rule::plain) {
            if (t.high_bin - t.low_bin >= 3000) return n;
            if (t.low_sum > 5 * clip || t.high_sum > 5 * clip) {
                const double both = static_cast<double>(t.low_sum + t.high_sum);
                t.low_bin = std::max(truncated(static_cast<double>(t.low_bin * t.high_sum) / both), 1);
                t.high_bin =
                    std::min(truncated(4095.0 - static_cast<double>((4095 - t.high_bin) * t.low_sum) / both), 4095);
                if (free_passes < 10) {
                    --counted_passes;
                    ++free_passes;
                }
            }
            if (t.high_bin <= t.low_bin) return n;  // an inverted range would hold nothing
        } else {
            while (t.high_bin - t.low_bin < 1024) {
                t.low_bin = std::max(t.low_bin - 1, lowest_bin);
                t.high_bin = std::min(t.high_bin + 1, bins - 1);
            }
            if (t.high_bin - t.low_bin >= 2000) return n;
        }
        const double dz = to_single((static_cast<double>(range.high) - range.low) / bins);
        const double base = range.low;
        range.low = to_single(base + (t.low_bin - 1) * dz);
        range.high = to_single(base + (t.high_bin - 1) * dz);
    }
}

}  // namespace

void GRDHST(std::string_view grid_text, const GridIntegers& igr, const GridReals<float>& rgr, DisplayRange range,
            float clip_percent, std::span<int32_t> cell) {
    const std::string_view name = required_name(grid_text);
    common_checks(igr);
    const bool refine = starting_range(rgr, range);
    std::vector<int32_t> work(bins);
    const double a = range.low;
    const double b = range.high;
    if (std::fabs(b - a) < 1.0e-6 * std::max({std::fabs(a), std::fabs(b), 1.0})) {
        std::fill(work.begin(), work.end(), 0);
        work[0] = 1;
    } else {
        const auto sample = subsample(name, igr.columns, igr.rows);
        narrowing_passes(Rule::plain, sample, range, refine, clip_percent, work);
    }
    std::copy(work.begin(), work.end(), cell.begin());
}

void GRDCUMHST(std::string_view grid_text, const GridIntegers& igr, const GridReals<float>& rgr, DisplayRange range,
               float clip_percent, std::span<int32_t> cell, std::span<int32_t> cumulative) {
    const std::string_view name = required_name(grid_text);
    common_checks(igr);
    const bool refine = starting_range(rgr, range);
    if (range.low == range.high) {
        std::fill(cell.begin(), cell.end(), 1);
        for (int32_t i = 0; i < bins; ++i) cumulative[static_cast<std::size_t>(i)] = i + 1;
        return;
    }
    std::vector<int32_t> work(bins);
    const auto sample = subsample(name, igr.columns, igr.rows);
    const int64_t n = narrowing_passes(Rule::cumulative, sample, range, refine, clip_percent, work);
    std::copy(work.begin(), work.end(), cell.begin());
    if (n <= 0) return;
    // Cumulative counts scaled to at most 32000 in all, then spread over 1..4096.
    const double scale = n > 32000 ? static_cast<double>(to_single(32000.0 / static_cast<double>(n))) : 1.0;
    std::vector<int64_t> sums(bins);
    int64_t running = 0;
    for (int32_t i = 0; i < bins; ++i) {
        running = truncated<int64_t>(static_cast<double>(running) + work[static_cast<std::size_t>(i)] * scale);
        sums[static_cast<std::size_t>(i)] = running;
    }
    const int64_t total = std::max<int64_t>(sums.back(), 1);
    for (int32_t i = 0; i < bins; ++i) {
        cumulative[static_cast<std::size_t>(i)] =
            static_cast<int32_t>(1 + (4095 * sums[static_cast<std::size_t>(i)]) / total);
    }
}

}  // namespace zoradid::imaging

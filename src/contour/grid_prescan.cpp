/*
 * Reads the grid row by row, holding only two rows, and turns each pair into the strips of the
 * cell row between them. Value ranges of strips, of fixed 64-cell stretches and of the whole data
 * are gathered on the way. After the last row the strip index is closed, and only then can
 * find_runs look up neighbouring cell rows and settle_range widen the range. The lookups rely on
 * rows having been appended in ascending order.
 */
#include "contour/grid_prescan.hpp"

#include <algorithm>
#include <limits>

#include "reading/native_grid.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::contour {
namespace {

// Cells of `from` that `minus` does not cover; both sorted and disjoint.
void difference(std::span<const Strip> from, std::span<const Strip> minus, std::vector<CellSpan>& out) {
    std::size_t k = 0;
    for (const Strip& s : from) {
        int32_t start = s.first;
        while (k < minus.size() && minus[k].last < start) ++k;
        // m runs ahead while k stays, since one span of `minus` can reach into several strips of
        // `from`. For 1..10 minus 3..4 and 8..12 the output is 1..2 and 5..7, and start ends at
        // 13.
        std::size_t m = k;
        while (start <= s.last) {
            if (m == minus.size() || minus[m].first > s.last) {
                out.push_back({start, s.last});
                break;
            }
            if (minus[m].first > start) out.push_back({start, minus[m].first - 1});
            start = std::max(start, minus[m].last + 1);
            ++m;
        }
    }
}

// The tolerance: one unit in the last place of the largest magnitude of the range.
float tolerance_of(float low, float high) {
    const float c = std::max({1.0f, std::fabs(low), std::fabs(high)});
    float t = 1.0f;
    while (true) {
        // volatile forces the sum to be rounded to float; with extra precision kept, the loop
        // would go on to a far smaller t. For c = 1 it stops at t = 2^-24 and the result is 2^-23.
        const volatile float sum = c + t;
        if (!(sum > c)) break;
        t *= 0.5f;
    }
    return 2.0f * t;
}

}  // namespace

// Needs sorted, disjoint spans. With 2..4 and 7..9, column 5 finds 7..9, whose first is greater,
// so the answer is false.
bool GridScan::covers(std::span<const CellSpan> spans, int32_t column) {
    const auto it =
        std::lower_bound(spans.begin(), spans.end(), column, [](const CellSpan& s, int32_t c) { return s.last < c; });
    return it != spans.end() && it->first <= column;
}

GridScan GRDPTR(platform::Handle grid, int32_t columns, int32_t rows, float null, int32_t capacity) {
    GridScan scan;
    scan.columns = columns;
    scan.rows = rows;
    if (columns < 2 || rows < 2) return scan;  // no cell has four corners

    const std::size_t nx = buffer_length<float>(columns);
    // Rounds up: 65 columns are 64 cells and one stretch, 66 columns are 65 cells and two.
    scan.blocks_ = (columns - 1 + block_cells - 1) / block_cells;
    const auto blocks = static_cast<std::size_t>(scan.blocks_);

    const reading::NativeGridReader reader(grid, columns);
    std::vector<float> current(nx), previous(nx);
    std::vector<char> data_now(nx), data_before(nx);
    // Stretch ranges of the row just read and of the row before it.
    std::vector<float> low_now(blocks), high_now(blocks), low_before(blocks), high_before(blocks);
    float low = 1.0e20f, high = -1.0e20f;

    auto take_row = [&](int32_t g) {
        reader.read_row(g, current);
        for (std::size_t i = 0; i < nx; ++i) data_now[i] = holds_data(current[i], null) ? 1 : 0;
        for (std::size_t b = 0; b < blocks; ++b) {
            const std::size_t from = b * block_cells;
            // One node more than cells, so neighbouring stretches share a node: nodes 0..64, then
            // 64..128.
            const std::size_t to = std::min(from + block_cells + 1, nx);
            // A stretch without data keeps +infinity and -infinity, so its low is above its high.
            float lo = std::numeric_limits<float>::infinity(), hi = -lo;
            for (std::size_t i = from; i < to; ++i) {
                if (!data_now[i]) continue;
                lo = std::min(lo, current[i]);
                hi = std::max(hi, current[i]);
            }
            low_now[b] = lo;
            high_now[b] = hi;
        }
    };

    take_row(1);
    for (int32_t j = 2; j <= rows; ++j) {
        // The values, flags and stretch ranges must be swapped together, or they would describe
        // different rows; take_row then overwrites the older set.
        std::swap(current, previous);
        std::swap(data_now, data_before);
        std::swap(low_now, low_before);
        std::swap(high_now, high_before);
        take_row(j);
        const std::size_t strips_before = scan.strips_.size();
        bool in_strip = false;
        int32_t first = 0;
        float run_low = 0, run_high = 0;
        auto record = [&](int32_t last) {
            require(static_cast<int64_t>(scan.strips_.size()) < capacity);
            scan.strips_.push_back({j - 1, first, last, run_low, run_high});
            low = std::min(low, run_low);
            high = std::max(high, run_high);
        };
        for (int32_t i = 1; i <= columns; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            const bool both = data_now[k] && data_before[k];
            if (!in_strip) {
                if (!both) continue;
                in_strip = true;
                first = i;
                // A single column bounds no cell, so the overall low and high wait until the next
                // column also holds data.
                run_low = std::min(current[k], previous[k]);
                run_high = std::max(current[k], previous[k]);
            } else if (!both) {
                // The last good node is i - 1 and the last cell i - 2. With first = 3, a gap at 6
                // leaves cells 3 and 4 and records a strip; a gap at 5 leaves one cell and records
                // none.
                if (i - first > 2) record(i - 2);
                in_strip = false;
            } else {
                run_low = std::min({run_low, current[k], previous[k]});
                run_high = std::max({run_high, current[k], previous[k]});
                // Two columns of data make a cell: the range takes them in even if no strip.
                low = std::min(low, run_low);
                high = std::max(high, run_high);
            }
        }
        if (in_strip && columns - first >= 2) record(columns - 1);
        if (scan.strips_.size() > strips_before) {
            // Cell row j - 1 holds strips: its two node rows keep their stretch ranges.
            scan.strip_rows_.push_back(j - 1);
            scan.strip_starts_.push_back(static_cast<int32_t>(strips_before));
            scan.keep_block_row(j - 1, low_before, high_before);
            scan.keep_block_row(j, low_now, high_now);
        }
    }
    // The closing entry gives the last strip row an end; slice returns nothing for a row without
    // one.
    scan.strip_starts_.push_back(static_cast<int32_t>(scan.strips_.size()));

    scan.find_runs(capacity);
    scan.settle_range(low, high);
    return scan;
}

void GridScan::keep_block_row(int32_t g, std::span<const float> lows, std::span<const float> highs) {
    // Adjacent cell rows share a grid row: cell rows 4 and 5 offer 4, 5, 5, 6. Rows come in
    // ascending order, so comparing with the last one is enough.
    if (!block_rows_.empty() && block_rows_.back() == g) return;
    block_rows_.push_back(g);
    block_low_.insert(block_low_.end(), lows.begin(), lows.end());
    block_high_.insert(block_high_.end(), highs.begin(), highs.end());
}

std::ptrdiff_t GridScan::slot_of(const std::vector<int32_t>& sorted, int32_t r) {
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), r);
    return it != sorted.end() && *it == r ? it - sorted.begin() : -1;
}

std::span<const float> GridScan::block_row(const std::vector<float>& all, int32_t g) const {
    const std::ptrdiff_t k = slot_of(block_rows_, g);
    if (k < 0) return {};
    const auto n = static_cast<std::size_t>(blocks_);
    return std::span<const float>(all.data() + static_cast<std::size_t>(k) * n, n);
}

void GridScan::find_runs(int32_t capacity) {
    for (const int32_t r : strip_rows_) {
        top_starts_.push_back(static_cast<int32_t>(tops_.size()));
        bottom_starts_.push_back(static_cast<int32_t>(bottoms_.size()));
        const std::size_t tops_before = tops_.size();
        difference(strips_of(r), strips_of(r - 1), tops_);
        difference(strips_of(r), strips_of(r + 1), bottoms_);
        // A vertical run has exactly one top cell, so counting top cells counts runs. If row 3 has
        // strip 1..5 and row 4 has 3..8, row 4 adds the tops 6..8, three runs.
        for (std::size_t k = tops_before; k < tops_.size(); ++k) runs += tops_[k].last - tops_[k].first + 1;
        require(runs <= capacity);
    }
    top_starts_.push_back(static_cast<int32_t>(tops_.size()));
    bottom_starts_.push_back(static_cast<int32_t>(bottoms_.size()));
}

void GridScan::settle_range(float data_low, float data_high) {
    low = data_low;
    high = data_high;
    // With no data low stays above high, and the tolerance stays 0. Otherwise 0..100 becomes about
    // -1.001..101.001, and a constant grid still gets a range of nonzero width.
    if (low <= high) {
        const float d = high - low;
        low = low - 0.01f * d - 0.001f;
        high = high + 0.01f * d + 0.001f;
        tolerance = tolerance_of(low, high);
    }
}

}  // namespace zoradid::contour

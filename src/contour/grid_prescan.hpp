// The grid pre-scan: one pass over the rows that finds the data strips, the tops and bottoms
// of their vertical runs, the value range of every strip and of the data, and the tolerance.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/file.hpp"

namespace zoradid::contour {

inline constexpr int32_t table_capacity = 16385;  // strips, and vertical runs, at most
inline constexpr int32_t block_cells = 64;        // cells per stretch with a stored range

// A run of at least two cells of one cell row whose four corners all hold data.
struct Strip {
    int32_t row;    // cell row r: between grid rows r and r + 1 (1 = northern)
    int32_t first;  // first cell column a
    int32_t last;   // last cell column b
    float low;      // least and greatest of its 2 x (b - a + 2) nodes
    float high;
};

// Cell columns first..last of one cell row.
struct CellSpan {
    int32_t first, last;
};

// Whether a node holds data: not the null value, and a finite number.
inline bool holds_data(float value, float null) { return value != null && std::isfinite(value); }

// What the pre-scan records, in row and column order. Everything it keeps is sized by the
// strips found (at most `table_capacity`), not by the rows of the grid.
class GridScan {
public:
    int32_t columns = 0, rows = 0;
    float low = 1.0e20f, high = -1.0e20f;  // widened data range; 1e20 and -1e20 when empty
    float tolerance = 0.0f;                // ZTOL
    int64_t runs = 0;                      // vertical runs

    bool has_cells() const { return low <= high; }
    std::span<const Strip> strips() const { return strips_; }
    // The cell rows that hold strips, ascending.
    std::span<const int32_t> strip_rows() const { return strip_rows_; }
    // The strips of cell row r, in column order.
    std::span<const Strip> strips_of(int32_t r) const { return slice(strips_, strip_starts_, r); }
    // Cell columns of cell row r where a vertical run begins (the top line is data boundary)
    // and where one ends (the bottom line is).
    std::span<const CellSpan> run_tops(int32_t r) const { return slice(tops_, top_starts_, r); }
    std::span<const CellSpan> run_bottoms(int32_t r) const { return slice(bottoms_, bottom_starts_, r); }
    static bool covers(std::span<const CellSpan> spans, int32_t column);

    // Ranges of the data nodes of the stretches of grid row g (stretch k: cells k*64+1 ..
    // k*64+64), for the grid rows that border a strip.
    int32_t blocks() const { return blocks_; }
    std::span<const float> block_lows(int32_t g) const { return block_row(block_low_, g); }
    std::span<const float> block_highs(int32_t g) const { return block_row(block_high_, g); }

private:
    friend GridScan GRDPTR(platform::Handle, int32_t, int32_t, float, int32_t);
    // The tops and bottoms of the vertical runs, from each cell row's strips and those of its
    // neighbours. Throws Failure{-1} beyond `capacity` runs.
    void find_runs(int32_t capacity);
    // The range of the data nodes, widened by a hundredth and a little more, and its tolerance.
    void settle_range(float data_low, float data_high);
    // Keeps the stretch ranges of grid row g, unless it is kept already.
    void keep_block_row(int32_t g, std::span<const float> lows, std::span<const float> highs);

    // Where cell row r stands in strip_rows_, or -1.
    std::ptrdiff_t strip_slot(int32_t r) const { return slot_of(strip_rows_, r); }
    static std::ptrdiff_t slot_of(const std::vector<int32_t>& sorted, int32_t r);
    template <class T>
    std::span<const T> slice(const std::vector<T>& all, const std::vector<int32_t>& starts, int32_t r) const {
        const std::ptrdiff_t k = strip_slot(r);
        if (k < 0 || static_cast<std::size_t>(k) + 1 >= starts.size()) return {};
        const auto i = static_cast<std::size_t>(k);
        return std::span<const T>(all.data() + starts[i], static_cast<std::size_t>(starts[i + 1] - starts[i]));
    }
    std::span<const float> block_row(const std::vector<float>& all, int32_t g) const;

    std::vector<Strip> strips_;
    std::vector<int32_t> strip_rows_;    // cell rows that hold strips
    std::vector<int32_t> strip_starts_;  // strips of strip_rows_[k]: [strip_starts_[k], strip_starts_[k + 1])
    std::vector<CellSpan> tops_, bottoms_;
    std::vector<int32_t> top_starts_, bottom_starts_;  // likewise, per strip row
    int32_t blocks_ = 0;
    std::vector<int32_t> block_rows_;  // grid rows whose stretch ranges are kept, ascending
    std::vector<float> block_low_, block_high_;
};

// GRDPTR: scans the native grid of `columns` x `rows` behind `grid`. Throws Failure{-1} when
// more than `capacity` strips or runs are found, or when the file does not hold the rows.
GridScan GRDPTR(platform::Handle grid, int32_t columns, int32_t rows, float null, int32_t capacity);

}  // namespace zoradid::contour

// The stored rows of a grid for the point interpolators: from the caller's array, or from a
// native grid file through a small cache of whole rows, so that points along a row (or points
// visited in row order) read each grid row once instead of seeking per node.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "imaging/rows/grid_rows.hpp"

namespace zoradid::imaging {

// Rows of an array of `columns` x `rows` values, stored row p (from 0) at values + p * columns.
class ArrayRows {
public:
    ArrayRows(const float* values, int32_t columns) : values_(values), columns_(columns) {}
    static constexpr bool from_file = false;
    const float* row(int32_t p) { return values_ + static_cast<std::size_t>(p) * static_cast<std::size_t>(columns_); }

private:
    const float* values_;
    int32_t columns_;
};

// Rows of a native grid file, the least recently used of a few cached rows making room for
// the next. Opening checks that the file holds every row (throws -1 otherwise).
class CachedFileRows {
public:
    CachedFileRows(std::string_view name, int32_t columns, int32_t rows);
    static constexpr bool from_file = true;
    // Stored row p (0..rows - 1); valid until `slots - 4` further distinct rows are asked for.
    const float* row(int32_t p) {
        for (Slot& slot : slots_)
            if (slot.row == p) {
                slot.used = ++clock_;
                return slot.values.data();
            }
        return load(p);
    }

private:
    static constexpr int slots = 8;
    struct Slot {
        int32_t row = -1;
        uint64_t used = 0;
        std::vector<float> values;
    };
    const float* load(int32_t p);

    GridRows file_;
    std::array<Slot, slots> slots_;
    uint64_t clock_ = 0;
};

// Visiting order of points for a file: inside points sorted by the row they fall in (a
// counting sort over the grid's rows), so the row cache sweeps the file once.
std::vector<int32_t> row_order(std::span<const int32_t> point_rows, int32_t rows);

}  // namespace zoradid::imaging

// A native grid file read row by row with the size the descriptor gives (current geometry).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/file.hpp"
#include "reading/native_grid.hpp"

namespace zoradid::imaging {

// Opens the grid file and checks that it holds `rows` rows of `columns` values after its
// 512-byte header, and that a row fits a work buffer, before anything is allocated by those
// sizes; throws -1 otherwise.
class GridRows {
public:
    GridRows(std::string_view name, int32_t columns, int32_t rows);

    int32_t columns() const { return columns_; }
    int32_t rows() const { return rows_; }
    // The values of one row, as a buffer length.
    std::size_t row_length() const { return row_length_; }
    platform::Handle handle() const { return file_.handle(); }

    // Whether the first stored row is the northern one: the orientation code KX at byte 16 is -2.
    bool north_first() const;
    // Stored row `row` (from 1, the first in the file) into `values` (columns() values).
    void read_stored(int32_t row, std::span<float> values) const { reader_.read_row(row, values); }
    // Row `row` counted from the north (1 the northern row), whatever the stored order.
    void read_from_north(int32_t row, bool north_first, std::span<float> values) const {
        read_stored(north_first ? row : rows_ - row + 1, values);
    }

private:
    platform::File file_;
    int32_t columns_;
    int32_t rows_;
    std::size_t row_length_;
    reading::NativeGridReader reader_;
};

}  // namespace zoradid::imaging

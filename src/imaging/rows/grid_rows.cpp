/*
 * Opens a grid file, checks its length against the promised rows and reads its orientation.
 */
#include "imaging/rows/grid_rows.hpp"

namespace zoradid::imaging {

GridRows::GridRows(std::string_view name, int32_t columns, int32_t rows)
    : file_(platform::File::open_or_fail(name)),
      columns_(columns),
      rows_(rows),
      row_length_(buffer_length<float>(columns)),
      reader_(file_.handle(), columns) {
    require(rows >= 0);
    // The offset of the row after the last is where the data ends, so a longer file passes.
    if (int64_t{columns} * rows > 0) require(file_.size() >= reading::native_row_offset(int64_t{rows} + 1, columns));
}

bool GridRows::north_first() const {
    const auto header = file_.read_bytes(16, 4);
    return header.little<int32_t>(0) == -2;
}

}  // namespace zoradid::imaging

/*
 * Serves slope codes from a band of the file or, when there are none to read, from one row of
 * zeros; the constructor makes that choice once and record() follows it.
 */
#include "imaging/rows/derivative_rows.hpp"

#include <array>

#include "reading/native_grid.hpp"
#include "zoradid32/byte_view.hpp"

namespace zoradid::imaging {

DerivativeRows::DerivativeRows(platform::Handle handle, int32_t columns, int32_t rows) {
    require(rows >= 0);
    const std::size_t record_values = buffer_length<int16_t>(2 * int64_t{columns});
    if (int64_t{columns} * rows == 0) {
        zeros_.assign(record_values, 0);
        return;
    }
    std::array<std::byte, 8> start{};
    const int64_t got = handle.read_at(0, std::span(start));
    require(got >= 0);
    // A file shorter than 8 bytes counts as headerless.
    const bool has_header =
        got == 8 && ByteView(start).little<int32_t>(0) == 2 && ByteView(start).little<int32_t>(4) == 0;
    const int64_t offset = has_header ? reading::native_header_size : 0;
    if (has_header) {
        const int64_t size = handle.size();
        require(size >= 0);
        if (size == reading::native_header_size) {
            zeros_.assign(record_values, 0);
            return;
        }
    }
    band_.emplace(handle, offset, record_values, rows);
}

std::span<const int16_t> DerivativeRows::record(int32_t row) {
    // The span holds its values until a later call loads another band over them; the zeros serve
    // every row number.
    if (band_) return band_->record(row);
    return zeros_;
}

}  // namespace zoradid::imaging

// The per-format half of the grid import: a source that delivers its rows in file order,
// decoded into 32-bit floats with its nulls turned into the null value.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "zoradid32/descriptor.hpp"

namespace zoradid::reading::import {

// Statuses of the import.
namespace import_status {
inline constexpr int32_t refused_format = -11;        // format that the import cannot read
inline constexpr int32_t gxf_without_grid = -27;      // no "#GRID" line
inline constexpr int32_t header_lines_ended = -28;    // text header lines end early
inline constexpr int32_t column_read_failed = -101;   // a column-stored source ends early
inline constexpr int32_t record_read_failed = -3000;  // band-interleaved or BGD source ends early
inline constexpr int32_t row_read_failed = -1000;     // less the row number in file order

// The status of a failed read of source row `row` (from 1, in file order): -1000 less the row,
// or the lowest status for rows beyond where that reaches.
constexpr int32_t row_read_status(int64_t row) {
    const int64_t status = row_read_failed - row;
    return status < INT32_MIN ? INT32_MIN : static_cast<int32_t>(status);
}
}  // namespace import_status

// Where each source row goes and in which direction its values run.
struct StoredOrder {
    bool northern_first;  // first stored row is the northern one
    bool eastern_first;   // each stored row begins at the eastern column
};
StoredOrder stored_order(const GridIntegers& igr);

class RowSource {
public:
    virtual ~RowSource() = default;
    // Decodes source row `row` (from 1, in file order) into `values` (one per source column,
    // west to east). A row that is not kept is read only by sources that must pass it.
    virtual void read_row(int32_t row, bool kept, std::span<float> values) = 0;
    // Whether rows that are not kept must still be read, as in a text stream; a source that
    // finds each row by its own positioning is given the window's rows only.
    virtual bool passes_rows() const { return true; }
};

// The file that holds the values of a source named `name`: the name itself, or for an
// ER Mapper raster its data file beside the header. Throws -1 when that file is missing.
std::string data_file_name(std::string_view name, const GridIntegers& igr);

// Opens the source of the descriptor's format and reads past its header lines; nothing is
// created. Throws the import's status for a refused format or a short header.
std::unique_ptr<RowSource> open_row_source(const std::string& data_name, const Descriptor<float>& descriptor);

// The layout families, each in its own file.
std::unique_ptr<RowSource> open_binary_rows(const std::string& data_name, const Descriptor<float>& descriptor);
std::unique_ptr<RowSource> open_column_rows(const std::string& data_name, const Descriptor<float>& descriptor);
std::unique_ptr<RowSource> open_text_rows(const std::string& data_name, const Descriptor<float>& descriptor);

// Whether the general binary layout stores rows (orientation 1, -2, 3, -4) rather than columns.
constexpr bool stores_rows(int32_t orientation) {
    return orientation == 1 || orientation == -2 || orientation == 3 || orientation == -4;
}

// The most cells a row buffer may hold: rows beyond it cannot come from a real grid file.
inline constexpr int64_t max_row_cells = int64_t{1} << 22;

}  // namespace zoradid::reading::import

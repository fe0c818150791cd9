// The Geosoft grid writer: a whole grid held by the caller, as a 512-byte Geosoft header and
// its rows. One piece of code serves 32-bit float and 16-bit integer grids; the exported
// GEOOUT, GEOOUTI2, GEOSOFT_OUT and GEOSOFT_OUTI2 are thin forms of it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/file.hpp"

namespace zoradid::writing {

// Where the values come from.
enum class GeosoftSource {
    rows,           // array, row 1 (southern) first, each row west to east
    reversed_rows,  // array, rows in reverse order: the last row of the array is row 1
    columns,        // array, column by column, each column south to north
    file_rows,      // open file, rows in sequence from byte 0
    file_columns,   // open file, column by column from byte 0 (16-bit grids only)
};

// Size and georeference as the header records them; row 1 is the southern row.
struct GeosoftGeometry {
    int32_t columns = 0;
    int32_t rows = 0;
    double x_origin = 0;  // x of the first column node
    double y_origin = 0;  // y of row 1
    double cell_x = 0;
    double cell_y = 0;
};

// Value transform of grids stored as logarithms.
enum class GeosoftTransform : int32_t {
    none = 1,
    exponential = 2,        // e^v
    signed_exponential = 3  // e^(v-1) above 1, -e^(-v-1) below -1, v between
};

template <class Value>
struct GeosoftInput {
    GeosoftSource source = GeosoftSource::rows;
    std::span<const Value> array;  // array sources: columns x rows values
    platform::Handle file;         // file sources: the caller's open handle, left open
};

struct GeosoftOptions {
    GeosoftTransform transform = GeosoftTransform::none;
    bool first_row_first = true;  // row 1 stored first (KX 1); otherwise stored last (KX -2)
};

// Minimum and maximum of the values written (1.0E7 and -1.0E7 when there are none).
struct ValueRange {
    float minimum;
    float maximum;
};

// Writes the grid to `name` (the file is created or emptied). Values equal to `marker`
// become the null (-1.0E32, or -32767 for 16-bit grids). Throws Failure{-1} when the output
// cannot be created or written or a file source ends early; a partial file is removed.
ValueRange write_geosoft_grid(std::string_view name, const GeosoftGeometry& geometry, const GeosoftInput<float>& input,
                              const GeosoftOptions& options, float marker);
ValueRange write_geosoft_grid(std::string_view name, const GeosoftGeometry& geometry,
                              const GeosoftInput<int16_t>& input, const GeosoftOptions& options, int16_t marker);

// The output name of a host's text: the text before a NUL at its second position or later,
// otherwise the text up to its last non-blank character, and "outfile.grd" when that is at
// most one character long.
std::string geosoft_file_name(std::string_view text);

}  // namespace zoradid::writing

// Row access: one row of a native grid, derivative file or byte raster through a handle that
// the caller opened and keeps open. Each takes the row length from the file geometry.
#pragma once

#include <cstdint>
#include <span>

#include "platform/file.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::reading {

// Longest row of the interface, in cells.
inline constexpr int32_t max_row_cells = 20480;

// Row `line` (from 1, northern first) of a native grid file into `row`.
void GRDRDL(platform::Handle handle, const GridIntegers& igr, int32_t line, std::span<float> row, int32_t& ierr);
// Writes `row` as row `line` of a native grid file; the header is not touched.
void GRDWRL(platform::Handle handle, const GridIntegers& igr, int32_t line, std::span<const float> row, int32_t& ierr);
// The x and y slope codes of row `line` of a derivative file.
void DRVRDL(platform::Handle handle, const GridIntegers& igr, int32_t line, std::span<int16_t> slopes_x,
            std::span<int16_t> slopes_y, int32_t& ierr);

// Bands wanted from a byte raster line, and where they go.
struct ByteBands {
    int32_t x, y, z;  // band numbers; one outside 1..bands leaves its output alone
    std::span<int16_t> line_x, line_y, line_z;
};
// Whether the descriptor names a raster of one byte per sample: ER Mapper only with 8-bit
// cells, BIL and BIP not with more than 8 bits.
bool byte_raster_accepted(const GridIntegers& igr);
void BYTRDL(platform::Handle handle, const GridIntegers& igr, int32_t line, const ByteBands& bands, int32_t& ierr);

}  // namespace zoradid::reading

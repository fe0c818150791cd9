// The fuzz harnesses' entries: each takes one input and checks the properties of its calls,
// aborting when one fails. The libFuzzer programs and the regression test call the same.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zoradid::fuzzing {

// GRDRDH and READ_GRID_HEADER, then GRDRDG, on a grid file and its companion.
int header_import(const uint8_t* data, std::size_t size);
// GRDRDH on a byte raster, then RASHST, RAS2BMP and BYTRDL.
int byte_rasters(const uint8_t* data, std::size_t size);
// CONTMSK on a contour file with a polygon taken from the input.
int contour_mask(const uint8_t* data, std::size_t size);
// One export, by the first byte, with arguments from the bytes that follow (arguments.hpp).
int arguments(const uint8_t* data, std::size_t size);

}  // namespace zoradid::fuzzing

// Fields of binary headers and the width of the descriptor's reals: 32-bit in GRDRDH,
// 64-bit in READ_GRID_HEADER.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

#include "reading/vulcan_decoder.hpp"
#include "zoradid32/byte_view.hpp"
#include "zoradid32/conversions.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::reading::headers {

// A little-endian 8-byte real field, decoded the way every 8-byte real of a file is.
inline double double_at(const ByteView& view, std::size_t offset) {
    const auto field = view.sub(offset, 8).bytes();
    return DECODE_VULCAN_BINARY(std::span<const std::byte, 8>(field.data(), 8), least_significant_first);
}

// A byte taken as a signed 8-bit number.
constexpr int32_t signed_byte(uint8_t byte) { return byte < 128 ? byte : byte - 256; }

// A value as RGR of width Real holds it: rounded to single precision in GRDRDH.
template <class Real>
constexpr Real stored(double value) {
    if constexpr (std::is_same_v<Real, float>)
        return to_single(value);
    else
        return value;
}

// A real constant of the library: its single-precision value, widened in READ_GRID_HEADER.
template <class Real>
constexpr Real constant(float value) {
    return static_cast<Real>(value);
}

// The statistics the header gives none of take the file's null value.
template <class Real>
void mean_and_deviation_null(GridReals<Real>& reals) {
    reals.mean = reals.file_null;
    reals.deviation = reals.file_null;
}
template <class Real>
void range_null(GridReals<Real>& reals) {
    reals.data_min = reals.file_null;
    reals.data_max = reals.file_null;
}

// The eastern and northern node extents from the origin, the counts and the cell sizes.
template <class Real>
void extents_from_cells(Descriptor<Real>& descriptor) {
    auto& r = descriptor.reals;
    r.x_max = r.x_min + static_cast<Real>(static_cast<int64_t>(descriptor.ints.columns) - 1) * r.cell_x;
    r.y_max = r.y_min + static_cast<Real>(static_cast<int64_t>(descriptor.ints.rows) - 1) * r.cell_y;
}

// The cell sizes from the node extents and the counts; false when a count of 1 leaves a
// spacing undefined (nothing is then written).
template <class Real>
bool cells_from_extents(Descriptor<Real>& descriptor) {
    auto& r = descriptor.reals;
    const int64_t column_steps = static_cast<int64_t>(descriptor.ints.columns) - 1;
    const int64_t row_steps = static_cast<int64_t>(descriptor.ints.rows) - 1;
    if (column_steps == 0 || row_steps == 0) return false;
    r.cell_x = (r.x_max - r.x_min) / static_cast<Real>(column_steps);
    r.cell_y = (r.y_max - r.y_min) / static_cast<Real>(row_steps);
    return true;
}

}  // namespace zoradid::reading::headers

// Number formatting: the text of every number that the writers put into headers and rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zoradid::reading {

// Room for any text format_real() makes with width and decimals in the writers' ranges.
inline constexpr std::size_t real_text_capacity = 48;

// The text of `value` in a field of `width` with `decimals` decimals: right-justified when
// shorter than the field, in full when longer. NaN and infinities are written as the null
// value. Writes into `out` and returns the number of characters; the rest of `out` may be
// blanked. Allocates nothing.
std::size_t format_real(float value, int32_t width, int32_t decimals, std::span<char, real_text_capacity> out);

// The decimal digits of `value`, with "-" when negative; returns their count (1..11).
std::size_t format_integer(int32_t value, std::span<char, 12> out);

// Blank-fills `field`, writes the text from column 1 and returns its last column.
int32_t REAL2CHAR(float value, int32_t width, int32_t decimals, std::span<char> field);
int32_t INT2CHAR(int32_t value, std::span<char> field);

}  // namespace zoradid::reading

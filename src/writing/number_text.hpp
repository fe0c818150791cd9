// Number texts of the writers: the library's fixed formats, and the exact texts that take
// their place where a fixed format would move a node or lose the null.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zoradid::writing {

// A short number text held by value.
struct NumberText {
    std::array<char, 64> chars{};
    std::size_t length = 0;
    std::string_view view() const { return {chars.data(), length}; }
};

// format_real: the value in a field of `width` with `decimals` decimals.
NumberText real_text(float value, int32_t width, int32_t decimals);
// format_integer: decimal digits with "-" when negative.
NumberText integer_text(int32_t value);

// The shortest text that reads back as the same single-precision value.
NumberText shortest_text(float value);
// The single-precision value a text reads back as.
float read_back(std::string_view text);

// The fixed text of `value` when it reads back within `tolerance`; otherwise the shortest
// exact text, right-justified in `width`. With `separate`, an exact text that fills the
// field gets a blank in front so that it does not touch the field before it.
NumberText placed_text(float value, int32_t width, int32_t decimals, double tolerance, bool separate = false);

// The text of at most `width` characters that reads back closest to `value`, right-justified.
NumberText closest_text(float value, int32_t width);

// The first `width` characters of the fixed text, unless they read back further than
// `tolerance` from `value`: then the closest text of `width` characters.
NumberText cut_text(float value, int32_t width, int32_t decimals, double tolerance);

// Tolerances that keep every node within 1 % of a cell: half of it for an origin, the other
// half spread over the nodes for a spacing.
inline double origin_tolerance(double cell) { return 0.005 * (cell < 0 ? -cell : cell); }
inline double spacing_tolerance(double cell, int32_t nodes) {
    return origin_tolerance(cell) / (nodes > 1 ? nodes - 1 : 1);
}

}  // namespace zoradid::writing

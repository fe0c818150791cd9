// The derivative file: the grid's 512-byte header marked as 16-bit data (ES 2, SF 0, NE
// doubled, DE halved), then per stored grid row its x slope codes followed by its y slope codes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace zoradid::imaging {

inline constexpr int32_t slope_code_levels = 4096;  // entries of the code table
inline constexpr int16_t flat_slope_code = 129;     // the code of a zero slope
inline constexpr int16_t no_slope_code = 0;

// Step of the code table over -10..10, in single precision.
inline constexpr float slope_code_step = static_cast<float>(20.0 / 4095.0);

// The code table ASINT (entry k - 1 for k = 1..4096): codes 9..246, falling as the slope rises.
std::array<int16_t, slope_code_levels> slope_code_table();

// A slope already divided by the clip level, clamped to -1..1 (NaN becomes -1).
inline float clamped_relative_slope(float relative) { return std::min(1.0f, std::max(-1.0f, relative)); }

// The code table entry (1..4095) of a clamped relative slope.
inline int32_t slope_code_entry_of_clamped(float u) {
    constexpr double per_step = 1.0 / static_cast<double>(slope_code_step);
    const double k = (10.0 * static_cast<double>(u) + 10.0) * per_step + 1.0;  // 1 .. 4095.9998
    return static_cast<int32_t>(std::min(k, static_cast<double>(slope_code_levels)));
}

// The code table entry of a slope already divided by the clip level.
inline int32_t slope_code_entry(float relative) {
    return slope_code_entry_of_clamped(clamped_relative_slope(relative));
}

}  // namespace zoradid::imaging

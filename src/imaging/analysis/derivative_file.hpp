// The derivative file: the grid's 512-byte header marked as 16-bit data (ES 2, SF 0, NE
// doubled, DE halved), then per stored grid row its x slope codes followed by its y slope codes.
#pragma once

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

// The code of a slope already divided by the clip level (clamped to -1..1 first).
inline int32_t slope_code_entry(float relative) {
    const float u = relative < -1.0f ? -1.0f : (relative > 1.0f ? 1.0f : relative);
    constexpr double per_step = 1.0 / static_cast<double>(slope_code_step);
    const double k = (10.0 * u + 10.0) * per_step + 1.0;
    const auto entry = static_cast<int32_t>(k);
    return entry < 1 ? 1 : (entry > slope_code_levels ? slope_code_levels : entry);
}

}  // namespace zoradid::imaging

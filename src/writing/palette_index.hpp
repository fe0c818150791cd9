// Colours of the VRML scene's nodes: a colour index becomes a row of the display palette by
// the rule of the palette's kind.
#pragma once

#include <cstdint>
#include <span>

#include "primitives/palette.hpp"

namespace zoradid::writing {

// Levels of the colour index scale: indices 0..4095.
inline constexpr int32_t colour_levels = 4096;

// Red, green and blue, 0..1.
struct Rgb {
    float red, green, blue;
};

// The display palette row (from 1) of colour index `code` by the rule of palette kind `kind`;
// 0 for a negative code.
int32_t palette_row_of(int32_t kind, int32_t palette_count, int32_t code);
// The colour of colour index `code` in a palette of kind `kind`; black where the rule names
// no palette row.
Rgb CONVERT_INDEX_TO_RGB(int32_t kind, int32_t palette_count,
                         std::span<const int32_t, primitives::palette_values> palette, int32_t code);

}  // namespace zoradid::writing

// Colours of the VRML scene's nodes: a colour index becomes a row of the display palette by
// the rule of the palette's kind.
#include "writing/palette_index.hpp"

namespace zoradid::writing {

int32_t palette_row_of(int32_t kind, int32_t palette_count, int32_t code) {
    if (code < 0) return 0;
    const int64_t c = code;
    switch (kind) {
        case primitives::image_style::slope_shading: {  // 256 x slope code + slope code
            const int64_t x = c / 256, y = c % 256;
            return static_cast<int32_t>(15 * ((x * 15) / 256) + (y * 15) / 256);
        }
        case primitives::image_style::sun_shaded:
        case primitives::image_style::drape: {  // 64 x colour index + shade level
            const int64_t shade = c % 64, index = c / 64;
            return static_cast<int32_t>(15 * ((shade * 15) / 64) + (index * 15) / colour_levels);
        }
        case primitives::image_style::ternary:
        case primitives::image_style::colour_cube: {  // packed colour, blue in the low byte
            const int64_t r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
            return static_cast<int32_t>(36 * ((r * 6) / 256) + 6 * ((g * 6) / 256) + (b * 6) / 256);
        }
        case primitives::image_style::index:
            return code - 1;
        default:
            return static_cast<int32_t>((c * (int64_t{palette_count} - 1)) / colour_levels + 1);
    }
}

Rgb CONVERT_INDEX_TO_RGB(int32_t kind, int32_t palette_count,
                         std::span<const int32_t, primitives::palette_values> palette, int32_t code) {
    const int32_t row = palette_row_of(kind, palette_count, code);
    if (row < 1 || row > primitives::palette_rows) return {0.0f, 0.0f, 0.0f};  // no such row: black
    const auto at = static_cast<std::size_t>(row - 1);
    return {static_cast<float>(palette[at + primitives::PaletteRow::red]) / 255.0f,
            static_cast<float>(palette[at + primitives::PaletteRow::green]) / 255.0f,
            static_cast<float>(palette[at + primitives::PaletteRow::blue]) / 255.0f};
}

}  // namespace zoradid::writing

// Display palettes of the image styles.
#include "primitives/palette.hpp"

#include <algorithm>
#include <cmath>

#include "primitives/sun.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::primitives {
namespace {

// Shade blocks of kinds 5 and 6 and slope steps of kind 4: 15 x 15.
constexpr int32_t block = 15;

// Rows count from 1 and are not checked here, so `row` must lie in 1..256. The three components
// sit 256 apart: row 3 fills places 2, 258 and 514.
void put(std::span<int32_t, palette_values> palette, int32_t row, int32_t red, int32_t green, int32_t blue) {
    palette[PaletteRow::red + row - 1] = red;
    palette[PaletteRow::green + row - 1] = green;
    palette[PaletteRow::blue + row - 1] = blue;
}

// Maps 0..1 to 0..255. Nothing is clamped here, so a component outside 0..1 gives a level outside
// the byte range.
int32_t level(float component) { return rounded(255.0f * component); }

void put(std::span<int32_t, palette_values> palette, int32_t row, const Colour& c) {
    put(palette, row, level(c.red), level(c.green), level(c.blue));
}

}  // namespace

// Bits 24 to 31 are ignored. For example, 33023 = 255 + 256 * 128 gives red 255, green 128, blue
// 0, and -1 gives 255 for all three.
PackedColour unpack_colour(int32_t packed) {
    // The arithmetic of the packed form on a non-negative value; bits of a negative one.
    const auto bits = static_cast<uint32_t>(packed);
    return {static_cast<int32_t>(bits & 0xFFu), static_cast<int32_t>((bits >> 8) & 0xFFu),
            static_cast<int32_t>((bits >> 16) & 0xFFu)};
}

// The 225 entries are 15 x 15 blocks, which COLORMAP splits with `block`, so the two must change
// together. The limit of 254 leaves room for the white and black rows in the 256 of the palette.
int32_t palette_colour_count(int32_t kind, int32_t requested) {
    switch (kind) {
        case image_style::grey:
        case image_style::colour:
        case image_style::blue_white_red:
        case image_style::six_band:
            return 236;
        case image_style::index:
            return 16;
        case image_style::slope_shading:
        case image_style::sun_shaded:
        case image_style::sun_shaded_plain:
        case image_style::drape:
            return 225;
        case image_style::ternary:
        case image_style::colour_cube:
            return 216;
        default:
            return std::min(requested, palette_most_colours);
    }
}

int32_t COLORMAP(int32_t IPAL, float THETA, float PHI, std::span<const int32_t> COLDEF, const UserColourTable& table,
                 int32_t requested, std::span<int32_t, palette_values> COLOUR_RGB) {
    const int32_t N = palette_colour_count(IPAL, requested);
    const ColourScale scale(IPAL, table, 1.0f);
    switch (IPAL) {
        case image_style::sun_shaded:
        case image_style::drape:
            for (int32_t i = 1; i <= N; ++i) {
                // Shade is the slow index and colour the fast one. Entry 17 has shade 1 and colour
                // 1, so row 19 gets value 1/14 at shade -6/7.7777, about -0.77. Shade index 7 is
                // the neutral middle, and the ends reach about -0.9 and 0.9.
                const int32_t shade = (i - 1) / block;
                const int32_t colour = (i - 1) % block;
                const float value = static_cast<float>(colour) / 14.0f;
                put(COLOUR_RGB, i + 2, scale(value, static_cast<float>(shade - 7) / 7.7777f));
            }
            break;
        case image_style::sun_shaded_plain:
            // Both ends of the scale are included: entry 1 takes 0 and entry 225 takes 1.
            for (int32_t i = 1; i <= N; ++i)
                put(COLOUR_RGB, i + 2, scale(static_cast<float>(i - 1) / static_cast<float>(N - 1)));
            break;
        case image_style::slope_shading: {
            const SunVector sun = sun_vector(THETA, PHI);
            for (int32_t i = 1; i <= N; ++i) {
                // Slope steps -7..7 of 12 degrees, x slow.
                const int32_t IX = (i - 1) / block - 7;
                // y runs fast. Entry 113 has IX = IY = 0, the flat surface, and lands in row 115.
                const int32_t IY = (i - 1) % block - 7;
                const float SX = std::sin(static_cast<float>(IX) * 180.0f / 15.0f * degree_factor);
                const float SY = std::sin(static_cast<float>(IY) * 180.0f / 15.0f * degree_factor);
                // Stretches illumination -0.15..1.05 over the grey range 0..1.
                const float g = (illumination(sun, SX, SY) + 0.15f) / 1.2f;
                const int32_t grey = level(g);
                put(COLOUR_RGB, i + 2, grey, grey, grey);
            }
            break;
        }
        case image_style::index:
            for (int32_t i = 1; i <= N; ++i) {
                const int32_t packed = static_cast<std::size_t>(i) <= COLDEF.size() ? COLDEF[i - 1] : 0;
                const PackedColour c = unpack_colour(packed);
                put(COLOUR_RGB, i + 2, c.red, c.green, c.blue);
            }
            break;
        default:
            // The values stay strictly inside 0..1: with N = 236 they run from 1/237 to 236/237.
            // When N is 0 or less the loop does not run, so the division is never reached.
            for (int32_t i = 1; i <= N; ++i)
                put(COLOUR_RGB, i + 2, scale(static_cast<float>(i) / static_cast<float>(N + 1)));
            break;
    }
    // The generated colours start at row 3, so these two rows are free for every kind.
    put(COLOUR_RGB, 1, 255, 255, 255);
    put(COLOUR_RGB, 2, 0, 0, 0);
    return N + 2;
}

}  // namespace zoradid::primitives

// Image style codes and the display palettes that COLORMAP builds for them.
#pragma once

#include <cstdint>
#include <span>

#include "primitives/colour_scale.hpp"

namespace zoradid::primitives {

// Image style codes (IPAL, ICOLGR, IMAGE_STYLE, IMGSTY): one list for every subsystem.
namespace image_style {
enum : int32_t {
    grey = 1,               // grey scale
    colour = 2,             // four-band scale, or the user colour table
    index = 3,              // the cell value is the palette entry
    slope_shading = 4,      // grey sun shading of the slopes alone
    sun_shaded = 5,         // colour with sun shading
    sun_shaded_plain = -5,  // colours of style 5 without shade
    drape = 6,              // the colour of one grid shaded by another
    ternary = 7,            // three grids give red, green and blue (colour cube palette)
    colour_cube = 8,        // colour cube scale
    blue_white_red = 9,     // blue-white-red scale
    six_band = -2,          // six-band scale, or the user colour table
    shaded_grey = 12,       // grey scale; colour with sun shading in image composition
};
}  // namespace image_style

inline constexpr int32_t palette_rows = 256;                 // rows of a display palette
inline constexpr int32_t palette_values = 3 * palette_rows;  // COLOUR_RGB(256, 3)
inline constexpr int32_t packed_colours = 256;               // entries of COLDEF
inline constexpr int32_t palette_most_colours = 254;         // generated rows at most

// The display palette COLOUR_RGB: 256 rows of red, green, blue 0..255 stored column by column
// (all reds, then greens, then blues); row r is BMP palette entry r - 1.
struct PaletteRow {
    static constexpr int32_t red = 0;
    static constexpr int32_t green = palette_rows;
    static constexpr int32_t blue = 2 * palette_rows;
};

// A packed colour of COLDEF: red + 256 green + 65536 blue.
struct PackedColour {
    int32_t red, green, blue;
};
PackedColour unpack_colour(int32_t packed);

// The count N of generated colours of a palette kind: 236, 16, 225 or 216 for the kinds of
// the list, else `requested` limited to 254 (0 or less makes none).
int32_t palette_colour_count(int32_t kind, int32_t requested);

// COLORMAP: builds the display palette of kind `IPAL` into `COLOUR_RGB` and returns the rows
// in use, N + 2 (PALETTE_NUM_COLOURS). Row 1 white, row 2 black, generated colour I in row
// I + 2; rows beyond N + 2 are not touched. `requested` is the count for a kind not in the
// list. THETA, PHI (sun azimuth and inclination, degrees) are read by kind 4 only, COLDEF
// (packed colours, its first 16 entries) by kind 3 only; a COLDEF shorter than 16 entries
// gives black for the rest.
int32_t COLORMAP(int32_t IPAL, float THETA, float PHI, std::span<const int32_t> COLDEF, const UserColourTable& table,
                 int32_t requested, std::span<int32_t, palette_values> COLOUR_RGB);

}  // namespace zoradid::primitives

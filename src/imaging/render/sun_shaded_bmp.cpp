// GRDSUN2BMP: hue from the value, brightness from the sun on the slopes of the derivative file.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "imaging/render/colour_index.hpp"
#include "imaging/render/grid_renderers.hpp"
#include "imaging/render/render_checks.hpp"
#include "imaging/rows/derivative_rows.hpp"
#include "imaging/rows/grid_rows.hpp"
#include "imaging/rows/names.hpp"
#include "imaging/rows/record_band.hpp"
#include "imaging/vector_width.hpp"

namespace zoradid::imaging {
namespace {

constexpr int32_t shade_levels = 64;
constexpr int32_t slope_indices = primitives::IlluminationTable::entries;
constexpr int32_t slope_codes = 256;  // codes 0..255; 0 is a cell without slope

// Shade level 0..63 of every pair of slope indices (x slow, y fast), reversed by INVCOL 2.
std::vector<uint8_t> shade_table(const SunShading& shading, bool reversed) {
    const primitives::IlluminationTable light(shading.sun, shading.slope_sines);
    std::vector<uint8_t> table(static_cast<std::size_t>(slope_indices * slope_indices));
    for (int32_t a = 0; a < slope_indices; ++a) {
        for (int32_t b = 0; b < slope_indices; ++b) {
            const int32_t ia = reversed ? slope_indices - 1 - a : a;
            const int32_t ib = reversed ? slope_indices - 1 - b : b;
            table[static_cast<std::size_t>(a) * slope_indices + static_cast<std::size_t>(b)] =
                static_cast<uint8_t>(primitives::shade_level(light.at(ia, ib)));
        }
    }
    return table;
}

// The pixels are kept by colour index (slow) and a column of shade_levels + 1: the shade
// levels, then a column for cells without data. A row past the colour indices is all such
// cells too. So a cell's pixel is one entry, whether it has data or not.
constexpr std::size_t pixel_columns = shade_levels + 1;
constexpr uint8_t no_shade = shade_levels;
constexpr std::size_t no_colour_row = colour_levels;

// The column of every pair of slope codes 0..255 (x slow, y fast): the shade level of their
// indices (code / 4), or no_shade for an x code of 0.
std::vector<uint8_t> shade_columns(const SunShading& shading, bool reversed) {
    const auto shades = shade_table(shading, reversed);
    std::vector<uint8_t> columns(static_cast<std::size_t>(slope_codes * slope_codes));
    constexpr auto codes = static_cast<std::size_t>(slope_codes);
    constexpr auto indices = static_cast<std::size_t>(slope_indices);
    for (std::size_t x = 0; x < codes; ++x) {
        for (std::size_t y = 0; y < codes; ++y)
            columns[x * codes + y] = x > 0 ? shades[(x / 4) * indices + y / 4] : no_shade;
    }
    return columns;
}

// The entry of the host's shaded palette (1..225): 15 shade bands by 15 colour bands.
int32_t shaded_palette_entry(int32_t colour_index, int32_t shade) {
    return 15 * truncated(shade / 64.0 * 15) + truncated(colour_index / 4096.0 * 15) + 1;
}

// Pixels in the first bytes of four, so that a pixel is copied in one move (blue, green, red
// of a 24-bit pixel; the palette entry of an 8-bit one).
using Pixel = std::array<std::byte, 4>;

std::vector<Pixel> shaded_pixels(bool indexed) {
    const Pixel empty = indexed ? Pixel{} : Pixel{std::byte{0xFF}, std::byte{0xFF}, std::byte{0xFF}, std::byte{0}};
    std::vector<Pixel> pixel((no_colour_row + 1) * pixel_columns, empty);
    const primitives::ColourScale colours(primitives::image_style::sun_shaded, primitives::UserColourTable{}, 1.0f);
    for (int32_t ix = 0; ix < colour_levels; ++ix) {
        const float value = to_single(ix / 4095.0);
        for (int32_t iy = 0; iy < shade_levels; ++iy) {
            Pixel& out = pixel[static_cast<std::size_t>(ix) * pixel_columns + static_cast<std::size_t>(iy)];
            if (indexed) {
                out = {static_cast<std::byte>(shaded_palette_entry(ix, iy)), std::byte{0}, std::byte{0}, std::byte{0}};
                continue;
            }
            const primitives::Colour c = colours(value, to_single((iy - 31.5) / 35.0));
            const Rgb rgb =
                clear_of_white({truncated(c.red * 255.0), truncated(c.green * 255.0), truncated(c.blue * 255.0)});
            out = {static_cast<std::byte>(rgb.blue & 0xFF), static_cast<std::byte>(rgb.green & 0xFF),
                   static_cast<std::byte>(rgb.red & 0xFF), std::byte{0}};
        }
    }
    return pixel;
}

// The first pixel of the row of each colour index slot, and last, at empty_slot, of the row of
// cells without data.
constexpr std::size_t empty_slot = ColourIndexScale::slots;

std::vector<int32_t> slot_rows(const ColourIndexScale& scale) {
    std::vector<int32_t> rows(empty_slot + 1);
    for (int32_t s = 0; s < ColourIndexScale::slots; ++s)
        rows[static_cast<std::size_t>(s)] = scale.index_of_slot(s) * static_cast<int32_t>(pixel_columns);
    rows[empty_slot] = static_cast<int32_t>(no_colour_row * pixel_columns);
    return rows;
}

// The colour index slots of a row of values; a value without data (not above the null, NaN
// included) takes empty_slot.
ZORADID_VECTOR_LOOP void quotient_slots(const ColourIndexScale& scale, float null, const float* __restrict__ values,
                                        int32_t* __restrict__ slots, std::size_t count) {
    constexpr auto empty = static_cast<int32_t>(empty_slot);
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t slot = scale.slot_by_quotient(values[i]);
        slots[i] = values[i] > null ? slot : empty;
    }
}

// Whether every code of a row lies in 0..255, as those of a derivative file do.
ZORADID_VECTOR_LOOP bool codes_in_range(const int16_t* __restrict__ codes, std::size_t count) {
    uint16_t outside = 0;
    for (std::size_t i = 0; i < count; ++i) outside |= static_cast<uint16_t>(codes[i]) & 0xFF00u;
    return outside == 0;
}

// The pixels of one row from its colour index slots and its slope codes (0..255), written
// with four bytes each at steps of `pixel_bytes`; returns the end of the last pixel.
std::byte* shaded_row(const std::vector<int32_t>& slot_row, const std::vector<uint8_t>& shade_column,
                      const std::vector<Pixel>& pixel, const int32_t* __restrict__ slot, const int16_t* __restrict__ xs,
                      const int16_t* __restrict__ ys, std::size_t count, std::size_t pixel_bytes,
                      std::byte* __restrict__ out) {
    const int32_t* __restrict__ first_pixel = slot_row.data();
    const uint8_t* __restrict__ column = shade_column.data();
    const Pixel* __restrict__ pixels = pixel.data();
    for (std::size_t i = 0; i < count; ++i, out += pixel_bytes) {
        const auto pair = static_cast<std::size_t>(xs[i]) * slope_codes + static_cast<std::size_t>(ys[i]);
        const auto at = static_cast<std::size_t>(first_pixel[slot[i]]) + column[pair];
        std::memcpy(out, pixels[at].data(), 4);
    }
    return out;
}

}  // namespace

void GRDSUN2BMP(const RenderNames& names, const GridIntegers& igr, const GridReals<float>& rgr, int32_t colour_depth,
                int32_t inverse, const Stretch& stretch, const DisplayPalette& palette, const SunShading& shading) {
    const std::string_view grid_name = required_name(names.grid);
    require_grid_not_raster(igr);
    require(rgr.display_min < rgr.display_max);
    const bool indexed = colour_depth == 8;
    if (indexed) require(palette.count >= 1 && palette.count <= primitives::palette_rows);
    const int32_t columns = igr.columns;
    const int32_t rows = igr.rows;
    require(columns >= 0 && rows >= 0);
    const auto layout = indexed ? BmpLayout::indexed(columns, rows, palette.count) : BmpLayout::rgb(columns, rows);

    const GridRows grid(grid_name, columns, rows);
    const std::string_view derivative_name = trimmed_name(names.derivative);
    const platform::File derivative = platform::File::open_or_fail(derivative_name);
    require_distinct_output(names.bitmap, {grid_name, derivative_name});

    const bool reversed = inverse == 2;
    const ColourIndexScale scale(shaded_stretch, rgr.display_min, rgr.display_max, shaded_stretch.mode(stretch.mode),
                                 reversed, stretch.table);
    const auto shade_column = shade_columns(shading, reversed);
    const auto pixel = shaded_pixels(indexed);
    const auto slot_row = slot_rows(scale);

    BmpWriter bmp(trimmed_name(names.bitmap), layout, indexed ? palette.entries() : std::vector<Rgb>{});
    const bool north_first = grid.north_first();
    const std::size_t count = grid.row_length();
    RecordBand<float> grid_rows(grid.handle(), reading::native_header_size, count, rows);
    DerivativeRows codes(derivative.handle(), columns, rows);
    const float null = rgr.file_null;
    std::vector<int32_t> slots(count);
    std::vector<int16_t> clamped(2 * count);  // the codes of a row with any outside 0..255
    // One spare byte: each pixel is written with four, the next pixel covering the fourth.
    const std::size_t pixel_bytes = indexed ? 1 : 3;
    std::vector<std::byte> row(layout.row_stride() + 4, std::byte{0});
    // Rows without columns hold no pixel to read or write, however many the host counts.
    const int32_t pixel_rows = columns > 0 ? rows : 0;
    for (int32_t j = pixel_rows; j >= 1; --j) {
        const int32_t stored = north_first ? j : rows - j + 1;
        const float* values = grid_rows.record(stored).data();
        const int16_t* xs = codes.record(stored).data();  // the x codes, then the y codes
        if (!vectorised([&]() ZORADID_INLINE_LAMBDA { return codes_in_range(xs, 2 * count); })) {
            for (std::size_t i = 0; i < 2 * count; ++i) clamped[i] = std::clamp<int16_t>(xs[i], 0, slope_codes - 1);
            xs = clamped.data();
        }
        vectorised([&]() ZORADID_INLINE_LAMBDA { quotient_slots(scale, null, values, slots.data(), count); });
        std::byte* out =
            shaded_row(slot_row, shade_column, pixel, slots.data(), xs, xs + count, count, pixel_bytes, row.data());
        // The padding after the last pixel stays 0.
        std::fill(out, row.data() + row.size(), std::byte{0});
        bmp.write_row(row);
    }
    bmp.finish();
}

}  // namespace zoradid::imaging

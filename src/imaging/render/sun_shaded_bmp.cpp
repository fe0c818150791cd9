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

// A slope code of the file as an index 0..63; codes outside 0..255 are clamped.
inline int32_t slope_index(int16_t code) { return std::clamp<int32_t>(code, 0, 255) / 4; }

// The entry of the host's shaded palette (1..225): 15 shade bands by 15 colour bands.
int32_t shaded_palette_entry(int32_t colour_index, int32_t shade) {
    return 15 * truncated(shade / 64.0 * 15) + truncated(colour_index / 4096.0 * 15) + 1;
}

// The pixel of every colour index and shade level (colour index slow), each in the first
// bytes of four so that a pixel is copied in one move (blue, green, red of a 24-bit pixel;
// the palette entry of an 8-bit one), and last, at empty_pixel, that of a cell without data.
constexpr std::size_t empty_pixel = static_cast<std::size_t>(colour_levels) * shade_levels;
using Pixel = std::array<std::byte, 4>;

std::vector<Pixel> shaded_pixels(bool indexed) {
    std::vector<Pixel> pixel(empty_pixel + 1);
    const primitives::ColourScale colours(primitives::image_style::sun_shaded, primitives::UserColourTable{}, 1.0f);
    for (int32_t ix = 0; ix < colour_levels; ++ix) {
        const float value = to_single(ix / 4095.0);
        for (int32_t iy = 0; iy < shade_levels; ++iy) {
            Pixel& out = pixel[static_cast<std::size_t>(ix) * shade_levels + static_cast<std::size_t>(iy)];
            if (indexed) {
                out[0] = static_cast<std::byte>(shaded_palette_entry(ix, iy));
                continue;
            }
            const primitives::Colour c = colours(value, to_single((iy - 31.5) / 35.0));
            const Rgb rgb =
                clear_of_white({truncated(c.red * 255.0), truncated(c.green * 255.0), truncated(c.blue * 255.0)});
            out = {static_cast<std::byte>(rgb.blue & 0xFF), static_cast<std::byte>(rgb.green & 0xFF),
                   static_cast<std::byte>(rgb.red & 0xFF), std::byte{0}};
        }
    }
    pixel[empty_pixel] = indexed ? Pixel{} : Pixel{std::byte{0xFF}, std::byte{0xFF}, std::byte{0xFF}, std::byte{0}};
    return pixel;
}

// The colour index slots of a row of values.
ZORADID_WIDE_VECTORS void quotient_slots(const ColourIndexScale& scale, const float* __restrict__ values,
                                         int32_t* __restrict__ slots, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) slots[i] = scale.slot_by_quotient(values[i]);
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
    const auto shades = shade_table(shading, reversed);

    const auto pixel = shaded_pixels(indexed);

    BmpWriter bmp(trimmed_name(names.bitmap), layout, indexed ? palette.entries() : std::vector<Rgb>{});
    const bool north_first = grid.north_first();
    RecordBand<float> grid_rows(grid.handle(), reading::native_header_size, static_cast<std::size_t>(columns), rows);
    DerivativeRows codes(derivative.handle(), columns, rows);
    const float null = rgr.file_null;
    const auto count = static_cast<std::size_t>(columns);
    std::vector<int32_t> slots(count);
    // One spare byte: each pixel is written with four, the next pixel covering the fourth.
    const std::size_t pixel_bytes = indexed ? 1 : 3;
    std::vector<std::byte> row(layout.row_stride() + 4, std::byte{0});
    for (int32_t j = rows; j >= 1; --j) {
        const int32_t stored = north_first ? j : rows - j + 1;
        const float* __restrict__ values = grid_rows.record(stored).data();
        const int16_t* __restrict__ xs = codes.record(stored).data();
        const int16_t* __restrict__ ys = xs + count;
        quotient_slots(scale, values, slots.data(), count);
        const int32_t* __restrict__ slot = slots.data();
        const uint8_t* __restrict__ shade = shades.data();
        std::byte* __restrict__ out = row.data();
        for (std::size_t i = 0; i < count; ++i, out += pixel_bytes) {
            const bool data = (xs[i] > 0) & (values[i] > null);
            const auto iy = shade[static_cast<std::size_t>(slope_index(xs[i])) * slope_indices +
                                  static_cast<std::size_t>(slope_index(ys[i]))];
            const std::size_t at =
                static_cast<std::size_t>(scale.index_of_slot(slot[i])) * shade_levels + static_cast<std::size_t>(iy);
            std::memcpy(out, pixel[data ? at : empty_pixel].data(), 4);
        }
        // The padding after the last pixel stays 0.
        std::fill(out, row.data() + row.size(), std::byte{0});
        bmp.write_row(row);
    }
    bmp.finish();
}

}  // namespace zoradid::imaging

// GRD2BMPCOLTAB: a 24-bit bitmap coloured through the user colour table or the display palette.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "imaging/render/colour_index.hpp"
#include "imaging/render/grid_renderers.hpp"
#include "imaging/render/render_checks.hpp"
#include "imaging/rows/grid_rows.hpp"
#include "imaging/rows/names.hpp"

namespace zoradid::imaging {

// Works out the colour of all 4098 slots first, then turns each cell into a slot and copies that
// slot's three bytes.
void GRD2BMPCOLTAB(const RenderNames& names, const GridIntegers& igr, const GridReals<float>& rgr,
                   const Stretch& stretch, const DisplayPalette& palette, const ColourTableArgument& table) {
    const std::string_view grid_name = required_name(names.grid);
    require_grid_not_raster(igr);
    // The strict comparison also refuses NaN limits and keeps the scale's divisor from starting as
    // zero.
    require(rgr.display_min < rgr.display_max);
    // Zero or negative rows select the palette; a table of a single row is refused.
    const bool user_table = table.rows > 0;
    if (user_table) {
        require(table.rows >= 2 && table.rows <= primitives::colour_table_rows);
    } else {
        require(palette.count >= 3 && palette.count <= primitives::palette_rows);
    }
    const int32_t columns = igr.columns;
    const int32_t rows = igr.rows;
    require(columns >= 0 && rows >= 0);
    const auto layout = BmpLayout::rgb(columns, rows);

    // The sign of the stretch code only reverses the scale: -3 is logarithmic and reversed.
    const ColourIndexScale scale(colour_table_stretch, rgr.display_min, rgr.display_max,
                                 colour_table_stretch.mode(stretch.mode), stretch.mode < 0, stretch.table);
    // Colour of every slot: data colours are written as they come, white included.
    std::vector<std::array<std::byte, 3>> pixels(ColourIndexScale::slots);
    const primitives::ColourScale colours(primitives::image_style::colour,
                                          primitives::UserColourTable(table.values, table.rows), 1.0f);
    for (int32_t s = 0; s < ColourIndexScale::slots; ++s) {
        const int32_t index = scale.index_of_slot(s);
        Rgb colour;
        if (user_table) {
            // Index 1 becomes 0.0 and index 4096 becomes 1.0, the two ends of the colour scale.
            const primitives::Colour c = colours(to_single((index - 1) / 4095.0), 0.0f);
            colour = {truncated(c.red * 255.0), truncated(c.green * 255.0), truncated(c.blue * 255.0)};
        } else {
            // Data starts at palette row 3. With 100 rows, index 4096 gives 97.98, truncated to
            // 97, hence row 100; with 256 rows the clamp stops at row 255.
            colour = palette.row(std::clamp(truncated((index - 1) / 4096.0 * (palette.count - 2)) + 3, 1, 255));
        }
        put_rgb(pixels[static_cast<std::size_t>(s)], 0, colour);
    }

    const GridRows grid(grid_name, columns, rows);
    // Must come before the writer is given the bitmap's name, since the grid is still to be read
    // row by row.
    require_distinct_output(names.bitmap, {grid_name});
    BmpWriter bmp(trimmed_name(names.bitmap), layout);
    const bool north_first = grid.north_first();
    const float null = rgr.file_null;
    std::vector<float> values(grid.row_length());
    // Bytes past the last pixel are never written below, so the row padding keeps this zero.
    std::vector<std::byte> row(layout.row_stride(), std::byte{0});
    const std::array<std::byte, 3> empty{std::byte{255}, std::byte{255}, std::byte{255}};
    // Rows without columns hold no pixel to read or write, however many the host counts.
    const int32_t pixel_rows = columns > 0 ? rows : 0;
    // Counts down from the southernmost row because the bitmap takes its bottom row first.
    for (int32_t j = pixel_rows; j >= 1; --j) {
        grid.read_from_north(j, north_first, values);
        std::byte* out = row.data();
        for (const float z : values) {
            // A NaN cell fails this comparison and turns white like one at or below the null
            // value, so slot_by_value never receives NaN.
            const auto& pixel = z > null ? pixels[static_cast<std::size_t>(scale.slot_by_value(z))] : empty;
            std::memcpy(out, pixel.data(), 3);
            out += 3;
        }
        bmp.write_row(row);
    }
    bmp.finish();
}

}  // namespace zoradid::imaging

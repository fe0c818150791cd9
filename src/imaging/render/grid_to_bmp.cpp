// GRD2BMP: a native grid file as an 8- or 24-bit bitmap through the display palette.
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "imaging/render/colour_index.hpp"
#include "imaging/render/grid_renderers.hpp"
#include "imaging/render/render_checks.hpp"
#include "imaging/rows/grid_rows.hpp"
#include "imaging/rows/names.hpp"

namespace zoradid::imaging {

std::vector<Rgb> DisplayPalette::entries() const {
    std::vector<Rgb> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int32_t r = 1; r <= count; ++r) out.push_back(row(r));
    return out;
}

namespace {

// Repetition or thinning of cells for a requested bitmap width.
struct WidthSteps {
    int32_t repeat = 1;  // NMULT
    int32_t skip = 1;    // NSKIP
};

WidthSteps width_steps(int32_t requested, int32_t columns) {
    WidthSteps steps;
    if (requested <= 0) return steps;
    if (requested > columns) {
        steps.repeat = std::max(truncated(static_cast<double>(requested) / columns + 0.5), 1);
    } else {
        steps.skip = std::max(truncated(static_cast<double>(columns) / requested + 0.5), 1);
    }
    return steps;
}

// Pixels of the colour-index slots, and of a cell without data, each in the first bytes of
// four so that a pixel is copied in one move.
template <std::size_t Bytes>
struct PixelTable {
    std::array<std::array<std::byte, 4>, ColourIndexScale::slots> slot{};
    std::array<std::byte, 4> empty{};
};

template <std::size_t Bytes>
void render_rows(const GridRows& grid, BmpWriter& bmp, const PixelTable<Bytes>& pixels, const ColourIndexScale& scale,
                 float null, WidthSteps steps) {
    const int32_t columns = grid.columns();
    const bool north_first = grid.north_first();
    std::vector<float> values(grid.row_length());
    // One spare byte: each pixel is written with four, the next pixel covering the fourth.
    std::vector<std::byte> row(bmp.layout().row_stride() + 4, std::byte{0});
    // Rows without columns hold no pixel to read or write, however many the host counts.
    const int32_t pixel_rows = columns > 0 ? grid.rows() : 0;
    for (int32_t j = pixel_rows; j >= 1; j -= steps.skip) {
        grid.read_from_north(j, north_first, values);
        std::byte* out = row.data();
        if (steps.skip == 1 && steps.repeat == 1) {
            for (const float z : values) {
                const auto& pixel =
                    z > null ? pixels.slot[static_cast<std::size_t>(scale.slot_by_value(z))] : pixels.empty;
                std::memcpy(out, pixel.data(), 4);
                out += Bytes;
            }
        } else {
            for (int32_t i = 0; i < columns; i += steps.skip) {
                const float z = values[static_cast<std::size_t>(i)];
                const auto& pixel =
                    z > null ? pixels.slot[static_cast<std::size_t>(scale.slot_by_value(z))] : pixels.empty;
                for (int32_t m = 0; m < steps.repeat; ++m, out += Bytes) std::memcpy(out, pixel.data(), 4);
            }
        }
        // The padding after the last pixel stays 0.
        std::fill(out, row.data() + row.size(), std::byte{0});
        bmp.write_row(row, steps.repeat);
    }
}

}  // namespace

void GRD2BMP(const RenderNames& names, const GridIntegers& igr, int32_t& requested_width, const GridReals<float>& rgr,
             const Stretch& stretch, const DisplayPalette& palette, int32_t colour_depth) {
    const std::string_view grid_name = required_name(names.grid);
    require_grid_not_raster(igr);
    const int32_t requested = requested_width;
    requested_width = 0;  // a requested width serves one call
    const int32_t columns = igr.columns;
    const int32_t rows = igr.rows;
    require(columns >= 0 && rows >= 0);
    const WidthSteps steps = width_steps(requested, columns);

    int64_t width = columns;
    int64_t height = rows;
    if (steps.repeat > 1) {
        width = int64_t{columns} * steps.repeat;
        height = int64_t{rows} * steps.repeat;
    } else if (steps.skip > 1) {
        width = (columns - 1) / steps.skip + 1;
        height = (rows - 1) / steps.skip + 1;
    }
    require(!(rgr.display_min > rgr.display_max));
    require(palette.count >= 3 && palette.count <= primitives::palette_rows);
    require(width <= bmp_largest_file && height <= bmp_largest_file);
    const bool rgb = colour_depth == 24;
    const auto layout =
        rgb ? BmpLayout::rgb(static_cast<int32_t>(width), static_cast<int32_t>(height))
            : BmpLayout::indexed(static_cast<int32_t>(width), static_cast<int32_t>(height), palette.count);

    const ColourIndexScale scale(palette_stretch, rgr.display_min, rgr.display_max, palette_stretch.mode(stretch.mode),
                                 stretch.mode < 0, stretch.table);
    // Palette entry of each colour index: data keeps off entries 0 and 1.
    const auto entry_of = [&](int32_t slot) {
        const int32_t index = scale.index_of_slot(slot);
        return std::clamp(truncated((index - 1) / 4095.0 * (palette.count - 3)) + 2, 0, 255);
    };

    const GridRows grid(grid_name, columns, rows);
    require_distinct_output(names.bitmap, {grid_name});
    if (rgb) {
        PixelTable<3> pixels;
        pixels.empty = {std::byte{255}, std::byte{255}, std::byte{255}};
        for (int32_t s = 0; s < ColourIndexScale::slots; ++s) {
            const int32_t entry = entry_of(s);
            const Rgb colour = entry == 0 ? Rgb{255, 255, 255} : clear_of_white(palette.row(entry + 1));
            put_rgb(pixels.slot[static_cast<std::size_t>(s)], 0, colour);
        }
        BmpWriter bmp(trimmed_name(names.bitmap), layout);
        render_rows(grid, bmp, pixels, scale, rgr.file_null, steps);
        bmp.finish();
    } else {
        PixelTable<1> pixels;
        for (int32_t s = 0; s < ColourIndexScale::slots; ++s) {
            pixels.slot[static_cast<std::size_t>(s)][0] = static_cast<std::byte>(entry_of(s));
        }
        BmpWriter bmp(trimmed_name(names.bitmap), layout, palette.entries());
        render_rows(grid, bmp, pixels, scale, rgr.file_null, steps);
        bmp.finish();
    }
}

}  // namespace zoradid::imaging

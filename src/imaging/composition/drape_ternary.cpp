// The drape and ternary styles of image composition: several grids give each cell its colour.
#include <algorithm>
#include <cmath>

#include "imaging/composition/composition_frame.hpp"
#include "imaging/composition/row_colouring.hpp"
#include "primitives/colour_models.hpp"
#include "primitives/colour_scale.hpp"
#include "primitives/palette.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::imaging {
namespace {

constexpr int32_t top_index = composition_levels - 1;

void put_levels(std::span<std::byte> row, std::size_t k, Levels l) {
    std::byte* pixel = row.data() + 3 * k;
    pixel[0] = static_cast<std::byte>(l.blue & 0xFF);
    pixel[1] = static_cast<std::byte>(l.green & 0xFF);
    pixel[2] = static_cast<std::byte>(l.red & 0xFF);
}

// Marks cell k as having no value. 24-bit rows take the three bytes of f.no_value; 8-bit rows take
// `one_byte`, which is 0 in the drape style and the first byte of f.no_value in the ternary style.
void put_no_value(CompositionFrame& f, std::size_t k, bool three_bytes, std::byte one_byte) {
    if (three_bytes)
        std::copy(f.no_value.begin(), f.no_value.end(), f.row.begin() + static_cast<std::ptrdiff_t>(3 * k));
    else
        f.row[k] = one_byte;
}

// The truncated position of a value clamped to lo..hi, in steps.
int32_t steps_of(float v, float lo, float hi, double step) {
    // With lo 10, hi 20 and step 0.5, 13.2 gives 6 and 25 is first lowered to 20, giving 20.
    return truncated((static_cast<double>(limited(v, lo, hi)) - lo) / step);
}

// The value of grid g (1..4) at output cell k, or nothing.
const float* value_at(const CompositionFrame& f, int32_t g, std::size_t k) {
    // The result points into the grid's row buffer, so the grid's row must have been read for this
    // output row, and the pointer is good only until the next read. With a column step of 2 and an
    // offset of -3, cell 1 maps to -1 and has no value, while cell 2 maps to source cell 1.
    const ComposedGrid& grid = f.grid(g);
    const int64_t i = grid.source_cell(static_cast<int64_t>(k), f.window.column_step);
    if (i < 0) return nullptr;
    const float& v = grid.values[static_cast<std::size_t>(i)];
    return counts(v) ? &v : nullptr;
}

// Drape style index 0..4095 of a value of grid g (1 or 4): ends at 0 and 4095, equalised
// between them; each grid has its own step, table column, equalisation and reversal.
int32_t drape_index(const CompositionFrame& f, float v, float lo, float hi, int32_t g) {
    // Table entries count from 1, hence the - 1: step 1200 with entry 1501 becomes index 1500.
    int32_t i = steps_of(v, lo, hi, f.set.step_of(g));
    if (i <= 0)
        i = 0;
    else if (i >= top_index)
        i = top_index;
    else if (f.set.equalises(g))
        i = f.table(i, g) - 1;
    // Reversal comes last, so it also swaps the fixed ends: 0 becomes 4095, and an equalised 1500
    // becomes 2595.
    return f.set.reverses(g) ? top_index - i : i;
}

}  // namespace

void compose_drape_row(CompositionFrame& f) {
    const bool three_bytes = f.look.colour_depth == 24;
    // Cells of a single grid need 24 bits, because the 8-bit palette lookup below takes an index
    // from both grids.
    const bool single_grids = f.look.intersect_drape == 1 && three_bytes;
    const bool colour_on = f.grid(1).on;
    const bool drape_on = f.drape_open && f.grid(drape_grid).on;
    const std::size_t n = f.cells.size();
    // Leaves before any file is read when no cell of the row could be drawn.
    if (!((colour_on && drape_on) || (single_grids && (colour_on || drape_on)))) {
        for (std::size_t k = 0; k < n; ++k) put_no_value(f, k, three_bytes, std::byte{0});
        return;
    }
    if (colour_on) f.read_values(1);
    if (drape_on) f.read_values(drape_grid);
    const primitives::UserColourTable table(f.look.colour_table, f.look.colour_table_rows);
    const primitives::ColourScale shaded(primitives::image_style::drape, table);
    const primitives::ColourScale plain(primitives::image_style::colour, table);
    const primitives::ColourScale grey(primitives::image_style::grey, table);
    const GridReals<float>& drape = f.grid(drape_grid).rgr;
    for (std::size_t k = 0; k < n; ++k) {
        const float* v = colour_on ? value_at(f, 1, k) : nullptr;
        const float* w = drape_on ? value_at(f, drape_grid, k) : nullptr;
        // -1 stands for a missing value, as 0 is a valid index. Grid 1 is limited to the common
        // range of the set, the drape grid to its own display range.
        const int32_t ix = v ? drape_index(f, *v, f.set.zmin, f.set.zmax, 1) : -1;
        const int32_t iy = w ? drape_index(f, *w, drape.display_min, drape.display_max, drape_grid) : -1;
        const bool drawn = (ix >= 0 && iy >= 0) || (single_grids && (ix >= 0 || iy >= 0));
        if (!drawn) {
            put_no_value(f, k, three_bytes, std::byte{0});
            continue;
        }
        if (!three_bytes) {
            // Both indexes are valid here, since single_grids is false for 8-bit output.
            f.row[k] = static_cast<std::byte>(palette_15x15(iy, composition_levels, ix, composition_levels));
            continue;
        }
        const auto value = [](int32_t i) { return static_cast<float>(static_cast<double>(i) / 4095.0); };
        primitives::Colour c;
        // With both values the drape index becomes a shade centred on 2047: 0 gives about -1, 2047
        // gives 0 and 4095 gives 1. A cell with only one value is drawn in plain colour from grid
        // 1 or in grey from the drape grid.
        if (ix >= 0 && iy >= 0)
            c = shaded(value(ix), static_cast<float>((static_cast<double>(iy) - 2047.0) / 2048.0));
        else if (ix >= 0)
            c = plain(value(ix), 0.0f);
        else
            c = grey(value(iy), 1.0f);
        put_levels(f.row, k, clear_of_white_by_red(levels_of(c)));
    }
}

namespace {

// Ternary channel level 0..255 of the value of grid g (1..3).
int32_t channel_level(const CompositionFrame& f, int32_t g, float v) {
    // Dividing by 16 folds the 4096 index steps into 256 levels. Step 2000 gives 125; if equalised
    // through a table entry of 3201 it gives 200, and reversed after that, 55.
    const GridReals<float>& r = f.grid(g).rgr;
    const int32_t i = steps_of(v, r.display_min, r.display_max, f.set.step_of(g));
    int32_t level;
    if (i <= 0)
        level = 0;
    else if (i >= composition_levels)
        level = 255;
    else
        level = (f.set.equalises(g) ? f.table(i, g) - 1 : i) / 16;
    return f.set.reverses(g) ? 255 - level : level;
}

// The brightness factor of the drape grid's value, about 0.06 (w = 0) to 0.88 (w = 1).
float brightness(const CompositionFrame& f, float v) {
    const GridReals<float>& r = f.grid(drape_grid).rgr;
    const float clamped = limited(v, r.display_min, r.display_max);
    const int32_t i = steps_of(v, r.display_min, r.display_max, f.set.step_of(drape_grid));
    float w;
    if (i <= 0)
        w = 0.0f;
    else if (i >= composition_levels)
        w = 1.0f;
    else if (f.set.equalises(drape_grid))
        w = static_cast<float>(static_cast<double>(f.table(i, drape_grid) - 1) / 4096.0);
    else
        w = clamped;
    if (f.set.reverses(drape_grid)) w = 1.0f - w;
    // 0.7071 is the square root of 0.5, so a weight of 0.5 gives a factor of 0.5. The two slopes
    // then stretch the bright side more than the dark one: 0.81 gives about 0.75. The weight is
    // raised to 0 first because the root of a negative number would be NaN.
    w = std::sqrt(std::max(w, 0.0f)) - 0.70710678f;  // a negative weight counts as 0
    w = w > 0 ? w * 2.6f : w * 1.25f;
    return (w + 1.0f) / 2.0f;
}

// Quantised cube level 0..5 of a channel level.
int32_t cube_level(int32_t level) {
    // Adding 0.1 before dividing by 0.2 rounds to the nearest fifth: level 100 gives 2.46 and so
    // 2, level 128 gives 3.01 and so 3. Level 255 gives 5.5, which truncates to 5.
    const double q = (static_cast<double>(level) / 255.0 + static_cast<double>(0.1f)) / static_cast<double>(0.2f);
    return std::clamp(truncated(q), 0, 5);
}

}  // namespace

// Grids 1, 2 and 3 supply the red, green and blue levels, and a cell is drawn only where all three
// have a value. The drape grid is optional and changes nothing but brightness.
void compose_ternary_row(CompositionFrame& f) {
    const bool three_bytes = f.look.colour_depth == 24;
    const std::byte one_byte = f.no_value[0];
    const std::size_t n = f.cells.size();
    // One absent grid empties the whole row, so nothing is read.
    if (!(f.grid(1).on && f.grid(2).on && f.grid(3).on)) {
        for (std::size_t k = 0; k < n; ++k) put_no_value(f, k, three_bytes, one_byte);
        return;
    }
    for (int32_t g = 1; g <= 3; ++g) f.read_values(g);
    // Tests the row position rather than the grid's `on` flag, so whether the drape takes part
    // rests on drape_open.
    const bool drape = f.drape_open && f.grid(drape_grid).row_inside();
    if (drape) f.read_values(drape_grid);
    for (std::size_t k = 0; k < n; ++k) {
        const float* r = value_at(f, 1, k);
        const float* g = value_at(f, 2, k);
        const float* b = value_at(f, 3, k);
        if (!r || !g || !b) {
            put_no_value(f, k, three_bytes, one_byte);
            continue;
        }
        Levels l{channel_level(f, 1, *r), channel_level(f, 2, *g), channel_level(f, 3, *b)};
        // A cell without a drape value keeps its unshaded colour.
        if (const float* w = drape ? value_at(f, drape_grid, k) : nullptr) {
            const float factor = brightness(f, *w);
            primitives::Colour c{static_cast<float>(l.red) / 255.0f, static_cast<float>(l.green) / 255.0f,
                                 static_cast<float>(l.blue) / 255.0f};
            // Working in HSV lets the factor act on V alone, leaving hue and saturation as they
            // were. With V 0.8 and a factor of 0.5, method 1 gives 0.4 and any other method gives
            // 0.5.
            primitives::Hsv hsv = primitives::RGBHSV(c);
            hsv.V = f.look.drape_method == 1 ? hsv.V * factor : factor;
            l = levels_of(primitives::HSVRGB(hsv));
        }
        l = clear_of_white_by_red(l);
        // 8-bit cells index a 6 x 6 x 6 colour cube, with red varying slowest. The + 1 keeps entry
        // 0 out of the cube, so data cells use 1..216: cube levels 5, 3, 0 give (30 + 3) * 6 + 0 +
        // 1 = 199.
        if (three_bytes)
            put_levels(f.row, k, l);
        else
            f.row[k] =
                static_cast<std::byte>((6 * cube_level(l.red) + cube_level(l.green)) * 6 + cube_level(l.blue) + 1);
    }
}

}  // namespace zoradid::imaging

/*
 * Composes the pixel rows of a bitmap from up to four grids and writes them in place from the
 * bitmap's pixel offset. IMG2BMP checks sizes, opens the grids before the bitmap, then takes one
 * row at a time: it settles which grids cover the line, and compose_row fills f.cells with codes,
 * f.row with finished bytes, or both. RowColouring makes the bytes when the row is not yet
 * complete. CompositionFrame carries the shared row buffers and the first read error, which is
 * raised only after the last row. In the overlay styles a negative code means an empty cell, and
 * the first grid to fill a cell keeps it.
 */
#include <algorithm>

#include "imaging/bmp/bmp_file.hpp"
#include "imaging/composition/composition.hpp"
#include "imaging/composition/composition_frame.hpp"
#include "imaging/composition/row_colouring.hpp"
#include "imaging/points/point_values.hpp"
#include "imaging/rows/grid_rows.hpp"
#include "primitives/palette.hpp"
#include "reading/native_grid.hpp"
#include "reading/rows/row_access.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::imaging {

namespace is = primitives::image_style;

// Finds entry g, counted from 1, in a list where a carriage return ends each entry. With two
// five-letter names, entry 2 starts at 6 and ends at 11. An entry without its closing return is
// not found, and a g below 1 gives an empty view. The result points into `names`, so it is valid
// no longer than that text.
std::string_view name_list_entry(std::string_view names, int32_t g) {
    std::size_t start = 0;
    for (int32_t k = 1; k <= g; ++k) {
        const std::size_t end = names.find('\r', start);
        if (end == std::string_view::npos) return {};
        if (k == g) {
            const std::string_view entry = names.substr(start, end - start);
            // A single character counts as no name, just like an empty entry.
            return entry.size() < 2 ? std::string_view{} : entry;
        }
        start = end + 1;
    }
    return {};
}

// A row that cannot be read becomes a row of nulls and composing goes on, so in the overlay styles
// the next grid may fill those cells. ierr starts as failed so that a grid without an open file is
// handled the same way.
void CompositionFrame::read_values(int32_t g) {
    ComposedGrid& source = grid(g);
    int32_t ierr = status::failed;
    if (source.values_file)
        reading::GRDRDL(source.values_file->handle(), source.igr, static_cast<int32_t>(source.source_row),
                        source.values, ierr);
    if (ierr != status::ok) {
        std::fill(source.values.begin(), source.values.end(), null_value);
        // The first failure is kept and later ones are dropped; IMG2BMP raises it after the last
        // row.
        if (status == status::ok) status = ierr;
    }
}

// Works like read_values, with zero codes in place of nulls: the slope and shaded styles skip a
// cell whose x code is 0, so a failed read leaves the cell to the next grid.
void CompositionFrame::read_slopes(int32_t g) {
    ComposedGrid& source = grid(g);
    int32_t ierr = status::failed;
    if (source.slopes_file)
        reading::DRVRDL(source.slopes_file->handle(), source.igr, static_cast<int32_t>(source.source_row),
                        source.slope_x, source.slope_y, ierr);
    if (ierr != status::ok) {
        std::fill(source.slope_x.begin(), source.slope_x.end(), int16_t{0});
        std::fill(source.slope_y.begin(), source.slope_y.end(), int16_t{0});
        if (status == status::ok) status = ierr;
    }
}

// Takes entry i, counted from 1, of one column of set.cell, whose columns follow each other with
// composition_levels entries each. The clamp keeps the result usable as an index from 1 even when
// the table holds 0 or too large a number.
int32_t CompositionFrame::table(int32_t i, int32_t column) const {
    const int32_t entry =
        set.cell[static_cast<std::size_t>(column) * composition_levels + static_cast<std::size_t>(i - 1)];
    return std::clamp(entry, 1, composition_levels);
}

namespace {

// Which files a style reads.
struct StyleReads {
    bool values;  // the rows of grids 1..3
    bool slopes;  // their derivative files
};

// Drape and ternary land in the default as well, but open_inputs chooses their files itself and
// ignores this answer.
StyleReads reads_of(int32_t style) {
    switch (style) {
        case is::slope_shading:
            return {false, true};
        case is::sun_shaded:
        case is::shaded_grey:
            return {true, true};
        default:
            return {true, false};
    }
}

bool is_overlay(int32_t style) { return style != is::drape && style != is::ternary; }

// The overlay styles' stretch of a value onto the colour index scale 0..4095.
struct OverlayStretch {
    float lo, hi;
    double step;
    bool equalised;
    bool reversed;
    // With lo 100, step 0.5 and no offset, a value of 350 gives (350 - 100) / 0.5 = 500, or 4095 -
    // 500 = 3595 when reversed and not equalised.
    int32_t index(const CompositionFrame& frame, float v, float offset) const {
        const float shifted = limited(static_cast<float>(static_cast<double>(v) + offset), lo, hi);
        int32_t i = truncated((static_cast<double>(shifted) - lo) / step);
        // Both ends bypass the equalisation table: 0 and below stay 0, and composition_levels and
        // above take the last index. Between them table() takes and returns numbers counted from
        // 1, hence the - 1.
        if (i <= 0)
            i = 0;
        else if (i >= composition_levels)
            i = composition_levels - 1;
        else if (equalised)
            i = frame.table(i, common_range) - 1;
        // Reversal comes last, so the equalisation table is looked up with the unreversed index.
        return reversed ? composition_levels - 1 - i : i;
    }
};

// One-byte codes can be packed as 256 * x + y and taken apart again without loss, and a quarter of
// them stays within 0..63 for the light table.
int32_t clamped_code(int16_t code) { return std::clamp<int32_t>(code, 0, 255); }

// The overlay rule: grids 1, 2, 3 in this order, each on the row read by `read(g)`; every
// cell still empty whose source cell lies in the grid is offered to
// `take(grid, source cell, output cell, value offset)`, which fills it when the grid gives it
// a value. The lowest-numbered grid with a value thus decides a cell.
template <class Read, class Take>
void overlay(CompositionFrame& f, Read read, Take take) {
    const int64_t step = f.window.column_step;
    for (int32_t g = 1; g <= 3; ++g) {
        const ComposedGrid& grid = f.grid(g);
        if (!grid.on) continue;
        // Reads once per output row, and must come before the cells are offered because `take`
        // looks into the row buffers of this grid.
        read(g);
        const float offset = f.set.value_offset[static_cast<std::size_t>(g - 1)];
        for (std::size_t k = 0; k < f.cells.size(); ++k) {
            // `take` leaves the code negative when this grid has no value at the cell, which keeps
            // the cell open for the next grid.
            if (f.cells[k] >= 0) continue;
            const int64_t i = grid.source_cell(static_cast<int64_t>(k), step);
            if (i >= 0) take(grid, static_cast<std::size_t>(i), k, offset);
        }
    }
}

// Style 4: slope palette bytes from the slope codes alone.
void compose_slope_row(CompositionFrame& f) {
    overlay(
        f, [&](int32_t g) { f.read_slopes(g); },
        [&](const ComposedGrid& grid, std::size_t at, std::size_t k, float) {
            const int32_t x = clamped_code(grid.slope_x[at]);
            const int32_t y = clamped_code(grid.slope_y[at]);
            // Without a slope the byte stays 0, a number the palette entries never use because
            // they start at 1.
            if (x <= 0) return;
            // The code marks the cell as filled for overlay(), while the byte is what reaches the
            // file. Slope codes 128 and 64 give the code 32832 and the byte 15 * 7 + 3 + 1 = 109.
            f.cells[k] = 256 * x + y;
            f.row[k] = static_cast<std::byte>(palette_15x15(x, 256, y, 256));
        });
}

// Styles 5 and 12: the colour index of the value with the shade level of the slopes.
void compose_shaded_row(CompositionFrame& f, const primitives::IlluminationTable& light,
                        const OverlayStretch& stretch) {
    const bool reversed = f.set.reverses(1);
    const bool bytes = f.look.colour_depth == 8;
    overlay(
        f,
        [&](int32_t g) {
            f.read_values(g);
            f.read_slopes(g);
        },
        [&](const ComposedGrid& grid, std::size_t at, std::size_t k, float offset) {
            const int32_t x = clamped_code(grid.slope_x[at]);
            const float v = grid.values[at];
            // The cell needs both a slope and a value from the same grid; if either is missing it
            // passes to the next grid.
            if (x <= 0 || !counts(v)) return;
            // Slope codes shrink to the 64 steps of the light table: 128 becomes 32.
            int32_t ix = x / 4, iy = clamped_code(grid.slope_y[at]) / 4;
            // Mirrors both steps within 0..63, so 32 and 16 become 31 and 47. The colour index is
            // reversed separately in stretch.index.
            if (reversed) {
                ix = 63 - ix;
                iy = 63 - iy;
            }
            const int32_t shade = std::clamp(primitives::shade_level(light.at(ix, iy)), 0, 63);
            const int32_t colour = stretch.index(f, v, offset);
            // Colour 2048 with shade 32 gives 131104. RowColouring::colour_of takes the code apart
            // with the same 64, so the two must change together.
            f.cells[k] = 64 * colour + shade;
            // At 8 bits this byte is final: shade 32 picks the block at 15 * 7 = 105 and colour
            // 2048 the place 7 within it, so the entry is 105 + 7 + 1 = 113.
            if (bytes) f.row[k] = static_cast<std::byte>(palette_15x15(shade, 64, colour, composition_levels));
        });
}

// Style 3: the class table entry of the value.
void compose_class_row(CompositionFrame& f) {
    const double lo = f.set.zmin, width = f.set.step_of(class_table);
    // The class column is read directly, counted from 0 and without the clamp of table(), because
    // its entries are the cell codes themselves.
    const auto classes = f.set.cell.subspan(std::size_t{class_table} * composition_levels, composition_levels);
    overlay(
        f, [&](int32_t g) { f.read_values(g); },
        [&](const ComposedGrid& grid, std::size_t at, std::size_t k, float offset) {
            const float v = grid.values[at];
            if (!counts(v)) return;
            const float shifted = limited(static_cast<float>(static_cast<double>(v) + offset), f.set.zmin, f.set.zmax);
            // With zmin 10 and width 2 a value of 15 gives 2.5, cut to 2. The clamp matters at the
            // top of the range, where the division can reach composition_levels, one past the last
            // entry.
            const int32_t c =
                std::clamp(truncated((static_cast<double>(shifted) - lo) / width), 0, composition_levels - 1);
            f.cells[k] = classes[static_cast<std::size_t>(c)];
        });
}

// Every other style: the colour index of the value on one scale.
void compose_scale_row(CompositionFrame& f, const OverlayStretch& stretch) {
    const bool bytes = f.look.colour_depth == 8;
    // A step that is zero, negative or NaN gives no scale, so no grid is read and the whole row
    // stays without value.
    if (!(f.set.step_of(common_range) > 0)) return;
    overlay(
        f, [&](int32_t g) { f.read_values(g); },
        [&](const ComposedGrid& grid, std::size_t at, std::size_t k, float offset) {
            const float v = grid.values[at];
            if (!counts(v)) return;
            f.cells[k] = stretch.index(f, v, offset);
            // With 256 palette entries index 2048 gives 2048 * 255 / 4096 + 1 = 128 and index 4095
            // gives 255. The + 1 leaves byte 0 to the empty cells.
            if (bytes)
                f.row[k] =
                    static_cast<std::byte>((int64_t{f.cells[k]} * (f.look.palette_entries - 1) / 4096 + 1) & 0xFF);
        });
}

// Whether a style's rows pass through the palette count: one-byte cells spread over NUMCOL.
bool uses_palette_count(const CompositionLook& look) {
    const int32_t s = look.style;
    if (s == is::slope_shading || s == is::sun_shaded || s == is::shaded_grey || s == is::drape || s == is::ternary)
        return false;
    // Grey counts at any depth because RowColouring spreads it over the palette whatever the
    // depth.
    return look.colour_depth == 8 || s == is::grey;
}

// Opens what the style reads, each checked against its descriptor before any row is written:
// grids 1..3 as selected, their derivative files, and grid 4 (the drape grid) when the drape
// and ternary styles are given its name. None of them may be the bitmap.
void open_inputs(CompositionFrame& f, std::string_view bitmap) {
    const CompositionGrids& set = f.set;
    const int32_t style = f.look.style;
    const StyleReads reads = reads_of(style);
    const bool drape_styles = !is_overlay(style);
    std::vector<std::string_view> inputs;
    for (int32_t g = 1; g <= composed_grids; ++g) {
        ComposedGrid& grid = f.grid(g);
        const auto u = static_cast<std::size_t>(g - 1);
        grid.igr = set.igr[u];
        grid.rgr = set.rgr[u];
        grid.column_offset = set.column_offset[u];
        grid.row_offset = set.row_offset[u];
        const std::string_view name = name_list_entry(set.grid_names, g);
        bool values = false, slopes = false;
        if (g == drape_grid) {
            // The drape grid is optional: an empty name, or one that starts with a blank, leaves
            // drape_open false instead of failing.
            values = drape_styles && !name.empty() && name.front() != ' ';
            f.drape_open = values;
        } else if (set.selects(g)) {
            // Drape takes values from grid 1 alone, ternary from each selected grid of 1..3.
            values = drape_styles ? (style == is::ternary || g == 1) : reads.values;
            slopes = !drape_styles && reads.slopes;
        }
        if (!values && !slopes) continue;
        // Must precede the conversion below, which would turn a negative count into a huge buffer
        // size.
        require(grid.igr.file_columns >= 0 && grid.igr.file_columns <= max_composed_cells);
        const auto columns = static_cast<std::size_t>(grid.igr.file_columns);
        if (values) {
            grid.values_file.emplace(name, grid.igr.file_columns, std::max(grid.igr.file_rows, 0));
            grid.values.assign(columns, null_value);
            inputs.push_back(name);
        }
        if (slopes) {
            const std::string_view slope_name = name_list_entry(set.slope_names, g);
            grid.slopes_file = platform::File::open_or_fail(slope_name);
            grid.slope_x.assign(columns, 0);
            grid.slope_y.assign(columns, 0);
            inputs.push_back(slope_name);
        }
    }
    // This runs while the bitmap is still closed. The bitmap is written in place, so an input that
    // is the same file would be overwritten while its rows are being read.
    for (const std::string_view input : inputs) require(!platform::same_file(input, bitmap));
}

// Composes the current row by the style into the cell codes or the row buffer; true when the
// row buffer is then complete, false when the cell codes still need colouring.
bool compose_row(CompositionFrame& f, const OverlayStretch& stretch, const primitives::IlluminationTable* light) {
    switch (f.look.style) {
        case is::slope_shading:
            compose_slope_row(f);
            return true;
        case is::sun_shaded:
        case is::shaded_grey:
            // The pointer is set here because IMG2BMP builds the light table for exactly these two
            // styles.
            compose_shaded_row(f, *light, stretch);
            return f.look.colour_depth == 8;
        case is::drape:
            compose_drape_row(f);
            return true;
        case is::ternary:
            compose_ternary_row(f);
            return true;
        case is::index:
            // Class codes still have to become bytes, so this style goes through RowColouring at
            // every depth.
            compose_class_row(f);
            return false;
        default:
            compose_scale_row(f, stretch);
            return f.look.colour_depth == 8;
    }
}

}  // namespace

void IMG2BMP(const CompositionLook& look, const CompositionGrids& set, const CompositionWindow& window,
             std::string_view bitmap) {
    require(!is_byte_raster(set.igr[0].format_code));
    const int32_t style = look.style;
    const int64_t nx = window.columns;
    require(nx >= 1 && window.rows >= 1 && nx <= max_composed_cells);
    require(look.colour_table_rows <= primitives::colour_table_rows);
    if (uses_palette_count(look)) require(look.palette_entries >= 1 && look.palette_entries <= 256);
    // table() and the class column index into this span without checking its length, so all five
    // columns must be there.
    require(set.cell.size() >= std::size_t{5} * composition_levels);

    // Bytes per bitmap row, aligned to 4.
    int64_t stride = look.colour_depth == 8 || look.bands == 1 || style == is::index ? nx : 3 * nx;
    // Ten three-byte cells take 30 bytes and are padded to 32. The outer % 4 keeps a row that is
    // already aligned, such as 8 bytes, from gaining 4 more.
    stride += (4 - stride % 4) % 4;
    require(stride * window.rows <= bmp_largest_file - bmp_header_size);

    CompositionFrame f{look, set, window, {}, false, {}, {}, {}, status::ok};
    // Cells without value are black under inverse video and white otherwise.
    f.no_value = look.inverse_video == 1 ? std::array<std::byte, 3>{}
                                         : std::array{std::byte{255}, std::byte{255}, std::byte{255}};
    // A grid that is missing or does not fit its descriptor fails here, before the bitmap is
    // opened for writing.
    open_inputs(f, bitmap);

    auto file = platform::File::open_or_fail(bitmap, status::failed, platform::Access::read_write);
    const int64_t pixels = bmp_pixel_offset(file);
    // Repeats the size limit with the bitmap's own pixel offset, which may differ from the header
    // size assumed above.
    require(pixels >= 0 && pixels + stride * window.rows <= bmp_largest_file);

    f.cells.assign(static_cast<std::size_t>(nx), -1);
    // Holds three bytes a cell even when one byte a cell is written; only the first `stride` bytes
    // go to the file.
    f.row.assign(static_cast<std::size_t>(std::max<int64_t>(stride, 3 * nx)), std::byte{0});
    const primitives::UserColourTable colour_table(look.colour_table, look.colour_table_rows);
    RowColouring colouring(style, look.colour_depth, look.palette_entries, colour_table, f.no_value);
    const OverlayStretch stretch{set.zmin, set.zmax, set.step_of(common_range), set.equalises(1), set.reverses(1)};
    std::optional<primitives::IlluminationTable> light;
    if (style == is::sun_shaded || style == is::shaded_grey) {
        require(look.slope_sines.size() >= primitives::IlluminationTable::entries);
        light.emplace(look.sun, look.slope_sines.first<primitives::IlluminationTable::entries>());
    }

    platform::BufferedWriter out(file.handle(), pixels);
    // This view points into f.row, so the vector must keep its storage throughout the loop; rows
    // are refilled in place.
    const auto written = std::span<const std::byte>(f.row).first(static_cast<std::size_t>(stride));
    // With 3 rows and a row_step of 2 the lines are 5, 3 and 1.
    for (int64_t n = window.rows - 1; n >= 0; --n) {
        // The southern row (largest NLINE) first: it is the bitmap's bottom row.
        const int64_t line = 1 + n * window.row_step;
        for (int32_t g = 1; g <= composed_grids; ++g) {
            ComposedGrid& grid = f.grid(g);
            grid.source_row = grid.row_offset + line;
            // A grid whose shifted row lies outside it is off for this line only.
            grid.on = set.selects(g) && grid.row_inside();
        }
        // Both buffers must be reset for each row: overlay() passes over codes left from the row
        // before, and cells without value do not touch their bytes.
        std::fill(f.cells.begin(), f.cells.end(), -1);
        std::fill(f.row.begin(), f.row.end(), std::byte{0});
        if (!compose_row(f, stretch, light ? &*light : nullptr)) colouring.colour(f.cells, f.row);
        out.write(written);
    }
    out.finish();
    require(file.close());
    // Comes after the file is finished and closed, so a failed grid read still leaves a bitmap
    // with all its rows, and the caller gets the first error.
    require(f.status == status::ok, f.status);
}

}  // namespace zoradid::imaging

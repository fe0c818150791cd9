// IMG2BMP: the pixel rows of an existing BMP file composed from up to four native grids and
// the derivative files of the first three, laid over each other in a window of grid cells.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "primitives/colour_scale.hpp"
#include "primitives/sun.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::imaging {

inline constexpr int32_t composed_grids = 4;
inline constexpr int32_t composition_levels = 4096;  // colour index scale 0..4095
// Longest row served, in cells (output or grid): keeps the row storage within the memory budget.
inline constexpr int32_t max_composed_cells = 1 << 22;
// Grids are numbered 1..4 as the host counts them; grid 4 is the drape grid.
inline constexpr int32_t drape_grid = 4;
// The host's switches IMGSEL, INVCOL and HSTEQU turn their choice on for a grid with this value.
inline constexpr int32_t switched_on = 2;
// Columns of CELL and entries of DZHIST: 0 is the common range, g grid g's; column 4 is also
// the class table of the class style.
inline constexpr int32_t common_range = 0;
inline constexpr int32_t class_table = 4;

// How a cell becomes a colour.
struct CompositionLook {
    int32_t style;                       // IMGSTY, an image style code
    int32_t intersect_drape;             // INTERSECTDRAPE: 1 = drape style also draws cells of one grid (24-bit)
    int32_t drape_method;                // DRAPEMETHOD: 1 = ternary brightness multiplied, else replaced
    int32_t inverse_video;               // INVVID: 1 = cells without value black instead of white
    int32_t colour_depth;                // COLDPT: 8 or 24
    int32_t palette_entries;             // NUMCOL: entries over which 8-bit cells are spread (1..256)
    int32_t bands;                       // NBAND: 1 = one byte per cell
    primitives::SunVector sun;           // T1, T2, T3, CMIN, CMAX
    std::span<const float> slope_sines;  // SUN_SX, 64 values
    int32_t colour_table_rows;           // NCOLTAB
    const float* colour_table;           // COLTAB, 4096 x 3
};

// The grids, their scales and the window.
struct CompositionGrids {
    std::array<int32_t, composed_grids> selected;       // IMGSEL: 2 = grid g takes part
    std::array<int32_t, composed_grids> reversed;       // INVCOL: 2 = reverse grid g's scale
    std::array<int32_t, composed_grids> equalised;      // HSTEQU: 2 = equalise grid g's scale
    std::array<int32_t, composed_grids> column_offset;  // IMGIOFF
    std::array<int32_t, composed_grids> row_offset;     // IMGJOFF
    std::array<float, composed_grids> value_offset;     // IMGZOFF
    std::array<GridIntegers, composed_grids> igr;       // the descriptor set
    std::array<GridReals<float>, composed_grids> rgr;
    std::span<const int32_t> cell;  // CELL, 4096 x 5 (columns 0..4)
    std::array<float, 5> step;      // DZHIST(0..4)
    float zmin, zmax;               // common value range
    std::string_view grid_names;    // GRDNAMS: names, each ended by a carriage return
    std::string_view slope_names;   // DRVNAMS

    // The switches of grid `g` (1..4).
    bool selects(int32_t g) const { return selected[static_cast<std::size_t>(g - 1)] == switched_on; }
    bool reverses(int32_t g) const { return reversed[static_cast<std::size_t>(g - 1)] == switched_on; }
    bool equalises(int32_t g) const { return equalised[static_cast<std::size_t>(g - 1)] == switched_on; }
    // DZHIST(column): the value step per colour index level of a table column.
    double step_of(int32_t column) const { return step[static_cast<std::size_t>(column)]; }
};

// The output window: NX x NY cells, every IXSKP-th grid column and IYSKP-th grid row.
struct CompositionWindow {
    int32_t columns;
    int32_t rows;
    int32_t column_step;
    int32_t row_step;
};

// Fills the rows of the bitmap `bitmap` after its pixel offset, bottom row first. Throws -1
// for a byte raster as grid 1, unusable counts or tables, a bitmap that would exceed 2 GiB or
// is one of the inputs, a file the style reads that cannot be opened or is shorter than its
// descriptor says, or a failed write; a row read that fails leaves its cells without value
// and is reported as -1 after the bitmap is complete.
void IMG2BMP(const CompositionLook& look, const CompositionGrids& grids, const CompositionWindow& window,
             std::string_view bitmap);

// Entry `g` (1..4) of a name list: the text between the (g - 1)-th and the g-th carriage
// return, taken exactly; an entry of fewer than two characters is no name (empty).
std::string_view name_list_entry(std::string_view names, int32_t g);

}  // namespace zoradid::imaging

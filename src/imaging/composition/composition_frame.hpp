// The state of one composition call shared by the styles: the grids with their rows of the
// current output row, the cell codes and the row buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imaging/composition/composition.hpp"
#include "imaging/rows/grid_rows.hpp"
#include "platform/file.hpp"

namespace zoradid::imaging {

// One grid of the set on the current output row.
struct ComposedGrid {
    GridIntegers igr{};
    GridReals<float> rgr{};
    std::optional<GridRows> values_file;
    std::optional<platform::File> slopes_file;
    std::vector<float> values;     // the source row, IGR(14) values
    std::vector<int16_t> slope_x;  // its slope codes
    std::vector<int16_t> slope_y;
    int64_t column_offset = 0;  // IMGIOFF
    int64_t row_offset = 0;     // IMGJOFF
    int64_t source_row = 0;     // of the current output row, from 1
    bool on = false;            // GRDON: selected and the source row lies in the grid

    bool row_inside() const { return source_row >= 1 && source_row <= igr.file_rows; }
    // Index (from 0) of the source cell of output cell k, or -1 when it lies outside the grid.
    int64_t source_cell(int64_t k, int64_t step) const {
        const int64_t i = k * step + column_offset;
        return i >= 0 && i < igr.file_columns ? i : -1;
    }
};

// A value counts when it is above -1.0E30 (NaN does not).
inline bool counts(float v) { return v > null_threshold; }

// A value limited to lo..hi: first raised to lo, then lowered to hi, so that a reversed
// range or a NaN end still gives a defined value (as std::clamp would not).
inline float limited(float v, float lo, float hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

struct CompositionFrame {
    const CompositionLook& look;
    const CompositionGrids& set;
    const CompositionWindow& window;
    std::array<ComposedGrid, composed_grids> grids;
    bool drape_open = false;              // grid 4's file was opened in this call
    std::array<std::byte, 3> no_value{};  // IMGWHITE
    std::vector<int32_t> cells;           // IMGCEL
    std::vector<std::byte> row;           // CHSTR: at least RASWID and 3 NX bytes
    int32_t status = status::ok;          // the first failure of a row read

    // Grid `g` (1..4).
    ComposedGrid& grid(int32_t g) { return grids[static_cast<std::size_t>(g - 1)]; }
    const ComposedGrid& grid(int32_t g) const { return grids[static_cast<std::size_t>(g - 1)]; }
    // Reads grid g's (1..4) source row; a failed read leaves the row without values.
    void read_values(int32_t g);
    // Reads grid g's (1..3) slope codes; a failed read leaves codes of 0 (no slope).
    void read_slopes(int32_t g);
    // CELL(i, column): rows 1..4096, columns 0..4, entries limited to 1..4096.
    int32_t table(int32_t i, int32_t column) const;
};

// The drape (6) and ternary (7) styles: compose the bytes of the current row into `row`.
void compose_drape_row(CompositionFrame& frame);
void compose_ternary_row(CompositionFrame& frame);

}  // namespace zoradid::imaging

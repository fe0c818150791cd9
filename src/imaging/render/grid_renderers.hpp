// Renderers of native grid files into BMP files: plain, sun-shaded and colour-table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "imaging/bmp/bmp_file.hpp"
#include "primitives/colour_scale.hpp"
#include "primitives/palette.hpp"
#include "primitives/sun.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::imaging {

// The host's display palette COLPAL (256 rows, stored column by column) with its rows in use.
struct DisplayPalette {
    int32_t count;                                              // NUMPAL
    std::span<const int32_t, primitives::palette_values> rows;  // COLPAL
    // Row `row` (1..256).
    Rgb row(int32_t row) const {
        const auto r = static_cast<std::size_t>(row - 1);
        return {rows[r + primitives::PaletteRow::red], rows[r + primitives::PaletteRow::green],
                rows[r + primitives::PaletteRow::blue]};
    }
    // Rows 1..count as BMP palette entries.
    std::vector<Rgb> entries() const;
};

// The names of one rendering: the texts as the host passed them (the grid's is checked,
// the others are taken up to their last non-blank character).
struct RenderNames {
    std::string_view grid;
    std::string_view derivative;  // GRDSUN2BMP only
    std::string_view bitmap;
};

// How values become colour indices: HSTEQU and CELL of the call.
struct Stretch {
    int32_t mode;                    // HSTEQU
    std::span<const int32_t> table;  // CELL, 4096 entries
};

// GRD2BMP: 8- or 24-bit rendering through the display palette, with a requested width in
// `requested_width` (IGR(13)), which is set to 0 once the names pass.
void GRD2BMP(const RenderNames& names, const GridIntegers& igr, int32_t& requested_width, const GridReals<float>& rgr,
             const Stretch& stretch, const DisplayPalette& palette, int32_t colour_depth);

// The sun of GRDSUN2BMP: the sun vector and the host's slope-sine table SUN_SX.
struct SunShading {
    primitives::SunVector sun;
    std::span<const float, 64> slope_sines;
};

// GRDSUN2BMP: colour from the value, brightness from the slopes of the derivative file.
void GRDSUN2BMP(const RenderNames& names, const GridIntegers& igr, const GridReals<float>& rgr, int32_t colour_depth,
                int32_t inverse, const Stretch& stretch, const DisplayPalette& palette, const SunShading& shading);

// The host's user colour table: NCOLTAB and COLTAB (4096 x 3 reals, stored column by column).
struct ColourTableArgument {
    int32_t rows;
    const float* values;
};

// GRD2BMPCOLTAB: 24-bit rendering through the user colour table, or the palette when it is empty.
void GRD2BMPCOLTAB(const RenderNames& names, const GridIntegers& igr, const GridReals<float>& rgr,
                   const Stretch& stretch, const DisplayPalette& palette, const ColourTableArgument& table);

}  // namespace zoradid::imaging

// Rendering and histograms of windows of 8-bit image rasters.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "zoradid32/descriptor.hpp"

namespace zoradid::imaging {

// Rows of the byte colour tables CLRMAP (0:256, 0:4) and COLRGB (0:256, 0:3).
inline constexpr std::size_t byte_table_rows = 257;

// The map window of RAS2BMP and its column and row steps, adjusted in place.
struct RasterWindow {
    float xmin, xmax, ymin, ymax;
    int32_t& skip_x;
    int32_t& skip_y;
};

// How RAS2BMP turns samples into pixels.
struct RasterStyle {
    int32_t output_type;               // ITYPE: 0 a BMP file, otherwise headerless band lines
    int32_t bands;                     // NBAND: 1 one band through the palette, else three (or four)
    int32_t equalise;                  // HSTEQU: 2 passes three-band samples through CLRMAP
    int32_t depth;                     // COLDPT: 8 or 24 for three bands
    int32_t reverse;                   // REVCOL: 2 gives 255 - v
    int32_t palette_entries;           // NUMCOL
    std::span<const int32_t> lookup;   // CLRMAP, 257 x 5
    std::span<const int32_t> colours;  // COLRGB, 257 x 4
};

// RAS2BMP: a window of the raster `input_text` into the new file `output_text`.
void RAS2BMP(std::string_view input_text, std::string_view output_text, const GridIntegers& igr,
             const GridReals<float>& rgr, std::string_view pixstr, const RasterWindow& window,
             const RasterStyle& style);

// RASHST: counts of byte values 1..254 per selected band over a sample of a window; `cell`
// is 4096 x 4, channel k in column k.
void RASHST(std::string_view name_text, const GridIntegers& igr, const GridReals<float>& rgr, std::string_view pixstr,
            std::span<int32_t> cell, float xmin, float xmax, float ymin, float ymax);

}  // namespace zoradid::imaging

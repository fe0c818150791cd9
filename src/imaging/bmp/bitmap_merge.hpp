// Merging of layout bitmaps into one 24-bit BMP file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zoradid::imaging {

inline constexpr int32_t max_layouts = 64;

// The output raster of MRGBMP.
struct MergeOutput {
    int32_t columns;    // OUTPUT_NX
    int32_t rows;       // OUTPUT_NY
    float row_height;   // OUTPUT_DY
    float west;         // OUTPUT_XMIN
    float north;        // OUTPUT_YMAX
    int32_t row_bytes;  // BMPWID, padding included
    float origin;       // DISPLAY_XOFF: x from which output pixel boundaries are counted
    float pixel_width;  // HP_RTL_DX
};

// The host's description of the layouts; per-layout arrays are indexed 0..64, entry 0 unused.
struct MergeLayouts {
    int32_t count;                      // NUMBER_OF_BMPS
    std::span<const float> limits;      // LAYOUT_BMP_LIMITS(0:6, 0:64)
    std::span<const int32_t> sizes;     // LAYOUT_BMP_SIZE(0:2, 0:64)
    std::span<const int32_t> offsets;   // LAYOUT_BMP_NBHDR
    std::span<const int32_t> strides;   // LAYOUT_BMP_RASWID
    std::span<const int32_t> bands;     // LAYOUT_BMP_NBAND
    std::span<const int32_t> palettes;  // LAYOUT_BMP_PALETTE(0:256, 0:3, 0:64)
    std::span<int32_t> rows;            // IMAGE_ROW(0:count), in and out
    std::string_view names;             // LAYOUT_BMP: each name followed by a carriage return
};

// How layout pixels are coloured.
struct MergeColours {
    std::span<const int32_t> grey;  // COLOUR_RAS(0:256, 0:3): column 1 the grey of a byte
    int32_t colour_display;         // COLOUR_DISPLAY: 0 draws 24-bit layouts in grey
    int32_t raster_format;          // IFORM: 4, 5 or 6 draws 8-bit layouts in grey
};

// MRGBMP: writes `name`; `position` is HP_RTL_XPOS, left as the final position of the last
// layout rendered.
void MRGBMP(const MergeOutput& output, const MergeLayouts& layouts, const MergeColours& colours, int32_t& position,
            std::string_view name);

}  // namespace zoradid::imaging

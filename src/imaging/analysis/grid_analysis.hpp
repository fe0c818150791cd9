// Analysis of native grid files: histograms and the equalisation table, statistics, and the
// derivative (slope) file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "zoradid32/descriptor.hpp"

namespace zoradid::imaging {

// Statuses of the histogram routines.
namespace histogram_status {
inline constexpr int32_t too_small =
    -2;  // fewer than 2 columns or rows (GRDHST, GRDCUMHST), a window too small (RASHST)
}

// The display range RGR(14), RGR(15) of the host's descriptor, read and written in place.
struct DisplayRange {
    float& low;
    float& high;
};

// GRDHST: the histogram `cell` (4096 bins) of a subsample over the display range, which is
// narrowed from the data range by clipping `clip_percent` at each end when the caller gives none.
void GRDHST(std::string_view grid_text, const GridIntegers& igr, const GridReals<float>& rgr, DisplayRange range,
            float clip_percent, std::span<int32_t> cell);

// GRDCUMHST: the same with its own narrowing rule, and the equalisation table `cumulative`.
void GRDCUMHST(std::string_view grid_text, const GridIntegers& igr, const GridReals<float>& rgr, DisplayRange range,
               float clip_percent, std::span<int32_t> cell, std::span<int32_t> cumulative);

// What GRDSTAT finds: the four statistics are -1.0E32 when there is no value.
struct GridSummary {
    float minimum;
    float maximum;
    float mean;
    float deviation;  // population standard deviation
    int32_t values;
    int32_t nulls;
};

// GRDSTAT: one pass over every value of the grid, sums in double precision.
GridSummary GRDSTAT(std::string_view grid_text, const GridIntegers& igr);

// GRDDRV: writes the derivative file of the grid.
void GRDDRV(std::string_view grid_text, const GridIntegers& igr, const GridReals<float>& rgr,
            std::string_view derivative_name);

}  // namespace zoradid::imaging

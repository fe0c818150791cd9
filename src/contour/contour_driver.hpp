// CONTGRID: the contour lines of a native grid at a list of levels, into a contour file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zoradid::contour {

// What CONTGRID takes from the grid descriptor (its current geometry).
struct ContourGrid {
    int32_t columns, rows;      // IGR(8), IGR(9)
    std::array<float, 4> view;  // RGR(1..4): x of first and last column, y of southern and northern row
    float cell_x, cell_y;       // RGR(5), RGR(6)
    float null;                 // RGR(7): a node equal to it holds no data
};

// Throws Failure{-1} when the work cannot be done; the contour file is then left with what
// was written (its 54 opening bytes once it has them).
// `level_count` is NL as the host passed it; `levels` its first max(NL, 0) values.
void CONTGRID(std::string_view grid_name, const ContourGrid& grid, std::string_view contour_name, int32_t level_count,
              std::span<const float> levels);

}  // namespace zoradid::contour

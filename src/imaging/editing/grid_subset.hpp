// GRDSUB and GRDRESAMP: a window of a native grid file copied, or resampled to other cell
// sizes, into a new native grid file with the input's orientation and row order.
#pragma once

#include <string_view>

#include "zoradid32/descriptor.hpp"

namespace zoradid::imaging {

// The window in grid coordinates, in and out: an axis given empty (its minimum not below its
// maximum) is taken from the nodes that hold data and written back.
struct GridWindow {
    float& x_min;
    float& x_max;
    float& y_min;
    float& y_max;
};

// Copies the window of the grid `input` (descriptor in both geometries) into `output`.
// Throws -1 for an empty name, an output that is the input, an input that cannot be read, a
// window under 5 columns or 5 rows, or a failed write.
void GRDSUB(std::string_view input, const GridIntegers& igr, const GridReals<float>& rgr, std::string_view output,
            GridWindow window);

// The same with cell sizes `cell_x`, `cell_y` for the new grid; when either differs from the
// input's, the new nodes take their values by the point interpolation of GRDVAL. Also throws
// -1, creating nothing, unless the four cell sizes (the input's and the new ones) are finite
// and above 0 and the new grid has 1 to 1,048,576 columns and rows, and when values of a byte
// raster would have to be interpolated.
void GRDRESAMP(std::string_view input, const GridIntegers& igr, const GridReals<float>& rgr, std::string_view output,
               GridWindow window, float cell_x, float cell_y);

}  // namespace zoradid::imaging

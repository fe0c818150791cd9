// GRDMODIFY: a native grid file given a new origin and new cell sizes in place.
#pragma once

#include <string_view>

namespace zoradid::imaging {

// New cell sizes and origin in the header of the native grid file `name` (DE, DV, X0, Y0 at
// bytes 20..51); nothing else changes. Throws -1 for an empty name, a file that cannot be
// opened for writing or is shorter than a header, or a failed write.
void GRDMODIFY(std::string_view name, double x_min, double cell_x, double y_min, double cell_y);

}  // namespace zoradid::imaging

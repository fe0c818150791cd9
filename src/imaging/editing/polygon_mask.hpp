// GRDMSK: nodes of a native grid file inside (or outside) a polygon set to the null value,
// in place; only the rows that change are rewritten.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "zoradid32/descriptor.hpp"

namespace zoradid::imaging {

// The polygon as the host passes it: CNVPOL's coefficient table with its signed edge count
// and the tolerance of the point test.
struct MaskPolygon {
    int32_t corners;                // NCORN
    std::span<const double> table;  // POLCOF
    float tolerance;                // EPS
};

// Mask modes: the point test's answer that masks a node.
enum MaskMode : int32_t { mask_outside = 1, mask_inside = 2 };

// Masks the grid `name` (current geometry of the descriptor). Throws -1 for an empty name, a
// file that cannot be opened for writing or does not hold the grid, or a failed write.
void GRDMSK(std::string_view name, const GridIntegers& igr, const GridReals<float>& rgr, int32_t mode,
            const MaskPolygon& polygon);

}  // namespace zoradid::imaging

// BICUBIC_GRID_INTERPOLATION: grid values at points by cubic convolution over the 4 x 4 nodes
// around each point, nodes without data replaced by their neighbours.
#pragma once

#include <cstdint>
#include <span>

#include "imaging/points/point_values.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::imaging {

// Fills `z` with the value at each point (x, y), or the null value. `columns` and `rows`
// (NX, NY) must equal the file geometry of the descriptor and be at least 1; otherwise -1 is
// thrown before `z` is touched. A file that cannot be opened or does not hold the grid throws
// -1 after `z` is set to the null value.
void BICUBIC_GRID_INTERPOLATION(const NodeSource& source, const GridIntegers& igr, const GridReals<float>& rgr,
                                int32_t columns, int32_t rows, std::span<const float> x, std::span<const float> y,
                                std::span<float> z);

}  // namespace zoradid::imaging

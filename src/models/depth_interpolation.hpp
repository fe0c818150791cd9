// INTERP_DEPTH: a cell-centred depth grid of the layered-model layout at one point, by a 3 x 3
// quadratic stencil.
#pragma once

#include <cstdint>
#include <span>

namespace zoradid::models {

// ZARR is (0:NX, 0:NY), x fastest; cell (i, j) centred at XMIN + (i - 0.5) DX, YMIN + (j - 0.5)
// DY. Inside the grid (edges included) the value is interpolated, the stencil moved one cell
// inward at the edges; outside, the nearest edge cell's value. A grid without cells gives
// the null value; with fewer than three cells along an axis the stencil repeats the edge cell.
float INTERP_DEPTH(float XS, float YS, float XMIN, float DX, float YMIN, float DY, int32_t NX, int32_t NY,
                   std::span<const float> ZARR);

}  // namespace zoradid::models

// The two measures of the cell-row tracer: where a crossing lies on a cell edge, and the
// gradient value stored with each point.
#pragma once

namespace zoradid::contour {

// C: the fraction (0..1) between the middle two of four equally spaced values at which the
// cubic through them (Catmull-Rom between x1 and x2) takes `level`; 0 or 1 when x1 or x2
// is within `tolerance` of it. Needs x1 and x2 on opposite sides of the level.
float crossing_fraction(float x0, float x1, float x2, float x3, float level, float tolerance);

// The four corners of a cell in the level window.
struct CellCorners {
    float top_left, top_right, bottom_left, bottom_right;
};

// ZGRAD: the gradient of the bilinear surface of cell (ix, iy) across the segment
// (x0, y0)-(x1, y1) in grid coordinates, perpendicular to it, scaled by `per_map_unit`
// (sqrt(2 / (DX^2 + DY^2))) into value units per map unit.
float ZGRAD(const CellCorners& cell, int ix, int iy, double x0, double y0, double x1, double y1, double per_map_unit);

}  // namespace zoradid::contour

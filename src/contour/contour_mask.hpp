// CONTMSK: copies a contour file, removing the points on one side of a polygon. Lines that
// lose points are cut into the runs that remain; runs of fewer than 5 points are dropped.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zoradid::contour {

// Which points go: those outside the polygon (1), those inside or on its boundary (2);
// any other mode removes none.
enum MaskMode : int32_t { keep_inside = 1, keep_outside = 2 };

struct MaskPolygon {
    int32_t corners;                // NCORN; negative: the complement region
    std::span<const double> table;  // POLCOF, 5 x (|NCORN| + 1)
    float tolerance;                // EPS
};

// Throws Failure{-1} for a blank name, an input that cannot be opened, is the output itself
// or ends inside a record, and a failed output; the output is made only after the input
// has been read through and found whole.
void CONTMSK(std::string_view input_name, std::string_view output_name, int32_t mode, const MaskPolygon& polygon);

}  // namespace zoradid::contour

// Level labels: the ten characters that name a level in every line record of it.
#pragma once

#include <cstdint>

#include "contour/contour_file.hpp"

namespace zoradid::contour {

// ENCLAB: fixed notation with 4 decimals below 1000 in magnitude, else scientific notation
// with 4 (positive) or 3 (negative) decimals, right-justified in 10 characters; `length` is
// set to the characters up to the last non-blank one.
void ENCLAB(float level, Label& label, int32_t& length);

// ENCLAB_OLD: the earlier label, the level through the shared number formatter in a width
// of 10 with 4 decimals; `length` is left as it is.
void ENCLAB_OLD(float level, Label& label, int32_t& length);

}  // namespace zoradid::contour

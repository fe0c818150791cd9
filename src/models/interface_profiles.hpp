// Interface profiles: every interface of a layered model interpolated onto the section line
// by cubic splines in two stages, first along one grid axis to where the section crosses each
// grid line, then along the section.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "models/layered_section.hpp"

namespace zoradid::models {

// The work storage of the fits, sized once for the largest grid dimension.
struct SplineWork {
    std::vector<float> knots, coefficients, crossings;
    explicit SplineWork(std::size_t largest) : knots(largest), coefficients(4 * largest), crossings(largest) {}
};

// Fills profile[c NLAYER + L - 1] with the elevation of interface L at the call's column
// columns[c], no interface rising above the one before it.
void interface_profiles(const LayeredModel& model, const LayeredSectionLine& line, std::span<const int32_t> columns,
                        SplineWork& work, std::span<float> profile);

}  // namespace zoradid::models

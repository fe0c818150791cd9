// Interface profiles: every interface of a layered model interpolated onto the section line
// by cubic splines in two stages, first along one grid axis to where the section crosses each
// grid line, then along the section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "models/layered_section.hpp"
#include "primitives/interval_search.hpp"

namespace zoradid::models {

// The work storage of the first-stage fits, sized once for the largest grid dimension.
struct SplineWork {
    std::vector<float> knots, coefficients, crossings;
    explicit SplineWork(std::size_t largest) : knots(largest), coefficients(4 * largest), crossings(largest) {}
};

// The second-stage fits of one model: one fit along the section per interface, all on the
// same knots (where the section crosses the grid lines). They take storage in proportion to
// the model's depth grid, not to the section, and are evaluated column by column.
class InterfaceProfiles {
public:
    // Fits every interface of a usable model; throws std::bad_alloc when the storage cannot
    // be had.
    InterfaceProfiles(const LayeredModel& model, const LayeredSectionLine& line, SplineWork& work);

    // The elevations of interfaces 1..NLAYER at section column I, no interface rising above
    // the one before it.
    void at_column(int32_t I, std::span<float> elevations);

private:
    std::span<float> interface_table(int32_t L);  // the coefficients of interface L

    std::size_t lines_;                // knots of each fit
    std::vector<float> knots_;         // shared by the fits of every interface
    std::vector<float> coefficients_;  // 4 x lines_ per interface
    float CELL_;
    primitives::SearchHint hint_;
};

}  // namespace zoradid::models

// Numbers taken from header texts at the precision of the reader: 32-bit for GRDRDH, 64-bit
// for READ_GRID_HEADER.
#pragma once

#include <span>
#include <string_view>

#include "reading/text/fields.hpp"

namespace zoradid::reading::headers {

// The first field of `text` into `target`; a text without a field leaves it unchanged.
template <class Real>
void first_real(std::string_view text, Real& target) {
    int32_t ierr = 0;
    if constexpr (sizeof(Real) == sizeof(float))
        FDCRARR(text, std::span<float>(&target, 1), ierr);
    else
        FDCDARR(text, std::span<double>(&target, 1), ierr);
}

// The first field of `text` as an integer into `target`; no field leaves it unchanged.
inline void first_integer(std::string_view text, int32_t& target) {
    int32_t ierr = 0;
    FDCIARR(text, std::span<int32_t>(&target, 1), ierr);
}

// Nodes from the first to the last of `count` at `spacing`: (count - 1) x spacing.
template <class Real>
Real nodes_span(int32_t count, Real spacing) {
    return static_cast<Real>(static_cast<int64_t>(count) - 1) * spacing;
}

}  // namespace zoradid::reading::headers

// The interval searches as the section loops use them: the interval found last is tested
// here, inline, before the shared search is called, since successive nodes mostly stay in it.
#pragma once

#include <cstddef>
#include <span>

#include "primitives/interval_search.hpp"

namespace zoradid::models {

// INTERV on an ascending list.
inline primitives::Interval ascending_interval(std::span<const double> XT, double X, primitives::SearchHint& hint) {
    const auto lo = static_cast<std::size_t>(hint.ILO);
    if (lo >= 1 && lo < XT.size() && XT[lo - 1] <= X && X < XT[lo]) return {hint.ILO, 0};
    return primitives::INTERV(XT, X, hint);
}

// RINTERV on a descending list; its kept interval counts from the end of the list.
inline primitives::Interval descending_interval(std::span<const double> XT, double X, primitives::SearchHint& hint) {
    const auto lo = static_cast<std::size_t>(hint.ILO);
    const std::size_t n = XT.size();
    if (lo >= 1 && lo < n) {
        const std::size_t left = n - lo;  // XT(left) > X >= XT(left + 1)
        if (XT[left - 1] > X && X >= XT[left]) return {static_cast<int32_t>(left), 0};
    }
    return primitives::RINTERV(XT, X, hint);
}

}  // namespace zoradid::models

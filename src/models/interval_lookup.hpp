// The interval searches as the section loops use them: the interval found last and its two
// neighbours are tested here, inline, before the shared search is called, since successive
// nodes mostly stay in it or step into the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "primitives/interval_search.hpp"

namespace zoradid::models {

// The interval the shared search finds from the kept interval `lo` when the abscissa lies in
// it or in a neighbour, by the comparisons that search makes on its way there (so that a list
// out of order gives what the search gives); 0 when the abscissa lies elsewhere. Positions
// 1..count ascend, and `below(p)` tells whether the abscissa is below knot p.
template <class Below>
std::size_t near_kept_interval(std::size_t lo, std::size_t count, Below below) {
    if (lo < 1 || lo >= count) return 0;
    if (!below(lo) && below(lo + 1)) return lo;
    if (lo + 1 < count && !below(lo + 1) && below(lo + 2)) return lo + 1;
    if (lo >= 2 && below(lo + 1) && below(lo) && !below(lo - 1)) return lo - 1;
    return 0;
}

// INTERV on an ascending list.
inline primitives::Interval ascending_interval(std::span<const double> XT, double X, primitives::SearchHint& hint) {
    const std::size_t found =
        near_kept_interval(static_cast<std::size_t>(hint.ILO), XT.size(), [&](std::size_t k) { return X < XT[k - 1]; });
    if (found == 0) return primitives::INTERV(XT, X, hint);
    hint.ILO = static_cast<int32_t>(found);
    return {hint.ILO, 0};
}

// RINTERV on a descending list; its kept interval counts from the end of the list.
inline primitives::Interval descending_interval(std::span<const double> XT, double X, primitives::SearchHint& hint) {
    const std::size_t n = XT.size();
    const std::size_t found =
        near_kept_interval(static_cast<std::size_t>(hint.ILO), n, [&](std::size_t p) { return X < XT[n - p]; });
    if (found == 0) return primitives::RINTERV(XT, X, hint);
    hint.ILO = static_cast<int32_t>(found);
    return {static_cast<int32_t>(n - found), 0};
}

}  // namespace zoradid::models

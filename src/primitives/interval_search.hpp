// Interval searches in sorted knot lists, starting from the interval found last. Templates
// over float and double.
#pragma once

#include <cstdint>
#include <span>

namespace zoradid::primitives {

// Where a search starts: the lower end of the interval found last (ILO, from 1). It only
// changes how long a search takes, never its result on a sorted list. Each caller holds its
// own (one per axis); an exported routine holds one for all its calls.
struct SearchHint {
    int32_t ILO = 1;
};

// The outcome of a search: LEFT (1..LXT) and MFLAG (-1 before the first knot, 0 inside,
// 1 past the last).
struct Interval {
    int32_t LEFT;
    int32_t MFLAG;
};

// INTERV on a nondecreasing list XT: X < XT(1) gives (1, -1); X >= XT(LXT) gives (LXT, 1);
// otherwise (the largest i with XT(i) <= X, 0). An empty list gives (1, -1). A NaN X gives
// (LXT, 1).
template <class Real>
Interval INTERV(std::span<const Real> XT, Real X, SearchHint& hint);

// RINTERV on a nonincreasing list XT: X >= XT(1) gives (1, -1); X < XT(LXT) gives (LXT, 1);
// otherwise (i with XT(i + 1) <= X < XT(i), 0). An empty list gives (1, -1). A NaN X gives
// (1, -1). The hint counts positions from the end of the list.
template <class Real>
Interval RINTERV(std::span<const Real> XT, Real X, SearchHint& hint);

}  // namespace zoradid::primitives

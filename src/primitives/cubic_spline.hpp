// Interpolating cubic spline: fit, evaluation and integrals. Templates over float and double;
// every intermediate is held in the template's precision.
#pragma once

#include <cstdint>
#include <span>

#include "primitives/interval_search.hpp"

namespace zoradid::primitives {

// End codes of CUBSPL (below 1 acts as 0, above 1 as 2).
namespace spline_end {
enum : int32_t {
    not_a_knot = 0,         // third derivative continuous across the second (last interior) knot
    slope = 1,              // the slope given in C(2,1) or C(2,N)
    second_derivative = 2,  // the second derivative given in C(2,1) or C(2,N)
};
}  // namespace spline_end

// The coefficient table C(4, N): column i (values 4i..4i+3 from 0) is knot i: the value,
// the slope, the second derivative and the third derivative of the piece from knot i. On
// piece i, f = C1 + h (C2 + h (C3 + h C4 / 3) / 2) with h = x - XNOT(i).

// CUBSPL: fits the spline through (XNOT(i), C(1,i)), i = 1..N with N = XNOT.size(), the knots
// strictly increasing, and rewrites C. Writes nothing when N < 2 or C holds fewer than 4 N
// values.
template <class Real>
void CUBSPL(std::span<const Real> XNOT, std::span<Real> C, int32_t IBCBEG, int32_t IBCEND);

// CUBVAL: the spline at X1, held constant at the end values at and beyond the end knots. One
// knot gives its value, none gives 0. `hint` is the search start of the caller's axis.
template <class Real>
Real CUBVAL(std::span<const Real> XKNOT, std::span<const Real> COEF, Real X1, SearchHint& hint);

// CUBINT: the integral of the spline from X1 to X2, the end pieces continued beyond the knots
// (not held constant); reversed limits give the negated integral. Fewer than 2 knots give 0.
template <class Real>
Real CUBINT(std::span<const Real> XKNOT, std::span<const Real> COEF, Real X1, Real X2, SearchHint& hint);

// CUBINT2: the integral from X1 to X2 of f(x) (x - XKNOT(i)), XKNOT(i) the left knot of the
// piece that holds x; otherwise as CUBINT.
template <class Real>
Real CUBINT2(std::span<const Real> XKNOT, std::span<const Real> COEF, Real X1, Real X2, SearchHint& hint);

}  // namespace zoradid::primitives

// Interpolating spline under tension: between knots f'''' - sigma^2 f'' = 0. Double precision.
#pragma once

#include <cstdint>
#include <span>

#include "primitives/interval_search.hpp"

namespace zoradid::primitives {

// Statuses of TCUBSPL.
namespace tension_status {
inline constexpr int32_t ok = 0;
inline constexpr int32_t too_few_points = 1;  // N at most 1
inline constexpr int32_t not_increasing = 2;  // abscissae not strictly increasing
}  // namespace tension_status

// Which end slopes ISLPSW says are given (the others are estimated from three points).
namespace end_slopes {
enum : int32_t { both_given = 0, start_given = 1, end_given = 2, both_estimated = 3 };
}  // namespace end_slopes

// TCUBSPL: fits the spline through (X(i), Y(1,i)), N = X.size(), into Y (3 x N, column by
// column): row 2 the second derivatives, Y(3,1) the tension in use |SIGMA| (N - 1) / (X(N) -
// X(1)). Returns IERR: 0, 1 (N <= 1, or Y shorter than 3 N; Y untouched), 2 (abscissae not
// strictly increasing; Y may be partly written). A very high tension gives the polygon
// through the points, never NaN.
int32_t TCUBSPL(std::span<const double> X, std::span<double> Y, double SLP1, double SLPN, int32_t ISLPSW, double SIGMA);

// TCUBVAL: the fitted spline at T, the end intervals continued beyond the ends. `hint` keeps
// the interval of the previous evaluation. N = 1 gives Y(1,1), N = 0 gives 0.
double TCUBVAL(std::span<const double> X, std::span<const double> Y, double T, SearchHint& hint);

// The building blocks of the fit.
namespace tension {

// Coefficients of an end slope from the values at x1, x1 + DEL1, x1 + DEL2 (the third left
// out when N is 2, C3 then not written).
void CEEZ(double DEL1, double DEL2, double SIGMA, double& C1, double& C2, double& C3, int32_t N);

// Diagonal and off-diagonal terms of an interval of length DEL under tension SIGMA.
void TERMS(double& DIAG, double& SDIAG, double SIGMA, double DEL);

// sinh(x)/x - 1 (ISW -1 or 0) and cosh(x) - 1 (ISW 0 or 1); an output not asked for is left.
void SNHCSH(double& SINHM, double& COSHM, double X, int32_t ISW);

// The interval i (1..N - 1) whose ends enclose T, from the kept interval in `hint`.
int32_t INTRVL(double T, std::span<const double> X, SearchHint& hint);

}  // namespace tension

}  // namespace zoradid::primitives

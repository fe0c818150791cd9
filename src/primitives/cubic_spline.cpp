// Interpolating cubic spline: the slopes at the knots solve a tridiagonal system built and
// eliminated in place in rows 2 to 4 of the coefficient table, without pivoting.
#include "primitives/cubic_spline.hpp"

#include <algorithm>
#include <cstddef>

namespace zoradid::primitives {
namespace {

// Entry (row, i) of a 4 x N table, both from 1.
template <class Table>
auto& entry(Table& table, std::size_t row, std::size_t i) {
    return table[4 * (i - 1) + (row - 1)];
}

int32_t end_code(int32_t code) { return code < 1 ? spline_end::not_a_knot : std::min(code, int32_t{2}); }

// How the last equation is closed.
enum class Closing {
    given_slope,   // the system is complete: back substitution
    no_third,      // s(N-1) + s(N) = 2 (last divided difference): the last piece a parabola
    second,        // the given second derivative at the end
    not_a_knot,    // third derivative continuous across the last interior knot
    straight_line  // two points, not-a-knot at both ends
};

// The knots that a table of `values` entries can describe.
template <class Real>
std::size_t usable_knots(std::span<const Real> knots, std::span<const Real> coefficients) {
    return std::min(knots.size(), coefficients.size() / 4);
}

}  // namespace

template <class Real>
void CUBSPL(std::span<const Real> XNOT, std::span<Real> C, int32_t IBCBEG, int32_t IBCEND) {
    const std::size_t N = XNOT.size();
    if (N < 2 || C.size() < 4 * N) return;
    const int32_t begin = end_code(IBCBEG);
    const int32_t end = end_code(IBCEND);
    auto c = [&](std::size_t row, std::size_t i) -> Real& { return entry(C, row, i); };
    auto x = [&](std::size_t i) { return XNOT[i - 1]; };

    for (std::size_t m = 2; m <= N; ++m) {
        c(3, m) = x(m) - x(m - 1);
        c(4, m) = (c(1, m) - c(1, m - 1)) / c(3, m);
    }
    // First equation.
    if (begin == spline_end::not_a_knot && N == 2) {
        c(4, 1) = Real(1);
        c(3, 1) = Real(1);
        c(2, 1) = Real(2) * c(4, 2);
    } else if (begin == spline_end::not_a_knot) {
        c(4, 1) = c(3, 3);
        c(3, 1) = c(3, 2) + c(3, 3);
        c(2, 1) = ((c(3, 2) + Real(2) * c(3, 1)) * c(4, 2) * c(3, 3) + c(3, 2) * c(3, 2) * c(4, 3)) / c(3, 1);
    } else if (begin == spline_end::slope) {
        c(4, 1) = Real(1);
        c(3, 1) = Real(0);
    } else {
        c(4, 1) = Real(2);
        c(3, 1) = Real(1);
        c(2, 1) = Real(3) * c(4, 2) - c(3, 2) / Real(2) * c(2, 1);
    }
    // Interior equations, eliminated forward.
    for (std::size_t m = 2; m + 1 <= N; ++m) {
        const Real G = -c(3, m + 1) / c(4, m - 1);
        c(2, m) = G * c(2, m - 1) + Real(3) * (c(3, m) * c(4, m + 1) + c(3, m + 1) * c(4, m));
        c(4, m) = G * c(3, m - 1) + Real(2) * (c(3, m) + c(3, m + 1));
    }
    // Last equation.
    Closing closing = Closing::given_slope;
    if (end == spline_end::slope) {
        closing = Closing::given_slope;
    } else if (end == spline_end::second_derivative) {
        closing = Closing::second;
    } else if (N == 2) {
        closing = begin == spline_end::not_a_knot ? Closing::straight_line : Closing::no_third;
    } else if (N == 3 && begin == spline_end::not_a_knot) {
        closing = Closing::no_third;
    } else {
        closing = Closing::not_a_knot;
    }
    Real G{};
    switch (closing) {
        case Closing::given_slope:
            break;
        case Closing::straight_line:
            c(2, N) = c(4, N);
            break;
        case Closing::no_third:
            c(2, N) = Real(2) * c(4, N);
            c(4, N) = Real(1);
            G = Real(-1) / c(4, N - 1);
            break;
        case Closing::second:
            c(2, N) = Real(3) * c(4, N) + c(3, N) / Real(2) * c(2, N);
            c(4, N) = Real(2);
            G = Real(-1) / c(4, N - 1);
            break;
        case Closing::not_a_knot:
            G = c(3, N - 1) + c(3, N);
            c(2, N) = ((c(3, N) + Real(2) * G) * c(4, N) * c(3, N - 1) +
                       c(3, N) * c(3, N) * (c(1, N - 1) - c(1, N - 2)) / c(3, N - 1)) /
                      G;
            G = -G / c(4, N - 1);
            c(4, N) = c(3, N - 1);
            break;
    }
    if (closing == Closing::no_third || closing == Closing::second || closing == Closing::not_a_knot) {
        c(4, N) = G * c(3, N - 1) + c(4, N);
        c(2, N) = (G * c(2, N - 1) + c(2, N)) / c(4, N);
    }
    // Back substitution.
    for (std::size_t j = N - 1; j >= 1; --j) c(2, j) = (c(2, j) - c(3, j) * c(2, j + 1)) / c(4, j);
    // Polynomial coefficients of each piece from the values and slopes at its ends.
    for (std::size_t i = 2; i <= N; ++i) {
        const Real DXNOT = c(3, i);
        const Real DIVDF1 = (c(1, i) - c(1, i - 1)) / DXNOT;
        const Real DIVDF3 = c(2, i - 1) + c(2, i) - Real(2) * DIVDF1;
        c(3, i - 1) = Real(2) * (DIVDF1 - c(2, i - 1) - DIVDF3) / DXNOT;
        c(4, i - 1) = (DIVDF3 / DXNOT) * (Real(6) / DXNOT);
    }
}

template <class Real>
Real CUBVAL(std::span<const Real> XKNOT, std::span<const Real> COEF, Real X1, SearchHint& hint) {
    const std::size_t KNOT = usable_knots(XKNOT, COEF);
    if (KNOT == 0) return Real(0);
    if (KNOT == 1 || X1 <= XKNOT[0]) return COEF[0];
    if (X1 >= XKNOT[KNOT - 1]) return entry(COEF, 1, KNOT);
    const auto I = static_cast<std::size_t>(INTERV(XKNOT.first(KNOT - 1), X1, hint).LEFT);
    const Real H = X1 - XKNOT[I - 1];
    return ((H * entry(COEF, 4, I) / Real(3) + entry(COEF, 3, I)) * Real(0.5) * H + entry(COEF, 2, I)) * H +
           entry(COEF, 1, I);
}

namespace {

// The integral from X1 to X2 (X1 <= X2) by the integral `part` of a piece from its left knot
// over a length h; the end pieces continue beyond the knots.
template <class Real, class Part>
Real integral(std::span<const Real> XKNOT, std::span<const Real> COEF, Real X1, Real X2, SearchHint& hint, Part part) {
    const std::size_t KNOT = usable_knots(XKNOT, COEF);
    if (KNOT < 2) return Real(0);
    if (X1 > X2) return -integral(XKNOT, COEF, X2, X1, hint, part);
    const auto pieces = XKNOT.first(KNOT - 1);
    const auto I1 = static_cast<std::size_t>(INTERV(pieces, X1, hint).LEFT);
    const auto I2 = static_cast<std::size_t>(INTERV(pieces, X2, hint).LEFT);
    Real result = part(X2 - XKNOT[I2 - 1], I2) - part(X1 - XKNOT[I1 - 1], I1);
    for (std::size_t i = I1; i < I2; ++i) result += part(XKNOT[i] - XKNOT[i - 1], i);
    return result;
}

}  // namespace

template <class Real>
Real CUBINT(std::span<const Real> XKNOT, std::span<const Real> COEF, Real X1, Real X2, SearchHint& hint) {
    return integral(XKNOT, COEF, X1, X2, hint, [&](Real h, std::size_t i) {
        return (((h * entry(COEF, 4, i) / Real(4) + entry(COEF, 3, i)) * h / Real(3) + entry(COEF, 2, i)) * h /
                    Real(2) +
                entry(COEF, 1, i)) *
               h;
    });
}

template <class Real>
Real CUBINT2(std::span<const Real> XKNOT, std::span<const Real> COEF, Real X1, Real X2, SearchHint& hint) {
    return integral(XKNOT, COEF, X1, X2, hint, [&](Real h, std::size_t i) {
        return h * h *
               (entry(COEF, 1, i) / Real(2) +
                ((h * entry(COEF, 4, i) / Real(30) + entry(COEF, 3, i) / Real(8)) * h + entry(COEF, 2, i) / Real(3)) *
                    h);
    });
}

template void CUBSPL<float>(std::span<const float>, std::span<float>, int32_t, int32_t);
template void CUBSPL<double>(std::span<const double>, std::span<double>, int32_t, int32_t);
template float CUBVAL<float>(std::span<const float>, std::span<const float>, float, SearchHint&);
template double CUBVAL<double>(std::span<const double>, std::span<const double>, double, SearchHint&);
template float CUBINT<float>(std::span<const float>, std::span<const float>, float, float, SearchHint&);
template double CUBINT<double>(std::span<const double>, std::span<const double>, double, double, SearchHint&);
template float CUBINT2<float>(std::span<const float>, std::span<const float>, float, float, SearchHint&);
template double CUBINT2<double>(std::span<const double>, std::span<const double>, double, double, SearchHint&);

}  // namespace zoradid::primitives

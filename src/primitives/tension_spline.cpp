// Interpolating spline under tension, fitted through the second derivatives at the knots.
// Beyond a moderate argument the hyperbolic ratios are formed from exp(-x), so that a high
// tension gives the polygon through the points instead of overflowing.
#include "primitives/tension_spline.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace zoradid::primitives {
namespace {

// Above this argument the ratios use exp(-x): exp(-2x) is then below the precision of a
// double, so the two forms agree, and neither sinh nor cosh is ever formed.
constexpr double large_argument = 20.0;

// The highest tension in use: the curve is then the polygon to double precision, and the
// squares and reciprocals of the tension stay finite.
constexpr double highest_tension = 1.0e150;

// Range limits and coefficients: single-precision values held in double precision.
constexpr double limit1 = static_cast<double>(2.2f);
constexpr double limit2 = static_cast<double>(3.9f);
constexpr double limit3 = static_cast<double>(5.1f);
constexpr double limit4 = static_cast<double>(6.1f);

struct Rational {
    double P[5];  // P1..P5 (unused trailing terms 0)
    double Q[3];  // Q0..Q2
};

// XS ((((P5 XS + P4) XS + P3) XS + P2) XS + P1) XS + 1) / ((Q2 XS + Q1) XS + Q0)
double rational(const Rational& r, double XS, int terms) {
    double poly = r.P[terms - 1];
    for (int k = terms - 2; k >= 0; --k) poly = poly * XS + r.P[k];
    return XS * (poly * XS + 1.0) / ((r.Q[2] * XS + r.Q[1]) * XS + r.Q[0]);
}

constexpr Rational sinhm1{
    {0.03980882838368416, 0.0007153147598728538, 6.121898422861705E-6, 2.2758166906555743E-8, 0.0},
    {6.0, -0.06114702671766281, 0.0002063826977973804}};
constexpr Rational sinhm2{
    {0.04250241443514824, 0.000833264784887433, 8.492134838888887E-6, 4.737318093361864E-8, 1.2909415203488095E-10},
    {6.0, -0.04498551785945892, 0.00010600851237541065}};
constexpr Rational sinhm3{
    {0.0428888164460659, 0.0008504476281814277, 8.84775636222912E-6, 5.1152944990917604E-8, 1.551939410315839E-10},
    {6.000001430511475, -0.04266775771975517, 9.331288310931996E-5}};
constexpr Rational sinhm4{
    {0.043253522366285324, 0.0008665593923069537, 9.201195098285098E-6, 5.457928153873581E-8, 1.8807062851511347E-10},
    {6.000050067901611, -0.040493883192539215, 8.24891758384183E-5}};
constexpr Rational coshm1{
    {0.07444372028112411, 0.002062707208096981, 2.705401311686728E-5, 1.8166691972965054E-7, 5.522006185643136E-10},
    {2.0, -0.01777922548353672, 5.14609637320973E-5}};

// cosh(u) - 1 times exp(-m), for 0 <= u <= m.
double scaled_coshm(double u, double m) { return (std::exp(u - m) + std::exp(-u - m)) / 2.0 - std::exp(-m); }

// sinh(a) / sinh(b) for a >= 0 and b > large_argument.
double sinh_ratio(double a, double b) { return std::exp(a - b) * -std::expm1(-2.0 * a) / -std::expm1(-2.0 * b); }

// Y(row, i) of a 3 x N table, both from 1.
template <class Table>
auto& entry(Table& table, std::size_t row, std::size_t i) {
    return table[3 * (i - 1) + (row - 1)];
}

}  // namespace

namespace tension {

void SNHCSH(double& SINHM, double& COSHM, double X, int32_t ISW) {
    const double AX = std::fabs(X);
    if (ISW == -1) {
        const double XS = AX * AX;
        if (AX <= limit1) {
            SINHM = rational(sinhm1, XS, 4);
        } else if (AX <= limit2) {
            SINHM = rational(sinhm2, XS, 5);
        } else if (AX <= limit3) {
            SINHM = rational(sinhm3, XS, 5);
        } else if (AX <= limit4) {
            SINHM = rational(sinhm4, XS, 5);
        } else {
            const double E = std::exp(AX);
            SINHM = (E - 1.0 / E) / (2.0 * AX) - 1.0;
        }
        return;
    }
    if (AX <= limit1) {
        const double XS = AX * AX;
        COSHM = rational(coshm1, XS, 5);
        if (ISW == 0) SINHM = rational(sinhm1, XS, 4);
    } else {
        const double E = std::exp(AX);
        COSHM = (1.0 / E + E) / 2.0 - 1.0;
        if (ISW == 0) SINHM = (E - 1.0 / E) / (2.0 * AX) - 1.0;
    }
}

void TERMS(double& DIAG, double& SDIAG, double SIGMA, double DEL) {
    if (SIGMA == 0.0) {
        DIAG = DEL / 3.0;
        SDIAG = DEL / 6.0;
        return;
    }
    const double SIGDEL = SIGMA * DEL;
    if (SIGDEL > large_argument) {
        // (coth s - 1/s) / sigma and (1/s - 1/sinh s) / sigma.
        const double q = std::exp(-SIGDEL);
        const double one_less = -std::expm1(-2.0 * SIGDEL);
        DIAG = ((1.0 + q * q) / one_less - 1.0 / SIGDEL) / SIGMA;
        SDIAG = (1.0 / SIGDEL - 2.0 * q / one_less) / SIGMA;
        return;
    }
    double SINHM = 0.0, COSHM = 0.0;
    SNHCSH(SINHM, COSHM, SIGDEL, 0);
    const double DENOM = SIGMA * SIGDEL * (1.0 + SINHM);
    DIAG = (COSHM - SINHM) / DENOM;
    SDIAG = SINHM / DENOM;
}

void CEEZ(double DEL1, double DEL2, double SIGMA, double& C1, double& C2, double& C3, int32_t N) {
    if (N == 2) {
        C1 = -1.0 / DEL1;
        C2 = -C1;
        return;
    }
    if (SIGMA == 0.0) {
        const double DEL = DEL2 - DEL1;
        C1 = -(DEL1 + DEL2) / (DEL1 * DEL2);
        C2 = DEL2 / (DEL1 * DEL);
        C3 = -DEL1 / (DEL2 * DEL);
        return;
    }
    const double u1 = std::fabs(SIGMA * DEL1);
    const double u2 = std::fabs(SIGMA * DEL2);
    const double m = std::max(u1, u2);
    if (m > large_argument) {
        // The same ratios with every cosh - 1 scaled by exp(-m); 2 sinh(DELP) sinh(DELM) is
        // cosh(sigma DEL2) - cosh(sigma DEL1).
        const double coshm1_scaled = scaled_coshm(u1, m);
        const double coshm2_scaled = scaled_coshm(u2, m);
        const double product = coshm2_scaled - coshm1_scaled;
        const double DENOM = coshm1_scaled * (DEL2 - DEL1) - DEL1 * product;
        C1 = product / DENOM;
        C2 = -coshm2_scaled / DENOM;
        C3 = coshm1_scaled / DENOM;
        return;
    }
    double COSHM1 = 0.0, COSHM2 = 0.0, SINHMP = 0.0, SINHMM = 0.0, unused = 0.0;
    SNHCSH(unused, COSHM1, SIGMA * DEL1, 1);
    SNHCSH(unused, COSHM2, SIGMA * DEL2, 1);
    const double DELP = SIGMA * (DEL2 + DEL1) / 2.0;
    const double DELM = SIGMA * (DEL2 - DEL1) / 2.0;
    SNHCSH(SINHMP, unused, DELP, -1);
    SNHCSH(SINHMM, unused, DELM, -1);
    const double product = DELP * DELM * (1.0 + SINHMP) * (1.0 + SINHMM);
    const double DENOM = COSHM1 * (DEL2 - DEL1) - 2.0 * DEL1 * product;
    C1 = 2.0 * product / DENOM;
    C2 = -COSHM2 / DENOM;
    C3 = COSHM1 / DENOM;
}

int32_t INTRVL(double T, std::span<const double> X, SearchHint& hint) {
    const auto N = static_cast<int64_t>(X.size());
    if (N < 3) return 1;
    auto x = [&](int64_t i) { return X[static_cast<std::size_t>(i - 1)]; };
    int64_t I = hint.ILO;
    if (I >= N || I < 1) I = N / 2;
    auto kept = [&](int64_t i) {
        hint.ILO = static_cast<int32_t>(i);
        return static_cast<int32_t>(i);
    };
    int64_t IL = 0, IH = 0;
    if (T < x(I)) {
        if (T <= x(2)) return kept(1);
        IL = 2;
        IH = I;
    } else {
        if (T <= x(I + 1)) return kept(I);
        if (T >= x(N - 1)) return kept(N - 1);
        IL = I + 1;
        IH = N - 1;
    }
    // Bisection: each step returns or narrows IL..IH. On a list that is not increasing it
    // stops at the end of its bracket, and a bracket that starts empty (T below X(I) but above
    // X(2), I = 1) gives its upper end.
    while (IL < IH) {
        I = (IL + IH) / 2;
        if (T < x(I)) {
            if (I == IL) return kept(IL);
            IH = I;
        } else if (T > x(I + 1)) {
            IL = I + 1;
        } else {
            return kept(I);
        }
    }
    return kept(IH);
}

}  // namespace tension

int32_t TCUBSPL(std::span<const double> X, std::span<double> Y, double SLP1, double SLPN, int32_t ISLPSW,
                double SIGMA) {
    using namespace tension;
    const std::size_t N = X.size();
    if (N <= 1 || Y.size() < 3 * N) return tension_status::too_few_points;
    auto x = [&](std::size_t i) { return X[i - 1]; };
    auto y = [&](std::size_t row, std::size_t i) -> double& { return entry(Y, row, i); };
    if (!(x(N) > x(1))) return tension_status::not_increasing;
    const double SIGMAP = std::min(std::fabs(SIGMA) * static_cast<double>(N - 1) / (x(N) - x(1)), highest_tension);

    double C1 = 0.0, C2 = 0.0, C3 = 0.0;
    double start_slope = SLP1;
    if (ISLPSW >= 2) {
        const double DELX1 = x(2) - x(1);
        const double DELX2 = N == 2 ? 2.0 * DELX1 : x(3) - x(1);
        if (!(DELX1 > 0.0) || !(DELX2 > DELX1)) return tension_status::not_increasing;
        CEEZ(DELX1, DELX2, SIGMAP, C1, C2, C3, static_cast<int32_t>(std::min<std::size_t>(N, 3)));
        start_slope = C1 * y(1, 1) + C2 * y(1, 2);
        if (N > 2) start_slope += C3 * y(1, 3);
    }
    double end_slope = SLPN;
    if (ISLPSW == end_slopes::start_given || ISLPSW == end_slopes::both_estimated) {
        const double DELXN = x(N) - x(N - 1);
        const double DELXNM = N == 2 ? 2.0 * DELXN : x(N) - x(N - 2);
        if (!(DELXN > 0.0) || !(DELXNM > DELXN)) return tension_status::not_increasing;
        CEEZ(-DELXN, -DELXNM, SIGMAP, C1, C2, C3, static_cast<int32_t>(std::min<std::size_t>(N, 3)));
        end_slope = C1 * y(1, N) + C2 * y(1, N - 1);
        if (N > 2) end_slope += C3 * y(1, N - 2);
    }

    // The tridiagonal system for the second derivatives, eliminated forward in rows 2 and 3.
    const double DELX1 = x(2) - x(1);
    if (!(DELX1 > 0.0)) return tension_status::not_increasing;
    double DX1 = (y(1, 2) - y(1, 1)) / DELX1;
    double DIAG1 = 0.0, SDIAG1 = 0.0;
    TERMS(DIAG1, SDIAG1, SIGMAP, DELX1);
    y(2, 1) = (DX1 - start_slope) / DIAG1;
    y(3, 1) = SDIAG1 / DIAG1;
    for (std::size_t i = 2; i + 1 <= N; ++i) {
        const double DELX2 = x(i + 1) - x(i);
        if (!(DELX2 > 0.0)) return tension_status::not_increasing;
        const double DX2 = (y(1, i + 1) - y(1, i)) / DELX2;
        double DIAG2 = 0.0, SDIAG2 = 0.0;
        TERMS(DIAG2, SDIAG2, SIGMAP, DELX2);
        const double DIAG = DIAG1 + DIAG2 - SDIAG1 * y(3, i - 1);
        y(2, i) = (DX2 - DX1 - SDIAG1 * y(2, i - 1)) / DIAG;
        y(3, i) = SDIAG2 / DIAG;
        DX1 = DX2;
        DIAG1 = DIAG2;
        SDIAG1 = SDIAG2;
    }
    const double DIAG = DIAG1 - SDIAG1 * y(3, N - 1);
    y(2, N) = (end_slope - DX1 - SDIAG1 * y(2, N - 1)) / DIAG;
    for (std::size_t i = N - 1; i >= 1; --i) y(2, i) -= y(3, i) * y(2, i + 1);
    y(3, 1) = SIGMAP;
    return tension_status::ok;
}

double TCUBVAL(std::span<const double> X, std::span<const double> Y, double T, SearchHint& hint) {
    const std::size_t N = std::min(X.size(), Y.size() / 3);
    if (N == 0) return 0.0;
    if (N == 1) return Y[0];
    const auto knots = X.first(N);
    const auto IM1 = static_cast<std::size_t>(tension::INTRVL(T, knots, hint));
    const std::size_t I = IM1 + 1;
    auto x = [&](std::size_t i) { return X[i - 1]; };
    auto y = [&](std::size_t row, std::size_t i) { return entry(Y, row, i); };
    const double SIGMAP = y(3, 1);
    const double DEL1 = T - x(IM1);
    const double DEL2 = x(I) - T;
    const double DELS = x(I) - x(IM1);
    const double SUM = (y(1, I) * DEL1 + y(1, IM1) * DEL2) / DELS;
    if (SIGMAP == 0.0) return SUM - DEL1 * DEL2 * (y(2, I) * (DEL1 + DELS) + y(2, IM1) * (DEL2 + DELS)) / (6.0 * DELS);
    const double SIGDEL = SIGMAP * DELS;
    if (SIGDEL > large_argument) {
        // D (1 + sinhm(sigma D)) / (1 + sinhm(sigma DELS)) - D, with the ratio of sinh formed
        // from exp(-x).
        auto term = [&](double second, double D) {
            if (second == 0.0) return 0.0;
            const double ratio = sinh_ratio(SIGMAP * std::fabs(D), SIGDEL);
            return second * (std::copysign(1.0, D) * DELS * ratio - D);
        };
        return SUM + (term(y(2, I), DEL1) + term(y(2, IM1), DEL2)) / (SIGDEL * SIGMAP);
    }
    double SS = 0.0, S1 = 0.0, S2 = 0.0, unused = 0.0;
    tension::SNHCSH(SS, unused, SIGDEL, -1);
    tension::SNHCSH(S1, unused, SIGMAP * DEL1, -1);
    tension::SNHCSH(S2, unused, SIGMAP * DEL2, -1);
    return SUM + (y(2, I) * DEL1 * (S1 - SS) + y(2, IM1) * DEL2 * (S2 - SS)) / (SIGDEL * SIGMAP * (1.0 + SS));
}

}  // namespace zoradid::primitives

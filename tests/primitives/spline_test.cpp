// Cubic spline, interval searches and the tension spline.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "primitives/cubic_spline.hpp"
#include "primitives/interval_search.hpp"
#include "primitives/tension_spline.hpp"
#include "support/time_limit.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

using primitives::SearchHint;

// --- cubic spline ---

double cubic(double x) { return x * x * x - 2 * x; }

// Fits and evaluates one cubic spline. CUBSPL overwrites c in place with four numbers per knot:
// value, slope, second and third derivative, the last two describing the piece to the right of the
// knot.
struct Spline {
    std::vector<double> knots;
    std::vector<double> c;
    // The codes say what is known at an end: 0 nothing, 1 the slope, 2 the second derivative, with
    // the number itself in begin_data or end_data. The list must not be empty, since the body
    // writes to the first and last columns. Because knots is declared before c, c can be sized
    // from the moved-in list.
    Spline(std::vector<double> x, double (*f)(double), int32_t begin, int32_t end, double begin_data = 0,
           double end_data = 0)
        : knots(std::move(x)), c(4 * knots.size(), 0.0) {
        for (std::size_t i = 0; i < knots.size(); ++i) c[4 * i] = f(knots[i]);
        // End data travels in the slope slot of the first and last columns, so it must be in place
        // before the fit. With 5 knots the last slot is c[17].
        c[1] = begin_data;
        c[4 * (knots.size() - 1) + 1] = end_data;
        const int32_t n = static_cast<int32_t>(knots.size());
        CUBSPL(&n, knots.data(), c.data(), &begin, &end);
    }
    // Row and knot both count from 1, so at(2, 3) reads c[9], the slope at the third knot.
    double at(int row, std::size_t i) const { return c[4 * (i - 1) + row - 1]; }
    double value(double x) const {
        const int32_t n = static_cast<int32_t>(knots.size());
        return CUBVAL(&n, knots.data(), c.data(), &x);
    }
};

TEST(CubicSpline, ReproducesACubicUnderEveryEndCondition) {
    const std::vector<double> x{0, 1, 2.5, 3, 5};
    // The end data are the cubic's own derivatives, 3x^2 - 2 giving -2 at 0 and 73 at 5, and 6x
    // giving 0 and 30. Any other numbers would bend the fit away from the cubic.
    const Spline fits[] = {{x, cubic, 0, 0}, {x, cubic, 1, 1, -2, 73}, {x, cubic, 2, 2, 0, 30}};
    for (const auto& s : fits) {
        // Second and third derivatives belong to pieces, so this loop stops one knot short of the
        // end, while the slopes below are checked at all five knots.
        for (std::size_t i = 1; i < x.size(); ++i) {
            EXPECT_NEAR(s.at(4, i), 6.0, 1e-9);
            EXPECT_NEAR(s.at(3, i), 6.0 * x[i - 1], 1e-9);
        }
        for (std::size_t i = 1; i <= x.size(); ++i) EXPECT_NEAR(s.at(2, i), 3 * x[i - 1] * x[i - 1] - 2, 1e-9);
        for (double t = 0.05; t < 5; t += 0.37) EXPECT_NEAR(s.value(t), cubic(t), 1e-9) << t;
    }
}

TEST(CubicSpline, TwoAndThreePoints) {
    // With two points and nothing known at either end, the fit is the straight line through them.
    const Spline line(
        {0, 2}, [](double x) { return 1 + 2 * x; }, 0, 0);
    EXPECT_DOUBLE_EQ(line.at(2, 1), 2);
    EXPECT_DOUBLE_EQ(line.at(2, 2), 2);
    EXPECT_DOUBLE_EQ(line.at(3, 1), 0);
    EXPECT_DOUBLE_EQ(line.at(4, 1), 0);
    // A slope of 0 fixed at x = 0, with the other end free, leaves a parabola through (0, 1) and
    // (2, 5). That is 1 + x^2, hence second derivative 2 and slope 4 at x = 2.
    const Spline parabola_end(
        {0, 2}, [](double x) { return 1 + 2 * x; }, 1, 0, 0.0);
    EXPECT_DOUBLE_EQ(parabola_end.at(2, 1), 0);
    EXPECT_DOUBLE_EQ(parabola_end.at(3, 1), 2);
    EXPECT_DOUBLE_EQ(parabola_end.at(4, 1), 0);
    EXPECT_DOUBLE_EQ(parabola_end.at(2, 2), 4);
    // Three points with both ends free give the single parabola through them, so both pieces share
    // second derivative 2 and have no third derivative.
    const Spline square(
        {0, 1, 3}, [](double x) { return x * x; }, 0, 0);
    for (std::size_t i = 1; i <= 3; ++i) EXPECT_NEAR(square.at(2, i), 2 * square.knots[i - 1], 1e-12);
    EXPECT_NEAR(square.at(3, 1), 2, 1e-12);
    EXPECT_NEAR(square.at(3, 2), 2, 1e-12);
    EXPECT_NEAR(square.at(4, 1), 0, 1e-12);
    EXPECT_NEAR(square.at(4, 2), 0, 1e-12);
    // End codes below 1 act as 0 (the three-point case too), above 1 as 2.
    const Spline negative(
        {0, 1, 3}, [](double x) { return x * x; }, -1, -7);
    // Exact equality is meant: an out-of-range code has to follow the same arithmetic as the code
    // it stands for, not merely come close.
    EXPECT_EQ(negative.c, square.c);
    const std::vector<double> x{0, 1, 2.5, 3, 5};
    EXPECT_EQ(Spline(x, cubic, 3, 9, 0, 30).c, Spline(x, cubic, 2, 2, 0, 30).c);
}

TEST(CubicSpline, EvaluationIsHeldAtTheEndsAndExactAtKnots) {
    const std::vector<double> x{0, 1, 2.5, 3, 5};
    const Spline s(x, cubic, 0, 0);
    for (double t : {-100.0, -1.0, 0.0}) EXPECT_EQ(s.value(t), cubic(0));
    // Outside the knots the value stays at the end value, here 125 - 10 = 115. Continuing the last
    // piece would give about 1e27 at 1e9.
    for (double t : {5.0, 6.0, 1e9}) EXPECT_EQ(s.value(t), cubic(5));
    for (std::size_t i = 1; i < x.size(); ++i) EXPECT_NEAR(s.value(x[i]), cubic(x[i]), 1e-12);
    // One knot gives its value, none gives 0.
    int32_t one = 1, none = 0;
    double knot = 2, coef[4] = {7, 0, 0, 0}, t = 50;
    EXPECT_EQ(CUBVAL(&one, &knot, coef, &t), 7.0);
    EXPECT_EQ(CUBVAL(&none, &knot, coef, &t), 0.0);
}

TEST(CubicSpline, FewerThanTwoPointsWriteNothing) {
    // One column of four numbers is all the room there is, and the values differ so that a write
    // to any slot would most likely show.
    std::vector<double> c{1, 2, 3, 4};
    const double x = 0;
    for (int32_t n : {1, 0, -3}) {
        const int32_t code = 0;
        CUBSPL(&n, &x, c.data(), &code, &code);
        EXPECT_EQ(c, (std::vector<double>{1, 2, 3, 4}));
    }
}

TEST(CubicSpline, IntegralsOfTheCubic) {
    const std::vector<double> x{0, 1, 2.5, 3, 5};
    const Spline s(x, cubic, 0, 0);
    // One hint is handed to all the integrals below, so each search starts from what an earlier
    // one left. The results must not depend on that.
    SearchHint hint;
    auto primitive = [](double t) { return t * t * t * t / 4 - t * t; };
    const std::span<const double> knots(s.knots), coef(s.c);
    EXPECT_NEAR(primitives::CUBINT(knots, coef, 0.5, 4.2, hint), primitive(4.2) - primitive(0.5), 1e-9);
    // The same integral as a plain number: 60.1524 at 4.2 minus -0.234375 at 0.5.
    EXPECT_NEAR(primitives::CUBINT(knots, coef, 0.5, 4.2, hint), 60.386775, 1e-6);
    // Unlike CUBVAL, the integral does not hold the end value outside the knots. Holding cubic(0)
    // = 0 would give 0 here instead of 0.75.
    EXPECT_NEAR(primitives::CUBINT(knots, coef, -1.0, 0.0, hint), 0.75, 1e-12);  // the first piece continued
    // Swapped limits change only the sign.
    EXPECT_NEAR(primitives::CUBINT(knots, coef, 4.2, 0.5, hint), -60.386775, 1e-6);
    // Weighted by the distance from the left knot of the piece holding x.
    // The integral of (x^3 - 2x)(x - k) over each piece's part of 0.5..4.2, k its left knot.
    auto weighted_primitive = [](double t, double k) {
        // Antiderivative of x^4 - k x^3 - 2x^2 + 2k x, which is the product multiplied out.
        return std::pow(t, 5) / 5 - k * std::pow(t, 4) / 4 - 2 * t * t * t / 3 + k * t * t;
    };
    // The weight drops back to zero at every knot, so the range must be cut there and each part
    // given its own left knot: 3 to 4.2, for example, is weighted by x - 3.
    const double cuts[] = {0.5, 1, 2.5, 3, 4.2}, lefts[] = {0, 1, 2.5, 3};
    double weighted = 0;
    for (int i = 0; i < 4; ++i)
        weighted += weighted_primitive(cuts[i + 1], lefts[i]) - weighted_primitive(cuts[i], lefts[i]);
    EXPECT_NEAR(primitives::CUBINT2(knots, coef, 0.5, 4.2, hint), weighted, 1e-9);
    EXPECT_NEAR(primitives::CUBINT2(knots, coef, 0.5, 4.2, hint), 41.7588, 1e-4);
}

TEST(CubicSpline, SinglePrecisionInstanceReproducesACubic) {
    const std::vector<float> x{0, 1, 2.5f, 3, 5};
    std::vector<float> c(20, 0);
    for (std::size_t i = 0; i < x.size(); ++i) c[4 * i] = static_cast<float>(cubic(x[i]));
    primitives::CUBSPL<float>(x, c, 0, 0);
    SearchHint hint;
    // The looser tolerance allows for float rounding: near the largest value, 115, neighbouring
    // floats are already about 8e-6 apart.
    for (float t = 0.05f; t < 5; t += 0.37f) EXPECT_NEAR(primitives::CUBVAL<float>(x, c, t, hint), cubic(t), 2e-4) << t;
    // c[16] is the value slot of the fifth and last knot, so evaluation past the end is held there
    // in this instance too.
    EXPECT_EQ(primitives::CUBVAL<float>(x, c, 7.0f, hint), c[16]);
}

// --- interval searches ---

struct Search {
    // The left position counts from 1. The flag is 0 for a point inside the list, -1 for one
    // before it and 1 for one beyond it; which side an end knot falls on depends on the direction
    // of the search.
    int32_t left, flag;
    bool operator==(const Search&) const = default;
};

Search interv(const std::vector<double>& xt, double x) {
    Search r{};
    const int32_t n = static_cast<int32_t>(xt.size());
    INTERV(xt.data(), &n, &x, &r.left, &r.flag);
    return r;
}

Search rinterv(const std::vector<double>& xt, double x) {
    Search r{};
    const int32_t n = static_cast<int32_t>(xt.size());
    RINTERV(xt.data(), &n, &x, &r.left, &r.flag);
    return r;
}

// Intervals are closed on the left, so the answer is the last knot not above x. For x = 1, which
// sits at positions 2 and 3, that is 3, and x = 8 on the last knot already counts as beyond. NaN
// is reported like a point past the end.
TEST(IntervalSearch, AscendingListWithRepeatedKnots) {
    const std::vector<double> xt{0, 1, 1, 2, 3, 5, 8};
    const std::vector<double> other{-50, -40, -30, -20, -10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    struct Case {
        double x;
        Search want;
    } cases[] = {{-1, {1, -1}}, {0, {1, 0}}, {1, {3, 0}}, {2, {4, 0}},
                 {7.9, {6, 0}}, {8, {7, 1}}, {9, {7, 1}}, {std::numeric_limits<double>::quiet_NaN(), {7, 1}}};
    // Every case after every other, and after a search on a longer list: the kept interval
    // never changes a result.
    for (const auto& before : cases)
        for (const auto& c : cases) {
            // The result is dropped on purpose: this call only moves the kept interval.
            interv(xt, before.x);
            EXPECT_EQ(interv(xt, c.x), c.want) << c.x << " after " << before.x;
            // 95 lies in interval 15 of the longer list, a position that does not exist in the
            // seven knots of xt. A kept position used without checking it against the new length
            // would read past the end.
            interv(other, 95);
            EXPECT_EQ(interv(xt, c.x), c.want) << c.x << " after a longer list";
        }
}

TEST(IntervalSearch, DescendingListWithRepeatedKnots) {
    // For falling lists the intervals are closed at their lower, right-hand end: x = 1 gives 4,
    // since knot 4 is 2 and knot 5 is 1. So x = 8 on the first knot counts as before the list,
    // while x = 0 on the last is still inside. NaN lands before the list, opposite to INTERV.
    const std::vector<double> xt{8, 5, 3, 2, 1, 1, 0};
    const std::vector<double> other{100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0, -10, -20};
    struct Case {
        double x;
        Search want;
    } cases[] = {{9, {1, -1}}, {8, {1, -1}}, {7.9, {1, 0}}, {2, {3, 0}},
                 {1, {4, 0}},  {0, {6, 0}},  {-1, {7, 1}},  {std::numeric_limits<double>::quiet_NaN(), {1, -1}}};
    for (const auto& before : cases)
        for (const auto& c : cases) {
            rinterv(xt, before.x);
            EXPECT_EQ(rinterv(xt, c.x), c.want) << c.x << " after " << before.x;
            // -15 lies in interval 12 of the longer list, again beyond the seven knots of xt.
            rinterv(other, -15);
            EXPECT_EQ(rinterv(xt, c.x), c.want) << c.x << " after a longer list";
        }
}

TEST(IntervalSearch, OneKnotAndNone) {
    // With one knot there is no inside. A point on the knot counts as beyond it in the ascending
    // search and before it in the descending one.
    EXPECT_EQ(interv({2}, 2), (Search{1, 1}));
    EXPECT_EQ(interv({2}, 1), (Search{1, -1}));
    EXPECT_EQ(rinterv({2}, 2), (Search{1, -1}));
    EXPECT_EQ(rinterv({2}, 1), (Search{1, 1}));
    Search r{};
    const double x = 1;
    for (int32_t n : {0, -5}) {
        // The null list shows that a count of zero or less must be answered without reading any
        // knot.
        INTERV(nullptr, &n, &x, &r.left, &r.flag);
        EXPECT_EQ(r, (Search{1, -1}));
        RINTERV(nullptr, &n, &x, &r.left, &r.flag);
        EXPECT_EQ(r, (Search{1, -1}));
    }
}

TEST(IntervalSearch, AgreesWithAPlainScanOnLongListsFromAnyStart) {
    std::vector<double> up(1000);
    // Knots are whole multiples of 1.5 and start 0, 0, 1.5, 3, 3. They are exact in float as well,
    // so the float and double searches compare the same numbers.
    for (std::size_t i = 0; i < up.size(); ++i) up[i] = std::floor(static_cast<double>(i) * 0.7) * 1.5;  // with repeats
    std::vector<double> down(up.rbegin(), up.rend());
    const std::vector<float> up_single(up.begin(), up.end());
    SearchHint hint, reverse_hint, single_hint;
    for (int k = 0; k < 3000; ++k) {
        // The stride makes x jump about the list instead of creeping along it, so the hint is
        // often far from the answer. Values are multiples of a quarter starting at -5, and those
        // below 0 fall before the list.
        const double x = std::floor(std::fmod(k * 377.31, 1060.0)) / 4.0 - 5.0;  // exact in float too
        int32_t want = 0;
        // Reference answer: the one-based position of the last knot not above x, or 0 if there is
        // none. In that case only the flag is compared, as the search does not report 0 as a
        // position.
        for (std::size_t i = 0; i < up.size(); ++i)
            if (up[i] <= x) want = static_cast<int32_t>(i + 1);
        const auto got = primitives::INTERV<double>(up, x, hint);
        if (want == 0) {
            EXPECT_EQ(got.MFLAG, -1);
        } else if (want == 1000) {
            EXPECT_EQ(got.MFLAG, 1);
        } else {
            ASSERT_EQ(got.LEFT, want) << x;
            EXPECT_EQ(got.MFLAG, 0);
        }
        const auto r = primitives::RINTERV<double>(down, x, reverse_hint);
        if (r.MFLAG == 0) {
            // LEFT counts from 1, so down[LEFT] is the lower end of the interval, which it
            // includes, and down[LEFT - 1] the upper end, which it excludes.
            ASSERT_LE(down[r.LEFT], x);
            ASSERT_LT(x, down[r.LEFT - 1]);
        }
        const auto single = primitives::INTERV<float>(up_single, static_cast<float>(x), single_hint);
        EXPECT_EQ(single.LEFT, got.LEFT);
        EXPECT_EQ(single.MFLAG, got.MFLAG);
    }
}

// --- tension spline ---

struct Tension {
    // y holds three numbers per point: the value, the second derivative written by the fit, and a
    // third slot, which in the first point receives the scaled tension that TCUBVAL works with.
    std::vector<double> x, y;
    // Starts at a value that no test expects, so a status that was never written shows up.
    int32_t ierr = -9;
    // For slopes, 0 means both end slopes are given in slp1 and slpn, and 3 means both are
    // estimated from the data. As in Spline, x must be declared before y, which takes its size
    // from it.
    Tension(std::vector<double> abscissae, double (*f)(double), int32_t slopes, double sigma, double slp1 = 0,
            double slpn = 0)
        : x(std::move(abscissae)), y(3 * x.size(), 0.0) {
        for (std::size_t i = 0; i < x.size(); ++i) y[3 * i] = f(x[i]);
        const int32_t n = static_cast<int32_t>(x.size());
        TCUBSPL(&n, x.data(), y.data(), &slp1, &slpn, &slopes, &sigma, &ierr);
    }
    double second(std::size_t i) const { return y[3 * (i - 1) + 1]; }
    double value(double t) const {
        const int32_t n = static_cast<int32_t>(x.size());
        return TCUBVAL(&n, x.data(), y.data(), &t);
    }
};

double square(double x) { return x * x; }

TEST(TensionSpline, WithoutTensionItIsTheCubicSplineOfAParabola) {
    const Tension estimated({0, 1, 2, 3}, square, 3, 0.0);
    // 0 and 6 are the slopes 2x of the parabola at its two ends, so the given and the estimated
    // fit must agree.
    const Tension given({0, 1, 2, 3}, square, 0, 0.0, 0.0, 6.0);
    for (const auto* s : {&estimated, &given}) {
        EXPECT_EQ(s->ierr, 0);
        for (std::size_t i = 1; i <= 4; ++i) EXPECT_NEAR(s->second(i), 2.0, 1e-12);
        EXPECT_EQ(s->y[2], 0.0);
        EXPECT_NEAR(s->value(1.5), 2.25, 1e-12);
        // This spline continues its end pieces outside the points, giving 1 at -1 and 16 at 4,
        // where CUBVAL would hold the end value.
        EXPECT_NEAR(s->value(-1), 1, 1e-12);
        EXPECT_NEAR(s->value(4), 16, 1e-12);
    }
}

TEST(TensionSpline, UnderTension) {
    // Only the size of the tension counts: both signs must give the same numbers, including a
    // positive scaled tension.
    for (double sigma : {1.0, -1.0}) {
        const Tension s({0, 1, 2, 3}, square, 3, sigma);
        EXPECT_EQ(s.ierr, 0);
        EXPECT_NEAR(s.y[2], 1.0, 1e-15);
        EXPECT_NEAR(s.second(1), 0.92629, 1e-5);
        EXPECT_NEAR(s.second(2), 2.401988, 1e-6);
        EXPECT_NEAR(s.second(3), 2.401988, 1e-6);
        EXPECT_NEAR(s.second(4), 0.92629, 1e-5);
        EXPECT_NEAR(s.value(1.5), 2.22814, 1e-5);
        for (double knot : {0.0, 1.0, 2.0, 3.0}) EXPECT_NEAR(s.value(knot), square(knot), 1e-12);
    }
    const Tension line(
        {0, 2}, [](double x) { return 1 + x; }, 3, 1.0);
    EXPECT_EQ(line.ierr, 0);
    EXPECT_NEAR(line.second(1), 0, 1e-15);
    EXPECT_NEAR(line.second(2), 0, 1e-15);
    // The tension is divided by the mean spacing: 1 over a spacing of 2 gives 0.5, while the unit
    // spacing above left it at 1.
    EXPECT_NEAR(line.y[2], 0.5, 1e-15);
    EXPECT_NEAR(line.value(0.5), 1.5, 1e-15);
}

TEST(TensionSpline, SatisfiesItsDifferentialEquationBetweenKnots) {
    // f'''' = sigma^2 f'': checked by finite differences on an irregular fit.
    const Tension s(
        {0, 0.7, 1.9, 2.4, 4.0, 5.5}, [](double x) { return std::sin(x) + 0.3 * x; }, 3, 2.5);
    ASSERT_EQ(s.ierr, 0);
    // The equation holds for the scaled tension stored by the fit, not for the 2.5 passed in.
    const double sigma = s.y[2];
    const double h = 1e-2;
    // The differences reach 0.02 to each side, and each t is far enough from the knots to keep
    // them inside one piece. Across a knot the third derivative may jump, which would spoil d4.
    for (double t : {0.3, 1.2, 3.1, 4.8}) {
        auto f = [&](double u) { return s.value(u); };
        const double d2 = (f(t + h) - 2 * f(t) + f(t - h)) / (h * h);
        const double d4 = (f(t + 2 * h) - 4 * f(t + h) + 6 * f(t) - 4 * f(t - h) + f(t - 2 * h)) / (h * h * h * h);
        EXPECT_NEAR(d4, sigma * sigma * d2, 0.02 * (1 + std::fabs(sigma * sigma * d2))) << t;
    }
}

TEST(TensionSpline, HighTensionTendsToThePolygon) {
    const std::vector<double> x{0, 1, 2.5, 3, 5};
    auto f = [](double t) { return std::cos(t) * 3; };
    // The largest tensions overflow if squared or put through sinh directly, so finite
    // coefficients and values are checked before closeness.
    for (double sigma : {50.0, 1e3, 1e6, 1e30, 1e300}) {
        for (int32_t slopes : {0, 1, 2, 3}) {
            const Tension s(
                x, [](double t) { return std::cos(t) * 3; }, slopes, sigma, 0.5, -0.5);
            ASSERT_EQ(s.ierr, 0) << sigma;
            for (std::size_t i = 0; i < s.y.size(); ++i) ASSERT_TRUE(std::isfinite(s.y[i])) << sigma << " " << i;
            for (double t = 0.05; t < 5; t += 0.1) {
                // Finds the interval holding t. It cannot run off the list, because t stays below
                // the last knot, 5.
                std::size_t i = 0;
                while (x[i + 1] < t) ++i;
                const double polygon = f(x[i]) + (f(x[i + 1]) - f(x[i])) * (t - x[i]) / (x[i + 1] - x[i]);
                const double v = s.value(t);
                ASSERT_TRUE(std::isfinite(v)) << sigma << " at " << t;
                // At 50 the curve is still visibly rounded, so only finiteness is asked there.
                // From 1e3 on the allowed gap shrinks with the tension, 0.01 at 1e3, and the added
                // 1e-9 leaves room for rounding once 10 / sigma is negligible.
                if (sigma >= 1e3) {
                    EXPECT_NEAR(v, polygon, 10.0 / sigma + 1e-9) << sigma << " at " << t;
                }
            }
            for (double knot : x) EXPECT_NEAR(s.value(knot), f(knot), 1e-9);
        }
    }
}

TEST(TensionSpline, ModerateTensionIsContinuousAcrossTheLargeArgumentSwitch) {
    // Tensions on both sides of where the ratios change form give nearly the same curve.
    const std::vector<double> x{0, 1, 2, 3, 4};
    // Unit spacing leaves the tension unscaled, so its product with the interval length is 19.99
    // here and 20.01 below, in every interval.
    const Tension below(x, square, 3, 19.99 * 1.0);
    const Tension above(x, square, 3, 20.01 * 1.0);
    for (double t = 0.05; t < 4; t += 0.2) EXPECT_NEAR(below.value(t), above.value(t), 1e-3) << t;
}

TEST(TensionSpline, StatusesForBadAbscissae) {
    // Status 1 means too few points, 2 abscissae that do not strictly increase; a repeated one is
    // enough.
    EXPECT_EQ(Tension({0}, square, 3, 1).ierr, 1);
    EXPECT_EQ(Tension({0, 1, 1}, square, 3, 1).ierr, 2);
    EXPECT_EQ(Tension({0, 1, -1}, square, 3, 1).ierr, 2);
    EXPECT_EQ(Tension({0, 2, 1, 3}, square, 0, 1).ierr, 2);
    // NaN compares false with everything, so the check has to demand a proven increase. Testing
    // for a decrease or a tie would let it pass.
    EXPECT_EQ(Tension({0, std::nan(""), 3}, square, 0, 1).ierr, 2);
    // One point: Y untouched.
    std::vector<double> y{4, 5, 6};
    const double x = 0, slope = 0, sigma = 1;
    const int32_t n = 1, both = 3;
    int32_t ierr = -9;
    TCUBSPL(&n, &x, y.data(), &slope, &slope, &both, &sigma, &ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(y, (std::vector<double>{4, 5, 6}));
}

// Abscissae that are not increasing, searched from wherever earlier evaluations left the
// kept interval: the search ends whatever the list holds, in one of its intervals (with the
// data all 1 and no curvature, every interval of distinct ends gives 1).
TEST(TensionSpline, EvaluationEndsOnAbscissaeNotIncreasing) {
    // Ten points, more than any list below has, so the evaluations at 8.5 and 20 leave a kept
    // interval that lies beyond the end of the shorter lists.
    const Tension fit({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, square, 3, 1.0);
    const double nan = std::nan("");
    const std::vector<std::vector<double>> lists{{2, 0, 1}, {5, 0, 1, 2}, {3, 2, 1, 0}, {0, nan, 1, 2}, {1, 1, 1, 1}};
    for (const double earlier : {0.5, 4.5, 8.5, 20.0})
        for (std::size_t k = 0; k < lists.size(); ++k)
            for (const double t : {-1.0, 0.0, 0.5, 1.0, 1.5, 2.0, 3.0, 6.0, nan}) {
                fit.value(earlier);
                const std::vector<double>& x = lists[k];
                std::vector<double> y(3 * x.size(), 0.0);
                // The other slots stay 0, which means no curvature and no tension. Each piece is
                // then the line from 1 to 1, and gives 1 even when t lies outside it.
                for (std::size_t i = 0; i < x.size(); ++i) y[3 * i] = 1.0;
                const double v = within_seconds(1.0, "TCUBVAL on abscissae not increasing", [&] {
                    const int32_t n = static_cast<int32_t>(x.size());
                    return TCUBVAL(&n, x.data(), y.data(), &t);
                });
                // The last two lists contain a NaN or intervals of zero width, where the value may
                // be undefined. For them, and for t = NaN, it is enough that the call returns.
                if (k < 3 && !std::isnan(t)) {
                    EXPECT_NEAR(v, 1.0, 1e-12) << k << " at " << t << " after " << earlier;
                }
            }
}

TEST(TensionSpline, EndSlopeCoefficients) {
    double c1, c2, c3;
    // Weights for the slope at the first of three points lying at distances 0, 1 and 2, here
    // without tension. On x^2, with values 0, 1, 4, they give 2 - 2 = 0, the true slope.
    primitives::tension::CEEZ(1, 2, 0, c1, c2, c3, 3);
    EXPECT_DOUBLE_EQ(c1, -1.5);
    EXPECT_DOUBLE_EQ(c2, 2);
    EXPECT_DOUBLE_EQ(c3, -0.5);
    // A tiny tension must come close to the weights without tension, so there is no jump near
    // zero.
    primitives::tension::CEEZ(1, 2, 1e-4, c1, c2, c3, 3);
    EXPECT_NEAR(c1, -1.5, 1e-6);
    EXPECT_NEAR(c2, 2, 1e-6);
    EXPECT_NEAR(c3, -0.5, 1e-6);
    // Very high tension: the slope of the first interval alone.
    primitives::tension::CEEZ(1, 2, 1e4, c1, c2, c3, 3);
    EXPECT_NEAR(c1, -1, 1e-9);
    EXPECT_NEAR(c2, 1, 1e-9);
    EXPECT_NEAR(c3, 0, 1e-9);
}

TEST(TensionSpline, HyperbolicFunctionsAcrossTheirRanges) {
    // The points are spread over small, middle and large arguments, and -4 checks that the sign of
    // x does not matter.
    for (double x : {0.0, 1e-3, 0.5, 2.2, 2.21, 3.0, 3.9, 4.5, 5.1, 5.5, 6.1, 6.2, 15.0, -4.0}) {
        double sinhm = -99, coshm = -99;
        // Mode 0 asks for both results: sinh(x)/x - 1 and cosh(x) - 1.
        primitives::tension::SNHCSH(sinhm, coshm, x, 0);
        const double ax = std::fabs(x);
        // At 0 the quotient would be 0/0, so its limit is used. At 1e-3 the subtraction leaves
        // about 1.7e-7 and costs digits, but the reference stays good to roughly 1e-9, well within
        // the 3e-8 allowed.
        const double want_s = ax == 0 ? 0 : std::sinh(ax) / ax - 1;
        EXPECT_NEAR(sinhm, want_s, 3e-8 * std::fabs(want_s) + 1e-300) << x;
        EXPECT_NEAR(coshm, std::cosh(ax) - 1, 3e-8 * (std::cosh(ax) - 1)) << x;
        double only = -99, untouched = -99;
        // Mode -1 computes only the sinh part and mode 1 only the cosh part. The other output must
        // keep its -99.
        primitives::tension::SNHCSH(only, untouched, x, -1);
        EXPECT_NEAR(only, want_s, 3e-8 * std::fabs(want_s) + 1e-300) << x;
        EXPECT_EQ(untouched, -99);
        primitives::tension::SNHCSH(untouched, only, x, 1);
        EXPECT_EQ(untouched, -99);
    }
}

}  // namespace
}  // namespace zoradid::testing

// The single-precision spline kit through its entry points, and the depth-grid interpolation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "models/depth_interpolation.hpp"
#include "models/interval_lookup.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

// Each knot takes four floats in c: for knot i, counted from 0, c[4 * i] is the data value and c[4
// * i + 1] the slope there. The fit is made in place, so c is both the input and the result that
// value() evaluates.
struct SingleSpline {
    std::vector<float> knots, c;
    // The member knots is declared before c, so c can take its size from it here; x has already
    // been moved from.
    SingleSpline(std::vector<float> x, double (*f)(double)) : knots(std::move(x)), c(4 * knots.size(), 0.0f) {
        for (std::size_t i = 0; i < knots.size(); ++i) c[4 * i] = static_cast<float>(f(knots[i]));
        // Both ends share the flag 0 and no end slope is supplied, so the fit has only the data
        // values to work from.
        const int32_t n = static_cast<int32_t>(knots.size()), ends = 0;
        CUBSPLS(&n, knots.data(), c.data(), &ends, &ends);
    }
    float value(float x) const {
        const int32_t n = static_cast<int32_t>(knots.size());
        return CUBVALS(&n, knots.data(), c.data(), &x);
    }
};

TEST(SplineKit, LinesParabolasAndCubics) {
    // The values are 1 at x = 1 and 5 at x = 3, so both slope entries are (5 - 1) / 2 = 2.
    const SingleSpline line({1, 3}, [](double x) { return 2 * x - 1; });
    EXPECT_EQ(line.c[1], 2.0f);
    EXPECT_EQ(line.c[5], 2.0f);
    EXPECT_EQ(line.c[2], 0.0f);
    EXPECT_EQ(line.c[3], 0.0f);
    // Three points fix one parabola: at x = 2 it gives 4 - 2 = 2, and the cubic entry c[3] must
    // vanish.
    const SingleSpline parabola({0, 1, 3}, [](double x) { return x * x - x; });
    EXPECT_NEAR(parabola.value(2.0f), 2.0f, 1e-5);
    EXPECT_NEAR(parabola.c[3], 0.0f, 1e-5);
    const SingleSpline cubic({0, 0.5f, 1.5f, 2, 3.25f, 4}, [](double x) { return x * x * x - 2 * x * x + 1; });
    for (const float x : {0.2f, 1.1f, 2.7f, 3.9f}) EXPECT_NEAR(cubic.value(x), x * x * x - 2 * x * x + 1, 1e-4) << x;
    // Held constant at the end values beyond the knots; the data value at a knot.
    EXPECT_EQ(cubic.value(-1), cubic.c[0]);
    // Knot 4 is the sixth, so its value sits at 4 * 5 = 20.
    EXPECT_EQ(cubic.value(4), cubic.c[20]);
    EXPECT_EQ(cubic.value(9), cubic.c[20]);
    EXPECT_EQ(cubic.value(1.5f), cubic.c[8]);
}

TEST(SplineKit, IntervalSearchWhateverCameBefore) {
    const std::vector<float> ties = {1, 2, 2, 3};
    const std::vector<float> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<float> three = {0, 10, 20};
    struct Case {
        float x;
        int32_t left, flag;
    };
    // Intervals count from 1, and a tie gives the last of the equal entries: 2 yields 3. The last
    // entry already counts as past the end, so 3 yields 4 with flag 1.
    const Case cases[] = {{0.5f, 1, -1}, {1, 1, 0}, {2, 3, 0}, {2.5f, 3, 0}, {3, 4, 1}, {4, 4, 1}};
    // The first search ends at the low end or in interval 9 of ten entries, a position the shorter
    // tables below do not have. Neither may affect their results.
    for (const float before : {-5.0f, 8.5f}) {
        int32_t left = 0, flag = 0;
        const int32_t n10 = 10, n3 = 3, n4 = 4;
        INTERVS(ten.data(), &n10, &before, &left, &flag);
        const float x = 15;
        INTERVS(three.data(), &n3, &x, &left, &flag);
        EXPECT_EQ(left, 2);
        EXPECT_EQ(flag, 0);
        for (const Case& c : cases) {
            INTERVS(ties.data(), &n4, &c.x, &left, &flag);
            EXPECT_EQ(left, c.left) << c.x;
            EXPECT_EQ(flag, c.flag) << c.x;
        }
    }
}

// The section loops test the kept interval and its neighbours inline: the interval and the
// kept hint must be those of the shared searches, on lists in order (with ties) and out of it.
TEST(SplineKit, SectionLookupsAgreeWithTheSearches) {
    std::mt19937 random(14);
    std::uniform_int_distribution<int> knot(0, 6);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int trial = 0; trial < 20000; ++trial) {
        // With one to seven entries drawn from 0 to 6, ties and single-entry lists both come up.
        const auto n = static_cast<std::size_t>(1 + trial % 7);
        std::vector<double> up(n), down(n);
        for (double& v : up) v = knot(random);
        const bool ordered = trial % 3 != 0;
        if (ordered) std::sort(up.begin(), up.end());
        for (std::size_t k = 0; k < n; ++k) down[k] = ordered ? -up[k] : up[n - 1 - k];
        // Odd trials fall halfway between possible entries, even ones on them; every fiftieth is
        // not a number.
        const double x = trial % 50 == 0 ? nan : knot(random) - 0.5 * (trial % 2);
        // Hints run from -2 to 8, so some lie before the list and some past its end.
        const int32_t start = static_cast<int32_t>(trial % 11) - 2;
        primitives::SearchHint inline_hint{start}, shared_hint{start};
        const auto a = models::ascending_interval(up, x, inline_hint);
        const auto b = primitives::INTERV(std::span<const double>(up), x, shared_hint);
        ASSERT_EQ(a.LEFT, b.LEFT) << trial;
        ASSERT_EQ(a.MFLAG, b.MFLAG) << trial;
        ASSERT_EQ(inline_hint.ILO, shared_hint.ILO) << trial;
        // The ascending searches may have moved the hints, so both restart from the same place.
        inline_hint.ILO = shared_hint.ILO = start;
        const auto c = models::descending_interval(down, -x, inline_hint);
        const auto d = primitives::RINTERV(std::span<const double>(down), -x, shared_hint);
        ASSERT_EQ(c.LEFT, d.LEFT) << trial;
        ASSERT_EQ(c.MFLAG, d.MFLAG) << trial;
        ASSERT_EQ(inline_hint.ILO, shared_hint.ILO) << trial;
    }
}

// A cell-centred grid of 5 x 4 cells of 2 from (10, 20), with the layered-model layout.
struct DepthGrid {
    static constexpr int32_t NX = 5, NY = 4;
    // Row 0 and column 0 are padding: cell (i, j) is at i + 6 * j, counted from 1. The -99 there
    // would show up in a result that used it.
    std::vector<float> z = std::vector<float>((NX + 1) * (NY + 1), -99.0f);
    template <class F>
    explicit DepthGrid(F f) {
        // Centres run from 11 to 19 in x and from 21 to 27 in y, half a cell inside the grid's
        // edges.
        for (int32_t j = 1; j <= NY; ++j)
            for (int32_t i = 1; i <= NX; ++i)
                z[static_cast<std::size_t>(i) + static_cast<std::size_t>(NX + 1) * static_cast<std::size_t>(j)] =
                    static_cast<float>(f(10 + (i - 0.5) * 2, 20 + (j - 0.5) * 2));
    }
    float at(float x, float y) const { return models::INTERP_DEPTH(x, y, 10, 2, 20, 2, NX, NY, z); }
};

TEST(DepthInterpolation, BiquadraticDataInsideAndClampedOutside) {
    auto f = [](double x, double y) {
        return 3 + 0.5 * x - 0.25 * y + 0.1 * x * y - 0.05 * x * x + 0.02 * x * x * y * y / 100;
    };
    const DepthGrid grid(f);
    for (const float x : {10.0f, 11.0f, 13.7f, 17.2f, 20.0f})
        for (const float y : {20.0f, 21.0f, 24.4f, 28.0f}) {
            const double biquadratic = 3 + 0.5 * x - 0.25 * y + 0.1 * x * y - 0.05 * x * x + 0.02 * x * x * y * y / 100;
            EXPECT_NEAR(grid.at(x, y), biquadratic, 2e-3) << x << " " << y;
        }
    // Just outside: the nearest edge cell's value, no interpolation.
    EXPECT_EQ(grid.at(9.9f, 24.4f), grid.z[1 + 6 * 3]);
    // Both coordinates are past the far edges, 20 and 28, so the corner cell (5, 4) answers.
    EXPECT_EQ(grid.at(25, 35), grid.z[5 + 6 * 4]);
    // No cells: the null value.
    EXPECT_EQ(models::INTERP_DEPTH(1, 1, 0, 1, 0, 1, 0, 3, grid.z), -1.0E32f);
}

}  // namespace
}  // namespace zoradid::testing

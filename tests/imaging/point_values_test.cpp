// Values at points: GRDVAL (biquadratic with fallbacks) and BICUBIC_GRID_INTERPOLATION.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "imaging_fixtures.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

// The same float as the null in GridDescriptor, so results can be compared with it exactly.
constexpr float null = -1.0e32f;

// A grid of f(column, row from the south) on nodes at x = 10 + 2 c, y = -5 + 0.5 r, with the
// array in the stored order of `north_first`.
struct PointGridFixture {
    int32_t nx, ny;
    bool north_first;
    GridDescriptor d;
    std::vector<float> stored;  // nx x ny in stored row order
    PointGridFixture(int32_t columns, int32_t rows, const std::function<float(int, int)>& f, bool north = true)
        : nx(columns), ny(rows), north_first(north), d(columns, rows) {
        // The code must agree with the order in which stored is filled below, or the surface would
        // be read upside down.
        d.igr[5] = north ? -2 : 1;
        const float x0 = 10, dx = 2, y0 = -5, dy = 0.5f;
        // The grid is moved off the unit geometry that GridDescriptor set up, with unequal
        // spacings in x and y, so that mixing up the axes or ignoring the origin would show.
        d.rgr[16] = x0;
        d.rgr[17] = x0 + dx * static_cast<float>(nx - 1);
        d.rgr[18] = y0;
        d.rgr[19] = y0 + dy * static_cast<float>(ny - 1);
        d.rgr[20] = dx;
        d.rgr[21] = dy;
        // The first geometry is brought in line with the one just set; otherwise the descriptor
        // would hold two different grids.
        for (int k = 0; k < 6; ++k) d.rgr[static_cast<std::size_t>(k)] = d.rgr[static_cast<std::size_t>(16 + k)];
        // Stored row p maps to row ny - 1 - p from the south in northern order: with 5 rows, p = 0
        // holds row 4.
        for (int p = 0; p < ny; ++p)
            for (int c = 0; c < nx; ++c) stored.push_back(f(c, north ? ny - 1 - p : p));
    }
    // Positions are given in cells and may be fractional or lie outside the nodes: x(2.3) is 14.6
    // and y(2.6) is -3.7.
    float x(double c) const { return static_cast<float>(10 + 2 * c); }
    float y(double r) const { return static_cast<float>(-5 + 0.5 * r); }
    // Northern row first, as write_grid takes it.
    std::vector<float> north_first_values() const {
        if (north_first) return stored;
        std::vector<float> v;
        // Whole rows are appended from the last to the first, which turns southern order into
        // northern while each row keeps its west to east order.
        for (int p = ny - 1; p >= 0; --p) v.insert(v.end(), stored.begin() + p * nx, stored.begin() + (p + 1) * nx);
        return v;
    }
    std::string file(const TempDir& dir) const {
        // The file header gets the fixed geometry of write_grid rather than the coordinates in d,
        // so a reading that uses this file still depends on the descriptor for the node positions.
        return write_grid(dir, "points.grd", nx, ny, north_first_values(), north_first);
    }
};

// With iact 1 the values come from the array, with 0 from the named file; the array pointer is
// passed in both cases. The count is a separate argument because its sign and zero carry meaning.
int32_t grdval(int32_t iact, const std::string& name, const PointGridFixture& g, int32_t nval,
               const std::vector<float>& xs, const std::vector<float>& ys, std::vector<float>& z) {
    // A start value that is neither 0 nor -1 reveals a call that stores no status.
    int32_t ierr = 99;
    GRDVAL(&iact, name.data(), static_cast<int32_t>(name.size()), g.d.igr.data(), g.d.rgr.data(), g.stored.data(),
           &nval, xs.data(), ys.data(), z.data(), &ierr);
    return ierr;
}

// The values at the points from the array, and checks that the file gives the same.
std::vector<float> values(const PointGridFixture& g, const std::vector<float>& xs, const std::vector<float>& ys,
                          bool logarithmic = false) {
    // The count is taken from xs, so ys must be at least as long. A negative count asks for
    // interpolation of logarithms.
    const auto n = static_cast<int32_t>(xs.size());
    // Both results start at 7, so a point left unwritten does not pass for a null or a zero.
    std::vector<float> from_array(xs.size(), 7), from_file(xs.size(), 7);
    EXPECT_EQ(grdval(1, "unused", g, logarithmic ? -n : n, xs, ys, from_array), 0);
    TempDir dir;
    EXPECT_EQ(grdval(0, g.file(dir), g, logarithmic ? -n : n, xs, ys, from_file), 0);
    // Comparing bit patterns is stricter than comparing floats: it tells 0.0 from -0.0 and accepts
    // equal NaNs.
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(from_array[i]), std::bit_cast<uint32_t>(from_file[i])) << i;
    return from_array;
}

TEST(PointValues, ReproducesQuadraticSurfacesInBothRowOrdersFromArrayAndFile) {
    // Biquadratic interpolation is exact for z = a + b x + c y + d x^2 + e y^2 + f x y.
    const auto f = [](double c, double r) {
        return 3 + 0.5 * c - 0.25 * r + 0.125 * c * c + 0.0625 * r * r + 0.1 * c * r;
    };
    // The fixed seed makes each run use the same points.
    std::mt19937 random(5);
    // The ranges reach half a cell past the outer nodes, which are columns 0 to 11 and rows 0 to
    // 8, so extrapolation at the rim is covered as well.
    std::uniform_real_distribution<double> across(-0.5, 11.5), up(-0.5, 8.5);
    std::vector<double> cs, rs;
    std::vector<float> xs, ys;
    for (int i = 0; i < 400; ++i) {
        cs.push_back(across(random));
        rs.push_back(up(random));
    }
    // Both orders are given the same points and must reproduce the same surface.
    for (const bool north : {true, false}) {
        const PointGridFixture g(
            12, 9, [&](int c, int r) { return static_cast<float>(f(c, r)); }, north);
        xs.clear();
        ys.clear();
        for (std::size_t i = 0; i < cs.size(); ++i) {
            xs.push_back(g.x(cs[i]));
            ys.push_back(g.y(rs[i]));
        }
        const auto z = values(g, xs, ys);
        // The tolerance is absolute and leaves room for float coordinates and node values; f is
        // about 37.4 at the far corner (11.5, 8.5).
        for (std::size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], f(cs[i], rs[i]), 2e-4) << cs[i] << " " << rs[i];
    }
}

TEST(PointValues, LogarithmicModeInterpolatesTheLogarithms) {
    // The logarithm of this surface is a plane, so interpolating logarithms reproduces it, while
    // interpolating the values themselves would not.
    const PointGridFixture g(6, 6, [](int c, int r) { return static_cast<float>(std::pow(10.0, 0.5 * c - 0.25 * r)); });
    const auto z = values(g, {g.x(2.3), g.x(4.1), g.x(1)}, {g.y(2.6), g.y(1.2), g.y(3.0004)}, true);
    EXPECT_NEAR(z[0], std::pow(10.0, 0.5 * 2.3 - 0.25 * 2.6), 1e-4);
    EXPECT_NEAR(z[1], std::pow(10.0, 0.5 * 4.1 - 0.25 * 1.2), 1e-3);
    // Without the exact hit the row offset of 0.0004 would change the result by about 1.3e-4, far
    // above this tolerance.
    EXPECT_NEAR(z[2], std::pow(10.0, 0.5 - 0.75), 1e-6);  // an exact hit, taken through its logarithm
}

// A 5 x 5 grid of nulls with the given nodes (column, row from the south, value).
PointGridFixture sparse(const std::vector<std::array<float, 3>>& nodes) {
    // The lambda captures nodes by reference, which is sound because the constructor calls it at
    // once and keeps just the values. If a node is listed twice, the first entry wins.
    return PointGridFixture(5, 5, [&](int c, int r) {
        for (const auto& n : nodes)
            if (static_cast<int>(n[0]) == c && static_cast<int>(n[1]) == r) return n[2];
        return null;
    });
}

TEST(PointValues, FallbacksWhenTheBlockLacksNodes) {
    // Each case is a sparse grid and one point. A null in expected means that no value may be
    // returned.
    struct Case {
        const char* what;
        std::vector<std::array<float, 3>> nodes;
        double c, r;  // the point, in cells
        double expected;
        bool logarithmic = false;
        double tolerance = 1e-4;  // relative
    };
    // The 3 x 3 block around node (2, 2) without its north-east corner. Values are 10 c + r, so C
    // = 22, E = 32 and N = 23, and the plane at (2.3, 2.2) gives 22 + 3 + 0.2 = 25.2.
    const std::vector<std::array<float, 3>> full_but_ne = [] {
        std::vector<std::array<float, 3>> v;
        for (int c = 1; c <= 3; ++c)
            for (int r = 1; r <= 3; ++r)
                if (!(c == 3 && r == 3)) v.push_back({float(c), float(r), float(10 * c + r)});
        return v;
    }();
    // A centre of 42 among nodes of 100 makes a slight move off the centre measurable.
    std::vector<std::array<float, 3>> ring_around_42;
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r) ring_around_42.push_back({float(c), float(r), c == 2 && r == 2 ? 42.0f : 100.0f});
    // The parabola at a quarter cell weighs W, C, E by -0.09375, 0.9375 and 0.15625, giving
    // 249.0625; on logarithms 1, 2, 3 it gives 10^2.25. In the last case the offset of 0.0006
    // cells yields about 42.000035, where a node hit would give 42, so its tolerance of 1e-7 is
    // needed to tell them apart. The exact hits above it are off by at most 0.0005 cells.
    const std::vector<Case> cases = {
        {"middle row only: a parabola through W, C, E",
         {{1, 2, 10}, {2, 2, 100}, {3, 2, 1000}},
         2.25,
         2,
         -0.75 * 0.25 / 2 * 10 + (1 - 0.0625) * 100 + 1.25 * 0.25 / 2 * 1000},
        {"the same on logarithms", {{1, 2, 10}, {2, 2, 100}, {3, 2, 1000}}, 2.25, 2, std::pow(10.0, 2.25), true},
        {"NE missing: the plane through C, E, N", full_but_ne, 2.3, 2.2, 22 + 0.3 * (32 - 22) + 0.2 * (23 - 22)},
        {"only a node: no value off it", {{2, 2, 5}}, 2.3, 2.2, null},
        {"nearest node without data gives none", {{1, 1, 1}, {3, 3, 3}, {1, 3, 2}, {3, 1, 4}}, 2.2, 2.1, null},
        {"an exact hit passes the node's value", {{2, 2, 42}}, 2.0004, 2.0005, 42},
        {"-1.0E30 itself is data", {{2, 2, -1.0e30f}}, 2.0004, 2, -1.0e30},
        {"just past the exact-hit distance is interpolated", ring_around_42, 2.0006, 2.0005,
         100 - 58 * (1 - 0.0006 * 0.0006) * (1 - 0.0005 * 0.0005), false, 1e-7},
    };
    for (const Case& k : cases) {
        const auto g = sparse(k.nodes);
        const auto z = values(g, {g.x(k.c)}, {g.y(k.r)}, k.logarithmic);
        // Expected nulls were widened from the same float, so this equality is exact. The other
        // results use a tolerance scaled by the expected size, but not below that of 1.
        if (k.expected == null)
            EXPECT_EQ(z[0], null) << k.what;
        else
            EXPECT_NEAR(z[0], k.expected, k.tolerance * std::max(1.0, std::fabs(k.expected))) << k.what;
    }
}

TEST(PointValues, OuterHalfCellIsInsideAndBeyondIsNull) {
    // Nodes are columns 0 to 4 and rows 0 to 3, so the valid area runs from -0.5 to 4.5 and from
    // -0.5 to 3.5.
    const PointGridFixture g(5, 4, [](int c, int r) { return static_cast<float>(c + 10 * r); });
    // The limits themselves count as inside. They map to x = 9, x = 19 and y = -3.25, which floats
    // hold exactly, so rounding cannot push these points out.
    const auto z =
        values(g, {g.x(-0.5), g.x(-0.51), g.x(4.5), g.x(2), g.x(2)}, {g.y(1), g.y(1), g.y(1), g.y(-0.6), g.y(3.5)});
    EXPECT_NEAR(z[0], -0.5 + 10, 1e-5);  // a plane is reproduced out to the half cell
    EXPECT_EQ(z[1], null);
    EXPECT_NEAR(z[2], 4.5 + 10, 1e-5);
    EXPECT_EQ(z[3], null);
    EXPECT_NEAR(z[4], 2 + 35, 1e-5);
}

TEST(PointValues, RowOrderCodeMirrorsTheArray) {
    // The rows differ by 7 each, so a mirrored reading gives a clearly different value.
    PointGridFixture g(4, 5, [](int c, int r) { return static_cast<float>(c * c + 7 * r); });
    const std::vector<float> xs{g.x(1.3)}, ys{g.y(1.2)};
    std::vector<float> north(1), south(1);
    ASSERT_EQ(grdval(1, "x", g, 1, xs, ys, north), 0);
    // Only the code changes, while stored and north_first stay northern. The array is therefore
    // passed to grdval directly instead of through values, whose file would keep the old order.
    g.d.igr[5] = 1;  // the same array read as southern row first
    ASSERT_EQ(grdval(1, "x", g, 1, xs, ys, south), 0);
    EXPECT_NEAR(north[0], 1.69 + 7 * 1.2, 1e-4);
    // Row r is now found at 4 - r, so 1.2 reads as 2.8: 1.69 + 19.6 = 21.29 instead of 10.09.
    EXPECT_NEAR(south[0], 1.69 + 7 * (4 - 1.2), 1e-4);
}

TEST(PointValues, GridsUnderThreeNodesUseWhatTheyHave) {
    // Two nodes each way cannot fill a 3 x 3 block. The surface c + 2 r gives 0.5 + 1 = 1.5 and
    // 0.25 + 2 = 2.25.
    const PointGridFixture two(2, 2, [](int c, int r) { return static_cast<float>(c + 2 * r); });
    const auto z = values(two, {two.x(0.5), two.x(0.25)}, {two.y(0.5), two.y(1)});
    EXPECT_NEAR(z[0], 1.5, 1e-6);  // the bilinear surface of the four nodes
    EXPECT_NEAR(z[1], 2.25, 1e-6);
    // A single node answers an exact hit; a point 0.3 cells away gets null although it lies within
    // the half cell.
    const PointGridFixture one(1, 1, [](int, int) { return 8.0f; });
    const auto w = values(one, {one.x(0), one.x(0.3)}, {one.y(0), one.y(0)});
    EXPECT_EQ(w[0], 8.0f);
    EXPECT_EQ(w[1], null);
}

TEST(PointValues, Refusals) {
    PointGridFixture g(5, 5, [](int c, int) { return static_cast<float>(c); });
    const std::vector<float> xs{g.x(1.5), g.x(2)}, ys{g.y(1), g.y(2)};
    std::vector<float> z{7, 7};
    // A blank name is refused even when the array supplies the values.
    EXPECT_EQ(grdval(1, "   ", g, 2, xs, ys, z), -1);
    // The explicit length keeps the leading NUL and the text after it; without it the string would
    // be empty.
    EXPECT_EQ(grdval(1, std::string("\0abc", 4), g, 2, xs, ys, z), -1);
    EXPECT_EQ(z[0], 7);  // untouched
    // A count of zero is a success that writes nothing.
    EXPECT_EQ(grdval(1, "x", g, 0, xs, ys, z), 0);
    EXPECT_EQ(z[0], 7);
    TempDir dir;
    // Unlike a refused name, a file that cannot be read sets the results to null.
    EXPECT_EQ(grdval(0, dir.file("missing.grd"), g, 2, xs, ys, z), -1);
    EXPECT_EQ(z[0], null);
    const std::string name = g.file(dir);
    std::string bytes = TempDir::read(name);
    // Dropping the last 4 bytes removes one float, and the whole request fails, even though the
    // points lie elsewhere in the grid.
    dir.write("points.grd", std::vector<unsigned char>(bytes.begin(), bytes.end() - 4));  // one value short
    // Results are reset to 7 before each further call, or nulls from the previous failure would
    // satisfy the check.
    z = {7, 7};
    EXPECT_EQ(grdval(0, name, g, 2, xs, ys, z), -1);
    EXPECT_EQ(z[1], null);
    // This alters g for good, so it comes last. The refusal applies to array input as well and
    // sets the results to null.
    g.d.igr[0] = 5;  // a byte raster
    z = {7, 7};
    EXPECT_EQ(grdval(1, "x", g, 2, xs, ys, z), -1);
    EXPECT_EQ(z[0], null);
}

// The dimensions are passed apart from the descriptor so that a test can make them disagree. The
// status goes in as ierr and is returned as the call leaves it.
int32_t bicubic(int32_t iact, const std::string& name, const PointGridFixture& g, int32_t nx, int32_t ny,
                const std::vector<float>& xs, const std::vector<float>& ys, std::vector<float>& z, int32_t ierr = 5) {
    const auto n = static_cast<int32_t>(xs.size());
    BICUBIC_GRID_INTERPOLATION(&iact, name.data(), static_cast<int32_t>(name.size()), g.d.igr.data(), g.d.rgr.data(),
                               &nx, &ny, g.stored.data(), &n, xs.data(), ys.data(), z.data(), &ierr);
    return ierr;
}

// Runs the same points through array and file, requires equal results and returns those of the
// array.
std::vector<float> cubic_values(const PointGridFixture& g, const std::vector<float>& xs, const std::vector<float>& ys) {
    std::vector<float> a(xs.size()), f(xs.size());
    EXPECT_EQ(bicubic(1, "x", g, g.nx, g.ny, xs, ys, a), 5);  // a success leaves IERR alone
    TempDir dir;
    EXPECT_EQ(bicubic(0, g.file(dir), g, g.nx, g.ny, xs, ys, f), 5);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], f[i]) << i;
    return a;
}

TEST(CubicConvolution, KernelOnAStraightLineAndAtTheEdges) {
    // Values depend on the column alone, so the differing rows of the points do not affect the
    // results.
    const PointGridFixture g(8, 8, [](int c, int) { return static_cast<float>(c); });
    const auto z = cubic_values(g, {g.x(3.25), g.x(3.5), g.x(3.75), g.x(7.25), g.x(-0.25), g.x(5)},
                                {g.y(4), g.y(4), g.y(4.2), g.y(3), g.y(3), g.y(2.0004)});
    // The offsets from column 3 are -1, 0, 1, 2 with weights -27, 225, 67, -9 over 256: 76/256 =
    // 19/64. The point at 3.75 is the mirror image, 1 - 19/64 = 45/64.
    EXPECT_NEAR(z[0], 3 + 19.0 / 64, 1e-6);
    EXPECT_NEAR(z[1], 3.5, 1e-6);
    EXPECT_NEAR(z[2], 3 + 45.0 / 64, 1e-6);
    // This equals the kernel of the cell between columns 6 and 7 carried on to 1.25 cells: weights
    // -15, -19, 215, 75 over 256 for columns 5, 6, 7 and a missing 8 that takes column 7. The
    // result is 7 + (30 + 19) / 256, and the west edge mirrors it.
    EXPECT_NEAR(z[3], 7 + 49.0 / 256, 1e-6);
    EXPECT_NEAR(z[4], -49.0 / 256, 1e-6);
    EXPECT_EQ(z[5], 5.0f);  // exact hit
}

TEST(CubicConvolution, NullsAreReplacedByNeighbours) {
    // A constant grid with holes: every point whose nearest node has data gets the constant.
    const PointGridFixture g(7, 6, [](int c, int r) { return (c * 3 + r) % 4 == 0 ? null : 2.5f; });
    std::vector<float> xs, ys;
    std::vector<bool> has;
    // The steps cover the grid and part of its outer half cell without landing midway between two
    // nodes, so the nearest node is unambiguous.
    for (double c = -0.4; c < 6.5; c += 0.37)
        for (double r = -0.4; r < 5.5; r += 0.41) {
            xs.push_back(g.x(c));
            ys.push_back(g.y(r));
            // Rounding finds the nearest node; -0.4 gives 0, so points outside the first nodes
            // belong to them.
            const int nc = static_cast<int>(std::lround(c)), nr = static_cast<int>(std::lround(r));
            has.push_back((nc * 3 + nr) % 4 != 0);
        }
    const auto z = cubic_values(g, xs, ys);
    for (std::size_t i = 0; i < z.size(); ++i) EXPECT_FLOAT_EQ(z[i], has[i] ? 2.5f : null) << i;
}

TEST(CubicConvolution, MissingSamplesTakeTheirNeighboursInOrder) {
    // Value = column; the point a quarter cell east of node (3, 4) on its row, so that only
    // that block row counts: samples at columns 2, 3, 4, 5 with weights -27/256, 225/256,
    // 67/256, -9/256.
    struct Case {
        int null_column;  // -1: none
        double expected;
    };
    // Offsets from column 3, times 256: without nulls 27 + 67 - 18 = 76; column 5 as 4 gives 27 +
    // 67 - 9 = 85; column 4 as 3 gives 27 - 18 = 9; column 2 as 3 gives 67 - 18 = 49.
    for (const auto [column, expected] : std::vector<Case>{{-1, 3 + 19.0 / 64},
                                                           {5, 3 + 85.0 / 256},     // the east sample takes column 4
                                                           {4, 3 + 9.0 / 256},      // column 4 takes column 3
                                                           {2, 3 + 49.0 / 256}}) {  // column 2 takes column 3
        // The whole column is null, so the rows above and below cannot supply the missing sample.
        // A column of -1 matches none.
        const PointGridFixture g(8, 8, [&](int c, int) { return c == column ? null : static_cast<float>(c); });
        EXPECT_NEAR(cubic_values(g, {g.x(3.25)}, {g.y(4)})[0], expected, 1e-6) << column;
    }
}

TEST(CubicConvolution, Refusals) {
    const PointGridFixture g(5, 5, [](int c, int) { return static_cast<float>(c); });
    std::vector<float> z{7};
    EXPECT_EQ(bicubic(1, " ", g, 5, 5, {g.x(1)}, {g.y(1)}, z), -1);
    // A column count of 4 contradicts the 5 in the descriptor. This refusal, like that of the
    // blank name, leaves the result untouched.
    EXPECT_EQ(bicubic(1, "x", g, 4, 5, {g.x(1)}, {g.y(1)}, z), -1);
    EXPECT_EQ(z[0], 7);
    TempDir dir;
    // The status goes in as 0, so the -1 must come from the call. A missing file sets the result
    // to null here too.
    EXPECT_EQ(bicubic(0, dir.file("none.grd"), g, 5, 5, {g.x(1)}, {g.y(1)}, z, 0), -1);
    EXPECT_EQ(z[0], null);
}

}  // namespace
}  // namespace zoradid::testing

// The block-model cell interpolators through their entry points.
#include <gtest/gtest.h>

#include <cmath>

#include "model_fixture.hpp"

namespace zoradid::testing {
namespace {

struct Interpolated {
    float value;
    int32_t ix, iy, iz;
};

enum class Kind { trilinear, tricubic };

Interpolated interpolate(Kind kind, TestModel& m, int32_t method, int32_t clip, double x, double y, double z) {
    Interpolated r{0, -7, -7, -7};
    auto* routine = kind == Kind::trilinear ? &BILINEAR_CELL_INTERPOLATION : &BICUBIC_CELL_INTERPOLATION;
    routine(&method, &clip, &x, &y, &z, &m.MX, &m.MY, &m.MZ, m.xnode.data(), m.ynode.data(), m.znode.data(),
            m.xmid.data(), m.ymid.data(), m.zmid.data(), m.sus.data(), m.topo.data(), &m.pad[0], &m.pad[1], &m.pad[2],
            &m.pad[3], &m.pad[4], &m.pad[5], &r.ix, &r.iy, &r.iz, &r.value);
    return r;
}

// 6 x 5 x 4 cells of 10: x 0..60, y 0..50, z 0 down to -40.
TestModel small_model() { return TestModel(6, 5, 4, 0, 10, 0, 10, 0, 10); }

double linear(double x, double y, double z) { return 3 + 0.2 * x - 0.1 * y + 0.05 * z; }

TEST(CellInterpolation, TrilinearReproducesALinearFieldAndReportsThePair) {
    TestModel m = small_model();
    m.fill(linear);
    for (const double x : {0.5, 7.0, 33.3, 59.0})
        for (const double y : {1.0, 26.0, 48.5})
            for (const double z : {-5.0, -17.0, -39.9}) {
                const Interpolated r = interpolate(Kind::trilinear, m, 1, 1, x, y, z);
                ASSERT_NEAR(r.value, linear(x, y, z), 1e-4) << x << " " << y << " " << z;
                EXPECT_GE(r.ix, 1);
                EXPECT_LE(r.ix, m.MX - 1);  // the lower centre of the pair, never MX
            }
    // The cell value with method 0; the containing cell is reported.
    const Interpolated cell = interpolate(Kind::trilinear, m, 0, 1, 33.3, 26, -17);
    EXPECT_EQ(cell.value, m.cell(4, 3, 2));
    EXPECT_EQ(cell.ix, 4);
    EXPECT_EQ(cell.iy, 3);
    EXPECT_EQ(cell.iz, 2);
}

// A host may pass another model of the same counts at the next call: each call takes the
// centres it is given, at the same point too.
TEST(CellInterpolation, TrilinearTakesEachCallsOwnCentres) {
    TestModel tens = small_model();
    TestModel twelves(6, 5, 4, 0, 12, 0, 12, 0, 12);
    tens.fill(linear);
    twelves.fill(linear);
    for (int round = 0; round < 2; ++round)
        for (TestModel* m : {&tens, &twelves}) {
            const Interpolated r = interpolate(Kind::trilinear, *m, 1, 1, 27.0, 21.0, -16.0);
            EXPECT_NEAR(r.value, linear(27.0, 21.0, -16.0), 1e-4) << m->xnode[1];
        }
}

TEST(CellInterpolation, TrilinearHoldsTheTopHalfOfTheTopLayer) {
    TestModel m = small_model();
    m.fill(linear);
    const float at_centre = interpolate(Kind::trilinear, m, 1, 1, 22, 22, -5).value;
    EXPECT_EQ(interpolate(Kind::trilinear, m, 1, 1, 22, 22, -1).value, at_centre);
    // With a corner empty the mean gradients run above the top centre too.
    m.cell(2, 2, 2) = null_value;
    const float expanded = interpolate(Kind::trilinear, m, 1, 1, 22, 22, -1).value;
    EXPECT_NEAR(expanded, linear(22, 22, -1), 1e-4);
}

// Where the base corner of the eight is empty, the expansion starts from the centre of the
// containing cell: a linear field is still reproduced, in the logarithmic domain too.
TEST(CellInterpolation, TrilinearExpandsFromTheContainingCellWhenTheBaseIsEmpty) {
    TestModel m = small_model();
    m.fill(linear);
    // Points of cell (3, 3, 2) below its x and y centres and above its z centre have their
    // base corner in cell (2, 2, 1).
    m.cell(2, 2, 1) = null_value;
    for (const double z : {-12.0, -14.0}) {
        const Interpolated r = interpolate(Kind::trilinear, m, 1, 1, 22, 23, z);
        EXPECT_NEAR(r.value, linear(22, 23, z), 1e-4);
    }
    TestModel e = small_model();
    e.fill([](double x, double y, double z) { return std::pow(10.0, linear(x, y, z)); });
    e.cell(2, 2, 1) = null_value;
    const Interpolated r = interpolate(Kind::trilinear, e, 2, 1, 22, 23, -14);
    EXPECT_NEAR(std::log10(r.value), linear(22, 23, -14), 1e-4);
    // Only the base corner: its value.
    TestModel lone = small_model();
    for (float& v : lone.sus) v = null_value;
    lone.cell(2, 2, 2) = 4.0f;
    EXPECT_EQ(interpolate(Kind::trilinear, lone, 1, 1, 17, 17, -18).value, 4.0f);
    // The same result however many calls came before.
    const float first = interpolate(Kind::trilinear, m, 1, 1, 22, 23, -14).value;
    interpolate(Kind::trilinear, m, 1, 1, 5, 5, -35);
    EXPECT_EQ(interpolate(Kind::trilinear, m, 1, 1, 22, 23, -14).value, first);
}

TEST(CellInterpolation, BoundsAndEdges) {
    TestModel m = small_model();
    m.fill(linear);
    struct Case {
        Kind kind;
        int32_t clip;
        double x, y, z;
        bool has_value;
    };
    const Case cases[] = {
        {Kind::trilinear, 1, 0.0, 25, -20, true},       // on a bound of the core
        {Kind::trilinear, 1, -0.0005, 25, -20, false},  // just outside
        {Kind::tricubic, 1, -0.0005, 25, -20, true},    // within the tricubic's widening
        {Kind::tricubic, 1, -0.002, 25, -20, false},
        {Kind::trilinear, 0, 60.0, 25, -20, false},   // on the last x node
        {Kind::trilinear, 0, 30.0, 25, 0.0, false},   // on the top node
        {Kind::trilinear, 0, 30.0, 25, -40.0, true},  // on the bottom node
        {Kind::tricubic, 0, 75.0, 25, -20, true},     // beyond the nodes: the edge cell
    };
    for (const Case& c : cases) {
        const Interpolated r = interpolate(c.kind, m, 1, c.clip, c.x, c.y, c.z);
        EXPECT_EQ(r.value > -1.0E30f, c.has_value) << c.x << " " << c.z;
    }
    const Interpolated past = interpolate(Kind::trilinear, m, 1, 0, 60.0, 25, -20);
    EXPECT_EQ(past.ix, m.MX + 1);
    EXPECT_EQ(interpolate(Kind::trilinear, m, 1, 0, 30, 25, 0.0).iz, 1);
    EXPECT_EQ(interpolate(Kind::tricubic, m, 0, 0, 75, 25, -20).value, m.cell(6, 3, 3));
    // Clipped: the indices are left as they were.
    const Interpolated clipped = interpolate(Kind::trilinear, m, 1, 1, -3, 25, -20);
    EXPECT_EQ(clipped.ix, -7);
}

TEST(CellInterpolation, LogarithmicDomainAndConstants) {
    TestModel m = small_model();
    EXPECT_NEAR(interpolate(Kind::trilinear, m, 2, 1, 33, 22, -17).value, 1e-8f, 1e-12);
    EXPECT_NEAR(interpolate(Kind::tricubic, m, 2, 1, 33, 22, -17).value, std::exp(-8.0f), 1e-9);
    m.fill([](double, double, double) { return 2.5; });
    for (const int32_t method : {1, 2})
        for (const double x : {1.0, 33.0, 59.9}) {
            EXPECT_NEAR(interpolate(Kind::tricubic, m, method, 1, x, 49, -39).value, 2.5f, 1e-5);
            EXPECT_NEAR(interpolate(Kind::trilinear, m, method, 1, x, 49, -39).value, 2.5f, 1e-5);
        }
}

// Empty neighbours in a row take the values next to them; a row of four empty cells the
// containing cell's value.
TEST(CellInterpolation, TricubicFillsEmptyNeighbours) {
    TestModel m = small_model();
    m.fill([](double, double, double) { return 1.0; });
    for (int32_t j = 1; j <= m.MY; ++j)
        for (int32_t k = 1; k <= m.MZ; ++k) {
            m.cell(1, j, k) = null_value;
            m.cell(2, j, k) = j == 3 && k == 2 ? 1.0f : null_value;
            m.cell(4, j, k) = null_value;
        }
    // Every row of the stencil around cell (2, 3, 2) is filled from the containing cell.
    const Interpolated r = interpolate(Kind::tricubic, m, 1, 1, 17, 27, -13);
    EXPECT_EQ(r.ix, 2);
    EXPECT_NEAR(r.value, 1.0f, 1e-6);
}

TEST(CellInterpolation, OneCellAxesAreConstant) {
    TestModel m(1, 4, 1, 0, 10, 0, 10, 0, 10);
    m.fill([](double, double y, double) { return y; });
    for (const Kind kind : {Kind::trilinear, Kind::tricubic})
        for (const double x : {0.5, 5.0, 9.5}) {
            EXPECT_NEAR(interpolate(kind, m, 1, 1, x, 15, -3).value, 15.0f, 1e-4);
            EXPECT_NEAR(interpolate(kind, m, 1, 1, x, 25, -8).value, 25.0f, 1e-4);
        }
}

}  // namespace
}  // namespace zoradid::testing

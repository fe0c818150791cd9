// Contours of surfaces whose lines are known: planes, a cone, holes in the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "contour_fixture.hpp"

namespace zoradid::contour::testing {
namespace {

TEST(ContourShapes, PlaneGivesStraightLinesAtTheirLevels) {
    TempDir dir;
    // z grows by 1 per column: the level v lies on the map line x = x0 + (v - 1) * cell.
    const Grid grid(40, 30, [](int32_t c, int32_t) { return static_cast<float>(c); });
    int32_t result = -2;
    const ContourFile f = contour(dir, grid, {5.5f, 12.25f, 30.75f}, &result);
    ASSERT_EQ(result, 0);
    ASSERT_TRUE(f.valid);
    ASSERT_EQ(f.lines.size(), 3u);
    const float levels[] = {5.5f, 12.25f, 30.75f};
    for (std::size_t k = 0; k < 3; ++k) {
        const Line& line = f.lines[k];
        EXPECT_EQ(line.points.size(), 30u);
        for (const auto& p : line.points) EXPECT_NEAR(grid.column_of(p[0]), levels[k], 1e-4);
        EXPECT_NEAR(grid.row_of(line.points.front()[1]), 1, 1e-6);
        EXPECT_NEAR(grid.row_of(line.points.back()[1]), 30, 1e-6);
        for (const auto& p : line.points) EXPECT_NEAR(p[2], 0.1, 1e-5);  // 1 per cell of 10
    }
    EXPECT_EQ(f.lines[0].label, "    5.5000");
}

TEST(ContourShapes, TiltedPlaneLinesAreStraight) {
    TempDir dir;
    const Grid grid(50, 50,
                    [](int32_t c, int32_t r) { return 0.7f * static_cast<float>(c) + 0.3f * static_cast<float>(r); });
    const ContourFile f = contour(dir, grid, {10.05f, 20.05f, 30.05f});
    ASSERT_TRUE(f.valid);
    ASSERT_FALSE(f.lines.empty());
    for (const Line& line : f.lines) {
        for (const auto& p : line.points) {
            const double c = grid.column_of(p[0]), r = grid.row_of(p[1]);
            const double v = 0.7 * c + 0.3 * r;
            EXPECT_NEAR(v, std::stod(line.label), 2e-4);
        }
    }
}

TEST(ContourShapes, LongLineAlongTheRowOfAVeryWideGrid) {
    TempDir dir;
    // 9000 columns: the level crosses every cell of cell row 2, one point per column, and the
    // line of 9000 points is cut into records of 860 points and a last one of 400, which
    // share no point.
    const Grid grid(9000, 4,
                    [](int32_t c, int32_t r) { return static_cast<float>(r) + 1.0e-5f * static_cast<float>(c); });
    int32_t result = -2;
    const ContourFile f = contour(dir, grid, {2.5f}, &result);
    ASSERT_EQ(result, 0);
    ASSERT_TRUE(f.valid);
    ASSERT_EQ(f.lines.size(), 11u);
    double next_column = 1;
    for (std::size_t k = 0; k < f.lines.size(); ++k) {
        EXPECT_EQ(f.lines[k].points.size(), k < 10 ? 860u : 400u);
        for (const auto& p : f.lines[k].points) {
            const double c = grid.column_of(p[0]);
            EXPECT_NEAR(c, next_column, 1e-3);
            EXPECT_NEAR(grid.row_of(p[1]), 2.5 - 1.0e-5 * c, 1e-4);
            next_column = c + 1;
        }
    }
    EXPECT_NEAR(next_column, 9001, 1e-3);
}

// The number of joined lines of each level and whether each is closed.
TEST(ContourShapes, ConeGivesClosedRings) {
    TempDir dir;
    const Grid grid(61, 61, [](int32_t c, int32_t r) { return static_cast<float>(std::hypot(c - 31.3, r - 30.6)); });
    const std::vector<float> levels{3.5f, 10.5f, 20.5f, 27.5f};
    const ContourFile f = contour(dir, grid, levels);
    ASSERT_TRUE(f.valid);
    ASSERT_EQ(f.lines.size(), levels.size());
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const auto& pts = f.lines[k].points;
        EXPECT_EQ(pts.front()[0], pts.back()[0]);
        EXPECT_EQ(pts.front()[1], pts.back()[1]);
        for (const auto& p : pts) {
            const double radius = std::hypot(grid.column_of(p[0]) - 31.3, grid.row_of(p[1]) - 30.6);
            EXPECT_NEAR(radius, levels[k], 0.02);
        }
    }
}

TEST(ContourShapes, RingsAroundAHoleEndAtItsBoundary) {
    TempDir dir;
    Grid grid(61, 61, [](int32_t c, int32_t r) { return static_cast<float>(std::hypot(c - 31.3, r - 30.6)); });
    for (int32_t r = 25; r <= 35; ++r)
        for (int32_t c = 40; c <= 50; ++c) grid.at(c, r) = -1.0e32f;  // a hole that cuts the ring of 15
    const ContourFile f = contour(dir, grid, {5.5f, 15.5f});
    ASSERT_TRUE(f.valid);
    ASSERT_EQ(f.lines.size(), 2u);
    EXPECT_EQ(f.lines[0].points.front()[0], f.lines[0].points.back()[0]);  // the small ring is whole
    const auto& cut = f.lines[1].points;                                   // the large one: one open line
    // Both ends lie within a cell of the hole, one above it and one below.
    for (const auto& end : {cut.front(), cut.back()}) {
        const double c = grid.column_of(end[0]), r = grid.row_of(end[1]);
        const double outside_c = std::max({40.0 - c, c - 50.0, 0.0}), outside_r = std::max({25.0 - r, r - 35.0, 0.0});
        EXPECT_LE(std::hypot(outside_c, outside_r), 1.0);
    }
    EXPECT_GT(std::fabs(cut.front()[1] - cut.back()[1]), 90.0f);
    for (const auto& p : cut) {
        const double radius = std::hypot(grid.column_of(p[0]) - 31.3, grid.row_of(p[1]) - 30.6);
        EXPECT_NEAR(radius, 15.5, 0.05);
    }
}

}  // namespace
}  // namespace zoradid::contour::testing

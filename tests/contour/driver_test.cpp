// CONTGRID as a whole: which levels are traced, its failures, and how it treats bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <set>

#include "contour_fixture.hpp"

namespace zoradid::contour::testing {
namespace {

std::vector<std::string> labels(const ContourFile& f) {
    std::vector<std::string> out;
    for (const Line& l : f.lines) out.push_back(l.label);
    return out;
}

TEST(ContourDriver, LevelsAreTracedAscendingFromTheFirst) {
    struct Case {
        float top;  // the plane runs from 0 at column 1 to `top` at its last column
        std::vector<float> levels;
        std::vector<std::string> traced;
    };
    // The data range 0 .. 25 widened by a hundredth of itself and a thousandth.
    const float widened_top = 25.0f + 0.01f * 25.0f + 0.001f;
    const Case cases[] = {
        {25, {}, {}},
        {25, {30, 40}, {}},
        {25, {10, 30, 20}, {"   10.0000"}},            // 30 ends the list
        {200, {100, 50}, {"  100.0000"}},              // 50 is below 100 - 10 - 1
        {25, {10, 10}, {"   10.0000", "   10.0000"}},  // traced twice
        {25, {-5, 0.5f, 24.5f}, {"    0.5000", "   24.5000"}},
        // Neither a NaN nor the top of the range ends the list.
        {25, {5, std::numeric_limits<float>::quiet_NaN(), widened_top, 10}, {"    5.0000", "   10.0000"}},
        {25, {std::numeric_limits<float>::quiet_NaN(), 5}, {}},  // NaN first: nothing passes its bound
    };
    for (const Case& c : cases) {
        TempDir dir;
        const Grid grid(26, 5, [&](int32_t col, int32_t) { return c.top * static_cast<float>(col - 1) / 25.0f; });
        int32_t result = -2;
        const ContourFile f = contour(dir, grid, c.levels, &result);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(f.valid);
        EXPECT_EQ(labels(f), c.traced) << c.levels.size();
        if (c.traced.empty()) {
            EXPECT_EQ(f.size, 84u);
        }
    }
}

TEST(ContourDriver, GridsWithoutCellsGiveAnEmptyFile) {
    TempDir dir;
    const Grid nulls(10, 10, [](int32_t, int32_t) { return -1.0e32f; });
    const Grid one_row(10, 1, [](int32_t c, int32_t) { return static_cast<float>(c); });
    const Grid two_columns(2, 10, [](int32_t c, int32_t r) { return static_cast<float>(c + r); });
    for (const Grid* g : {&nulls, &one_row, &two_columns}) {
        int32_t result = -2;
        const ContourFile f = contour(dir, *g, {5.5f}, &result);
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(f.valid);
        EXPECT_EQ(f.size, 84u);
    }
}

TEST(ContourDriver, FailuresLeaveTheOpeningRecordsAtMost) {
    TempDir dir;
    const Grid grid(10, 10, [](int32_t c, int32_t r) { return static_cast<float>(c * r); });
    const std::string name = grid.write(dir, "g.grd");
    const std::string out = dir.file("o.cnt");
    const auto igr = grid.igr();
    const auto rgr = grid.rgr();
    const std::vector<float> levels{20};

    EXPECT_EQ(contour("", igr, rgr, out, levels), -1);
    EXPECT_EQ(contour(std::string(1, '\0') + "g.grd", igr, rgr, out, levels), -1);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(contour(name, igr, rgr, dir.file("no/such/folder/o.cnt"), levels), -1);

    // The grid itself as the output: refused before anything is touched.
    const std::string before = TempDir::read(name);
    EXPECT_EQ(contour(name, igr, rgr, name, levels), -1);
    EXPECT_EQ(TempDir::read(name), before);

    EXPECT_EQ(contour(dir.file("missing.grd"), igr, rgr, out, levels), -1);
    EXPECT_EQ(TempDir::read(out).size(), 54u);

    auto taller = igr;
    taller[8] = 11;  // one row more than the file holds
    EXPECT_EQ(contour(name, taller, rgr, out, levels), -1);
    EXPECT_EQ(TempDir::read(out).size(), 54u);
}

TEST(ContourDriver, MoreStripsThanTheTablesHoldIsRefused) {
    TempDir dir;
    const Grid fits(3, 16386, [](int32_t c, int32_t r) { return static_cast<float>(c + r); });  // 16385 strips
    int32_t result = -2;
    (void)contour(dir, fits, {100.5f}, &result);
    EXPECT_EQ(result, 0);
    const Grid over(3, 16387, [](int32_t c, int32_t r) { return static_cast<float>(c + r); });
    const ContourFile f = contour(dir, over, {100.5f}, &result);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(f.size, 54u);
}

TEST(ContourDriver, LogIsGoneAfterTheCall) {
    TempDir dir;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.file(""));
    const Grid grid(10, 10, [](int32_t c, int32_t r) { return static_cast<float>(c * r); });
    int32_t result = -2;
    (void)contour(dir, grid, {20.5f}, &result);
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(std::filesystem::exists("cont.log"));
    EXPECT_FALSE(std::filesystem::exists("contA.tmp"));
    std::filesystem::current_path(before);
}

// Lines body: everything between the opening records and the end record.
std::string body(const std::string& file) { return file.substr(54, file.size() - 84); }

TEST(ContourDriver, ManyLevelsAtOnceEqualOneAtATime) {
    TempDir dir;
    const Grid grid(90, 70, [](int32_t c, int32_t r) {
        return static_cast<float>(50 * std::sin(c / 7.0) * std::cos(r / 9.0) + 0.5 * c);
    });
    const std::string name = grid.write(dir, "g.grd");
    std::vector<float> levels;
    for (int k = 0; k < 150; ++k) levels.push_back(-50.0f + 0.75f * static_cast<float>(k));  // more than one pass
    ASSERT_EQ(contour(name, grid.igr(), grid.rgr(), dir.file("all.cnt"), levels), 0);
    std::string one_by_one;
    for (const float v : levels) {
        ASSERT_EQ(contour(name, grid.igr(), grid.rgr(), dir.file("one.cnt"), {v}), 0);
        one_by_one += body(TempDir::read(dir.file("one.cnt")));
    }
    const std::string all = TempDir::read(dir.file("all.cnt"));
    EXPECT_GT(one_by_one.size(), 100000u);
    EXPECT_TRUE(body(all) == one_by_one);
}

// Noise makes so much output that the waiting levels pass their budget and are left for
// another reading of the grid.
TEST(ContourDriver, LevelsLeftForALaterReadingComeOutTheSame) {
    TempDir dir;
    uint32_t state = 12345;
    const Grid grid(512, 512, [&](int32_t, int32_t) {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 167772.16f;  // 0 .. 100
    });
    const std::string name = grid.write(dir, "g.grd");
    const std::vector<float> levels{10, 20, 30, 40, 50, 60, 70, 80, 90};
    ASSERT_EQ(contour(name, grid.igr(), grid.rgr(), dir.file("all.cnt"), levels), 0);
    std::string one_by_one;
    for (const float v : levels) {
        ASSERT_EQ(contour(name, grid.igr(), grid.rgr(), dir.file("one.cnt"), {v}), 0);
        one_by_one += body(TempDir::read(dir.file("one.cnt")));
    }
    EXPECT_GT(one_by_one.size(), 20u << 20);
    EXPECT_TRUE(body(TempDir::read(dir.file("all.cnt"))) == one_by_one);
}

TEST(ContourDriver, NanAndInfiniteNodesCountAsNull) {
    auto contour_with = [](float a, float b) {
        TempDir dir;
        Grid g(30, 30, [](int32_t c, int32_t r) { return static_cast<float>(std::hypot(c - 15.2, r - 14.7)); });
        for (int32_t r = 10; r <= 13; ++r) g.at(8, r) = a;
        g.at(20, 20) = b;
        (void)contour(dir, g, {3.5f, 7.5f, 9.5f});
        return TempDir::read(dir.file("lines.cnt"));
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const std::string with_nulls = contour_with(-1.0e32f, -1.0e32f);
    ASSERT_TRUE(parse(with_nulls).valid);
    EXPECT_GE(parse(with_nulls).lines.size(), 3u);
    EXPECT_TRUE(contour_with(nan, nan) == with_nulls);
    EXPECT_TRUE(contour_with(inf, -inf) == with_nulls);
}

TEST(ContourDriver, DataOneCellHighKeepsItsCrossingsInPlace) {
    TempDir dir;
    // Only grid rows 3 and 4 hold data, z = row: the level 3.25 runs a quarter cell below row 3.
    const Grid grid(20, 6, [](int32_t, int32_t r) { return r == 3 || r == 4 ? static_cast<float>(r) : -1.0e32f; });
    const ContourFile f = contour(dir, grid, {3.25f});
    ASSERT_TRUE(f.valid);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].points.size(), 20u);
    for (const auto& p : f.lines[0].points) EXPECT_NEAR(grid.row_of(p[1]), 3.25, 1e-5);
}

// A checkerboard of 0 and 1 at level 0.5: every cell is a saddle with a centre exactly at the
// level. Each crossing must belong to one line, and every inner 0 gets its own closed ring.
TEST(ContourDriver, SaddlesWithACentreAtTheLevelPairConsistently) {
    TempDir dir;
    const Grid grid(12, 12, [](int32_t c, int32_t r) { return static_cast<float>((c + r) % 2); });
    const ContourFile f = contour(dir, grid, {0.5f});
    ASSERT_TRUE(f.valid);
    std::set<std::pair<float, float>> seen;
    int rings = 0;
    for (const Line& l : f.lines) {
        const bool closed = l.points.front()[0] == l.points.back()[0] && l.points.front()[1] == l.points.back()[1];
        if (closed) {
            ++rings;
            EXPECT_EQ(l.points.size(), 5u);
        }
        for (std::size_t k = 0; k + (closed ? 1 : 0) < l.points.size(); ++k)
            EXPECT_TRUE(seen.insert({l.points[k][0], l.points[k][1]}).second) << "crossing used twice";
    }
    EXPECT_EQ(rings, 50);
}

TEST(ContourDriver, FragmentsAreJoinedEvery16383) {
    TempDir dir;
    // 260 x 260 checkerboard: two fragments per inner ring, about 66000 in all.
    const Grid grid(260, 260, [](int32_t c, int32_t r) { return static_cast<float>((c + r) % 2); });
    const ContourFile f = contour(dir, grid, {0.5f});
    ASSERT_TRUE(f.valid);
    std::map<int32_t, int> counters;
    for (const Line& l : f.lines) ++counters[l.counter];
    for (const int32_t flush : {16383, 2 * 16383, 3 * 16383}) EXPECT_GT(counters[flush], 1000) << flush;
    // A ring whose halves straddle a flush comes out as two open lines.
    int open_joined = 0;
    for (const Line& l : f.lines)
        if (l.counter == 16383 && l.points.size() == 3) ++open_joined;
    EXPECT_GE(open_joined, 2);
}

}  // namespace
}  // namespace zoradid::contour::testing

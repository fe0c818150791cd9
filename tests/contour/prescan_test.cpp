// The grid pre-scan: the data strips of each cell row, where vertical runs begin and end, the
// value ranges and the tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "contour/grid_prescan.hpp"
#include "contour_fixture.hpp"
#include "platform/file.hpp"

namespace zoradid::contour::testing {
namespace {

constexpr float null = -1.0e32f;

GridScan scan_of(const Grid& grid) {
    TempDir dir;
    const std::string name = grid.write(dir, "scan.grd");
    const platform::File file = platform::File::open_or_fail(name);
    return GRDPTR(file.handle(), grid.columns, grid.rows, null, table_capacity);
}

struct Found {
    int32_t row, first, last;
    bool operator==(const Found&) const = default;
};

std::vector<Found> strips(const GridScan& s) {
    std::vector<Found> out;
    for (const Strip& strip : s.strips()) out.push_back({strip.row, strip.first, strip.last});
    return out;
}

std::vector<std::pair<int32_t, int32_t>> spans(std::span<const CellSpan> all) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const CellSpan& c : all) out.emplace_back(c.first, c.last);
    return out;
}

TEST(GridPrescan, StripsRunsAndRanges) {
    // Two full rows: one strip over all nine cells; every run begins and ends in it.
    const GridScan two = scan_of(Grid(10, 2, [](int32_t c, int32_t r) { return static_cast<float>(c + 10 * r); }));
    EXPECT_EQ(strips(two), (std::vector<Found>{{1, 1, 9}}));
    EXPECT_EQ(two.strips()[0].low, 11.0f);
    EXPECT_EQ(two.strips()[0].high, 30.0f);
    EXPECT_EQ(spans(two.run_tops(1)), (std::vector<std::pair<int32_t, int32_t>>{{1, 9}}));
    EXPECT_EQ(spans(two.run_bottoms(1)), (std::vector<std::pair<int32_t, int32_t>>{{1, 9}}));
    EXPECT_EQ(two.runs, 9);

    // A null at column 5 of row 2 of three: two strips in each cell row; no cell of column 4
    // is in a strip, and column 3 has one run over both cell rows.
    const GridScan holed = scan_of(Grid(10, 3, [](int32_t c, int32_t r) { return c == 5 && r == 2 ? null : 1.0f; }));
    EXPECT_EQ(strips(holed), (std::vector<Found>{{1, 1, 3}, {1, 6, 9}, {2, 1, 3}, {2, 6, 9}}));
    EXPECT_EQ(spans(holed.run_tops(1)), (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {6, 9}}));
    EXPECT_TRUE(holed.run_tops(2).empty());
    EXPECT_TRUE(holed.run_bottoms(1).empty());
    EXPECT_EQ(spans(holed.run_bottoms(2)), (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {6, 9}}));
    EXPECT_EQ(holed.runs, 7);
    EXPECT_FALSE(GridScan::covers(holed.run_tops(1), 4));
    EXPECT_TRUE(GridScan::covers(holed.run_tops(1), 3));
    EXPECT_FALSE(GridScan::covers(holed.run_bottoms(1), 3));

    // Two data columns make no strip, yet their four nodes widen the range; a lone data
    // column adds nothing. A node of -1.0E31 is data beside a null value of -1.0E32.
    const GridScan narrow = scan_of(Grid(6, 2, [](int32_t c, int32_t r) {
        if (c <= 2) return static_cast<float>(100 * r + c);
        return c == 4 ? -1.0e31f : null;
    }));
    EXPECT_TRUE(narrow.strips().empty());
    ASSERT_TRUE(narrow.has_cells());
    const float d = 202.0f - 101.0f;
    EXPECT_EQ(narrow.low, 101.0f - 0.01f * d - 0.001f);
    EXPECT_EQ(narrow.high, 202.0f + 0.01f * d + 0.001f);
}

TEST(GridPrescan, WidenedRangeAndTolerance) {
    struct Case {
        float top;        // values run from 0 to top
        float low, high;  // the widened range
        float tolerance;
    } cases[] = {{1000.0f, -10.001f, 1010.001f, std::ldexp(1.0f, -14)},
                 {100.0f, -1.001f, 101.001f, std::ldexp(1.0f, -18)}};
    for (const Case& k : cases) {
        const GridScan s = scan_of(Grid(3, 2, [&](int32_t c, int32_t r) { return c == 3 && r == 2 ? k.top : 0.0f; }));
        EXPECT_FLOAT_EQ(s.low, k.low);
        EXPECT_FLOAT_EQ(s.high, k.high);
        EXPECT_EQ(s.tolerance, k.tolerance) << k.top;
    }
    // No cell with four data corners: no strip and the empty range.
    for (const Grid& g :
         {Grid(5, 1, [](int32_t, int32_t) { return 1.0f; }), Grid(1, 5, [](int32_t, int32_t) { return 1.0f; }),
          Grid(4, 4, [](int32_t, int32_t) { return null; })}) {
        const GridScan s = scan_of(g);
        EXPECT_TRUE(s.strips().empty());
        EXPECT_FALSE(s.has_cells());
        EXPECT_EQ(s.low, 1.0e20f);
        EXPECT_EQ(s.high, -1.0e20f);
    }
}

}  // namespace
}  // namespace zoradid::contour::testing

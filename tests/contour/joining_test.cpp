// Fragment joining: ends with one tag meet, the scan begins at the boundary end registered
// first, fragments met at their end are read backwards with their gradient values shifted,
// and a line stops growing beyond 960 points.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "contour/fragment_joining.hpp"
#include "contour_fixture.hpp"

namespace zoradid::contour::testing {
namespace {

// Point i of fragment f: x = 1000 f + i, y = f, g = x + 0.5.
std::vector<Point> fragment(int f, int n) {
    std::vector<Point> p;
    for (int i = 0; i < n; ++i) {
        const auto x = static_cast<float>(1000 * f + i);
        p.push_back({x, static_cast<float>(f), x + 0.5f});
    }
    return p;
}

// (fragment, point) pairs with the gradient value expected at each point of a line.
struct Expected {
    int f, i;    // the point
    int gf, gi;  // the point whose gradient value it carries
};

std::vector<Line> joined(const std::vector<std::array<int64_t, 3>>& fragments) {
    FragmentTable table;
    for (std::size_t k = 0; k < fragments.size(); ++k)
        table.add(fragment(static_cast<int>(k), static_cast<int>(fragments[k][0])), fragments[k][1], fragments[k][2]);
    RecordBytes body;
    table.join(label_of("   12.5000"), 9, body);
    RecordBytes all;
    put_file_start(all, {0, 1, 0, 1});
    std::string bytes(reinterpret_cast<const char*>(all.bytes().data()), all.size());
    bytes.append(reinterpret_cast<const char*>(body.bytes().data()), body.size());
    RecordBytes end;
    put_file_end(end);
    bytes.append(reinterpret_cast<const char*>(end.bytes().data()), end.size());
    const ContourFile f = parse(bytes);
    EXPECT_TRUE(f.valid);
    return f.lines;
}

void expect_line(const Line& line, const std::vector<Expected>& points) {
    ASSERT_EQ(line.points.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        const auto& [f, i, gf, gi] = points[k];
        EXPECT_EQ(line.points[k][0], static_cast<float>(1000 * f + i)) << k;
        EXPECT_EQ(line.points[k][1], static_cast<float>(f)) << k;
        EXPECT_EQ(line.points[k][2], static_cast<float>(1000 * gf + gi) + 0.5f) << k;
    }
}

TEST(FragmentJoining, EndsWithOneTagMeetOnce) {
    // (0, 7) then (7, 0): forward from the first fragment's start; the junction once.
    const auto forward = joined({{3, 0, 7}, {4, 7, 0}});
    ASSERT_EQ(forward.size(), 1u);
    expect_line(forward[0], {{0, 0, 0, 1}, {0, 1, 0, 1}, {0, 2, 0, 2}, {1, 1, 1, 1}, {1, 2, 1, 2}, {1, 3, 1, 3}});

    // (7, 0) then (0, 7): the first boundary end registered is the first fragment's end, so
    // both fragments are read backwards, each point taking the value of the segment that now
    // ends at it.
    const auto backward = joined({{3, 7, 0}, {4, 0, 7}});
    ASSERT_EQ(backward.size(), 1u);
    expect_line(backward[0], {{0, 2, 0, 2}, {0, 1, 0, 2}, {0, 0, 0, 1}, {1, 2, 1, 3}, {1, 1, 1, 2}, {1, 0, 1, 1}});
    EXPECT_EQ(backward[0].counter, 9);
    EXPECT_EQ(backward[0].label, "   12.5000");

    // A ring without a boundary end begins at its smallest tag, here the end of the second
    // fragment, and follows the fragments back to it.
    const auto ring = joined({{3, 8, 9}, {3, 9, 5}, {3, 5, 8}});
    ASSERT_EQ(ring.size(), 1u);
    expect_line(ring[0],
                {{1, 2, 1, 2}, {1, 1, 1, 2}, {1, 0, 1, 1}, {0, 1, 0, 2}, {0, 0, 0, 1}, {2, 1, 2, 2}, {2, 0, 2, 1}});
}

TEST(FragmentJoining, LinesStopGrowingBeyond960Points) {
    // Four fragments of 400 points chained end to end between two boundary ends: each line
    // takes two of them, the second line from the far boundary end, backwards.
    const auto lines = joined({{400, 0, 1}, {400, 1, 2}, {400, 2, 3}, {400, 3, 0}});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points.size(), 799u);
    EXPECT_EQ(lines[0].points.back()[0], 1399.0f);
    EXPECT_EQ(lines[1].points.size(), 799u);
    EXPECT_EQ(lines[1].points.front()[0], 3399.0f);
    EXPECT_EQ(lines[1].points.back()[0], 2000.0f);
}

}  // namespace
}  // namespace zoradid::contour::testing

// CONTMSK: points on one side of a polygon removed, lines cut into the runs that remain.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "contour/contour_file.hpp"
#include "contour_fixture.hpp"
#include "primitives/polygon.hpp"

namespace zoradid::contour::testing {
namespace {

// Lines along y = 0, 10, 20 ...: line k has counts[k] points at x = 0, 1, 2 ..., and point
// marked[k] (when given) carries g = -1.0E31.
std::string contour_file(const std::vector<std::size_t>& counts, const std::vector<std::size_t>& marked = {}) {
    RecordBytes out;
    put_file_start(out, {0, 100, 0, 100});
    for (std::size_t k = 0; k < counts.size(); ++k) {
        std::vector<Point> pts;
        for (std::size_t i = 0; i < counts[k]; ++i)
            pts.push_back({static_cast<float>(i), 10.0f * static_cast<float>(k), 1.0f});
        if (k < marked.size()) pts.at(marked[k]).g = -1.0e31f;
        out.put_line_header(
            {static_cast<int32_t>(k + 3), static_cast<int32_t>(pts.size()), 10, label_of("   12.5000")});
        out.put_point_record(pts);
    }
    put_file_end(out);
    return {reinterpret_cast<const char*>(out.bytes().data()), out.size()};
}

// The polygon kit's table of a rectangle.
struct Rectangle {
    std::vector<double> table = std::vector<double>(25);
    int32_t corners;
    Rectangle(float x0, float y0, float x1, float y1) {
        const std::vector<float> x{x0, x1, x1, x0}, y{y0, y0, y1, y1};
        corners = primitives::CNVPOL<float>(4, x, y, 1e-4f, table);
    }
};

int32_t mask(const std::string& in, const std::string& out, int32_t mode, const Rectangle& r, float eps = 1e-3f) {
    int32_t ierr = 99;
    CONTMSK(in.data(), static_cast<int32_t>(in.size()), out.data(), static_cast<int32_t>(out.size()), &mode, &r.corners,
            r.table.data(), &eps, &ierr);
    return ierr;
}

std::vector<std::size_t> sizes(const ContourFile& f) {
    std::vector<std::size_t> out;
    for (const Line& l : f.lines) out.push_back(l.points.size());
    return out;
}

TEST(ContourMask, RemovesPointsAndCutsLinesIntoRuns) {
    TempDir dir;
    const std::string in = dir.write("in.cnt", contour_file({20, 12}));
    const std::string out = dir.file("out.cnt");
    // Points 8 and 9 of the first line (x = 7, 8) and point 5 of the second (x = 4) lie inside.
    const Rectangle inside_first(6.5f, -1, 8.5f, 1);
    ASSERT_EQ(mask(in, out, 2, inside_first), 0);
    EXPECT_EQ(sizes(parse(TempDir::read(out))), (std::vector<std::size_t>{7, 11, 12}));
    const Rectangle inside_second(3.5f, 9, 4.5f, 11);
    ASSERT_EQ(mask(in, out, 2, inside_second), 0);
    const ContourFile cut = parse(TempDir::read(out));
    ASSERT_TRUE(cut.valid);
    EXPECT_EQ(sizes(cut), (std::vector<std::size_t>{20, 7}));  // the run of 4 is dropped
    EXPECT_EQ(cut.lines[1].counter, 4);
    EXPECT_EQ(cut.lines[1].label, "   12.5000");
    EXPECT_EQ(cut.lines[1].points.front()[0], 5.0f);
}

TEST(ContourMask, ModesAndTheBoundary) {
    TempDir dir;
    const std::string in = dir.write("in.cnt", contour_file({20, 12}));
    const std::string out = dir.file("out.cnt");
    const Rectangle around_all(-1, -1, 30, 30);
    ASSERT_EQ(mask(in, out, 1, around_all), 0);
    EXPECT_TRUE(TempDir::read(out) == TempDir::read(in));
    ASSERT_EQ(mask(in, out, 2, around_all), 0);
    EXPECT_EQ(parse(TempDir::read(out)).lines.size(), 0u);
    EXPECT_EQ(TempDir::read(out).size(), 84u);  // header, view and end records stay
    // Any other mode copies, the extreme ones included.
    for (const int32_t mode : {0, 3, -1, INT32_MIN, INT32_MIN + 1, INT32_MAX}) {
        ASSERT_EQ(mask(in, out, mode, around_all), 0) << mode;
        EXPECT_TRUE(TempDir::read(out) == TempDir::read(in)) << mode;
    }
    // The edge x = 19 runs through the last point of the first line: on the boundary is inside.
    const Rectangle to_last(-1, -1, 19, 5);
    ASSERT_EQ(mask(in, out, 1, to_last), 0);
    EXPECT_EQ(sizes(parse(TempDir::read(out))), (std::vector<std::size_t>{20}));
    ASSERT_EQ(mask(in, out, 2, to_last), 0);
    EXPECT_EQ(sizes(parse(TempDir::read(out))), (std::vector<std::size_t>{12}));
}

TEST(ContourMask, MarkedPointsCountAsRemovedOnlyInLinesThatLosePoints) {
    TempDir dir;
    const std::string in = dir.write("in.cnt", contour_file({20, 12}, {15, 3}));
    const std::string out = dir.file("out.cnt");
    const Rectangle first_point(-0.5f, -1, 0.5f, 1);
    ASSERT_EQ(mask(in, out, 2, first_point), 0);
    const ContourFile f = parse(TempDir::read(out));
    EXPECT_EQ(sizes(f), (std::vector<std::size_t>{14, 12}));  // points 2..15 of line 1; points 17..20 dropped
    EXPECT_EQ(f.lines[1].points[3][2], -1.0e31f);             // copied as it was in a line left whole
}

TEST(ContourMask, BadInputLeavesTheOutputAlone) {
    TempDir dir;
    const std::string whole = contour_file({20, 12});
    const std::string out = dir.write("out.cnt", std::string("keep me"));
    const Rectangle r(-1, -1, 5, 5);
    EXPECT_EQ(mask(dir.file("missing.cnt"), out, 1, r), -1);
    EXPECT_EQ(mask(dir.write("short.cnt", whole.substr(0, whole.size() - 7)), out, 1, r), -1);
    EXPECT_EQ(mask(dir.write("cut.cnt", whole.substr(0, 54 + 30 + 100)), out, 1, r), -1);
    std::string lying = whole;
    const int32_t huge = 1 << 30;
    std::memcpy(lying.data() + 54 + 8, &huge, 4);  // a point count beyond the file
    EXPECT_EQ(mask(dir.write("lying.cnt", lying), out, 1, r), -1);
    EXPECT_EQ(mask(out, out, 1, r), -1);
    EXPECT_EQ(mask("  ", out, 1, r), -1);
    EXPECT_EQ(TempDir::read(out), "keep me");
    const std::string in = dir.write("in.cnt", whole);
    EXPECT_EQ(mask(in, " ", 1, r), -1);
    EXPECT_EQ(mask(in, dir.file("no/such/out.cnt"), 1, r), -1);
}

}  // namespace
}  // namespace zoradid::contour::testing

// The line writer, the level labels, the crossing and gradient measures, the progress log.
#include <gtest/gtest.h>

#include <filesystem>

#include "contour/cell_tracer.hpp"
#include "contour/level_label.hpp"
#include "contour/line_writer.hpp"
#include "contour/progress_log.hpp"
#include "contour_fixture.hpp"

namespace zoradid::contour::testing {
namespace {

// Whole records as a contour file would hold them after its opening records.
ContourFile records(const RecordBytes& body) {
    RecordBytes all;
    put_file_start(all, {1, 2, 3, 4});
    all.put_points({});
    std::string bytes(reinterpret_cast<const char*>(all.bytes().data()), all.size());
    bytes.append(reinterpret_cast<const char*>(body.bytes().data()), body.size());
    RecordBytes end;
    put_file_end(end);
    bytes.append(reinterpret_cast<const char*>(end.bytes().data()), end.size());
    return parse(bytes);
}

TEST(LineWriter, DropsSmallLoopsAndCutsLongPieces) {
    LineBuffer buffer;
    // Point k gets x = k, the index of the piece's first point in the buffer as y, and g = k + 1,
    // so a value shifted from one point to the next shows up. A closed piece repeats its first
    // point as its last.
    auto piece = [&](std::size_t n, bool closed) {
        const std::size_t first = buffer.points.size();
        for (std::size_t k = 0; k < n; ++k)
            buffer.points.push_back({static_cast<float>(k), static_cast<float>(first), static_cast<float>(k + 1)});
        if (closed) buffer.points.back() = buffer.points[first];
        buffer.close_piece();
    };
    piece(1, false);
    piece(4, true);
    piece(4, false);
    piece(5, true);
    piece(961, false);
    piece(1820, false);
    piece(1821, false);
    RecordBytes out;
    // The seven pieces share one buffer, told apart by the ends that close_piece records; writing
    // them empties both lists.
    LASTD(buffer, label_of("   12.5000"), 7, out);
    EXPECT_TRUE(buffer.points.empty() && buffer.ends.empty());
    const ContourFile f = records(out);
    ASSERT_TRUE(f.valid);
    std::vector<std::size_t> sizes;
    for (const Line& l : f.lines) {
        sizes.push_back(l.points.size());
        EXPECT_EQ(l.counter, 7);
        EXPECT_EQ(l.label, "   12.5000");
    }
    // The single point and the closed piece of 4 vanish, while the open 4 and the closed 5 stay. A
    // piece is cut into 860s while more than 960 points remain: 961 gives 860 and 101, 1820 gives
    // 860 and 960, 1821 gives 860, 860 and 101.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{4, 5, 860, 101, 860, 960, 860, 860, 101}));
    // The first point of a piece takes its second point's value; split records share none.
    EXPECT_EQ(f.lines[0].points[0][2], 2.0f);
    EXPECT_EQ(f.lines[2].points[0][2], 2.0f);
    EXPECT_EQ(f.lines[3].points[0][0], 860.0f);
    EXPECT_EQ(f.lines[3].points[0][2], 861.0f);
}

TEST(LineWriter, BlankLabelWritesNothingAndKeepsTheBuffer) {
    LineBuffer buffer;
    buffer.points = {{0, 0, 0}, {1, 1, 1}};
    buffer.close_piece();
    RecordBytes out;
    LASTD(buffer, label_of(""), 0, out);
    EXPECT_EQ(out.size(), 0u);
    EXPECT_EQ(buffer.points.size(), 2u);
}

TEST(LevelLabel, FixedBelowAThousandScientificAbove) {
    // The magnitude picks the form, and every text fills ten characters, so a negative level loses
    // one decimal in scientific form. 99999.95 rounds up into the next power of ten, and 2.5e-5
    // shows as zero because small levels stay in fixed form.
    const std::pair<float, const char*> cases[] = {
        {12.5f, "   12.5000"},    {-0.25f, "   -0.2500"},    {0.0f, "    0.0000"},    {999.99f, "  999.9900"},
        {-999.5f, " -999.5000"},  {1000.0f, "1.0000E+03"},   {1500.0f, "1.5000E+03"}, {-1000.0f, "-1.000E+03"},
        {-1500.0f, "-1.500E+03"}, {2.5e-5f, "    0.0000"},   {3.0e38f, "3.0000E+38"}, {-123456.0f, "-1.235E+05"},
        {99994.0f, "9.9994E+04"}, {99999.95f, "1.0000E+05"},
    };
    for (const auto& [level, text] : cases) {
        Label label;
        int32_t length = 0;
        ENCLAB(level, label, length);
        EXPECT_EQ(std::string(label.data(), label.size()), text) << level;
        EXPECT_EQ(length, 10);
    }
    Label old = label_of("xxxxxxxxxx");
    int32_t untouched = 42;
    ENCLAB_OLD(12.5f, old, untouched);
    EXPECT_EQ(std::string(old.data(), old.size()), "   12.5000");
    EXPECT_EQ(untouched, 42);
}

TEST(CrossingMeasures, CubicCrossingAndGradient) {
    EXPECT_EQ(crossing_fraction(-3, -1, 1, 3, 0, 1e-6f), 0.5f);
    // A straight line between the middle values 1 and 5 would put level 2 at 0.25; the outer
    // values bend it to 0.283. The band of 5e-8 is narrower than the distance to the exact root,
    // so the approximation itself is pinned.
    EXPECT_NEAR(crossing_fraction(0, 1, 5, 6, 2, 1e-6f), 0.2829997, 5e-8);  // the root is 0.2830220
    EXPECT_EQ(crossing_fraction(0, 1e-7f, -1, -2, 0, 1e-6f), 0.0f);         // a node at the level is the crossing
    EXPECT_EQ(crossing_fraction(0, 1, -1e-7f, -2, 0, 1e-6f), 1.0f);
    const CellCorners cell{-0.5f, 0.5f, -0.5f, 0.5f};
    EXPECT_FLOAT_EQ(ZGRAD(cell, 3, 7, 3.5, 7.0, 3.5, 8.0, std::sqrt(2.0 / 200.0)), 0.1f);
}

TEST(ProgressLog, LinesWhileContouringThenGone) {
    TempDir dir;
    const auto before = std::filesystem::current_path();
    // The log is created under a relative name, so the working directory moves to the temporary
    // one for the test and is set back at the end.
    std::filesystem::current_path(dir.file(""));
    {
        // The inner block ends the log's life before the check that its file is gone. The text is
        // read while the log still exists, so each line must already have reached the file.
        const ProgressLog log(12);
        log.level(label_of("   12.5000"));
        EXPECT_EQ(TempDir::read("cont.log"),
                  "Number of contour levels:        12   \r\n"
                  "contouring level :    12.5000         \r\n");
    }
    EXPECT_FALSE(std::filesystem::exists("cont.log"));
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace zoradid::contour::testing

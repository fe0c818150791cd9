// Row decoding of the text layouts: free-format numbers, compressed GXF and encoded text rows.
#include <gtest/gtest.h>

#include <filesystem>

#include "import_support.hpp"

namespace zoradid::testing {
namespace {

Descriptor<float> arcinfo(int32_t columns, int32_t rows, int32_t header_lines, float null) {
    auto d = described(format_arcinfo_ascii, columns, rows);
    d.ints.data_offset = header_lines;
    d.ints.orientation = rows_from_south;
    d.ints.sign_class = 1;
    d.reals.file_null = null;
    return d;
}

TEST(TextRows, FreeFormatRowsRunOverLinesAndStopAtTheirLastNumber) {
    TempDir dir;
    // Rows of 7 written 5 and 2 to a line, with a stray number after each row.
    const auto source = dir.write("a.asc",
                                  "ncols 7\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n"
                                  "1 2 3 4 5\n6 7 99\n"
                                  "-9999.05 -9998.85,nan\t+1.5D1 5 6\r\n7 99\r\n");
    auto d = arcinfo(7, 2, 6, -9999);
    ASSERT_EQ(run_import(source, dir.file("w.grd"), d), 0);
    const NativeFile out(dir.file("w.grd"));
    EXPECT_EQ(out.row(1), (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(out.row(2), (std::vector<float>{null_value, -9998.85f, null_value, 15, 5, 6, 7}));
}

TEST(TextRows, AWindowCutInTheEastStillReadsWholeRows) {
    TempDir dir;
    const auto source = dir.write("a.asc", "h\nh\n1 2 3\n4\n5 6 7\n8\n");
    auto d = arcinfo(4, 2, 2, -9999);
    Window w;
    w.x_max = 15;  // columns 1 and 2
    ASSERT_EQ(run_import(source, dir.file("w.grd"), d, w), 0);
    const NativeFile out(dir.file("w.grd"));
    EXPECT_EQ(out.row(1), (std::vector<float>{1, 2}));
    EXPECT_EQ(out.row(2), (std::vector<float>{5, 6}));

    // Rows stored from the east: the western columns are the last ones stored.
    dir.write("g.gxf", "#GRID\n1 2 3 4\n");
    d = described(format_gxf, 4, 1);
    d.ints.orientation = 3;
    ASSERT_EQ(run_import(dir.file("g.gxf"), dir.file("w.grd"), d, w), 0);
    EXPECT_EQ(NativeFile(dir.file("w.grd")).row(1), (std::vector<float>{4, 3}));
}

TEST(TextRows, FreeFormatFailures) {
    TempDir dir;
    struct Case {
        const char* text;
        int32_t status;
        bool created;
    };
    const Case cases[] = {
        {"ncols 2\nnrows 2\n", -28, false},  // ends within its header lines
        {"h\nh\n1 2\n3 x\n", -1002, true},   // unreadable number in row 2
        {"h\nh\n10 2\n3\n", -1002, true},    // ends within row 2
        {"h\nh\n1 2\n3\n", -1002, false},    // too short for row 2 of the smallest numbers
    };
    for (const auto& c : cases) {
        const auto source = dir.write("a.asc", c.text);
        std::filesystem::remove(dir.file("w.grd"));
        auto d = arcinfo(2, 2, 2, -9999);
        if (c.status == -28) d.ints.data_offset = 6;
        EXPECT_EQ(run_import(source, dir.file("w.grd"), d), c.status) << c.text;
        EXPECT_EQ(std::filesystem::exists(dir.file("w.grd")), c.created) << c.text;
    }
}

TEST(TextRows, SurferTextStoresTheSouthernRowFirst) {
    TempDir dir;
    const auto source = dir.write("s.grd", "DSAA\n3 2\n0 20\n0 10\n1 6\n1 2 3\n4 5 1.70141e38\n");
    auto d = described(format_surfer6, 3, 2);
    d.ints.data_offset = 5;
    d.ints.value_type = 1;
    d.ints.orientation = rows_from_south;
    d.ints.sign_class = 2;
    d.reals.file_null = 1.70141e38f;
    ASSERT_EQ(run_import(source, dir.file("w.grd"), d), 0);
    const NativeFile out(dir.file("w.grd"));
    EXPECT_EQ(out.row(1), (std::vector<float>{4, 5, null_value}));
    EXPECT_EQ(out.row(2), (std::vector<float>{1, 2, 3}));

    dir.write("s.grd", "DSAA\n3 2\n0 20\n");
    d = described(format_surfer6, 3, 2);
    d.ints.value_type = 1;
    EXPECT_EQ(run_import(source, dir.file("v.grd"), d), -28);
}

Descriptor<float> gxf(int32_t columns, int32_t rows, int32_t gtype, int32_t sense) {
    auto d = described(format_gxf, columns, rows);
    d.ints.value_type = gtype;
    d.ints.orientation = sense;
    return d;
}

TEST(TextRows, GxfGridsPlainAndCompressed) {
    TempDir dir;
    const std::string header = "#TITLE\nnot a #grid\n#POINTS\n3\n#GRID\n";
    // Plain numbers, rows from the south, each from the east.
    auto source = dir.write("g.gxf", header + "1 2 3\n4 5 -1\n");
    auto d = gxf(3, 2, 0, 3);
    d.reals.file_null = -1;
    ASSERT_EQ(run_import(source, dir.file("w.grd"), d), 0);
    EXPECT_EQ(NativeFile(dir.file("w.grd")).row(1), (std::vector<float>{3, 2, 1}));
    EXPECT_EQ(NativeFile(dir.file("w.grd")).row(2), (std::vector<float>{null_value, 5, 4}));

    // Codes of two characters: 1, a null, a repeat of 1440 four times; scaled by 1/2 + 10.
    source = dir.write("c.gxf", header + "%&!!\"\"%)5%\n$ comment\n%%%%\n");
    d = gxf(6, 1, 2, 1);
    d.reals.divisor = 2;
    d.reals.offset = 10;
    ASSERT_EQ(run_import(source, dir.file("w.grd"), d), 0);
    EXPECT_EQ(NativeFile(dir.file("w.grd")).row(1), (std::vector<float>{10.5f, null_value, 730, 730, 730, 730}));

    struct Refusal {
        std::string text;
        int32_t gtype, sense, status;
    };
    const Refusal refusals[] = {
        {"#rows\n#grid\n1 2 3\n", 0, 1, -27},  // a value line is no keyword line
        {header + "1 2 3\n", 0, -1, -11},      // stored by columns
        {header + "1 2 3\n", 5, 1, -11},       // no such compression
        {header + "%%\n", 2, 1, -1},           // ends within a compressed row
    };
    for (const auto& r : refusals) {
        source = dir.write("r.gxf", r.text);
        d = gxf(3, 1, r.gtype, r.sense);
        EXPECT_EQ(run_import(source, dir.file("r.grd"), d), r.status) << r.text;
    }
}

Descriptor<float> encoded(int32_t columns, int32_t rows, float minimum, float maximum) {
    auto d = described(format_encoded_text, columns, rows);
    d.ints.data_offset = 3;  // plain row lines
    d.ints.value_type = 2;
    d.ints.orientation = 1;  // free lines after the second
    d.reals.divisor = 4000;
    d.reals.data_min = minimum;
    d.reals.data_max = maximum;
    d.reals.file_null = -1.0e31f;
    return d;
}

TEST(TextRows, EncodedTextCodesScaleBetweenTheHeaderRange) {
    TempDir dir;
    const std::string header = "$$GRID$$ line 1\nline 2\n \nline 3\n";
    const auto source = dir.write("e.txt", header + "   1::;:zz:;\n   2;:y:::::\n");
    auto d = encoded(4, 2, 0, 4000);
    ASSERT_EQ(run_import(source, dir.file("w.grd"), d), 0);
    const NativeFile out(dir.file("w.grd"));
    EXPECT_EQ(out.row(1), (std::vector<float>{0, 64, null_value, 1}));
    EXPECT_EQ(out.row(2), (std::vector<float>{64, 63 * 64, 0, 0}));

    // A constant grid keeps its value: the codes decode with the range as the header gave it.
    dir.write("c.txt", header + "   1::::\n");
    d = encoded(2, 1, 5, 5);
    ASSERT_EQ(run_import(dir.file("c.txt"), dir.file("w.grd"), d), 0);
    EXPECT_EQ(NativeFile(dir.file("w.grd")).row(1), (std::vector<float>{5, 5}));
    EXPECT_EQ(d.reals.data_min, 5);

    // Compressed row lines: a code and a run of 95, twice, stand for 192 values in fewer bytes.
    dir.write("r.txt", header + "   1:;~~:;~~\n");
    d = encoded(192, 1, 0, 4000);
    d.ints.data_offset = 1;
    ASSERT_EQ(run_import(dir.file("r.txt"), dir.file("w.grd"), d), 0);
    EXPECT_EQ(NativeFile(dir.file("w.grd")).row(1), std::vector<float>(192, 1));

    dir.write("s.txt", "$$GRID$$\nline 2\n");
    d = encoded(2, 1, 0, 1);
    EXPECT_EQ(run_import(dir.file("s.txt"), dir.file("v.grd"), d), -28);
    dir.write("t.txt", header + "   1::\n");
    d = encoded(2, 2, 0, 1);
    EXPECT_EQ(run_import(dir.file("t.txt"), dir.file("v.grd"), d), -1);
}

}  // namespace
}  // namespace zoradid::testing

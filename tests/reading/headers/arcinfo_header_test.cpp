// Codes 9 (ArcInfo ASCII grid) and 18 (ESRI float grid with its companion header).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reading/headers/header_call.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// Six keyword lines and no data, so a test can append either grid rows or, for the companion
// header, a byteorder line.
const std::string usual = "ncols 4\nnrows 3\nxllcorner 100.5\nyllcorner -20\ncellsize 2.5\nnodata_value -9999\n";
const std::string rows = "1 2 3 4\n5 -9999 7 8\n9 10 11 12\n";

// With 4 columns of 2.5 from 100.5 the last node is 100.5 + 3 * 2.5 = 108, and with 3 rows from
// -20 it is -20 + 2 * 2.5 = -15. The data offset counts header lines here, six of them, not bytes.
TEST(ArcInfoHeader, UsualHeader) {
    TempDir dir;
    HeaderCall<float> in;
    // The header text says nothing about rotation, so this value must come through as the
    // descriptor's rotation.
    in.rgr[15] = 7;
    const auto call = read_header(dir.write("grid.asc", usual + rows), in);
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 9);
    EXPECT_EQ(d.ints.bands, 1);
    EXPECT_EQ(d.ints.band, 1);
    EXPECT_EQ(d.ints.data_offset, 6);
    EXPECT_EQ(d.ints.value_type, 0);
    EXPECT_EQ(d.ints.orientation, 1);
    EXPECT_EQ(d.ints.sign_class, 1);
    EXPECT_EQ(d.ints.columns, 4);
    EXPECT_EQ(d.ints.rows, 3);
    EXPECT_EQ(d.reals.x_min, 100.5f);  // the corner, as the library's writer puts its nodes
    EXPECT_EQ(d.reals.x_max, 108);
    EXPECT_EQ(d.reals.y_min, -20);
    EXPECT_EQ(d.reals.y_max, -15);
    EXPECT_EQ(d.reals.cell_y, 2.5f);
    EXPECT_EQ(d.reals.file_null, -9999);
    EXPECT_EQ(d.reals.offset, 0);
    EXPECT_EQ(d.reals.divisor, 1);
    // The header gives no statistics, so these six entries take the file's null value.
    for (int k = 9; k < 15; ++k) EXPECT_EQ(call.rgr[k], -9999) << k;
    EXPECT_EQ(d.reals.rotation, 7);
}

// A centre is moved back by half a cell, 105 - 10 / 2 = 100. The cell size may stand before or
// after it, so the shift cannot depend on the order of the lines. A line of blanks is passed over
// but still counted: the third case has six keywords and a data offset of 7.
TEST(ArcInfoHeader, KeywordVariants) {
    struct Case {
        const char* what;
        std::string header;
        float x, y;
        int32_t data_offset;
        float null;
    };
    const std::vector<Case> cases{
        {"centres, cell size after", "ncols 4\nnrows 3\nxllcenter 105\nyllcenter 205\ncellsize 10\n", 100, 200, 5, 0},
        {"centres, cell size first", "cellsize 10\nncols 4\nnrows 3\nxllcenter 105\nyllcenter 205\n", 100, 200, 5, 0},
        {"any case, blank line, D exponent",
         "NCols 4\n   \nNROWS 3\n  XLLCorner 1.5D+01\nyllcorner 0\nCellSize 10\nNODATA_VALUE -1\n", 15, 0, 7, -1},
        {"TAB after the keyword", "ncols\t4\nnrows\t3\nxllcorner\t5\nyllcorner\t6\ncellsize\t10\n", 5, 6, 5, 0},
        {"last origin decides", "ncols 4\nnrows 3\nxllcorner 5\nxllcenter 105\nyllcorner 6\ncellsize 10\n", 100, 6, 6,
         0},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto call = read_header<float>(dir.write("grid.asc", c.header + rows));
        ASSERT_EQ(call.status, 0) << c.what;
        const auto d = call.descriptor();
        EXPECT_EQ(d.ints.columns, 4) << c.what;
        EXPECT_EQ(d.ints.rows, 3) << c.what;
        EXPECT_EQ(d.reals.cell_x, 10) << c.what;
        EXPECT_EQ(d.reals.x_min, c.x) << c.what;
        EXPECT_EQ(d.reals.y_min, c.y) << c.what;
        EXPECT_EQ(d.ints.data_offset, c.data_offset) << c.what;
        EXPECT_EQ(d.reals.file_null, c.null) << c.what;
        EXPECT_EQ(d.reals.data_min, c.null) << c.what;  // no null keyword: 0, which counts as the file's
    }
}

// An empty line is refused although a line of blanks is accepted above. The long line is 10 + 502
// = 512 characters. The last case has all the geometry but no data line after it.
TEST(ArcInfoHeader, Refusals) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases{
        {"empty line inside the header", "ncols 4\nnrows 3\n\ncellsize 1\n" + rows},
        {"keyword line of 512 characters", "ncols 4\nnrows 3\n" + ("cellsize 1" + std::string(502, ' ')) + "\n" + rows},
        {"header without geometry", "nodata_value -9999\n" + rows},
        {"cell size zero", "ncols 4\nnrows 3\ncellsize 0\n" + rows},
        {"negative rows", "ncols 4\nnrows -3\ncellsize 1\n" + rows},
        {"ends within the header", "ncols 4\nnrows 3\ncellsize 1\n"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        HeaderCall<float> in;
        // Zeroed on entry, so that no case can pass on values left in these two entries by the
        // caller.
        in.rgr[4] = in.rgr[5] = 0;
        const auto call = read_header(dir.write("bad.asc", c.text), in);
        EXPECT_EQ(call.status, -2030) << c.what;
        EXPECT_EQ(call.igr[13], call.igr[7]) << c.what;  // the exit rules ran
    }
}

// Only the name of grid.flt is passed; the header is the grid.hdr beside it. The 48 bytes are 4 *
// 3 values of 4 bytes. Without a byteorder line the call fails, but the column count and null
// value have been stored by then.
TEST(ArcInfoHeader, FloatGridCompanion) {
    struct Case {
        const char* what;
        std::string header;
        int32_t status;
        int32_t value_type;
    };
    const std::vector<Case> cases{
        {"least significant first", usual + "byteorder LSBFIRST\n", 0, 0},
        {"most significant first", usual + "byteorder msbfirst\n", 0, -1},
        {"ends with a keyword line", usual, -2030, 2},
    };
    TempDir dir;
    for (const auto& c : cases) {
        dir.write("grid.hdr", c.header);
        const auto call = read_header<double>(dir.write("grid.flt", std::string(48, '\0')));
        EXPECT_EQ(call.status, c.status) << c.what;
        const auto d = call.descriptor();
        EXPECT_EQ(d.ints.format_code, 18);
        EXPECT_EQ(d.ints.value_type, c.value_type) << c.what;
        EXPECT_EQ(d.ints.orientation, -2);
        EXPECT_EQ(d.ints.sign_class, 0);
        // The data file has no header of its own, hence 0 on success; after the failure the entry
        // still holds the six lines counted.
        EXPECT_EQ(d.ints.data_offset, c.status == 0 ? 0 : 6) << c.what;
        EXPECT_EQ(d.ints.columns, 4);
        EXPECT_EQ(d.reals.x_min, c.status == 0 ? 100.5 : 0) << c.what;  // origins are placed after the scan
        EXPECT_EQ(d.reals.file_null, -9999);
    }
}

}  // namespace
}  // namespace zoradid::testing

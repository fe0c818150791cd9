/*
 * Checks two readers of GXF text: the header reader, run through read_header, and GXFCMP, which
 * decodes rows of a compressed grid. Header tests write a few keyword lines to a temporary file
 * and compare the status and descriptor that come back; one goes on to import the grid from that
 * descriptor. Fields preset in a HeaderCall show which values the reader replaces and which it
 * leaves. The GxfRows tests hand GXFCMP an open text reader, whose position carries over from one
 * row to the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/text_reader.hpp"
#include "reading/headers/gxf_rows.hpp"
#include "reading/headers/header_call.hpp"
#include "reading/import/import_support.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

using reading::headers::GXFCMP;

// A GXF file as the library's own writer makes one.
const std::string written_gxf = crlf_lines(
    {"#POINTS", "3",     "#ROWS",    "2",     "#PTSEPARATION", "10",   "#RWSEPARATION", "20", "#ROTATION", "15",
     "#SENSE",  "1",     "#XORIGIN", "100",   "#YORIGIN",      "-200", "#ZMINIMUM",     "-5", "#ZMAXIMUM", "7.5",
     "#DUMMY",  "-9999", "#GRID",    "1 2 3", "4 5 6"});

// Extents are node centres, counted from the origin: x_max is 100 + (3 - 1) * 10 = 120 and y_max
// is -200 + (2 - 1) * 20 = -180.
TEST(GxfHeader, ReadsWhatTheWriterWrites) {
    TempDir dir;
    HeaderCall<float> in;
    in.igr[3] = 99;  // IGR(4) is not the GXF header's
    // The file's #ROTATION of 15 must replace this value.
    in.rgr[15] = 42;
    const auto call = read_header(dir.write("grid.gxf", written_gxf), in);
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 3);
    EXPECT_EQ(d.ints.data_offset, 99);
    EXPECT_EQ(d.ints.value_type, 0);
    EXPECT_EQ(d.ints.orientation, 1);
    EXPECT_EQ(d.ints.columns, 3);
    EXPECT_EQ(d.ints.rows, 2);
    EXPECT_EQ(d.reals.x_min, 100);
    EXPECT_EQ(d.reals.x_max, 120);
    EXPECT_EQ(d.reals.y_min, -200);
    EXPECT_EQ(d.reals.y_max, -180);
    EXPECT_EQ(d.reals.cell_x, 10);
    EXPECT_EQ(d.reals.cell_y, 20);
    EXPECT_EQ(d.reals.rotation, 15);
    EXPECT_EQ(d.reals.file_null, -9999);
    EXPECT_EQ(d.reals.data_min, -5);
    EXPECT_EQ(d.reals.data_max, 7.5);
    // Statistics that no keyword gives take the file's own null, here the #DUMMY value.
    EXPECT_EQ(d.reals.mean, -9999);
    EXPECT_EQ(d.reals.display_max, -9999);
    EXPECT_EQ(d.ints.file_columns, 3);
    EXPECT_EQ(d.reals.file_y_max, -180);
    EXPECT_EQ(call.band_text(1), std::string(512, '*'));  // band texts untouched
}

// Blanks may stand before the "#" and between it and the keyword. With no origin or spacing given,
// the extents run from 0 in steps of 1, so 5 rows end at y = 4.
TEST(GxfHeader, KeywordsAreCaseFreeAndDefaultsStand) {
    TempDir dir;
    const auto call =
        read_header<float>(dir.write("grid.gxf", crlf_lines({"  #points", "4", "#  Rows", "5", "#Grid"})));
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.columns, 4);
    EXPECT_EQ(d.ints.rows, 5);
    EXPECT_EQ(d.reals.x_min, 0);
    EXPECT_EQ(d.reals.x_max, 3);  // spacing 1 when absent
    EXPECT_EQ(d.reals.y_max, 4);
    EXPECT_EQ(d.reals.file_null, null_value);
    EXPECT_EQ(d.reals.data_min, null_value);
    EXPECT_EQ(d.reals.display_min, null_value);
}

// The import finds the grid's first line by the header reader's rule for keyword lines.
TEST(GxfHeader, ImportTakesKeywordsAsTheHeaderDoes) {
    TempDir dir;
    // The title holds both "rows" and "#GRID" but does not begin with "#". An import that searched
    // for the bare text would start the data too early.
    const std::string name = dir.write("lower.gxf", crlf_lines({"#title", "rows after the #GRID line", "  #points", "3",
                                                                "#rows", "2", "# grid", "1 2 3", "4 5 6"}));
    const auto call = read_header<float>(name);
    ASSERT_EQ(call.status, 0);
    auto d = call.descriptor();
    ASSERT_EQ(run_import(name, dir.file("native.grd"), d), 0);
    const NativeFile native(dir.file("native.grd"));
    EXPECT_EQ(native.row(1), (std::vector<float>{4, 5, 6}));  // stored from the south
    EXPECT_EQ(native.row(2), (std::vector<float>{1, 2, 3}));
}

// Only a line that begins with "#" and the keyword is a keyword line.
TEST(GxfHeader, KeywordTextElsewhereInALineIsNoKeyword) {
    TempDir dir;
    const auto call = read_header<float>(
        dir.write("grid.gxf", crlf_lines({"#TITLE", "Proterozoic ROWS and POINTS", "#MAP_DATUM_TRANSFORM",
                                          "NAD27,0,0,0", "#POINTS", "3", "#ROWS", "2", "#PRJ_ROT", "8", "#GRID"})));
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.columns, 3);
    EXPECT_EQ(d.ints.rows, 2);
    // A divisor of 1 and an offset of 0 are the defaults, so #MAP_DATUM_TRANSFORM was not taken
    // for #TRANSFORM.
    EXPECT_EQ(d.reals.divisor, 1);
    EXPECT_EQ(d.reals.offset, 0);
}

// The divisor is the reciprocal of the scale, and a known minimum is converted to real units: 10 *
// 2 + 100 = 120. A blank or a comma parts the two numbers, and a scale alone leaves the offset 0.
TEST(GxfHeader, TransformScalesTheRangeThatIsAvailable) {
    TempDir dir;
    struct Case {
        std::string transform;
        bool with_minimum;
        float divisor, offset, minimum;
    };
    for (const auto& c : std::vector<Case>{{"2.0 100.0", true, 0.5f, 100, 120},
                                           {"2.0,100.0", true, 0.5f, 100, 120},
                                           {" 4", true, 0.25f, 0, 40},
                                           {"0.001 50", false, 1000, 50, null_value}}) {
        std::string text = crlf_lines({"#POINTS", "3", "#ROWS", "2", "#TRANSFORM", c.transform});
        if (c.with_minimum) text += crlf_lines({"#ZMINIMUM", "10"});
        const auto d = read_header<float>(dir.write("t.gxf", text + crlf_lines({"#GRID"}))).descriptor();
        EXPECT_FLOAT_EQ(d.reals.divisor, c.divisor) << c.transform;
        EXPECT_EQ(d.reals.offset, c.offset) << c.transform;
        EXPECT_EQ(d.reals.data_min, c.minimum) << c.transform;
        // An absent limit stays null and is not put through the scale and offset.
        EXPECT_EQ(d.reals.data_max, null_value) << c.transform;
    }
}

// For senses -1 and 2, #ROWS gives the columns and #RWSEPARATION their spacing: x_max is 99 * 5 =
// 495 and y_max is 199 * 2 = 398. Sense 4 leaves both pairs as written.
TEST(GxfHeader, StoredByColumnsExchangesCountsAndSpacings) {
    TempDir dir;
    const auto header = [&](const char* sense) {
        return read_header<float>(dir.write("c.gxf", crlf_lines({"#POINTS", "200", "#ROWS", "100", "#PTSEPARATION", "2",
                                                                 "#RWSEPARATION", "5", "#SENSE", sense, "#GRID"})))
            .descriptor();
    };
    for (const char* sense : {"-1", "2"}) {
        const auto d = header(sense);
        EXPECT_EQ(d.ints.columns, 100) << sense;
        EXPECT_EQ(d.ints.rows, 200) << sense;
        EXPECT_EQ(d.reals.cell_x, 5) << sense;
        EXPECT_EQ(d.reals.x_max, 495) << sense;
        EXPECT_EQ(d.reals.y_max, 398) << sense;
    }
    const auto d = header("4");
    EXPECT_EQ(d.ints.orientation, 4);
    EXPECT_EQ(d.ints.columns, 200);
    EXPECT_EQ(d.reals.cell_x, 2);
}

// A keyword whose value line is missing has a code of its own, except #TRANSFORM, which shares
// -2006 with an empty line between keywords and a file without #GRID. A spacing of 0 is found only
// as a bad geometry, -1005.
TEST(GxfHeader, FailureCodes) {
    TempDir dir;
    const std::vector<std::pair<std::string, int32_t>> cases{
        {crlf_lines({"#POINTS"}), -2701},
        {crlf_lines({"#POINTS", "3", "#ROWS"}), -2702},
        {crlf_lines({"#PTSEPARATION"}), -2703},
        {crlf_lines({"#RWSEPARATION"}), -2704},
        {crlf_lines({"#ROTATION"}), -2705},
        {crlf_lines({"#SENSE", ""}), -2706},
        {crlf_lines({"#GTYPE"}), -2707},
        {crlf_lines({"#XORIGIN"}), -2708},
        {crlf_lines({"#YORIGIN"}), -2709},
        {crlf_lines({"#ZMINIMUM"}), -2710},
        {crlf_lines({"#ZMAXIMUM"}), -2713},
        {crlf_lines({"#DUMMY"}), -2714},
        {crlf_lines({"#TRANSFORM"}), -2006},
        {crlf_lines({"#TRANSFORM", "0 5", "#GRID"}), -2006},   // a scale of 0 gives no divisor
        {crlf_lines({"#TRANSFORM", "1e39", "#GRID"}), -2006},  // beyond single precision
        {crlf_lines({"#POINTS", "3", "", "#ROWS", "2", "#GRID"}), -2006},
        {crlf_lines({"#POINTS", "3", "#ROWS", "2"}), -2006},
        {crlf_lines({"#POINTS", "3", "#PTSEPARATION", "0", "#GRID"}), -1005},
    };
    for (const auto& [text, status] : cases) {
        HeaderCall<float> in;
        in.rgr[1] = 77;
        const auto call = read_header(dir.write("bad.gxf", text), in);
        EXPECT_EQ(call.status, status) << text;
        if (status != -1005) {
            EXPECT_EQ(call.descriptor().reals.x_max, 77) << text;  // no extents on a failure
        }
    }
}

// A line of blanks before a keyword is passed over, where an empty one ends the read with -2006.
// As a value it reads as 0, and the header still succeeds.
TEST(GxfHeader, BlankLinesAreNotEmpty) {
    TempDir dir;
    const auto call =
        read_header<float>(dir.write("b.gxf", crlf_lines({"   ", "#POINTS", "  ", "#ROWS", "2", "#GRID"})));
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.descriptor().ints.columns, 0);
}

TEST(GxfHeader, DoublePrecisionReaderKeepsSixtyFourBits) {
    TempDir dir;
    const std::string name = dir.write(
        "d.gxf", crlf_lines({"#POINTS", "11", "#ROWS", "3", "#PTSEPARATION", "0.1", "#XORIGIN", "0.3", "#GRID"}));
    const auto wide = read_header<double>(name).descriptor();
    EXPECT_EQ(wide.reals.cell_x, 0.1);
    EXPECT_EQ(wide.reals.x_max, 10 * 0.1 + 0.3);
    // The default null is the single precision constant widened, not a 64-bit value of its own.
    EXPECT_EQ(wide.reals.file_null, static_cast<double>(null_value));
    EXPECT_EQ(read_header<float>(name).descriptor().reals.cell_x, 0.1f);
}

// Rows of a compressed GXF grid.
class GxfRows : public ::testing::Test {
protected:
    // The text lies in the fixture's directory, so the file outlasts the reader returned here.
    platform::TextReader reader(const std::string& text) {
        return std::move(*platform::TextReader::open(dir_.write("rows.txt", text)));
    }
    TempDir dir_;
};

// Characters are base 90 digits with "%" as 0, so "5%" is 16 * 90 + 0 = 1440. "!!" is a null,
// stored as -1, and two quotes announce a repeat: the count "%)" is 4, then comes the value.
TEST_F(GxfRows, DecodesValuesNullsAndRepeats) {
    auto in = reader(crlf_lines({"%&!!\"\"%)5%"}));
    std::vector<int32_t> row(6, 7);
    ASSERT_TRUE(GXFCMP(in, 2, row));
    EXPECT_EQ(row, (std::vector<int32_t>{1, -1, 1440, 1440, 1440, 1440}));
}

// Four values come from two lines, with "(" giving the last, 3. The second row takes "~", 126 - 37
// = 89, and the third gets only "-", 8, so its other element keeps the preset 5.
TEST_F(GxfRows, RowsSpanLinesSkipCommentsAndDropLeftovers) {
    auto in = reader(crlf_lines({"$ comment %%%", "%&'", "(  ignored after the blank", "~%)*+", "-"}));
    std::vector<int32_t> first(4), second(1);
    ASSERT_TRUE(GXFCMP(in, 1, first));
    EXPECT_EQ(first, (std::vector<int32_t>{0, 1, 2, 3}));
    ASSERT_TRUE(GXFCMP(in, 1, second));  // the rest of "~%)*+" is dropped: a row starts on a new line
    EXPECT_EQ(second, (std::vector<int32_t>{89}));
    std::vector<int32_t> third(2, 5);
    EXPECT_FALSE(GXFCMP(in, 1, third));  // the file ends within the row
    EXPECT_EQ(third, (std::vector<int32_t>{8, 5}));
}

TEST_F(GxfRows, RepeatCountsOfZeroAndBeyondTheRow) {
    // A count of 0 writes nothing for "'"; a run of 3 is cut at the row's end.
    auto in = reader(crlf_lines({"\"%'&", "\"(~&"}));
    std::vector<int32_t> row(3, 9);
    ASSERT_TRUE(GXFCMP(in, 1, row));
    EXPECT_EQ(row, (std::vector<int32_t>{1, 89, 89}));
}

// 80 / 3 leaves 26 whole codes a line, 78 columns. Reading the 27th from the same line would put
// 1, not 2, in the last element.
TEST_F(GxfRows, OnlyWholeCodesOfTheEightyColumnsCount) {
    // 27 codes of 3 characters would need 81 columns: the 27th is cut off.
    std::string line;
    for (int i = 0; i < 27; ++i) line += "%%&";
    auto in = reader(crlf_lines({line, "%%'"}));
    std::vector<int32_t> row(27);
    ASSERT_TRUE(GXFCMP(in, 3, row));
    EXPECT_EQ(row[25], 1);
    EXPECT_EQ(row[26], 2);  // from the next line
}

// A bad length throws, unlike a file that ends within a row, for which GXFCMP returns false.
TEST_F(GxfRows, CodeLengthOutsideItsRangeIsRefused) {
    auto in = reader(crlf_lines({"%%"}));
    std::vector<int32_t> row(1);
    for (const int32_t length : {0, 5}) EXPECT_THROW((void)GXFCMP(in, length, row), Failure);
}

}  // namespace
}  // namespace zoradid::testing

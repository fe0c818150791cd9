/*
 * Checks the encoded text grid format in three stages: its header through read_header, its rows of
 * character codes through DDGRID, and the conversion of codes to values through
 * decode_encoded_codes. EncodedHeader produces a complete small file from fields that a test can
 * change one at a time, while the EncodedRows fixture opens bare rows without a header. DDGRID
 * takes its lines in sequence from one reader, so the successive calls in a row test depend on
 * where the call before stopped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_reader.hpp"
#include "reading/headers/encoded_text_rows.hpp"
#include "reading/headers/header_call.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

using reading::headers::DDGRID;
using reading::headers::decode_encoded_codes;
using reading::headers::EncodedScale;

// A line with each text placed at its first column (from 1).
std::string fields(std::initializer_list<std::pair<std::size_t, std::string>> placed) {
    // The line grows with blanks only as far as the furthest field needs. Columns start at 1, so 0
    // would wrap around in the subtraction.
    std::string line;
    for (const auto& [column, text] : placed) {
        if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
        line.replace(column - 1, text.size(), text);
    }
    return line;
}

// The fields are text, with their padding, because the header is read by column: the counts are
// right-aligned in four characters. The defaults describe 3 columns by 2 rows with codes of 3
// characters.
struct EncodedHeader {
    std::string columns = "   3", rows = "   2", layout = "   3";
    std::string code_length = "   3", free_lines = "   2";
    std::string west = "100", north = "250", east = "120", south = "240";
    std::string cell_x = "10", cell_y = "10", rotation = "30", minimum = "-5", maximum = "7";

    std::string text() const {
        // Blanks after the fields make any cut file long enough to be recognised.
        std::string out = fields({{1, "$$GRID$$"}, {9, columns}, {13, rows}, {29, layout}, {130, " "}}) + "\r\n";
        out += fields({{1, "header"},
                       {15, code_length},
                       {19, free_lines},
                       {41, west},
                       {51, north},
                       {71, east},
                       {81, south}}) +
               "\r\n";
        // Each free line holds one blank, since the reader takes an empty line as a missing one,
        // as the failure test shows. There must be as many as the second line announces.
        for (int i = 0; i < std::stoi(free_lines); ++i) out += " \r\n";
        // The -77 in column 71 is there to be ignored: the tests expect a null value of -1.0e31
        // whatever this field says.
        out += fields({{1, cell_x}, {11, cell_y}, {31, rotation}, {41, minimum}, {51, maximum}, {71, "-77"}}) + "\r\n";
        return out + "   1:::;;;<<<\r\n";
    }
};

TEST(EncodedTextHeader, ReadsWhatTheWriterWrites) {
    TempDir dir;
    HeaderCall<float> in;
    // No field of the text supplies the band count, so the caller's 5 is what the descriptor must
    // show.
    in.igr[1] = 5;  // IGR(2) is not this header's
    const auto call = read_header(dir.write("grid.txt", EncodedHeader{}.text()), in);
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 7);
    EXPECT_EQ(d.ints.bands, 5);
    EXPECT_EQ(d.ints.columns, 3);
    EXPECT_EQ(d.ints.rows, 2);
    EXPECT_EQ(d.ints.data_offset, 3);
    EXPECT_EQ(d.ints.value_type, 3);
    EXPECT_EQ(d.ints.orientation, 2);
    EXPECT_EQ(d.reals.x_min, 100);  // (120 - 100) / 10 = 2 columns: the extents are nodes
    EXPECT_EQ(d.reals.x_max, 120);
    EXPECT_EQ(d.reals.y_min, 240);
    EXPECT_EQ(d.reals.y_max, 250);
    EXPECT_EQ(d.reals.cell_x, 10);
    EXPECT_EQ(d.reals.rotation, 30);
    EXPECT_EQ(d.reals.divisor, 250000);
    EXPECT_EQ(d.reals.offset, 0);
    EXPECT_EQ(d.reals.data_min, -5);
    EXPECT_EQ(d.reals.data_max, 7);
    EXPECT_EQ(d.reals.file_null, -1.0e31f);
    EXPECT_EQ(d.reals.mean, -1.0e31f);
    EXPECT_EQ(d.reals.display_max, -1.0e31f);
}

// The width of 100 is 10 cells of 10, equal to the 10 columns, so the limits are edges. The height
// is 10 cells of 5 for only 2 rows, and y moves inward as well, by 2.5. The divisor follows the
// code length: 63 for one character, 250000 for three above.
TEST(EncodedTextHeader, CellEdgesMoveHalfACellInward) {
    TempDir dir;
    EncodedHeader header;
    header.columns = "  10";
    header.west = "0";
    header.east = "100";
    header.south = "0";
    header.north = "50";
    header.cell_y = "5";
    header.free_lines = "   0";
    header.code_length = "   1";
    const auto d = read_header<double>(dir.write("e.txt", header.text())).descriptor();
    EXPECT_EQ(d.reals.x_min, 5);
    EXPECT_EQ(d.reals.x_max, 95);
    EXPECT_EQ(d.reals.y_min, 2.5);
    EXPECT_EQ(d.reals.y_max, 47.5);
    EXPECT_EQ(d.reals.divisor, 63);
    EXPECT_EQ(d.reals.file_null, static_cast<double>(-1.0e31f));
    // The same 10 cells are now one less than the columns, so the limits are already nodes and
    // stay at 0.
    header.columns = "  11";
    EXPECT_EQ(read_header<double>(dir.write("n.txt", header.text())).descriptor().reals.x_min, 0);

    // Edges in decimals: both readers take them as edges, at their own precisions.
    header.cell_x = header.cell_y = "0.1";
    header.north = "0.5";
    // Quotients of decimals may fall just short of a whole number: in double precision 0.3 / 0.1
    // is slightly below 3. Cut to 2 it would be one less than the 3 columns, and the edges would
    // pass for nodes.
    for (int tenths = 1; tenths <= 7; ++tenths) {
        header.east = "0." + std::to_string(tenths);
        header.columns = "   " + std::to_string(tenths);
        const std::string name = dir.write("d.txt", header.text());
        EXPECT_EQ(read_header<float>(name).descriptor().reals.x_min, 0.1f / 2) << header.east;
        EXPECT_EQ(read_header<double>(name).descriptor().reals.x_min, 0.1 / 2) << header.east;
    }
}

TEST(EncodedTextHeader, FailureCodes) {
    TempDir dir;
    const std::string full = EncodedHeader{}.text();
    // Offset just past the n-th line end, or 0 for n = 0. The full text has six lines: two of
    // header, two free, one with the scale and one row, so a cut after 4 lines loses the scale
    // line and gives -2026.
    const auto line_end = [&](int n) {
        std::size_t at = 0;
        for (int i = 0; i < n; ++i) at = full.find("\r\n", at) + 2;
        return at;
    };
    // Cut after n lines, or with an empty line in place of line n + 1.
    for (const auto& [lines, status] :
         std::vector<std::pair<int, int32_t>>{{1, -2024}, {2, -2025}, {3, -2025}, {4, -2026}}) {
        EXPECT_EQ(read_header<float>(dir.write("c.txt", full.substr(0, line_end(lines)))).status, status) << lines;
        const std::string emptied = full.substr(0, line_end(lines)) + "\r\n" + full.substr(line_end(lines + 1));
        EXPECT_EQ(read_header<float>(dir.write("c.txt", emptied)).status, status) << lines;
    }
    // The code length is judged last, so a bad one still leaves a filled descriptor.
    EncodedHeader bad;
    bad.code_length = "   4";
    const auto call = read_header<float>(dir.write("b.txt", bad.text()));
    EXPECT_EQ(call.status, -2027);
    EXPECT_EQ(call.descriptor().reals.data_max, 7);  // everything else was set
    EXPECT_EQ(call.descriptor().reals.file_null, -1.0e31f);
    bad.code_length = "   0";
    EXPECT_EQ(read_header<float>(dir.write("b.txt", bad.text())).status, -2027);
    // The first line missing: the file is no longer recognised, so the code is preset.
    HeaderCall<float> preset;
    preset.igr[0] = 7;
    EXPECT_EQ(read_header(dir.write("e.txt", std::string("\r\n") + std::string(200, '\0')), preset).status, -2023);
}

// Gives each test its own directory, which lives as long as the reader that a test opens on
// rows.txt.
class EncodedRows : public ::testing::Test {
protected:
    platform::TextReader reader(const std::string& text) {
        return std::move(*platform::TextReader::open(dir_.write("rows.txt", text)));
    }
    TempDir dir_;
};

// A line holds up to 41 codes of 3 characters, 123 in all, after a row number of 4 columns. The
// row of 300 therefore takes 41 + 41 + 18 codes from three lines, and the "extra" behind the codes
// must not get in.
TEST_F(EncodedRows, PlainRowsFillWholeLines) {
    std::string text;
    const auto codes_line = [](char c, int count) { return "   1" + std::string(3 * count, c) + "extra"; };
    text = crlf_lines({codes_line('a', 41), codes_line('b', 41), codes_line('c', 18), "   2;"});
    auto in = reader(text);
    std::string row(300, '?');
    ASSERT_TRUE(DDGRID(in, 3, 3, row));
    EXPECT_EQ(row, std::string(123, 'a') + std::string(123, 'b') + std::string(54, 'c'));
    std::string short_row(2, '?');
    ASSERT_TRUE(DDGRID(in, 3, 1, short_row));
    EXPECT_EQ(short_row, "; ");  // a short line reads as padded with blanks
    EXPECT_FALSE(DDGRID(in, 3, 1, short_row));
}

TEST_F(EncodedRows, CompressedRowsExpandRepeats) {
    // "~" with count character "#" (35) gives 4 copies of the code before it.
    auto in = reader(crlf_lines({"   1ab~#cd   ", "   1", "   1ef~ gh", "   2ij"}));
    // Nine codes of 2 characters: five "ab" and one "cd" from the first line, none from the
    // second, then two "ef", where the blank (32) after "~" stands for one copy, and "gh". The
    // blanks that end the first line are not codes.
    std::string row(2 * 9, '?');
    ASSERT_TRUE(DDGRID(in, 0, 2, row));
    EXPECT_EQ(row,
              "ababababab"
              "cd"
              "efef"
              "gh");
    std::string next(2, '?');
    ASSERT_TRUE(DDGRID(in, 0, 2, next));
    EXPECT_EQ(next, "ij");
}

// A full row ends its line: the rest of it is discarded, and the next call starts on a new line
// with "::".
TEST_F(EncodedRows, CompressedRunsStopAtTheRowEnd) {
    // A repeat at the start of a line repeats the row's previous value.
    auto in = reader(crlf_lines({"   1x", "   1~\"yz", "   2::"}));
    std::string row(4, '?');
    ASSERT_TRUE(DDGRID(in, 7, 1, row));
    EXPECT_EQ(row, "xxxx");  // 3 copies of x, then "yz" dropped
    std::string next(2, '?');
    ASSERT_TRUE(DDGRID(in, 7, 1, next));
    EXPECT_EQ(next, "::");
}

TEST_F(EncodedRows, EmptyRowReadsNothingAndEndOfFileFails) {
    auto in = reader(crlf_lines({"   1ab"}));
    std::string none;
    EXPECT_TRUE(DDGRID(in, 3, 2, none));
    std::string row(4, '?');
    EXPECT_FALSE(DDGRID(in, 1, 2, row));
    // The reader is at the end of the file here, where a valid length gives false. The exception
    // shows that a code length of 4 is rejected before a line is read.
    EXPECT_THROW((void)DDGRID(in, 1, 4, row), Failure);
}

// Codes are digits in base 64 starting from ":" (58), so ";:" is 1 * 64 + 0 = 64. The value is
// minimum + code * (maximum - minimum) / divisor, which leaves 64 on a scale of 4000 to 4000.
// Codes made of "z" are null.
TEST(EncodedCodes, DecodeOnTheHeaderScale) {
    std::vector<float> values(4);
    decode_encoded_codes(std::string("::;:zz"), 2, EncodedScale{0, 4000, 4000}, std::span(values).first(3));
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 64);
    EXPECT_EQ(values[2], null_value);
    // A constant grid has its minimum equal to its maximum: every code is that value.
    decode_encoded_codes(std::string(":y;z"), 1, EncodedScale{7.5f, 7.5f, 63}, values);
    EXPECT_EQ(values, (std::vector<float>{7.5f, 7.5f, 7.5f, null_value}));
    // The highest one-character code, "y", is 121 - 58 = 63 and must reach the maximum: -1 + 63 *
    // 126 / 63 = 125.
    decode_encoded_codes(std::string("y"), 1, EncodedScale{-1, 125, 63}, std::span(values).first(1));
    EXPECT_EQ(values[0], 125);
}

}  // namespace
}  // namespace zoradid::testing

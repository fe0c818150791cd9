// Code 13 (Surfer 6, binary "DSBB" and text "DSAA") and code 14 (Surfer 7 sections).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reading/headers/binary_fixture.hpp"
#include "reading/headers/header_call.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// Surfer's blank value in single precision. The reader also reports it for statistics that the
// header does not give, such as the mean and deviation.
constexpr float surfer_null = 1.70141e38f;

std::string surfer6_binary() {
    // The header is a 4-byte tag, two 2-byte counts and six 8-byte reals: 4 + 4 + 48 = 56 bytes.
    // Room for 55 four-byte values follows.
    ByteRecord h(56 + 4 * 11 * 5);
    h.text(0, "DSBB");
    h.little<int16_t>(4, 11);
    h.little<int16_t>(6, 5);
    // The ranges of x, y and the data, each as minimum then maximum. Their places run from byte 8
    // to byte 48, so the last one ends at 56.
    const double fields[] = {0, 100, 200, 220, -3.5, 12};
    for (std::size_t k = 0; k < 6; ++k) h.little<double>(8 + 8 * k, fields[k]);
    return bytes_text(h);
}

// The descriptor both Surfer 6 forms give for 11 columns over x 0..100 and 5 rows over
// y 200..220.
void expect_surfer6(const HeaderCall<float>& call, int32_t data_offset, int32_t value_type) {
    // A fatal assertion leaves only this helper; the calling test goes on to its next file.
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 13);
    EXPECT_EQ(d.ints.data_offset, data_offset);
    EXPECT_EQ(d.ints.value_type, value_type);
    EXPECT_EQ(d.ints.orientation, 1);
    EXPECT_EQ(d.ints.sign_class, 2);
    EXPECT_EQ(d.ints.columns, 11);
    EXPECT_EQ(d.ints.rows, 5);
    EXPECT_EQ(d.reals.x_max, 100);
    EXPECT_EQ(d.reals.y_min, 200);
    // The spacing is derived from the ranges: 100 / (11 - 1) = 10 and (220 - 200) / (5 - 1) = 5.
    EXPECT_EQ(d.reals.cell_x, 10);
    EXPECT_EQ(d.reals.cell_y, 5);
    EXPECT_EQ(d.reals.data_min, -3.5f);
    EXPECT_EQ(d.reals.data_max, 12);
    EXPECT_EQ(d.reals.file_null, surfer_null);
    for (const float statistic : {d.reals.mean, d.reals.deviation, d.reals.display_min, d.reals.display_max})
        EXPECT_EQ(statistic, surfer_null);
}

TEST(SurferHeader, Surfer6Binary) {
    TempDir dir;
    expect_surfer6(read_header<float>(dir.write("grid.grd", surfer6_binary())), 56, 4);
}

// Blank filling after the text headers. It contains no numbers, so it cannot complete a header
// that ends early.
const std::string values(120, ' ');

TEST(SurferHeader, Surfer6TextSkipsItsFirstLine) {
    TempDir dir;
    // The numbers on the tag line must not be taken for the counts. The other lines try carriage
    // returns, a comma as separator, words after the second number and a "D" exponent, where
    // 1.2D+01 is 12.
    const std::string header = "DSAA anything 1 2 3\r\n11 5\r\n0,100\r\n200 220 and more\r\n-3.5 1.2D+01\r\n";
    expect_surfer6(read_header<float>(dir.write("grid.grd", header + values)), 5, 1);
    // Numbers may run over lines; each pair starts on a new line.
    const std::string split = "DSAA\n11\n5\n0 100\n200 220\n-3.5 12\n";
    // The offset stays 5 although this header takes six lines, so it does not depend on how the
    // numbers are split.
    expect_surfer6(read_header<float>(dir.write("split.grd", split + values)), 5, 1);
    // Many values after the header change nothing.
    expect_surfer6(read_header<float>(dir.write("long.grd", split + std::string(20000, '7'))), 5, 1);

    // Neither 0.1, 0.3 nor -0.7 is exact in binary, so a value that passed through single
    // precision on its way to the double descriptor would fail the exact comparisons. Three
    // columns make two steps.
    const auto wide = read_header<double>(dir.write("wide.grd", "DSAA\n3 2\n0.1 0.3\n-0.7 0.2\n0 1\n" + values));
    ASSERT_EQ(wide.status, 0);
    EXPECT_EQ(wide.rgr[0], 0.1);
    EXPECT_EQ(wide.rgr[2], -0.7);
    EXPECT_EQ(wide.rgr[4], (0.3 - 0.1) / 2);
}

TEST(SurferHeader, Surfer6TextRefusals) {
    struct Case {
        const char* what;
        std::string text;
        int32_t status;
    };
    // In the long-line case the counts begin only after 5004 characters and a line end, beyond the
    // 4096 bytes. A single column has a status of its own: its spacing would need a division by 1
    // - 1 = 0.
    const std::vector<Case> cases{
        {"ends early", "DSAA\n11 5\n0 100\n" + values, -2019},
        {"not a number", "DSAA\n11 5\n0 abc\n200 220\n0 1\n" + values, -2019},
        {"counts not whole", "DSAA\n11.5 5\n0 100\n200 220\n0 1\n" + values, -2019},
        {"header lines beyond the first 4096 bytes", "DSAA" + std::string(5000, ' ') + "\n11 5\n0 100\n200 220\n0 1\n",
         -2019},
        {"single column", "DSAA\n1 5\n0 100\n200 220\n0 1\n" + values, -1005},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto call = read_header<float>(dir.write("bad.grd", c.text));
        EXPECT_EQ(call.status, c.status) << c.what;
        EXPECT_EQ(call.igr[3], 5) << c.what;  // the layout is set before the lines are read
    }
}

// Surfer 7 sections in the order given: "DSRB", "GRID", "DATA" or any other tag.
std::string surfer7(const std::vector<std::string>& tags, int32_t rows = 4) {
    std::string file;
    // Each section is a 4-byte tag, a 4-byte length of what follows, and that content. The length
    // must match the bytes appended, since a walk from section to section relies on it.
    for (const auto& tag : tags) {
        if (tag == "GRID") {
            ByteRecord s(80);
            s.text(0, "GRID");
            // The 72 bytes are two 4-byte counts, rows before columns, and eight 8-byte reals.
            s.little<int32_t>(4, 72);
            s.little<int32_t>(8, rows);
            s.little<int32_t>(12, 6);
            // In order: x and y of the lower left corner, x and y spacing, data minimum and
            // maximum, rotation, and the blank value.
            const double fields[] = {0.1, -20, 2.5, 0.5, -7, 9, 30, 1.70141e38};
            for (std::size_t k = 0; k < 8; ++k) s.little<double>(16 + 8 * k, fields[k]);
            file += bytes_text(s);
        } else if (tag == "DATA") {
            ByteRecord s(8);
            s.text(0, "DATA");
            s.little<int32_t>(4, 8 * 6 * rows);
            file += bytes_text(s);
        } else {
            ByteRecord s(12);
            s.text(0, tag);
            s.little<int32_t>(4, 4);
            s.little<int32_t>(8, 1);
            file += bytes_text(s);
        }
    }
    // The room for values is always that of four rows, even when the section declares another
    // number. For sections out of order it comes after the last one, not after "DATA".
    return file + std::string(8 * 6 * 4, '\0');
}

TEST(SurferHeader, Surfer7) {
    TempDir dir;
    const std::string name = dir.write("grid7.grd", surfer7({"DSRB", "GRID", "DATA"}));
    const auto call = read_header<float>(name);
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 14);
    // 12 bytes of version section, 80 of "GRID" and the 8 bytes of tag and length before the
    // values.
    EXPECT_EQ(d.ints.data_offset, 100);
    EXPECT_EQ(d.ints.value_type, 8);
    EXPECT_EQ(d.ints.orientation, 1);
    EXPECT_EQ(d.ints.columns, 6);
    EXPECT_EQ(d.ints.rows, 4);
    EXPECT_EQ(d.reals.x_min, 0.1f);
    EXPECT_EQ(d.reals.x_max, 0.1f + 5 * 2.5f);
    // Not stored in the file but derived: -20 + 3 * 0.5 for four rows.
    EXPECT_EQ(d.reals.y_max, -18.5f);
    EXPECT_EQ(d.reals.data_min, -7);
    EXPECT_EQ(d.reals.rotation, 30);
    EXPECT_EQ(d.reals.file_null, 1.70141e38f);
    EXPECT_EQ(d.reals.mean, 1.70141e38f);
    const auto wide = read_header<double>(name);
    EXPECT_EQ(wide.rgr[0], 0.1);
    EXPECT_EQ(wide.rgr[6], 1.70141e38);
}

TEST(SurferHeader, Surfer7SectionWalk) {
    struct Case {
        const char* what;
        std::string file;
        int32_t status;
        int32_t data_offset;
    };
    // The four sections take 12 + 80 + 12 + 12 = 116 bytes. Cutting there drops the room for
    // values, and the added tag has no length after it, so the file stops in the middle of a
    // section header.
    const std::string cut = surfer7({"DSRB", "GRID", "DSRB", "DSRB"}).substr(0, 116) + "DSRB";
    // Where 100 is expected, "GRID" ends at byte 92 and 8 bytes are added for the next section's
    // tag and length, whatever that section is. The extra version section in the last case moves
    // this by 12 to 112.
    const std::vector<Case> cases{
        {"another section", surfer7({"DSRB", "GRID", "FLTI", "DATA"}), -2019, 100},
        {"values before geometry", surfer7({"DSRB", "DATA", "GRID"}), -2019, -9},
        {"no rows", surfer7({"DSRB", "GRID", "DATA"}, 0), -2019, 100},
        {"ends before the values", cut, -2019, 100},
        // The values start after the "DATA" tag wherever it stands.
        {"second version section", surfer7({"DSRB", "DSRB", "GRID", "DATA"}), 0, 112},
    };
    TempDir dir;
    for (const auto& c : cases) {
        HeaderCall<float> in;
        // A value no case produces, so -9 afterwards means the offset was not set. That is
        // expected only when "DATA" comes before "GRID"; the format code is set in every case.
        in.igr[3] = -9;
        const auto call = read_header(dir.write("walk.grd", c.file), in);
        EXPECT_EQ(call.status, c.status) << c.what;
        EXPECT_EQ(call.igr[0], 14) << c.what;
        EXPECT_EQ(call.igr[3], c.data_offset) << c.what;
    }
}

}  // namespace
}  // namespace zoradid::testing

// Codes 10, 11, 12 and 19: headers of a few fields at fixed places.
#include <gtest/gtest.h>

#include <string>

#include "reading/headers/binary_fixture.hpp"
#include "reading/headers/header_call.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// Five floats open the header and the values begin at byte 4096. Room for 200 of them follows,
// which is just the 10 by 20 grid of the test below; a larger grid needs a longer record.
std::string header_4096(float cell, float columns, float rows, float x, float y) {
    ByteRecord h(4096 + 4 * 200);
    h.little<float>(0, cell);
    h.little<float>(4, columns);
    h.little<float>(8, rows);
    h.little<float>(12, x);
    h.little<float>(16, y);
    return bytes_text(h);
}

TEST(FixedLayoutHeader, Header4096Grid) {
    TempDir dir;
    const auto call = read_header<float>(dir.write("grid.dat", header_4096(25, 10, 20, 1000, 2000)));
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 10);
    EXPECT_EQ(d.ints.data_offset, 4096);
    EXPECT_EQ(d.ints.value_type, 4);
    EXPECT_EQ(d.ints.orientation, -1);
    EXPECT_EQ(d.ints.sign_class, 2);
    EXPECT_EQ(d.ints.columns, 10);
    EXPECT_EQ(d.ints.rows, 20);
    // The origin is the first node and one cell size serves both axes: 1000 + 9 * 25 = 1225 and
    // 2000 + 19 * 25 = 2475.
    EXPECT_EQ(d.reals.x_max, 1225);
    EXPECT_EQ(d.reals.y_max, 2475);
    EXPECT_EQ(d.reals.cell_y, 25);
    EXPECT_EQ(d.reals.file_null, -1.0e30f);
    // These six reals are the statistics and the display range. The header has no place for them,
    // so they carry the null.
    for (int k = 9; k < 15; ++k) EXPECT_EQ(call.rgr[k], -1.0e30f) << k;
}

// The seven floats stand 8 bytes apart, from the null at 180 to the y spacing at 228, and the rows
// come before the columns. The total length leaves room for 300 by 2 four-byte values.
std::string tool_header(float columns, float rows) {
    ByteRecord h(240 + 4 * 300 * 2);
    h.text(0, "TOOL");
    h.little<float>(180, -9999);
    h.little<float>(188, rows);
    h.little<float>(196, columns);
    h.little<float>(204, 500);
    h.little<float>(212, -300);
    h.little<float>(220, 2);
    h.little<float>(228, 4);
    return bytes_text(h);
}

TEST(FixedLayoutHeader, ToolGrid) {
    TempDir dir;
    const auto call = read_header<float>(dir.write("grid.tool", tool_header(300.9f, 2)));
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 11);
    EXPECT_EQ(d.ints.data_offset, 240);
    EXPECT_EQ(d.ints.orientation, -2);
    EXPECT_EQ(d.ints.columns, 300);  // the fraction of a float count is dropped
    EXPECT_EQ(d.ints.rows, 2);
    EXPECT_EQ(d.reals.x_min, 500);
    // The extents follow from the truncated count: 500 + (300 - 1) * 2 = 1098. With 300.9 columns
    // the edge would lie at 1099.8. In y, -300 + (2 - 1) * 4 = -296.
    EXPECT_EQ(d.reals.x_max, 1098);
    EXPECT_EQ(d.reals.y_max, -296);
    EXPECT_EQ(d.reals.file_null, -9999);
    for (int k = 9; k < 15; ++k) EXPECT_EQ(call.rgr[k], -9999) << k;
    // The cut at 200 bytes falls inside the 240-byte header, before the origin and the spacings.
    EXPECT_EQ(read_header<float>(dir.write("cut.tool", tool_header(3, 2).substr(0, 200))).status, -1006);
}

// In each pair the y direction comes first: rows before columns, y before x, and the y spacing at
// 38 before the x spacing at 42. Exchanging a pair would still give a readable header but a wrong
// grid.
std::string k_header(float divisor, float offset) {
    ByteRecord h(130 + 2 * 64 * 2);
    h.text(0, "K?");
    h.little<float>(2, 3);  // rows
    h.little<float>(6, 5);  // columns
    h.little<float>(10, divisor);
    h.little<float>(14, offset);
    h.little<float>(18, -40);  // y
    h.little<float>(22, 70);   // x
    h.little<float>(38, 2.5f);
    h.little<float>(42, 1.5f);
    h.little<float>(102, -32767);
    return bytes_text(h);
}

TEST(FixedLayoutHeader, KGridCarriesItsScaling) {
    TempDir dir;
    const auto call = read_header<double>(dir.write("grid.k", k_header(10, 100)));
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 12);
    EXPECT_EQ(d.ints.data_offset, 130);
    EXPECT_EQ(d.ints.value_type, 2);
    EXPECT_EQ(d.ints.orientation, 1);
    EXPECT_EQ(d.ints.sign_class, 1);
    EXPECT_EQ(d.ints.columns, 5);
    EXPECT_EQ(d.ints.rows, 3);
    EXPECT_EQ(d.reals.divisor, 10);
    EXPECT_EQ(d.reals.offset, 100);
    EXPECT_EQ(50 / d.reals.divisor + d.reals.offset, 105);  // a stored 50
    // The unequal spacings show which belongs to which axis: 70 + (5 - 1) * 1.5 = 76 and -40 + (3
    // - 1) * 2.5 = -35.
    EXPECT_EQ(d.reals.x_max, 76);
    EXPECT_EQ(d.reals.y_max, -35);
    EXPECT_EQ(d.reals.mean, -32767);
    // Stored values are divided by this field, so a zero is refused instead of being handed on in
    // the descriptor.
    EXPECT_EQ(read_header<float>(dir.write("zero.k", k_header(0, 100))).status, -1005);
}

// The one-byte steps matter here: the five letters push the floats and the 2-byte counts to odd
// offsets. The size is a parameter because the start of the data is reckoned from the length of
// the file.
std::string trailing_header(int16_t columns, int16_t rows, std::size_t size) {
    ByteRecord h(size);
    h.text(0, "XXXXX");
    h.little<float>(5, 30);
    h.little<float>(9, 20);
    h.little<int16_t>(13, rows);
    h.little<int16_t>(15, columns);
    h.little<float>(17, -1000);
    h.little<float>(21, 4000);
    for (std::size_t at : {41, 45, 49, 53}) h.little<float>(at, 1);
    return bytes_text(h);
}

TEST(FixedLayoutHeader, TrailingDataGrid) {
    TempDir dir;
    const auto call = read_header<float>(dir.write("grid.trl", trailing_header(100, 50, 30000)));
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 19);
    // The values are the last bytes of the file: 100 * 50 values of 4 bytes take 20000, and 30000
    // - 20000 = 10000. With a file of 1000 bytes the same sum turns negative.
    EXPECT_EQ(d.ints.data_offset, 10000);
    EXPECT_EQ(d.ints.orientation, -1);
    EXPECT_EQ(d.ints.columns, 100);
    EXPECT_EQ(d.ints.rows, 50);
    EXPECT_EQ(d.reals.cell_x, 30);
    // Spacings and counts both differ between the axes: -1000 + 99 * 30 = 1970 and 4000 + 49 * 20
    // = 4980.
    EXPECT_EQ(d.reals.x_max, 1970);
    EXPECT_EQ(d.reals.y_max, 4980);
    EXPECT_EQ(d.reals.display_max, -1.0e30f);
    // A file too short for the values its header counts.
    EXPECT_EQ(read_header<float>(dir.write("cut.trl", trailing_header(100, 50, 1000))).status, -1006);
}

}  // namespace
}  // namespace zoradid::testing

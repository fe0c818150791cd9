/*
 * Builds BGD headers in memory, writes them to a temporary directory and checks the descriptor or
 * the status that read_header gives back. BgdFields holds the values a test may change, with
 * defaults that describe a complete grid, and bgd_file puts them at their byte offsets. The tests
 * cover the usual header, absent statistics and two refusals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reading/headers/header_call.hpp"
#include "support/temp_dir.hpp"
#include "zoradid32/byte_view.hpp"

namespace zoradid::testing {
namespace {

struct BgdFields {
    float west = 0, east = 100, south = 0, north = 50, cell_x = 10, cell_y = 10;
    int32_t rows = 5, columns = 10;
    float minimum = -3, maximum = 8.5f, rotation = 12, null = -99999;
};

// A BGD file: its 512-byte big-endian header and one row of values.
std::string bgd_file(const TempDir& dir, const BgdFields& f, std::size_t size = 512 + 40) {
    ByteRecord record(size);
    record.text(0, "$$BGD");
    record.big(88, f.west);
    record.big(92, f.east);
    record.big(96, f.south);
    record.big(100, f.north);
    record.big(112, f.rows);
    record.big(116, f.columns);
    record.big(120, f.cell_x);
    record.big(124, f.cell_y);
    record.big(144, f.minimum);
    record.big(148, f.maximum);
    // The last field ends at byte 232 + 4 = 236, so a shorter record goes without these two.
    if (size >= 236) {
        record.big(216, f.rotation);
        record.big(232, f.null);
    }
    const auto bytes = record.bytes();
    return dir.write("grid.dat", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The width of 100 is 10 cells of 10 for 10 columns, so the limits are edges and the nodes lie
// half a cell inside them, from 5 to 95.
TEST(BgdHeader, EdgesBecomeNodes) {
    TempDir dir;
    const auto call = read_header<float>(bgd_file(dir, {}));
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 8);
    EXPECT_EQ(d.ints.data_offset, 512);
    EXPECT_EQ(d.ints.value_type, 4);
    EXPECT_EQ(d.ints.sign_class, 1);
    EXPECT_EQ(d.ints.columns, 10);
    EXPECT_EQ(d.ints.rows, 5);
    EXPECT_EQ(d.reals.x_min, 5);
    EXPECT_EQ(d.reals.x_max, 95);
    EXPECT_EQ(d.reals.y_min, 5);
    EXPECT_EQ(d.reals.y_max, 45);
    EXPECT_EQ(d.reals.rotation, 12);
    EXPECT_EQ(d.reals.data_min, -3);
    EXPECT_EQ(d.reals.data_max, 8.5f);
    for (const float v : {d.reals.file_null, d.reals.mean, d.reals.deviation, d.reals.display_min})
        EXPECT_EQ(v, -99999);
}

TEST(BgdHeader, NullValueFillsTheMissingStatistics) {
    TempDir dir;
    BgdFields f;
    // This minimum counts as not given, and the file's own null value takes its place.
    f.minimum = -1.0e31f;
    EXPECT_EQ(read_header<double>(bgd_file(dir, f)).descriptor().reals.data_min, -99999);
    f.null = null_value;
    const auto d = read_header<double>(bgd_file(dir, f)).descriptor();
    EXPECT_EQ(d.reals.display_max, static_cast<double>(null_value));
    EXPECT_EQ(d.reals.data_min, static_cast<double>(-1.0e31f));
    // The width is now 9.99 cells for 10 columns and is still taken as edges. The edge is stored
    // as a float, so the expected value widens 0.1f and not 0.1.
    f.west = 0.1f;
    EXPECT_EQ(read_header<double>(bgd_file(dir, f)).descriptor().reals.x_min, static_cast<double>(0.1f) + 5);
}

TEST(BgdHeader, RefusesAShortOrSpacelessHeader) {
    TempDir dir;
    EXPECT_EQ(read_header<float>(bgd_file(dir, {}, 200)).status, -1006);
    BgdFields f;
    f.cell_y = 0;
    EXPECT_EQ(read_header<float>(bgd_file(dir, f)).status, -1005);
}

}  // namespace
}  // namespace zoradid::testing

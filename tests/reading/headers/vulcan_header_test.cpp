// Code 20 (Vulcan 64-bit grid) and code 22 (Vulcan 32-bit grid).
#include <gtest/gtest.h>

#include <string>

#include "reading/headers/binary_fixture.hpp"
#include "reading/headers/header_call.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// The counts are stored as 8-byte reals, so a test can pass a fraction. The remaining fields agree
// with 100 columns and 3 rows: 100 + 99 * 2 = 298 and -40 + 2 * 5 = -30.
std::string vulcan64(double columns) {
    ByteRecord h(592 + 8 * 100 * 3);
    const double fields[] = {columns, 3, 2, 5, 100, 298, -40, -30, -12.5, 880.25};
    for (std::size_t k = 0; k < 10; ++k) h.little<double>(8 * k, fields[k]);
    return bytes_text(h);
}

TEST(VulcanHeader, Grid64) {
    TempDir dir;
    const auto call = read_header<float>(dir.write("grid.v64", vulcan64(100.7)));
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 20);
    EXPECT_EQ(d.ints.data_offset, 592);
    EXPECT_EQ(d.ints.value_type, 8);
    EXPECT_EQ(d.ints.orientation, 1);
    EXPECT_EQ(d.ints.sign_class, -1);
    // The stored 100.7 is cut to 100, not rounded to 101.
    EXPECT_EQ(d.ints.columns, 100);
    EXPECT_EQ(d.ints.rows, 3);
    EXPECT_EQ(d.reals.cell_x, 2);
    EXPECT_EQ(d.reals.cell_y, 5);
    EXPECT_EQ(d.reals.x_min, 100);
    EXPECT_EQ(d.reals.x_max, 298);
    EXPECT_EQ(d.reals.y_min, -40);
    EXPECT_EQ(d.reals.y_max, -30);
    EXPECT_EQ(d.reals.data_min, -12.5f);
    EXPECT_EQ(d.reals.data_max, 880.25f);
    EXPECT_EQ(d.reals.file_null, -1.0e8f);
    // Statistics the header does not give are reported as the null value.
    EXPECT_EQ(d.reals.mean, -1.0e8f);
    EXPECT_EQ(d.reals.display_max, -1.0e8f);
    // The double descriptor must hold -1.0E8 as well; the file written above is read again.
    EXPECT_EQ(read_header<double>(dir.file("grid.v64")).rgr[6], -1.0e8);
}

std::string vulcan32(double cell_y, double y_max) {
    // An 892-byte header and 4-byte values for 6 columns and 4 rows. The reals start at byte 12
    // and so are not aligned to 8 bytes.
    ByteRecord h(892 + 4 * 6 * 4);
    h.little<int32_t>(0, 6);
    h.little<int32_t>(4, 4);
    h.little<double>(12, 1000.5);  // its first four bytes are 0
    h.little<double>(20, 1013);
    h.little<double>(28, 0.1);
    h.little<double>(36, y_max);
    // The x spacing agrees with the range: 1000.5 + 5 * 2.5 = 1013.
    h.little<double>(60, 2.5);
    h.little<double>(68, cell_y);
    return bytes_text(h);
}

TEST(VulcanHeader, Grid32KeepsTheGeometryOfTheIdentification) {
    TempDir dir;
    // The largest y is formed by the same double expression as in the last expectation below, so
    // the two can be compared exactly.
    const std::string name = dir.write("grid.v32", vulcan32(0.7, 3 * 0.7 + 0.1));
    const auto call = read_header<float>(name);
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 22);
    EXPECT_EQ(d.ints.data_offset, 892);
    EXPECT_EQ(d.ints.value_type, 4);
    EXPECT_EQ(d.ints.orientation, -2);
    EXPECT_EQ(d.ints.sign_class, 2);
    EXPECT_EQ(d.ints.columns, 6);
    EXPECT_EQ(d.ints.rows, 4);
    EXPECT_EQ(d.reals.x_min, 1000.5f);
    EXPECT_EQ(d.reals.x_max, 1013);
    EXPECT_EQ(d.reals.y_min, 0.1f);
    EXPECT_EQ(d.reals.cell_y, 0.7f);
    EXPECT_EQ(d.reals.file_null, null_value);
    // The data range is not taken from this header, so both ends are reported as null.
    EXPECT_EQ(d.reals.data_min, null_value);
    EXPECT_EQ(d.reals.data_max, null_value);
    EXPECT_EQ(d.ints.file_rows, 4);

    const auto wide = read_header<double>(name);
    ASSERT_EQ(wide.status, 0);
    EXPECT_EQ(wide.rgr[2], 0.1);
    EXPECT_EQ(wide.rgr[5], 0.7);
    // A value such as 0.7 changes when it passes through single precision, so these exact
    // comparisons show that the double descriptor gets the stored reals unrounded.
    EXPECT_EQ(wide.rgr[3], 3 * 0.7 + 0.1);
}

TEST(VulcanHeader, Grid32SpacingBelowSinglePrecisionPassesOnlyTheWideTest) {
    TempDir dir;
    // 1.0E-50 is below the smallest number single precision can hold and becomes 0 there, while
    // double precision keeps it above 0. The same file is therefore recognised by one call and not
    // by the other.
    const std::string name = dir.write("tiny.v32", vulcan32(1.0e-50, 0.9));
    EXPECT_EQ(read_header<double>(name).igr[0], 22);
    EXPECT_NE(read_header<float>(name).igr[0], 22);
}

}  // namespace
}  // namespace zoradid::testing

#include "reading/native_grid.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "support/temp_dir.hpp"

namespace zoradid::reading {
namespace {

using testing::TempDir;

using testing::field;

TEST(NativeGrid, LayoutRowsAndStatistics) {
    TempDir dir;
    const auto name = dir.file("w.grd");
    NativeGridWriter writer(name, {3, 2, 50.0, 25.0, 100.0, 200.0});
    const std::array<float, 3> north{1, 2, null_value};
    const std::array<float, 3> south{3, 4, -1.0e31f};
    writer.write_row(2, south);  // rows may come southern first
    writer.write_row(1, north);
    GridStatistics statistics;
    statistics.add(north);
    statistics.add(south);
    writer.finish(statistics);

    const std::string bytes = TempDir::read(name);
    ASSERT_EQ(bytes.size(), 536u);
    EXPECT_EQ(field<int32_t>(bytes, 0), 4);
    EXPECT_EQ(field<int32_t>(bytes, 8), 3);
    EXPECT_EQ(field<int32_t>(bytes, 16), -2);
    EXPECT_EQ(field<double>(bytes, 20), 50.0);
    EXPECT_EQ(field<double>(bytes, 44), 200.0);
    EXPECT_EQ(field<float>(bytes, 512), 1.0f);
    EXPECT_EQ(field<float>(bytes, 524), 3.0f);
    EXPECT_EQ(field<int32_t>(bytes, 156), 4);
    EXPECT_EQ(field<float>(bytes, 160), 1.0f);
    EXPECT_EQ(field<float>(bytes, 164), 4.0f);
    EXPECT_EQ(field<float>(bytes, 168), 2.5f);
    EXPECT_EQ(field<float>(bytes, 172), 2.5f);
    EXPECT_EQ(field<double>(bytes, 176), 1.25);
}

TEST(NativeGrid, AllNullLeavesStatisticsUnpatched) {
    TempDir dir;
    const auto name = dir.file("n.grd");
    NativeGridWriter writer(name, {1, 1, 1, 1, 0, 0});
    const std::array<float, 1> row{null_value};
    writer.write_row(1, row);
    writer.finish(GridStatistics{});
    const std::string bytes = TempDir::read(name);
    EXPECT_EQ(field<int32_t>(bytes, 156), 0);
    EXPECT_EQ(field<float>(bytes, 172), null_value);
    EXPECT_EQ(field<double>(bytes, 176), -1.0000000331813535e32);
}

TEST(GridStatistics, SumsKeepPrecisionOnLargeOffsets) {
    // A million values near 58000 with a deviation of 17: single-precision sums fail here.
    GridStatistics s;
    for (int i = 0; i < 1000000; ++i) s.add(58000.0f + (i % 2 == 0 ? 17.0f : -17.0f));
    EXPECT_NEAR(s.mean(), 58000.0, 1e-6);
    EXPECT_NEAR(std::sqrt(s.variance()), 17.0, 1e-3);
    GridStatistics one;
    one.add(5.0f);
    one.add(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(one.count(), 1);
    EXPECT_EQ(one.variance(), 0.0);
}

}  // namespace
}  // namespace zoradid::reading

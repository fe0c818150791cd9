/*
 * Writes tiny grids with NativeGridWriter and checks the finished file as raw bytes at fixed
 * offsets, so the layout is tested without the library's own reader. GridStatistics gathers the
 * same rows on the side and goes to finish once all rows are written. Further tests feed the
 * accumulator alone, to check its precision and that adding rows agrees with adding single values.
 */
#include "reading/native_grid.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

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
    // -1.0e31 counts as null just like null_value, so four of the six values enter the statistics.
    const std::array<float, 3> south{3, 4, -1.0e31f};
    writer.write_row(2, south);  // rows may come southern first
    writer.write_row(1, north);
    GridStatistics statistics;
    statistics.add(north);
    statistics.add(south);
    writer.finish(statistics);

    const std::string bytes = TempDir::read(name);
    // A header of 512 bytes and 6 values of 4 bytes.
    ASSERT_EQ(bytes.size(), 536u);
    EXPECT_EQ(field<int32_t>(bytes, 0), 4);
    EXPECT_EQ(field<int32_t>(bytes, 8), 3);
    EXPECT_EQ(field<int32_t>(bytes, 16), -2);
    EXPECT_EQ(field<double>(bytes, 20), 50.0);
    EXPECT_EQ(field<double>(bytes, 44), 200.0);
    EXPECT_EQ(field<float>(bytes, 512), 1.0f);
    // 512 + 3 * 4: the southern row lies second in the file although it was written first.
    EXPECT_EQ(field<float>(bytes, 524), 3.0f);
    EXPECT_EQ(field<int32_t>(bytes, 156), 4);
    EXPECT_EQ(field<float>(bytes, 160), 1.0f);
    EXPECT_EQ(field<float>(bytes, 164), 4.0f);
    EXPECT_EQ(field<float>(bytes, 168), 2.5f);
    EXPECT_EQ(field<float>(bytes, 172), 2.5f);
    // The variance divides by the count, not by one less: (2.25 + 0.25 + 0.25 + 2.25) / 4 = 1.25.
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
    // The float nearest to -1e32, widened to double; the double literal -1.0e32 would not compare
    // equal.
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
    // A NaN must not be counted, and a single value has variance 0.
    one.add(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(one.count(), 1);
    EXPECT_EQ(one.variance(), 0.0);
}

TEST(GridStatistics, RowsKeepTheExtremesAndCountOfValueByValue) {
    // The first of equal extremes is kept, so a row decides the sign of a zero extreme by its
    // first zero; nulls and NaN are passed over.
    std::mt19937 random(5);
    const std::array<float, 8> choices{
        0.0f, -0.0f, 1.5f, 3.0f, null_value, -1.0e31f, std::numeric_limits<float>::quiet_NaN(), 2.0f};
    for (int trial = 0; trial < 400; ++trial) {
        const float sign = trial % 2 == 0 ? 1.0f : -1.0f;
        GridStatistics rows;
        GridStatistics one_by_one;
        for (int row = 0; row < 3; ++row) {
            // Lengths run from 0 to 22, so empty rows are covered too.
            std::vector<float> values(random() % 23);
            for (float& v : values) {
                v = choices[random() % choices.size()];
                // Odd trials negate the real values, which makes zero the largest instead of the
                // smallest. Nulls lie below the threshold and NaN fails the comparison, so both
                // stay as they are.
                if (v > null_threshold) v *= sign;
            }
            rows.add(values);
            for (const float v : values) one_by_one.add(v);
        }
        ASSERT_EQ(rows.count(), one_by_one.count());
        // Compared as bits, because 0.0 == -0.0 would hide a wrong sign.
        ASSERT_EQ(std::bit_cast<uint32_t>(rows.minimum()), std::bit_cast<uint32_t>(one_by_one.minimum()));
        ASSERT_EQ(std::bit_cast<uint32_t>(rows.maximum()), std::bit_cast<uint32_t>(one_by_one.maximum()));
    }
}

}  // namespace
}  // namespace zoradid::reading

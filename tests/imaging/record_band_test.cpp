#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imaging/rows/record_band.hpp"
#include "imaging_fixtures.hpp"

namespace zoradid::testing {
namespace {

// Ten records of three 16-bit values after a 4-byte prefix; value v of record r is 10 r + v.
std::vector<unsigned char> records_file(int32_t records) {
    std::vector<unsigned char> bytes(4, 0xEE);
    for (int32_t r = 1; r <= records; ++r) {
        for (int32_t v = 0; v < 3; ++v) {
            const auto value = static_cast<uint16_t>(10 * r + v);
            bytes.push_back(static_cast<unsigned char>(value & 0xFF));
            bytes.push_back(static_cast<unsigned char>(value >> 8));
        }
    }
    return bytes;
}

TEST(RecordBand, ServesEveryRecordInEitherDirectionAcrossBands) {
    TempDir dir;
    const auto name = dir.write("r.bin", records_file(10));
    const auto file = platform::File::open_or_fail(name);
    // Bands of two records (12 bytes), so that every pass crosses several.
    imaging::RecordBand<int16_t> band(file.handle(), 4, 3, 10, 12);
    const auto check = [&](int32_t r) {
        const auto values = band.record(r);
        ASSERT_EQ(values.size(), 3u);
        for (int32_t v = 0; v < 3; ++v) EXPECT_EQ(values[static_cast<std::size_t>(v)], 10 * r + v) << r;
    };
    for (int32_t r = 1; r <= 10; ++r) check(r);
    for (int32_t r = 10; r >= 1; --r) check(r);
    for (const int32_t r : {7, 2, 9, 9, 1, 5}) check(r);
    EXPECT_THROW(band.record(0), Failure);
    EXPECT_THROW(band.record(11), Failure);
}

TEST(RecordBand, RecordsTheFileDoesNotHoldFail) {
    TempDir dir;
    const auto name = dir.write("short.bin", records_file(9));  // ten promised, nine there
    const auto file = platform::File::open_or_fail(name);
    imaging::RecordBand<int16_t> band(file.handle(), 4, 3, 10, 12);
    EXPECT_EQ(band.record(8)[0], 80);
    EXPECT_THROW(band.record(10), Failure);
    imaging::RecordBand<int16_t> whole(file.handle(), 4, 3, 10);  // one band of all ten
    EXPECT_THROW(whole.record(1), Failure);
}

}  // namespace
}  // namespace zoradid::testing

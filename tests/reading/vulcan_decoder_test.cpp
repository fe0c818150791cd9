/*
 * Encodes doubles into eight bytes in a chosen order and checks that DECODE_VULCAN_BINARY gives
 * back the same value. Order 1 means most significant byte first, and the other orders tried (-1,
 * 0 and 2) mean least significant first.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "zoradid32/zoradid32.h"

namespace {

std::string stored(double value, bool most_significant_first) {
    std::string bytes(8, '\0');
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int k = 0; k < 8; ++k) {
        // For 1.0, bits 0x3FF0000000000000, the first byte is 0x3F when the most significant goes
        // first (shift 56) and 0 otherwise (shift 0).
        const int shift = most_significant_first ? 8 * (7 - k) : 8 * k;
        bytes[static_cast<std::size_t>(k)] = static_cast<char>((bits >> shift) & 0xFF);
    }
    return bytes;
}

double decoded(const std::string& bytes, int32_t order, int32_t length = 8) {
    return DECODE_VULCAN_BINARY(bytes.data(), length, &order);
}

TEST(DecodeVulcanBinary, ExactInBothByteOrders) {
    const double values[] = {
        1.0,       0.0,       -2.5, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
        -1.0e-300, 123456.789};
    for (const double v : values) {
        // Bits are compared because == cannot tell 0.0 from -0.0.
        EXPECT_EQ(std::bit_cast<uint64_t>(decoded(stored(v, false), -1)), std::bit_cast<uint64_t>(v));
        EXPECT_EQ(std::bit_cast<uint64_t>(decoded(stored(v, true), 1)), std::bit_cast<uint64_t>(v));
        for (const int32_t other : {0, 2}) EXPECT_EQ(decoded(stored(v, false), other), v);
    }
    EXPECT_TRUE(std::signbit(decoded(stored(-0.0, false), -1)));
    EXPECT_EQ(decoded(std::string("\0\0\0\0\0\0\xF0\x3F", 8), -1, 1), 1.0);  // the length is ignored
}

// An exponent of all ones is an infinity when the fraction is zero and a NaN when any fraction bit
// is set.
TEST(DecodeVulcanBinary, InfinitiesAndNaNs) {
    EXPECT_EQ(decoded(std::string("\x7F\xF0\0\0\0\0\0\0", 8), 1), std::numeric_limits<double>::infinity());
    EXPECT_EQ(decoded(std::string("\xFF\xF0\0\0\0\0\0\0", 8), 1), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(decoded(std::string("\x7F\xF0\0\0\0\0\0\x01", 8), 1)));
}

}  // namespace

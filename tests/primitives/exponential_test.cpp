// The float exponential against the runtime's expf, bit for bit. Where the library forms it
// itself (the 32-bit Windows build), this samples the floats of that range; everywhere it
// calls the runtime.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "primitives/exponential.hpp"

namespace zoradid::testing {
namespace {

using primitives::exponential;

uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }

TEST(Exponential, SameBitsAsTheRuntimeAcrossTheFloats) {
    // Every 1021st float from -87 up through 0 and on to 88, and the neighbours of each end.
    int64_t compared = 0;
    for (const auto& [from, to] :
         {std::pair<uint32_t, uint32_t>{0x00000000u, 0x42B00000u}, {0x80000000u, 0xC2AE0000u}}) {
        for (uint64_t b = from; b <= to + 2; b += 1021) {
            const float x = std::bit_cast<float>(static_cast<uint32_t>(b));
            ASSERT_EQ(bits(exponential(x)), bits(std::exp(x))) << x;
            ++compared;
        }
    }
    EXPECT_GT(compared, 2'000'000);
}

TEST(Exponential, SameBitsAsTheRuntimeAtTheEdges) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    for (const float x : {-87.0f, 88.0f, std::nextafter(-87.0f, -inf), std::nextafter(88.0f, inf), 0.0f, -0.0f,
                          1.0e-30f, -1.0e-30f, 1.0f, -8.0f, 88.72f, -103.9f, -200.0f, 1.0e30f, inf, -inf})
        EXPECT_EQ(bits(exponential(x)), bits(std::exp(x))) << x;
    EXPECT_TRUE(std::isnan(exponential(std::numeric_limits<float>::quiet_NaN())));
}

}  // namespace
}  // namespace zoradid::testing

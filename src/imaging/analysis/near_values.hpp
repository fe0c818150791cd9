// A tolerance test against one value, turned into bounds that a vectorised loop can use.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zoradid::imaging {

// The floats within `tolerance` of `centre`, as the test |double(f) - centre| <= tolerance
// finds them: an interval lo..hi, since the rounded difference never falls as f rises. A loop
// then tests each value with two float comparisons, which vectorise, and a NaN value is
// outside like any value for which the test fails. For a centre that is not finite the
// bounds give the same answers as the test: infinite values match only the infinite centre
// of their sign, and a NaN centre matches nothing, so that nothing is outside.
class NearValues {
public:
    NearValues(double centre, double tolerance) {
        const auto near = [&](float f) { return std::fabs(static_cast<double>(f) - centre) <= tolerance; };
        constexpr float infinity = std::numeric_limits<float>::infinity();
        if (std::isnan(centre)) {
            low_ = -infinity;
            high_ = infinity;
        } else if (std::isinf(centre)) {
            low_ = high_ = static_cast<float>(centre);
        } else {
            // Bisection over the floats in their order, from the centre (near) to an infinity
            // (not near).
            const uint32_t middle = key(static_cast<float>(centre));
            uint32_t a = key(-infinity);
            uint32_t b = middle;
            while (b - a > 1) {
                const uint32_t m = a + (b - a) / 2;
                (near(value(m)) ? b : a) = m;
            }
            low_ = value(b);
            a = middle;
            b = key(infinity);
            while (b - a > 1) {
                const uint32_t m = a + (b - a) / 2;
                (near(value(m)) ? a : b) = m;
            }
            high_ = value(a);
        }
    }
    // Whether f is not within the tolerance (NaN is not).
    bool outside(float f) const { return (f < low_) | (f > high_); }
    float low() const { return low_; }
    float high() const { return high_; }

private:
    // The floats but NaN in their order as unsigned integers, and back.
    static uint32_t key(float f) {
        const auto u = std::bit_cast<uint32_t>(f);
        return (u & 0x80000000u) != 0 ? ~u : u | 0x80000000u;
    }
    static float value(uint32_t k) { return std::bit_cast<float>((k & 0x80000000u) != 0 ? k & 0x7fffffffu : ~k); }

    float low_;
    float high_;
};

}  // namespace zoradid::imaging

// e to a float power, with the values of the C runtime's expf.
//
// In the 32-bit Windows build the runtime's expf is x87 library code (an extended-precision
// exponential rounded to double, then to float) of some 60 ns a call. There, where the
// result is a normal float, it is formed here instead: in double arithmetic to within about
// one unit in the last place of a double (a table of 2^(j/64) and a polynomial of degree 6),
// then rounded to float. Both results then round to the same float, unless the exact value
// lies so near the midpoint of two floats that the error of either could move it across; so
// where the dropped bits lie within 64 units of the midpoint, and everywhere else, the
// runtime's expf is called. The two were compared over every float under Wine, and agree.
// Other builds call the runtime's expf.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#if defined(_WIN32) && defined(__i386__)
#define ZORADID_OWN_EXPONENTIAL 1
#endif

namespace zoradid::primitives {

#ifdef ZORADID_OWN_EXPONENTIAL
namespace exponential_parts {

// 2^(j/64), each rounded to the nearest double.
inline constexpr std::array<double, 64> powers = {
    0x1.0000000000000p+0, 0x1.02c9a3e778061p+0, 0x1.059b0d3158574p+0, 0x1.0874518759bc8p+0, 0x1.0b5586cf9890fp+0,
    0x1.0e3ec32d3d1a2p+0, 0x1.11301d0125b51p+0, 0x1.1429aaea92de0p+0, 0x1.172b83c7d517bp+0, 0x1.1a35beb6fcb75p+0,
    0x1.1d4873168b9aap+0, 0x1.2063b88628cd6p+0, 0x1.2387a6e756238p+0, 0x1.26b4565e27cddp+0, 0x1.29e9df51fdee1p+0,
    0x1.2d285a6e4030bp+0, 0x1.306fe0a31b715p+0, 0x1.33c08b26416ffp+0, 0x1.371a7373aa9cbp+0, 0x1.3a7db34e59ff7p+0,
    0x1.3dea64c123422p+0, 0x1.4160a21f72e2ap+0, 0x1.44e086061892dp+0, 0x1.486a2b5c13cd0p+0, 0x1.4bfdad5362a27p+0,
    0x1.4f9b2769d2ca7p+0, 0x1.5342b569d4f82p+0, 0x1.56f4736b527dap+0, 0x1.5ab07dd485429p+0, 0x1.5e76f15ad2148p+0,
    0x1.6247eb03a5585p+0, 0x1.6623882552225p+0, 0x1.6a09e667f3bcdp+0, 0x1.6dfb23c651a2fp+0, 0x1.71f75e8ec5f74p+0,
    0x1.75feb564267c9p+0, 0x1.7a11473eb0187p+0, 0x1.7e2f336cf4e62p+0, 0x1.82589994cce13p+0, 0x1.868d99b4492edp+0,
    0x1.8ace5422aa0dbp+0, 0x1.8f1ae99157736p+0, 0x1.93737b0cdc5e5p+0, 0x1.97d829fde4e50p+0, 0x1.9c49182a3f090p+0,
    0x1.a0c667b5de565p+0, 0x1.a5503b23e255dp+0, 0x1.a9e6b5579fdbfp+0, 0x1.ae89f995ad3adp+0, 0x1.b33a2b84f15fbp+0,
    0x1.b7f76f2fb5e47p+0, 0x1.bcc1e904bc1d2p+0, 0x1.c199bdd85529cp+0, 0x1.c67f12e57d14bp+0, 0x1.cb720dcef9069p+0,
    0x1.d072d4a07897cp+0, 0x1.d5818dcfba487p+0, 0x1.da9e603db3285p+0, 0x1.dfc97337b9b5fp+0, 0x1.e502ee78b3ff6p+0,
    0x1.ea4afa2a490dap+0, 0x1.efa1bee615a27p+0, 0x1.f50765b6e4540p+0, 0x1.fa7c1819e90d8p+0,
};

// e^x for -87 <= x <= 88, to about one unit in the last place: x = (64 m + j) ln2/64 + r
// with |r| <= ln2/128, and e^x = 2^m 2^(j/64) e^r.
inline double near_exponential(float x) {
    const double xd = x;
    constexpr double shifter = 0x1.8p52;  // adding it rounds to an integer
    const double kd = (xd * 0x1.71547652b82fep+6 + shifter) - shifter;
    const auto k = static_cast<int32_t>(kd);
    // ln2/64 in two parts; the first has 32 bits, so that kd times it is exact.
    const double r = (xd - kd * 0x1.62e42feep-7) - kd * 0x1.a39ef35793c76p-39;
    const double p = r + r * r * (0.5 + r * (1.0 / 6 + r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720)))));
    const double power = powers[static_cast<std::size_t>(k & 63)];
    const double y = power + power * p;
    const int64_t m = k >> 6;  // the floor of k / 64
    return std::bit_cast<double>(std::bit_cast<uint64_t>(y) + (static_cast<uint64_t>(m) << 52));
}

}  // namespace exponential_parts
#endif

inline float exponential(float x) {
#ifdef ZORADID_OWN_EXPONENTIAL
    if (x >= -87.0f && x <= 88.0f) {
        const double y = exponential_parts::near_exponential(x);
        // The 29 bits a float drops, against the midpoint 2^28.
        const auto dropped = static_cast<int32_t>(std::bit_cast<uint64_t>(y) & 0x1FFFFFFFu);
        const int32_t from_midpoint = dropped - (int32_t{1} << 28);
        if (from_midpoint > 64 || from_midpoint < -64) return static_cast<float>(y);
    }
#endif
    return std::exp(x);
}

}  // namespace zoradid::primitives

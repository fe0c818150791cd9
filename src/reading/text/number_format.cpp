#include "reading/text/number_format.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "zoradid32/descriptor.hpp"

namespace zoradid::reading {
namespace {

// Scaled values carry at most this many digits, so they fit in 64 bits.
constexpr int max_scaled_digits = 18;
constexpr int max_decimals = 8;

constexpr std::array<double, 19> powers_of_ten = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                                  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// "00" to "99".
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

constexpr std::array<char, max_scaled_digits + 3> blanks = [] {
    std::array<char, max_scaled_digits + 3> text{};
    text.fill(' ');
    return text;
}();

// A scaled magnitude as two 32-bit parts, value = high * 10^9 + low with low < 10^9: the 32-bit
// target forms every digit from these with 32-bit arithmetic, and no step of the conversion
// below calls a 64-bit helper there.
struct ScaledValue {
    uint32_t high = 0;
    uint32_t low = 0;

    [[nodiscard]] bool is_zero() const { return (high | low) == 0; }
};

constexpr uint32_t billion = 1000000000;

// The whole part of a non-negative double below 2^32 and what remains, both exact. A value
// from 2^31 on is brought below it first, since the signed conversion is the one the target
// has inline.
inline uint32_t whole_below_2_32(double x, double& rest) {
    constexpr double two_31 = 2147483648.0;
    const bool upper = x >= two_31;
    const double below = upper ? x - two_31 : x;  // exact: x is within a factor of two of 2^31
    const auto whole = static_cast<int32_t>(below);
    rest = below - static_cast<double>(whole);
    return static_cast<uint32_t>(whole) + (upper ? 0x80000000u : 0u);
}

// A non-negative double below 10^18, rounded with halves away from zero, as its two parts.
// Every step is exact: the parts of x at 2^32 are formed by scaling by a power of two, the
// quotient by 10^9 taken in double arithmetic is at most one away from the true one and is
// corrected by the 64-bit remainder, which 32-bit multiplication and subtraction give.
inline ScaledValue rounded_scaled_value(double x) {
    constexpr double two_32 = 4294967296.0;
    const auto upper = static_cast<uint32_t>(static_cast<int32_t>(x * (1.0 / two_32)));  // below 2^31
    double fraction = 0.0;
    const uint32_t lower = whole_below_2_32(x - static_cast<double>(upper) * two_32, fraction);
    const uint64_t whole = (static_cast<uint64_t>(upper) << 32 | lower) + (fraction >= 0.5 ? 1 : 0);
    auto quotient = static_cast<uint32_t>(static_cast<int32_t>(x * (1.0 / billion)));
    auto remainder = static_cast<int64_t>(whole - static_cast<uint64_t>(quotient) * billion);
    if (remainder < 0) {
        --quotient;
        remainder += billion;
    } else if (remainder >= billion) {
        ++quotient;
        remainder -= billion;
    }
    return {quotient, static_cast<uint32_t>(remainder)};
}

// Texts are built backwards: each writer puts its characters just before `end` and returns
// where they start.

// The digits of `n` without leading zeros.
char* put_whole_digits(uint32_t n, char* end) {
    char* at = end;
    while (n >= 100) {
        at -= 2;
        std::copy_n(digit_pairs.data() + 2 * (n % 100), 2, at);
        n /= 100;
    }
    if (n >= 10) {
        at -= 2;
        std::copy_n(digit_pairs.data() + 2 * n, 2, at);
    } else {
        *--at = static_cast<char>('0' + n);
    }
    return at;
}

// The last `Count` digits of `n`, leading zeros included. Each pair is taken from `n` itself,
// so that none waits for another.
template <int Count>
[[gnu::always_inline]] inline char* put_padded_digits(uint32_t n, char* end) {
    char* at = end;
    if constexpr (Count % 2 != 0) {
        *--at = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        constexpr std::array<uint32_t, 4> divisors = {1, 100, 10000, 1000000};
        const std::array<uint32_t, sizeof...(K)> pairs = {((n / divisors[K]) % 100)...};
        for (const uint32_t pair : pairs) {
            at -= 2;
            std::copy_n(digit_pairs.data() + 2 * pair, 2, at);
        }
    }
    (std::make_index_sequence<Count / 2>{});
    return at;
}

// A scaled magnitude written with `Decimals` decimals: whole part, ".", every decimal digit;
// no point for none. The divisions by constants compile to multiplications.
template <int Decimals>
[[gnu::always_inline]] inline char* put_decimals(ScaledValue scaled, char* end) {
    constexpr auto unit = static_cast<uint32_t>(powers_of_ten[Decimals]);
    char* at = end;
    if constexpr (Decimals > 0) {
        at = put_padded_digits<Decimals>(scaled.low % unit, at);
        *--at = '.';
    }
    const uint32_t whole_low = scaled.low / unit;
    if (scaled.high == 0) return put_whole_digits(whole_low, at);
    at = put_padded_digits<9 - Decimals>(whole_low, at);
    return put_whole_digits(scaled.high, at);
}

// A scaled magnitude with `decimals` (at most max_decimals) decimals; none and no point for 0
// or fewer. Inlined, so that the fixed form's loop has no call in it.
[[gnu::always_inline]] inline char* put_scaled(ScaledValue scaled, int decimals, char* end) {
    switch (decimals) {
        case 1:
            return put_decimals<1>(scaled, end);
        case 2:
            return put_decimals<2>(scaled, end);
        case 3:
            return put_decimals<3>(scaled, end);
        case 4:
            return put_decimals<4>(scaled, end);
        case 5:
            return put_decimals<5>(scaled, end);
        case 6:
            return put_decimals<6>(scaled, end);
        case 7:
            return put_decimals<7>(scaled, end);
        case 8:
            return put_decimals<8>(scaled, end);
        default:
            return put_decimals<0>(scaled, end);
    }
}

// |v| < 10^k with the exact value of v, for k up to max_scaled_digits; k may be negative.
bool magnitude_below_power(double magnitude, int k) {
    if (k >= 0) return magnitude < powers_of_ten[static_cast<std::size_t>(k)];
    return magnitude * powers_of_ten[static_cast<std::size_t>(std::min(-k, max_scaled_digits))] < 1.0;
}

// The magnitude times 10^decimals, halves away from zero. Exact: a float mantissa times 10^8
// at most stays within double precision, and every scaled value stays below 10^18.
inline ScaledValue rounded_scaled(double magnitude, int decimals) {
    return rounded_scaled_value(decimals > 0 ? magnitude * powers_of_ten[static_cast<std::size_t>(decimals)]
                                             : magnitude);
}

}  // namespace

std::size_t format_integer(int32_t value, std::span<char, 12> out) {
    std::array<char, 12> text{};
    char* const end = text.data() + text.size();
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char* at = put_whole_digits(magnitude, end);
    if (value < 0) *--at = '-';
    const auto length = static_cast<std::size_t>(end - at);
    std::copy_n(at, length, out.data());
    return length;
}

namespace {

// The whole-number form, the fixed form that may not fit the field, and the exponent form.
std::size_t format_other_forms(float value, int32_t width, int32_t decimals, std::span<char, real_text_capacity> out) {
    if (!std::isfinite(value)) value = null_value;
    decimals = std::min(decimals, max_decimals);
    const double magnitude = std::fabs(static_cast<double>(value));
    const bool whole_form = decimals <= 0 && magnitude < 1.0e8;
    // Never more whole digits than a scaled value holds, whatever the decimals.
    const int fixed_limit = std::min(std::min(width, max_scaled_digits + 3) - decimals - 3, max_scaled_digits);

    std::array<char, real_text_capacity> text{};
    char* const end = text.data() + text.size();
    char* at = end;
    ScaledValue scaled;
    if (whole_form || magnitude_below_power(magnitude, fixed_limit)) {
        scaled = rounded_scaled(magnitude, decimals);
        at = put_scaled(scaled, decimals, end);
    } else {
        // Each step rounds to single precision, as the stored mantissa is found.
        int exponent = 0;
        float r = std::fabs(value);
        if (r != 0.0f) {
            while (r >= 10.0f) {
                r = r / 10.0f;
                ++exponent;
            }
            while (r < 1.0f) {
                r = r * 10.0f;
                --exponent;
            }
        }
        if (exponent != 0) {
            at = put_whole_digits(static_cast<uint32_t>(exponent > 0 ? exponent : -exponent), at);
            *--at = exponent > 0 ? '+' : '-';
            *--at = 'E';
        }
        scaled = rounded_scaled(static_cast<double>(r), decimals);
        at = put_scaled(scaled, decimals, at);
    }
    if (value < 0 && !scaled.is_zero()) *--at = '-';

    const auto length = static_cast<std::size_t>(end - at);
    const std::size_t field = width > 0 ? std::min<std::size_t>(static_cast<std::size_t>(width), out.size()) : 0;
    if (length < field) {
        std::fill_n(out.data(), field - length, ' ');
        std::copy_n(at, length, out.data() + (field - length));
        return field;
    }
    std::copy_n(at, length, out.data());
    return length;
}

}  // namespace

std::size_t format_real(float value, int32_t width, int32_t decimals, std::span<char, real_text_capacity> out) {
    // The fixed form with decimals, the case of nearly every grid value, is tested first and
    // written in place: below 10^(width - decimals - 3) its text fits the field. NaN fails the
    // test and is written by the other forms.
    const double magnitude = std::fabs(static_cast<double>(value));
    const int32_t whole_digits = width - decimals - 3;
    if (decimals < 1 || decimals > max_decimals || whole_digits < 0 || width > max_scaled_digits + 3 ||
        !(magnitude < powers_of_ten[static_cast<std::size_t>(whole_digits)])) {
        return format_other_forms(value, width, decimals, out);
    }
    // Blanks over the widest such field first, in stores of a fixed size, then the text.
    std::copy_n(blanks.data(), blanks.size(), out.data());
    const ScaledValue scaled = rounded_scaled(magnitude, decimals);
    char* at = put_scaled(scaled, decimals, out.data() + width);
    if (value < 0 && !scaled.is_zero()) *--at = '-';
    return static_cast<std::size_t>(width);
}

int32_t REAL2CHAR(float value, int32_t width, int32_t decimals, std::span<char> field) {
    std::array<char, real_text_capacity> text{};
    const std::size_t length = format_real(value, width, decimals, text);
    std::fill(field.begin(), field.end(), ' ');
    std::copy_n(text.data(), std::min(length, field.size()), field.data());
    return static_cast<int32_t>(length);
}

int32_t INT2CHAR(int32_t value, std::span<char> field) {
    std::array<char, 12> text{};
    const std::size_t length = format_integer(value, text);
    std::fill(field.begin(), field.end(), ' ');
    std::copy_n(text.data(), std::min(length, field.size()), field.data());
    return static_cast<int32_t>(length);
}

}  // namespace zoradid::reading

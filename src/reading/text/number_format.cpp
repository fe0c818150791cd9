#include "reading/text/number_format.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "zoradid32/descriptor.hpp"

namespace zoradid::reading {
namespace {

// Fixed texts carry at most this many digits, so that their whole parts stay below 10^18.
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

// A magnitude rounded to some decimals, halves away from zero, in 32-bit parts: the whole part
// is high * 10^9 + low, and `decimals` holds the decimal digits as one number.
struct RoundedValue {
    uint32_t high = 0;
    uint32_t low = 0;
    uint32_t decimals = 0;

    [[nodiscard]] bool is_zero() const { return (high | low | decimals) == 0; }
};

constexpr double billion = 1.0e9;

// The value of a float, not negative and below 10^18, rounded to `Decimals` decimals. Every
// step is exact, and every conversion is to a 32-bit integer, which the 32-bit target does
// inline: below 10^9 the whole part is taken off first, and the fraction that remains holds at
// most a float's 24 bits, so that it times 10^8 (19 more bits) is still exact. From 10^9 on a
// float is a whole number, and only the split at 10^9 is left.
template <int Decimals>
[[gnu::always_inline]] inline RoundedValue rounded(double magnitude) {
    constexpr double unit = powers_of_ten[Decimals];
    RoundedValue r;
    if (magnitude < billion) {
        const auto whole = static_cast<int32_t>(magnitude);
        const double scaled = (magnitude - static_cast<double>(whole)) * unit;
        auto digits = static_cast<int32_t>(scaled);
        digits += scaled - static_cast<double>(digits) >= 0.5 ? 1 : 0;
        const bool carry = digits == static_cast<int32_t>(unit);
        r.low = static_cast<uint32_t>(whole) + (carry ? 1u : 0u);
        r.decimals = carry ? 0u : static_cast<uint32_t>(digits);
        if (r.low == static_cast<uint32_t>(billion)) r = {1, 0, 0};
        return r;
    }
    auto high = static_cast<int32_t>(magnitude / billion);
    double low = magnitude - static_cast<double>(high) * billion;  // exact: a multiple of the float's spacing
    if (low < 0.0) {
        --high;
        low += billion;
    } else if (low >= billion) {
        ++high;
        low -= billion;
    }
    r.high = static_cast<uint32_t>(high);
    r.low = static_cast<uint32_t>(static_cast<int32_t>(low));
    return r;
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

// A magnitude written with `Decimals` decimals: whole part, ".", every decimal digit; no point
// for none. `zero` tells whether every digit is 0. The divisions by constants compile to
// multiplications.
template <int Decimals>
[[gnu::always_inline]] inline char* put_fixed(double magnitude, char* end, bool& zero) {
    const RoundedValue r = rounded<Decimals>(magnitude);
    zero = r.is_zero();
    char* at = end;
    if constexpr (Decimals > 0) {
        at = put_padded_digits<Decimals>(r.decimals, at);
        *--at = '.';
    }
    if (r.high == 0) return put_whole_digits(r.low, at);
    at = put_padded_digits<9>(r.low, at);
    return put_whole_digits(r.high, at);
}

// A magnitude with `decimals` (at most max_decimals) decimals; none and no point for 0 or
// fewer. Inlined, so that the fixed form's loop has no call in it.
[[gnu::always_inline]] inline char* put_scaled(double magnitude, int decimals, char* end, bool& zero) {
    switch (decimals) {
        case 1:
            return put_fixed<1>(magnitude, end, zero);
        case 2:
            return put_fixed<2>(magnitude, end, zero);
        case 3:
            return put_fixed<3>(magnitude, end, zero);
        case 4:
            return put_fixed<4>(magnitude, end, zero);
        case 5:
            return put_fixed<5>(magnitude, end, zero);
        case 6:
            return put_fixed<6>(magnitude, end, zero);
        case 7:
            return put_fixed<7>(magnitude, end, zero);
        case 8:
            return put_fixed<8>(magnitude, end, zero);
        default:
            return put_fixed<0>(magnitude, end, zero);
    }
}

// |v| < 10^k with the exact value of v, for k up to max_scaled_digits; k may be negative.
bool magnitude_below_power(double magnitude, int k) {
    if (k >= 0) return magnitude < powers_of_ten[static_cast<std::size_t>(k)];
    return magnitude * powers_of_ten[static_cast<std::size_t>(std::min(-k, max_scaled_digits))] < 1.0;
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
    const auto magnitude = static_cast<double>(std::fabs(value));
    const bool whole_form = decimals <= 0 && magnitude < 1.0e8;
    // Never more whole digits than a scaled value holds, whatever the decimals.
    const int fixed_limit = std::min(std::min(width, max_scaled_digits + 3) - decimals - 3, max_scaled_digits);

    std::array<char, real_text_capacity> text{};
    char* const end = text.data() + text.size();
    char* at = end;
    bool zero = true;
    if (whole_form || magnitude_below_power(magnitude, fixed_limit)) {
        at = put_scaled(magnitude, decimals, end, zero);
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
        at = put_scaled(static_cast<double>(r), decimals, at, zero);
    }
    if (value < 0 && !zero) *--at = '-';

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
    // The float overload: on the 32-bit Windows target the double one goes through the x87 unit.
    const auto magnitude = static_cast<double>(std::fabs(value));
    const int32_t whole_digits = width - decimals - 3;
    if (decimals < 1 || decimals > max_decimals || whole_digits < 0 || width > max_scaled_digits + 3 ||
        !(magnitude < powers_of_ten[static_cast<std::size_t>(whole_digits)])) {
        return format_other_forms(value, width, decimals, out);
    }
    // Blanks over the widest such field first, in stores of a fixed size, then the text.
    std::copy_n(blanks.data(), blanks.size(), out.data());
    bool zero = true;
    char* at = put_scaled(magnitude, decimals, out.data() + width, zero);
    if (value < 0 && !zero) *--at = '-';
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

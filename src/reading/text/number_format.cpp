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

// Texts are built backwards: each writer puts its characters just before `end` and returns
// where they start.

// The digits of `n` without leading zeros.
char* put_whole_digits(uint64_t n, char* end) {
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

// A scaled magnitude written with `Decimals` decimals: whole part, ".", every decimal digit.
// The divisions by constants compile to multiplications, and each pair of decimals is taken
// from the fraction itself, so that none waits for another.
template <int Decimals>
[[gnu::always_inline]] inline char* put_decimals(uint64_t scaled, char* end) {
    constexpr auto unit = static_cast<uint64_t>(powers_of_ten[Decimals]);
    auto fraction = static_cast<uint32_t>(scaled % unit);
    char* at = end;
    if constexpr (Decimals % 2 != 0) {
        *--at = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        constexpr std::array<uint32_t, 4> divisors = {1, 100, 10000, 1000000};
        const std::array<uint32_t, sizeof...(K)> pairs = {((fraction / divisors[K]) % 100)...};
        for (const uint32_t pair : pairs) {
            at -= 2;
            std::copy_n(digit_pairs.data() + 2 * pair, 2, at);
        }
    }
    (std::make_index_sequence<Decimals / 2>{});
    *--at = '.';
    return put_whole_digits(scaled / unit, at);
}

// A scaled magnitude with `decimals` (at most max_decimals) decimals; none and no point for 0
// or fewer. Inlined, so that the fixed form's loop has no call in it.
[[gnu::always_inline]] inline char* put_scaled(uint64_t scaled, int decimals, char* end) {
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
            return put_whole_digits(scaled, end);
    }
}

// |v| < 10^k with the exact value of v, for k up to max_scaled_digits; k may be negative.
bool magnitude_below_power(double magnitude, int k) {
    if (k >= 0) return magnitude < powers_of_ten[static_cast<std::size_t>(k)];
    return magnitude * powers_of_ten[static_cast<std::size_t>(std::min(-k, max_scaled_digits))] < 1.0;
}

// Halves away from zero, for a non-negative value below 2^63.
uint64_t rounded_half_up(double x) {
    const auto whole = static_cast<uint64_t>(x);
    return x - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

// The magnitude times 10^decimals, halves away from zero. Exact: a float mantissa times 10^8
// at most stays within double precision, and every scaled value stays below 2^63.
uint64_t rounded_scaled(double magnitude, int decimals) {
    return rounded_half_up(decimals > 0 ? magnitude * powers_of_ten[static_cast<std::size_t>(decimals)] : magnitude);
}

}  // namespace

std::size_t format_integer(int32_t value, std::span<char, 12> out) {
    std::array<char, 12> text{};
    char* const end = text.data() + text.size();
    const int64_t wide = value;
    char* at = put_whole_digits(static_cast<uint64_t>(wide < 0 ? -wide : wide), end);
    if (wide < 0) *--at = '-';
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
    uint64_t scaled = 0;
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
            at = put_whole_digits(static_cast<uint64_t>(exponent > 0 ? exponent : -exponent), at);
            *--at = exponent > 0 ? '+' : '-';
            *--at = 'E';
        }
        scaled = rounded_scaled(static_cast<double>(r), decimals);
        at = put_scaled(scaled, decimals, at);
    }
    if (value < 0 && scaled != 0) *--at = '-';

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
    const uint64_t scaled = rounded_half_up(magnitude * powers_of_ten[static_cast<std::size_t>(decimals)]);
    char* at = put_scaled(scaled, decimals, out.data() + width);
    if (value < 0 && scaled != 0) *--at = '-';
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

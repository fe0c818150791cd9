#include "reading/text/number_format.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "zoradid32/descriptor.hpp"

namespace zoradid::reading {
namespace {

// Scaled values carry at most this many digits, so they fit in 64 bits.
constexpr int max_scaled_digits = 18;
constexpr int max_decimals = 8;

constexpr std::array<double, 19> powers_of_ten = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                                  1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// Appends the digits of `n` at `at`, returns the new end.
char* put_digits(uint64_t n, char* at) {
    std::array<char, 20> reversed{};
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count > 0) *at++ = reversed[--count];
    return at;
}

// |v| < 10^k with the exact value of v; k may be negative.
bool magnitude_below_power(double magnitude, int k) {
    if (k >= 0) return k > max_scaled_digits || magnitude < powers_of_ten[static_cast<std::size_t>(k)];
    return magnitude * powers_of_ten[static_cast<std::size_t>(std::min(-k, max_scaled_digits))] < 1.0;
}

uint64_t rounded_scaled(double magnitude, int decimals) {
    // Exact: a float mantissa times 10^8 at most stays within double precision.
    const double scaled = decimals > 0 ? magnitude * powers_of_ten[static_cast<std::size_t>(decimals)] : magnitude;
    return static_cast<uint64_t>(std::round(scaled));
}

}  // namespace

std::size_t format_integer(int32_t value, std::span<char, 12> out) {
    char* at = out.data();
    const int64_t wide = value;
    if (wide < 0) *at++ = '-';
    at = put_digits(static_cast<uint64_t>(wide < 0 ? -wide : wide), at);
    return static_cast<std::size_t>(at - out.data());
}

std::size_t format_real(float value, int32_t width, int32_t decimals, std::span<char, real_text_capacity> out) {
    if (!std::isfinite(value)) value = null_value;
    decimals = std::min(decimals, max_decimals);
    const double magnitude = std::fabs(static_cast<double>(value));
    const bool negative = value < 0;

    std::array<char, real_text_capacity> text{};
    char* at = text.data();
    if (decimals <= 0 && magnitude < 1.0e8) {
        const auto m = static_cast<uint64_t>(std::round(magnitude));
        if (negative && m != 0) *at++ = '-';
        at = put_digits(m, at);
    } else {
        uint64_t scaled = 0;
        int exponent = 0;
        const int fixed_limit = std::min(width, max_scaled_digits + 3) - decimals - 3;
        if (magnitude_below_power(magnitude, fixed_limit)) {
            scaled = rounded_scaled(magnitude, decimals);
        } else {
            // Each step rounds to single precision, as the stored mantissa is found.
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
            scaled = rounded_scaled(static_cast<double>(r), decimals);
        }
        const uint64_t unit =
            decimals > 0 ? static_cast<uint64_t>(powers_of_ten[static_cast<std::size_t>(decimals)]) : 1;
        const uint64_t whole = scaled / unit;
        const uint64_t fraction = scaled % unit;
        if (negative && scaled != 0) *at++ = '-';
        at = put_digits(whole, at);
        if (decimals > 0) {
            *at++ = '.';
            std::array<char, 20> digits{};
            char* end = put_digits(fraction, digits.data());
            const auto count = static_cast<int>(end - digits.data());
            for (int pad = count; pad < decimals; ++pad) *at++ = '0';
            at = std::copy(digits.data(), end, at);
        }
        if (exponent != 0) {
            *at++ = 'E';
            *at++ = exponent > 0 ? '+' : '-';
            at = put_digits(static_cast<uint64_t>(exponent > 0 ? exponent : -exponent), at);
        }
    }
    const auto length = static_cast<std::size_t>(at - text.data());
    const std::size_t field = width > 0 ? std::min<std::size_t>(static_cast<std::size_t>(width), out.size()) : 0;
    if (length < field) {
        std::fill_n(out.data(), field - length, ' ');
        std::copy_n(text.data(), length, out.data() + (field - length));
        return field;
    }
    std::copy_n(text.data(), length, out.data());
    return length;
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

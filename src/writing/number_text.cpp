#include "writing/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <utility>

#include "platform/number_syntax.hpp"
#include "reading/text/number_format.hpp"

namespace zoradid::writing {
namespace {

NumberText right_justified(std::string_view text, int32_t width, bool separate) {
    NumberText out;
    const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::size_t at = 0;
    if (text.size() < field) {
        at = field - text.size();
        std::fill_n(out.chars.data(), at, ' ');
    } else if (separate) {
        out.chars[at++] = ' ';
    }
    const std::size_t count = std::min(text.size(), out.chars.size() - at);
    std::copy_n(text.data(), count, out.chars.data() + at);
    out.length = at + count;
    return out;
}

double error_of(std::string_view text, float value) {
    return std::fabs(static_cast<double>(read_back(text)) - static_cast<double>(value));
}

}  // namespace

NumberText real_text(float value, int32_t width, int32_t decimals) {
    NumberText out;
    out.length = reading::format_real(
        value, width, decimals,
        std::span<char, reading::real_text_capacity>(out.chars.data(), reading::real_text_capacity));
    return out;
}

namespace {

constexpr std::array<double, 13> powers_of_ten = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};

// "00" to "99".
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the digits of n without leading zeros, ending at `end`; returns their start.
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

// The fixed text of a rounded, scaled magnitude with `Decimals` decimals, ending at `end`;
// the divisions by constants compile to multiplications.
template <int Decimals>
char* put_fixed(uint64_t scaled, bool negative, char* end) {
    constexpr auto unit = static_cast<uint64_t>(powers_of_ten[Decimals]);
    // The decimals: each pair taken from the fraction itself, so that none waits for another.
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
    at = put_whole_digits(scaled / unit, at);
    if (negative && scaled != 0) *--at = '-';
    return at;
}

char* put_fixed_text(int32_t decimals, uint64_t scaled, bool negative, char* end) {
    switch (decimals) {
        case 1:
            return put_fixed<1>(scaled, negative, end);
        case 2:
            return put_fixed<2>(scaled, negative, end);
        case 3:
            return put_fixed<3>(scaled, negative, end);
        case 4:
            return put_fixed<4>(scaled, negative, end);
        case 5:
            return put_fixed<5>(scaled, negative, end);
        case 6:
            return put_fixed<6>(scaled, negative, end);
        case 7:
            return put_fixed<7>(scaled, negative, end);
        default:
            return put_fixed<8>(scaled, negative, end);
    }
}

// Halves away from zero, for a non-negative value below 2^63.
uint64_t rounded_half_up(double x) {
    const auto whole = static_cast<uint64_t>(x);
    return x - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}

}  // namespace

std::size_t put_real_field(float value, int32_t width, int32_t decimals, char* out) {
    const double magnitude = std::fabs(static_cast<double>(value));
    // The fixed form: decimals 1..8 and |value| below 10^(width - decimals - 3), at most 10^12;
    // then the text (at most width - 1 characters) ends at the end of the field.
    const int32_t whole_digits = width - decimals - 3;
    if (decimals >= 1 && decimals <= 8 && whole_digits >= 0 && whole_digits <= 12 &&
        magnitude < powers_of_ten[static_cast<std::size_t>(whole_digits)]) {
        // As format_real rounds: the exact product, halves away from zero.
        const uint64_t scaled = rounded_half_up(magnitude * powers_of_ten[static_cast<std::size_t>(decimals)]);
        char* const at = put_fixed_text(decimals, scaled, value < 0, out + width);
        std::fill(out, at, ' ');
        return static_cast<std::size_t>(width);
    }
    const NumberText text = real_text(value, width, decimals);
    std::copy_n(text.chars.data(), text.length, out);
    return text.length;
}

NumberText integer_text(int32_t value) {
    NumberText out;
    out.length = reading::format_integer(value, std::span<char, 12>(out.chars.data(), 12));
    return out;
}

NumberText shortest_text(float value) {
    NumberText out;
    const auto result = std::to_chars(out.chars.data(), out.chars.data() + out.chars.size(), value);
    out.length = static_cast<std::size_t>(result.ptr - out.chars.data());
    return out;
}

float read_back(std::string_view text) { return static_cast<float>(platform::parse_c_real(text)); }

NumberText placed_text(float value, int32_t width, int32_t decimals, double tolerance, bool separate) {
    NumberText fixed = real_text(value, width, decimals);
    if (!std::isfinite(value) || error_of(fixed.view(), value) <= tolerance) return fixed;
    const NumberText exact = shortest_text(value);
    return right_justified(exact.view(), width, separate);
}

NumberText closest_text(float value, int32_t width) {
    const auto limit = static_cast<std::size_t>(std::max(width, 1));
    std::array<char, 64> buffer{};
    NumberText best = real_text(value, width, 0);
    double best_error = error_of(best.view(), value);
    const auto consider = [&](std::chars_format format, int precision) {
        const auto result =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value), format, precision);
        if (result.ec != std::errc{}) return;
        const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
        if (text.size() > limit) return;
        const double error = error_of(text, value);
        if (error < best_error) {
            best_error = error;
            best = right_justified(text, width, false);
        }
    };
    for (int precision = 0; precision <= width; ++precision) {
        consider(std::chars_format::fixed, precision);
        consider(std::chars_format::scientific, precision);
    }
    if (best.length > limit) best.length = limit;
    return best;
}

NumberText cut_text(float value, int32_t width, int32_t decimals, double tolerance) {
    NumberText text = real_text(value, width, decimals);
    text.length = std::min(text.length, static_cast<std::size_t>(std::max(width, 0)));
    if (!std::isfinite(value) || error_of(text.view(), value) <= tolerance) return text;
    return closest_text(value, width);
}

}  // namespace zoradid::writing

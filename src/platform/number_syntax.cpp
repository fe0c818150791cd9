/*
 * Turns text into doubles and 32-bit integers without consulting the locale. parse_c_real skips
 * white space and a sign, tries the words for infinity and NaN, then has scan_decimal measure the
 * number and convert compute it from a normalised copy. parse_real_token builds on that and
 * insists that the whole token was consumed. parse_c_integer scans on its own and clamps values
 * that do not fit. No state is kept between calls.
 */
#include "platform/number_syntax.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zoradid::platform {
namespace {

constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The text is lowered but `word` is not, so `word` must be given in lower case. `at` may equal the
// text's size but not exceed it, or the unsigned subtraction wraps.
bool starts_with_word(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(text[at + i]) != word[i]) return false;
    return true;
}

// The extent of a decimal real starting at `at` (after any sign): digits, point, digits,
// exponent. Returns the end, or `at` when there is no number.
struct DecimalScan {
    std::size_t end;
    std::size_t mantissa_end;  // where the exponent letter stands, or end
    long decimal_magnitude;    // rough power of ten, to tell overflow from underflow
};

DecimalScan scan_decimal(std::string_view text, std::size_t at) {
    std::size_t i = at;
    long leading = 0;
    bool digits = false;
    bool nonzero = false;
    while (i < text.size() && is_digit(text[i])) {
        if (text[i] != '0' || nonzero) {
            nonzero = true;
            ++leading;
        }
        digits = true;
        ++i;
    }
    long fraction_zeros = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) {
            if (!nonzero && text[i] == '0') ++fraction_zeros;
            if (text[i] != '0') nonzero = true;
            digits = true;
            ++i;
        }
    }
    if (!digits) return {at, at, 0};
    const std::size_t mantissa_end = i;
    // Integer digits from the first nonzero one count up, zeros right after the point count down:
    // "1500" gives 4, "0.001" gives -2. With the exponent added, 1e400 gives 401 and 1e-400 gives
    // -399.
    long magnitude = leading > 0 ? leading : -fraction_zeros;
    if (i < text.size() && (lower(text[i]) == 'e' || lower(text[i]) == 'd')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
        // The letter belongs to the number when a digit follows, so "5e" and "5e+" both end after
        // the 5.
        if (j < text.size() && is_digit(text[j])) {
            long exponent = 0;
            while (j < text.size() && is_digit(text[j])) {
                // Past the cap, digits are consumed but no longer added, so a very long exponent
                // cannot overflow.
                if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            magnitude += negative ? -exponent : exponent;
            return {j, mantissa_end, nonzero ? magnitude : 0};
        }
    }
    return {mantissa_end, mantissa_end, nonzero ? magnitude : 0};
}

double convert(std::string_view text, std::size_t begin, const DecimalScan& scan, bool negative) {
    // from_chars knows neither "D" nor a leading "+": hand it a normalised copy.
    std::array<char, 128> small{};
    std::string large;
    char* buffer = small.data();
    const std::size_t length = scan.end - begin;
    if (length > small.size()) {
        large.resize(length);
        buffer = large.data();
    }
    for (std::size_t k = 0; k < length; ++k) {
        const char c = text[begin + k];
        // Without an exponent, mantissa_end equals scan.end, which the loop does not reach, so
        // nothing is replaced.
        buffer[k] = (begin + k == scan.mantissa_end) ? 'e' : c;
    }
    double value = 0;
    const auto result = std::from_chars(buffer, buffer + length, value, std::chars_format::general);
    // from_chars reports overflow and underflow with the same code and leaves `value` unchanged,
    // so the sign of the magnitude decides between infinity and zero.
    if (result.ec == std::errc::result_out_of_range)
        value = scan.decimal_magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

}  // namespace

double parse_c_real(std::string_view text, std::size_t* used) {
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i])) ++i;
    bool negative = false;
    std::size_t sign_end = i;
    if (sign_end < text.size() && (text[sign_end] == '+' || text[sign_end] == '-')) negative = text[sign_end++] == '-';
    if (used) *used = 0;
    if (starts_with_word(text, sign_end, "inf")) {
        std::size_t end = sign_end + (starts_with_word(text, sign_end, "infinity") ? 8 : 3);
        if (used) *used = end;
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    if (starts_with_word(text, sign_end, "nan")) {
        if (used) *used = sign_end + 3;
        return std::numeric_limits<double>::quiet_NaN();
    }
    const DecimalScan scan = scan_decimal(text, sign_end);
    if (scan.end == sign_end) return 0.0;
    if (used) *used = scan.end;
    return convert(text, sign_end, scan, negative);
}

int32_t parse_c_integer(std::string_view text, std::size_t* used) {
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digits_start = i;
    int64_t magnitude = 0;
    while (i < text.size() && is_digit(text[i])) {
        // The guard keeps the product far below the 64-bit limit while the value is already beyond
        // 32 bits. For "99999999999" the eleventh digit is dropped, yet the result still clamps to
        // 2147483647 and `used` still counts it.
        if (magnitude <= int64_t{1} << 32) magnitude = magnitude * 10 + (text[i] - '0');
        ++i;
    }
    if (used) *used = i == digits_start ? 0 : i;
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

std::optional<double> parse_real_token(std::string_view token) {
    if (token.empty()) return std::nullopt;
    std::size_t used = 0;
    const double value = parse_c_real(token, &used);
    // parse_c_real skips leading white space and counts it as used, so " 5" would pass the length
    // test alone.
    if (used != token.size() || is_space(token.front())) return std::nullopt;
    return value;
}

}  // namespace zoradid::platform

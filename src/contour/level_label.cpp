/*
 * Turns a contour level into a ten-character label. ENCLAB picks fixed notation below 1000 in
 * magnitude and scientific notation from there on, builds the text in a scratch array and
 * right-justifies it. ENCLAB_OLD instead takes the first ten characters of what REAL2CHAR writes.
 */
#include "contour/level_label.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "reading/text/number_format.hpp"

namespace zoradid::contour {
namespace {

// `value` with exactly `width` digits, zero-padded, into `out`.
void fixed_digits(char* out, uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Right-justifies `text` of `size` characters in the label; a longer text keeps its start.
void place(Label& label, const char* text, std::size_t size) {
    label.fill(' ');
    if (size > label.size()) size = label.size();
    const std::size_t offset = label.size() - size;
    for (std::size_t i = 0; i < size; ++i) label[offset + i] = text[i];
}

std::size_t fixed_text(double value, std::span<char, 32> text) {
    // |value| < 1000, so the scaled value has at most 8 digits; halves go away from zero.
    const auto scaled = static_cast<uint64_t>(std::round(std::fabs(value) * 1.0e4));
    std::array<char, 24> digits{};
    char* end = digits.data() + digits.size();
    char* begin = end;
    uint64_t v = scaled;
    // At least five digits, so a digit always stands before the point: 0.05 scales to 500, is held
    // as 00500 and becomes 0.0500.
    for (int i = 0; i < 5 || v != 0; ++i) {
        *--begin = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    std::size_t n = 0;
    // A value that rounds to zero loses its sign: -0.00001 gives 0.0000.
    if (value < 0 && scaled != 0) text[n++] = '-';
    const std::size_t integer_digits = static_cast<std::size_t>(end - begin) - 4;
    for (std::size_t i = 0; i < integer_digits; ++i) text[n++] = begin[i];
    text[n++] = '.';
    for (std::size_t i = 0; i < 4; ++i) text[n++] = begin[integer_digits + i];
    return n;
}

std::size_t scientific_text(double value, int decimals, std::span<char, 32> text) {
    const double magnitude = std::fabs(value);
    // The value must be finite and nonzero for the logarithm to give a usable exponent; ENCLAB
    // passes only magnitudes of 1000 or more.
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    const double unit = std::pow(10.0, decimals);
    auto mantissa = static_cast<uint64_t>(std::round(magnitude / std::pow(10.0, exponent) * unit));
    const auto limit = static_cast<uint64_t>(10.0 * unit);
    // Rounding can carry into an extra digit: 99999.9 with 4 decimals gives 100000, so it is
    // scaled again with exponent 5 and becomes 1.0000E+05.
    if (mantissa >= limit) {
        ++exponent;
        mantissa = static_cast<uint64_t>(std::round(magnitude / std::pow(10.0, exponent) * unit));
    }
    // Keeps the leading digit from being zero if the scaling lands just below one unit.
    if (mantissa < static_cast<uint64_t>(unit)) mantissa = static_cast<uint64_t>(unit);
    std::size_t n = 0;
    if (value < 0) text[n++] = '-';
    std::array<char, 8> digits{};
    fixed_digits(digits.data(), mantissa, decimals + 1);
    text[n++] = digits[0];
    text[n++] = '.';
    for (int i = 1; i <= decimals; ++i) text[n++] = digits[static_cast<std::size_t>(i)];
    text[n++] = 'E';
    text[n++] = exponent < 0 ? '-' : '+';
    const int e = exponent < 0 ? -exponent : exponent;
    if (e >= 100) text[n++] = static_cast<char>('0' + e / 100);
    text[n++] = static_cast<char>('0' + e / 10 % 10);
    text[n++] = static_cast<char>('0' + e % 10);
    return n;
}

}  // namespace

void ENCLAB(float level, Label& label, int32_t& length) {
    std::array<char, 32> text{};
    const double value = level;
    std::size_t n = 0;
    if (!std::isfinite(value)) {
        // Never a traced level; named all the same.
        const std::string_view name = std::isnan(value) ? "NaN" : value > 0 ? "Inf" : "-Inf";
        for (const char c : name) text[n++] = c;
    } else if (std::fabs(value) < 1000.0) {
        n = fixed_text(value, text);
    } else if (value > 0) {
        n = scientific_text(value, 4, text);
    } else {
        // The minus sign costs one decimal, so both forms fill ten characters: 2.0000E+04 and
        // -2.000E+04.
        n = scientific_text(value, 3, text);
    }
    place(label, text.data(), n);
    length = label_length(label);
}

// Leaves length as the caller had it.
void ENCLAB_OLD(float level, Label& label, int32_t& length) {
    (void)length;
    std::array<char, 32> field{};
    reading::REAL2CHAR(level, 10, 4, field);
    for (std::size_t i = 0; i < label.size(); ++i) label[i] = field[i];
}

}  // namespace zoradid::contour

/*
 * Turns floats into short texts and checks each choice by parsing the text back and measuring how
 * far it lands from the value. The fixed format is the first choice; placed_text falls back to an
 * exact text that may be wider than the field, while cut_text falls back to closest_text, which
 * stays within the width. Results are held by value in NumberText, so no storage is shared between
 * calls.
 */
#include "writing/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

#include "platform/number_syntax.hpp"
#include "reading/text/number_format.hpp"

namespace zoradid::writing {
namespace {

// A text shorter than the field is padded on the left; one that fills or exceeds it is kept whole,
// with a blank in front if `separate` is set. "0.125" in width 8 gets three blanks; in width 5 it
// becomes 6 characters with `separate`.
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

// The text is rounded to a float first, so "0.1" has error 0 against 0.1f although the decimal and
// the float differ.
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
    // Infinity and NaN keep the fixed text, as their error is no usable number. For 0.125 with 2
    // decimals the error is about 0.005, so a tolerance of 0.001 selects "0.125".
    if (!std::isfinite(value) || error_of(fixed.view(), value) <= tolerance) return fixed;
    const NumberText exact = shortest_text(value);
    return right_justified(exact.view(), width, separate);
}

// Tries each precision from 0 to `width` in both notations and keeps the smallest error. For
// 0.000012345 in width 8, "0.000012" is off by 3.45e-7 and "1.23e-05" by 4.5e-8, so the second
// wins.
NumberText closest_text(float value, int32_t width) {
    const auto limit = static_cast<std::size_t>(std::max(width, 1));
    std::array<char, 64> buffer{};
    NumberText best = real_text(value, width, 0);
    double best_error = error_of(best.view(), value);
    const auto consider = [&](std::chars_format format, int precision) {
        const auto result =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value), format, precision);
        // A candidate too long for the buffer is skipped, not cut.
        if (result.ec != std::errc{}) return;
        const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
        if (text.size() > limit) return;
        const double error = error_of(text, value);
        // Strictly smaller, so on a tie the earlier candidate stays: the lower precision, and
        // fixed before scientific.
        if (error < best_error) {
            best_error = error;
            best = right_justified(text, width, false);
        }
    };
    for (int precision = 0; precision <= width; ++precision) {
        consider(std::chars_format::fixed, precision);
        consider(std::chars_format::scientific, precision);
    }
    // The starting text was never tested against the limit and may still be the best one.
    if (best.length > limit) best.length = limit;
    return best;
}

NumberText cut_text(float value, int32_t width, int32_t decimals, double tolerance) {
    NumberText text = real_text(value, width, decimals);
    // Cut before the error is measured, so that the test sees the digits lost by cutting.
    text.length = std::min(text.length, static_cast<std::size_t>(std::max(width, 0)));
    if (!std::isfinite(value) || error_of(text.view(), value) <= tolerance) return text;
    return closest_text(value, width);
}

}  // namespace zoradid::writing

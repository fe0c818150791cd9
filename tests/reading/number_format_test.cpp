/*
 * Holds the number formatting to exact texts, first with tables of known results through REAL2CHAR
 * and INT2CHAR, then with some 220,000 values in eleven field shapes through format_real. For that
 * sweep reference_fixed builds the expected fixed form from std::to_chars. Values too large for
 * the fixed form are just checked for an exponent.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "reading/text/number_format.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::reading {
namespace {

struct Case {
    float value;
    int32_t width;
    int32_t decimals;
    const char* text;
};

// Fills the field with question marks first, so any character past the returned length that was
// not blanked shows up. The length goes out through result, the text as the return value.
std::string formatted(float value, int32_t width, int32_t decimals, int32_t& result) {
    std::string field(32, '?');
    result = REAL2CHAR(value, width, decimals, field);
    EXPECT_EQ(field.find_first_not_of(' ', static_cast<std::size_t>(result)), std::string::npos);
    return field.substr(0, static_cast<std::size_t>(result));
}

TEST(NumberFormat, RealTexts) {
    // Texts are right-aligned, but one that needs more room runs past the width: 12345 in width 4
    // takes five characters. Halves move away from zero, so 0.25 gives 0.3 and -2.5 gives -3, and
    // a value that rounds to zero loses its minus sign.
    const Case cases[] = {
        {0.0f, 14, 6, "      0.000000"},
        {1.5f, 14, 6, "      1.500000"},
        {-2.25f, 14, 6, "     -2.250000"},
        {123456789.0f, 14, 6, "   1.234568E+8"},
        {1.0e-5f, 14, 6, "      0.000010"},
        {-1.0e-9f, 14, 6, "      0.000000"},
        {5000.0f, 14, 6, "   5000.000000"},
        {-1.0e32f, 14, 6, " -1.000000E+32"},
        {500000.0f, 16, 6, "   500000.000000"},
        {-1.0e32f, 12, 1, "    -1.0E+32"},
        {0.25f, 12, 1, "         0.3"},
        {-0.04f, 12, 1, "         0.0"},
        {1.0e23f, 12, 1, "    10.0E+22"},
        {2.5f, 4, 0, "   3"},
        {-2.5f, 4, 0, "  -3"},
        {12345.0f, 4, 0, "12345"},
        {-1.0e32f, 4, 0, "-1E+32"},
        {9.5e8f, 4, 0, "10E+8"},
        {100000.0f, 10, 2, "   1.00E+5"},
        {0.5f, 8, 6, "5.000000E-1"},
        {5.5f, 8, 6, "5.500000"},
        {-0.0f, 14, 6, "      0.000000"},
        {-0.4f, 4, 0, "   0"},
    };
    for (const auto& c : cases) {
        int32_t result = 0;
        EXPECT_EQ(formatted(c.value, c.width, c.decimals, result), c.text) << c.value;
        EXPECT_EQ(result, static_cast<int32_t>(std::string(c.text).size()));
    }
}

// The fixed form as the C library's correctly rounded conversion writes it, ties moved away
// from zero: a tie of the scaled value is exact, so the next double above settles it.
std::string reference_fixed(float value, int32_t width, int32_t decimals) {
    double magnitude = std::fabs(static_cast<double>(value));
    const double scaled = magnitude * std::pow(10.0, decimals);
    // For 0.25 with one decimal the scaled value is 2.5. to_chars would settle that tie on the
    // even digit and write 0.2; the next double above gives 0.3.
    if (scaled - std::floor(scaled) == 0.5) magnitude = std::nextafter(magnitude, 1.0e300);
    std::array<char, 64> digits{};
    const auto end =
        std::to_chars(digits.data(), digits.data() + digits.size(), magnitude, std::chars_format::fixed, decimals).ptr;
    std::string text(digits.data(), end);
    // The sign is set just when some digit is not zero, so -0.0000004 with six decimals reads
    // 0.000000.
    if (value < 0 && text.find_first_not_of("0.") != std::string::npos) text = "-" + text;
    // The min keeps the unsigned difference from wrapping round when the text is longer than the
    // width; no blanks are added then.
    return std::string(static_cast<std::size_t>(width) - std::min(text.size(), static_cast<std::size_t>(width)), ' ') +
           text;
}

TEST(NumberFormat, FixedFormIsTheCorrectlyRoundedText) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> any(-3000.0f, 3000.0f);
    std::uniform_int_distribution<uint32_t> bits;
    // Picked for edges: both zeros, ties, values that round to nothing, and 99999.9999995f, which
    // as a float is 100000 and so just misses the fixed form at width 14 with 6 decimals.
    std::vector<float> values = {0.0f,        -0.0f,       0.25f,      -0.125f,  0.5f,
                                 2.5f,        999999.9f,   1.0e5f,     -1.0e32f, 1.0e-7f,
                                 -0.0000004f, 12345678.0f, 0.0000005f, -0.005f,  99999.9999995f};
    for (int i = 0; i < 200000; ++i) values.push_back(any(random));
    // Random bit patterns reach all magnitudes, and NaN and infinities as well.
    for (int i = 0; i < 20000; ++i) values.push_back(std::bit_cast<float>(bits(random)));
    // The widest fields carry scaled values up to 10^18, past 2^32 and 10^9 where the digits
    // come from two parts.
    const std::pair<int32_t, int32_t> fields[] = {{14, 6}, {12, 2}, {16, 6}, {10, 3}, {12, 1}, {14, 1},
                                                  {12, 8}, {21, 2}, {21, 8}, {21, 0}, {19, 7}};
    for (const auto& [width, decimals] : fields) {
        // For width 14 and 6 decimals the bound is 10^5: five digits, the point, six decimals and
        // a sign take 13 places, which leaves one blank in front.
        const double fixed_below = std::pow(10.0, width - decimals - 3);
        for (const float v : values) {
            std::array<char, real_text_capacity> field{};
            const std::string text(field.data(), format_real(v, width, decimals, field));
            // Non-finite values are still formatted above, but have no reference text here; the
            // next test checks what they give.
            if (!std::isfinite(v)) continue;
            if (std::fabs(static_cast<double>(v)) < fixed_below) {
                ASSERT_EQ(text, reference_fixed(v, width, decimals)) << v << " (" << width << ", " << decimals << ")";
            } else {
                ASSERT_NE(text.find('E'), std::string::npos) << v << " (" << width << ", " << decimals << ")";
            }
        }
    }
}

TEST(NumberFormat, NonFiniteValuesAreWrittenAsTheNullValue) {
    int32_t a = 0, b = 0;
    const std::string null_text = formatted(null_value, 14, 6, a);
    EXPECT_EQ(formatted(std::numeric_limits<float>::quiet_NaN(), 14, 6, b), null_text);
    EXPECT_EQ(formatted(std::numeric_limits<float>::infinity(), 14, 6, b), null_text);
    EXPECT_EQ(formatted(-std::numeric_limits<float>::infinity(), 14, 6, b), null_text);
}

TEST(NumberFormat, Integers) {
    // The smallest int32_t has no positive counterpart in its type, so a formatter that simply
    // negates would overflow on it. Its 11 characters still leave one blank in the field of 12.
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"}, {12345, "12345"}, {-7, "-7"}, {std::numeric_limits<int32_t>::min(), "-2147483648"}};
    for (const auto& [value, text] : cases) {
        std::string field(12, '?');
        const int32_t n = INT2CHAR(value, field);
        EXPECT_EQ(field.substr(0, static_cast<std::size_t>(n)), text);
        EXPECT_EQ(field.find_first_not_of(' ', static_cast<std::size_t>(n)), std::string::npos);
    }
}

}  // namespace
}  // namespace zoradid::reading

/*
 * Turns the text lines of one grid row into floats in two passes that share a buffer owned by the
 * caller. DDGRID first gathers fixed-width character codes, spreading a row over as many lines as
 * it needs and expanding repeats; decode_encoded_codes then scales those codes to values. Both
 * passes need the same code length, since it sets where each value starts in the buffer. The line
 * count is plain arithmetic and reads nothing.
 */
#include "reading/headers/encoded_text_rows.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "zoradid32/descriptor.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr std::size_t label_width = 4;         // row label at the start of every row line
constexpr std::size_t compressed_width = 124;  // significant characters after the label
// Whole codes that fit in 124 characters, by code length: three-character codes fill only 123 of
// them.
constexpr std::array<std::size_t, 3> plain_codes_per_line{124, 62, 41};
constexpr char repeat_marker = '~';
constexpr int32_t digit_zero = 58;  // ":" is digit 0, "y" digit 63

// Character `at` of the line after its label; blank beyond the line's end.
char after_label(const std::string& line, std::size_t at) {
    const std::size_t i = label_width + at;
    return i < line.size() ? line[i] : ' ';
}

}  // namespace

int64_t encoded_row_lines(int32_t layout, int32_t code_length, int64_t values) {
    require(code_length >= 1 && code_length <= 3);
    if (layout != encoded_plain_layout) return 1;
    const auto per_line = static_cast<int64_t>(plain_codes_per_line[static_cast<std::size_t>(code_length) - 1]);
    // Rounds up, and gives 1 even for no values: 100 three-character codes need (100 + 40) / 41 =
    // 3 lines.
    return std::max<int64_t>((values + per_line - 1) / per_line, 1);
}

bool DDGRID(platform::TextReader& reader, int32_t layout, int32_t code_length, std::span<char> codes) {
    require(code_length >= 1 && code_length <= 3);
    const auto width = static_cast<std::size_t>(code_length);
    require(codes.size() % width == 0);
    const std::size_t columns = codes.size() / width;
    std::size_t next = 0;  // values filled so far
    std::string line;
    while (next < columns) {
        // A row starts on a fresh line, so what is left of the previous row's last line is
        // dropped. On failure `codes` stays partly filled.
        if (!reader.next_line(line, label_width + compressed_width) || reader.failed()) return false;
        if (layout == encoded_plain_layout) {
            const std::size_t count = std::min(plain_codes_per_line[width - 1], columns - next);
            for (std::size_t i = 0; i < count * width; ++i) codes[next * width + i] = after_label(line, i);
            next += count;
            continue;
        }
        // Trailing blanks are padding, not codes; a blank line adds no values and the next one is
        // read.
        std::size_t significant = compressed_width;
        while (significant > 0 && after_label(line, significant - 1) == ' ') --significant;
        std::size_t j = 0;
        while (j < significant && next < columns) {
            if (after_label(line, j) != repeat_marker) {
                for (std::size_t i = 0; i < width; ++i) codes[next * width + i] = after_label(line, j + i);
                ++next;
                j += width;
                continue;
            }
            // The count is one character, blank for 1 copy and "#" (35) for 4, on top of the code
            // already stored. A blank count trimmed off the line's end still reads as 1.
            const int copies = static_cast<unsigned char>(after_label(line, j + 1)) - 31;
            // The code repeated is the one just before the marker; at the start of a line, where
            // there is none, the row's previous value.
            const bool on_line = j >= width;
            // A marker with no value before it in the row is skipped together with its count.
            if (on_line || next > 0) {
                std::array<char, 3> code{};
                for (std::size_t i = 0; i < width; ++i)
                    code[i] = on_line ? after_label(line, j - width + i) : codes[(next - 1) * width + i];
                for (int c = 0; c < copies && next < columns; ++c, ++next)
                    std::copy_n(code.begin(), width, codes.begin() + static_cast<std::ptrdiff_t>(next * width));
            }
            j += 2;
        }
    }
    return true;
}

void decode_encoded_codes(std::span<const char> codes, int32_t code_length, const EncodedScale& scale,
                          std::span<float> values) {
    require(code_length >= 1 && code_length <= 3);
    const auto width = static_cast<std::size_t>(code_length);
    require(codes.size() == values.size() * width);
    const std::string_view null_code = std::string_view("zzz").substr(0, width);
    const float range = scale.maximum - scale.minimum;
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::string_view code(codes.data() + k * width, width);
        // Must precede the decoding: "z" is one past the last digit, so "zz" would otherwise give
        // 64 x 64 + 64 = 4160.
        if (code == null_code) {
            values[k] = null_value;
            continue;
        }
        int32_t number = 0;
        // The first character weighs most: "xZ" is 62 x 64 + 32 = 4000, which with 4000 steps
        // gives the maximum.
        for (const char c : code) number = number * 64 + (static_cast<unsigned char>(c) - digit_zero);
        values[k] = scale.minimum + static_cast<float>(number) * range / scale.steps;
    }
}

}  // namespace zoradid::reading::headers

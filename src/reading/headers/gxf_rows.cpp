/*
 * Decodes base-90 text codes into integers, one grid row per call. The pending repeat count and
 * the expectation of one carry over from line to line within a row, but not from call to call.
 */
#include "reading/headers/gxf_rows.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "zoradid32/failure.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr std::size_t gxf_line_width = 80;  // characters of a data line that carry codes
constexpr int32_t base90_zero = 37;         // "%" is digit 0, "~" digit 89

bool all_of(std::string_view code, char c) {
    return std::all_of(code.begin(), code.end(), [c](char x) { return x == c; });
}

// The first character weighs most: "&%" gives 1 * 90 + 0 = 90. Four digits reach at most 65609999,
// so int32_t holds them.
int32_t base90(std::string_view code) {
    int32_t value = 0;
    for (const char c : code) value = value * 90 + (static_cast<unsigned char>(c) - base90_zero);
    return value;
}

}  // namespace

bool GXFCMP(platform::TextReader& reader, int32_t code_length, std::span<int32_t> values) {
    require(code_length >= 1 && code_length <= 4);
    const auto width = static_cast<std::size_t>(code_length);
    std::size_t next = 0;
    int32_t repeat = 1;
    bool expecting_count = false;
    std::string line;
    // An empty row succeeds without reading a line.
    while (next < values.size()) {
        if (!reader.next_line(line, gxf_line_width) || reader.failed()) return false;
        if (!line.empty() && line.front() == '$') continue;
        std::string_view codes(line.data(), std::min(line.size(), gxf_line_width));
        codes = codes.substr(0, std::min(codes.size(), codes.find(' ')));
        for (std::size_t at = 0; at + width <= codes.size() && next < values.size(); at += width) {
            const std::string_view code = codes.substr(at, width);
            // A repeat takes three codes, marker, count and value: at width 2, ""%(&% stores 90
            // three times.
            if (all_of(code, '"')) {
                expecting_count = true;
            } else if (expecting_count) {
                repeat = base90(code);
                expecting_count = false;
            } else {
                // The null code is tested first because "!" lies below "%" and would decode as a
                // negative digit.
                const int32_t value = all_of(code, '!') ? gxf_null_code : base90(code);
                // A count of zero or less writes nothing, and one past the row's end is cut there.
                const auto copies =
                    std::min<std::size_t>(static_cast<std::size_t>(std::max(repeat, 0)), values.size() - next);
                std::fill_n(values.begin() + static_cast<std::ptrdiff_t>(next), copies, value);
                next += copies;
                repeat = 1;
            }
        }
    }
    return true;
}

}  // namespace zoradid::reading::headers

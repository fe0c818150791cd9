// Rows of the encoded text grid: codes of one to three base-64 characters ":".."y", null "zzz".
#pragma once

#include <cstdint>
#include <span>

#include "platform/text_reader.hpp"

namespace zoradid::reading::headers {

// Row-line layout (IGR(4)) of the plain form; every other layout is the compressed one.
inline constexpr int32_t encoded_plain_layout = 3;

// Collects the codes of the next grid row from `reader`, positioned at the row's first line,
// into `codes`: value k (from 0) occupies codes[k * code_length .. (k + 1) * code_length).
// The row has codes.size() / code_length values; `code_length` is 1 to 3 and codes.size() a
// multiple of it, else Failure{-1} is thrown. Repeat markers of the compressed layout are
// expanded; digits are not decoded. Returns false when a line cannot be read before the row
// is complete.
[[nodiscard]] bool DDGRID(platform::TextReader& reader, int32_t layout, int32_t code_length, std::span<char> codes);

// The fewest lines a row of `values` values takes: the plain layout's full lines and a last
// one, or a line in the compressed layout, whose repeat markers carry any number of values.
// `code_length` is 1 to 3.
int64_t encoded_row_lines(int32_t layout, int32_t code_length, int64_t values);

// The value scale of the codes: code k stands for minimum + k x (maximum - minimum) / steps.
// minimum and maximum are the header's (RGR(10), RGR(11) as the header reader left them, before
// any range check of the import replaces them); steps is RGR(9).
struct EncodedScale {
    float minimum;
    float maximum;
    float steps;
};

// Decodes codes as DDGRID leaves them into values.size() values; the null code gives the
// library's null value -1.0E32. codes.size() must be values.size() x code_length.
void decode_encoded_codes(std::span<const char> codes, int32_t code_length, const EncodedScale& scale,
                          std::span<float> values);

}  // namespace zoradid::reading::headers

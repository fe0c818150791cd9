// Rows of a compressed GXF grid: fixed-width base-90 codes, with a null code and a repeat code.
#pragma once

#include <cstdint>
#include <span>

#include "platform/text_reader.hpp"

namespace zoradid::reading::headers {

// Value of the null code (all "!") in the decoded row; every negative value is a null.
inline constexpr int32_t gxf_null_code = -1;

// Decodes the next grid row from `reader`, positioned after the header or the previous row, into
// `values` (one code per value). `code_length` is the characters per code, 1 to 4 (abs(GTYPE));
// another length throws Failure{-1}. Returns false when the file ends, or a read fails, before
// the row is complete; the values not yet written then keep their contents.
// Each row starts on a fresh line; lines beginning with "$" carry no codes; the codes of a line
// are its first 80 characters up to the first blank; codes left over on the row's last line
// are dropped.
[[nodiscard]] bool GXFCMP(platform::TextReader& reader, int32_t code_length, std::span<int32_t> values);

}  // namespace zoradid::reading::headers

// GXF header lines, and rows of a compressed GXF grid: fixed-width base-90 codes, with a null
// code and a repeat code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/text_reader.hpp"

namespace zoradid::reading::headers {

// Characters of a GXF header line that are read.
inline constexpr std::size_t gxf_header_line_width = 512;

// What a GXF header line is, by the one rule of the header reader and the import: "#", blanks,
// then a keyword, in any case, after leading blanks. A keyword line's value line follows it.
enum class GxfLine { other, keyword, grid };
GxfLine gxf_line_kind(std::string_view line);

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

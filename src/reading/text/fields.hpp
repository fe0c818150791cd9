// Field parsers: numbers and tokens taken from header texts with the C library's syntax.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/file.hpp"

namespace zoradid::reading {

// The first values.size() fields of columns 1..255 of `line` as reals; `ierr` is set to -1
// when fewer are found, and left alone otherwise.
void FDCRARR(std::string_view line, std::span<float> values, int32_t& ierr);
void FDCDARR(std::string_view line, std::span<double> values, int32_t& ierr);
// As above over the whole text, as integers.
void FDCIARR(std::string_view line, std::span<int32_t> values, int32_t& ierr);
// Splits `line` into tokens cut or padded to `element_length`. `count` 0 takes as many as
// `tokens` holds and returns their number in `count`; `ierr` 0 when exactly `count` were stored.
void FDCCARR(std::string_view line, std::span<std::string> tokens, std::size_t element_length, int32_t& count,
             int32_t& ierr);
// Takes the first number off the front of `line` (255 columns at most); `value` is left alone
// when there is none, and `line` comes back blank.
void GETFLD(std::span<char> line, float& value);
// The next number field of the file behind `handle`; `ierr` -1 at the end of the file.
void RDFLD(platform::Handle handle, float& value, int32_t& ierr);

}  // namespace zoradid::reading

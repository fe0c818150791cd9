// Text toolkit of the header readers: fixed-length, blank-padded texts, positions from 1.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/file.hpp"

namespace zoradid::reading {

// Turns NULs into blanks, left-justifies, and returns the position of the last non-blank.
int32_t FTRIM(std::span<char> text);
// The text up to its last non-blank character: blanks that end a host's text belong to no
// name or value.
inline std::string_view without_trailing_blanks(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}
// Position of the last character that is neither blank nor NUL; 0 when none.
int32_t FTAIL(std::string_view text);
// Upper-cases the ASCII letters a..z among the first `count` characters.
void FUPPER(std::span<char> text, int32_t count);
// Blanks every LF, then every CR, among the first `count` characters.
void CLEANUP(std::span<char> text, int32_t count);
// Reads one line from the handle's position into `line` (blank-filled); returns its length.
// CR LF, LF and a lone CR end a line; the handle is left just after the line end. A failed
// file call throws Failure{-1}.
int32_t RDLINE(platform::Handle handle, std::span<char> line);
// The smallest text stream number, 100 and up, that no open text reader holds.
int32_t FREEFILE();

}  // namespace zoradid::reading

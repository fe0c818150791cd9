// File names as the imaging routines take them from the host's texts.
#pragma once

#include <string_view>

#include "reading/text/toolkit.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::imaging {

// The text up to its last non-blank character.
inline std::string_view trimmed_name(std::string_view text) { return reading::without_trailing_blanks(text); }

// An input name: refused with -1 when the text is blank or begins with a NUL.
inline std::string_view required_name(std::string_view text) {
    const std::string_view name = trimmed_name(text);
    require(!name.empty() && name.front() != '\0');
    return name;
}

}  // namespace zoradid::imaging

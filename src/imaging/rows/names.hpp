// File names as the imaging routines take them from the host's texts.
#pragma once

#include <string_view>

#include "zoradid32/failure.hpp"

namespace zoradid::imaging {

// The text up to its last non-blank character.
inline std::string_view trimmed_name(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// An input name: refused with -1 when the text is blank or begins with a NUL.
inline std::string_view required_name(std::string_view text) {
    const std::string_view name = trimmed_name(text);
    require(!name.empty() && name.front() != '\0');
    return name;
}

}  // namespace zoradid::imaging

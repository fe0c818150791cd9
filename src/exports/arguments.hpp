// Conversion of the hosts' arguments: blank-padded texts with lengths, arrays by address.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "reading/text/toolkit.hpp"

namespace zoradid::exports {

// A text argument as passed: its address and length (negative lengths count as 0).
inline std::string_view text(const char* chars, int32_t length) {
    if (chars == nullptr || length <= 0) return {};
    return {chars, static_cast<std::size_t>(length)};
}

inline std::span<char> writable_text(char* chars, int32_t length) {
    if (chars == nullptr || length <= 0) return {};
    return {chars, static_cast<std::size_t>(length)};
}

// A name: the text up to its last non-blank character.
inline std::string_view file_name(const char* chars, int32_t length) {
    return reading::without_trailing_blanks(text(chars, length));
}

// A name that ends at its first NUL, or at its last non-blank character when it has none.
inline std::string_view file_name_to_nul(const char* chars, int32_t length) {
    std::string_view all = text(chars, length);
    const auto nul = all.find('\0');
    if (nul != std::string_view::npos) return all.substr(0, nul);
    return reading::without_trailing_blanks(all);
}

}  // namespace zoradid::exports

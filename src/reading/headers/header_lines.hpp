// Lines of a text header, read from the header source the way every text parser needs them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/file.hpp"
#include "reading/text/toolkit.hpp"

namespace zoradid::reading::headers {

// One line of at most Width characters (a longer line comes in pieces); the count is 0 both
// for an empty line and at the end of the file.
template <std::size_t Width>
class HeaderLine {
public:
    // Reads the next line from the handle's position.
    bool read(platform::Handle handle) {
        length_ = RDLINE(handle, text_);
        return length_ > 0;
    }
    // Reads the next line, an empty one included: false only at the end of the file.
    bool read_any(platform::Handle handle) {
        const int64_t before = handle.seek(0, platform::Whence::current);
        length_ = RDLINE(handle, text_);
        return length_ > 0 || handle.seek(0, platform::Whence::current) != before;
    }
    // Left-justifies (NULs and, when asked, TABs becoming blanks) and upper-cases the line.
    void clean(bool tabs_to_blanks = false) {
        if (tabs_to_blanks)
            for (char& c : text_)
                if (c == '\t') c = ' ';
        length_ = FTRIM(text_);
        FUPPER(text_, length_);
    }
    std::string_view text() const { return {text_.data(), static_cast<std::size_t>(length_)}; }
    // The whole buffer, blank-padded beyond the line.
    std::string_view padded() const { return {text_.data(), text_.size()}; }
    int32_t length() const { return length_; }

private:
    std::array<char, Width> text_{};
    int32_t length_ = 0;
};

// Characters first..last (from 1) of a blank-padded text, clipped to it.
inline std::string_view columns(std::string_view text, std::size_t first, std::size_t last) {
    if (first > text.size()) return {};
    return text.substr(first - 1, std::min(last, text.size()) - first + 1);
}

}  // namespace zoradid::reading::headers

// Free-format numbers of a text grid, read straight from the file in large pieces: numbers
// separated by blanks, TABs or commas, running over lines that end with LF, CR LF or a lone CR.
// Plain decimals ([-]digits[.digits]) are converted here; any other token goes through the
// library's number syntax, so both give the same value ("nan" reads as the null value).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.hpp"

namespace zoradid::reading::import {

// Characters of a header line that any text layout looks at.
inline constexpr std::size_t header_line_prefix = 512;

class NumberStream {
public:
    enum class Outcome { ok, end_of_file, bad_number };

    explicit NumberStream(platform::File file);

    // The next line without its end, of which only the first `header_line_prefix` characters
    // are kept; false at the end of the file. The view lasts until the next call.
    bool next_line(std::string_view& line);
    // Bytes of the file after those consumed.
    int64_t bytes_left() const { return file_.size() - (file_position_ - static_cast<int64_t>(end_ - next_)); }
    // Leaves the current line, so that the next number starts on a new one.
    void skip_rest_of_line();
    // Fills `values` with the next numbers, continuing on the current line.
    Outcome read_numbers(std::span<float> values);

private:
    // Keeps [next_, end_) and reads more after it; false when the file has no more.
    bool refill();
    // Consumes the line end at next_ (the caller has seen '\n' or '\r' there).
    void consume_line_end();
    Outcome next_number(double& value);

    platform::File file_;
    int64_t file_position_ = 0;
    std::vector<char> buffer_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    bool at_end_ = false;
    bool line_start_ = true;  // nothing of the current line has been consumed
    std::string line_;        // the kept start of the last line
};

}  // namespace zoradid::reading::import

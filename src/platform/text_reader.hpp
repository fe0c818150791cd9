// The buffered, line-oriented text reader of the text grid formats.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.hpp"

namespace zoradid::platform {

// Reads a text file line by line, or as free-format numbers running over lines. Lines end
// with LF, CR LF or a lone CR and may be of any length. In numbers, blanks, TABs and commas
// separate; a leading "+", "D" exponents and "nan" (read as the null value) are accepted.
// Each open reader holds a stream number, 100 and up, as the text toolkit hands them out.
class TextReader {
public:
    enum class Outcome { ok, end_of_file, bad_number };

    static std::optional<TextReader> open(std::string_view name);
    explicit TextReader(File file, int64_t start = 0);
    TextReader(TextReader&& other) noexcept;
    TextReader& operator=(TextReader&&) = delete;
    TextReader(const TextReader&) = delete;
    ~TextReader();

    int32_t stream_number() const { return stream_number_; }
    // The smallest stream number that no open reader holds.
    static int32_t free_stream_number();

    // The next line without its end; false at the end of the file. A failed read ends it too.
    // Only the first `most` characters are kept; the rest of the line is read past.
    bool next_line(std::string& line, std::size_t most = std::string::npos);
    // Drops what is left of the current line, so the next numbers start on a new line.
    void skip_rest_of_line() {
        pending_.clear();
        pending_at_ = 0;
    }

    // Fills `values` with the next numbers, continuing on the current line.
    template <class Real>
    Outcome read_numbers(std::span<Real> values) {
        for (auto& value : values) {
            double number = 0;
            const Outcome outcome = next_number(number);
            if (outcome != Outcome::ok) return outcome;
            value = static_cast<Real>(number);
        }
        return Outcome::ok;
    }
    Outcome next_number(double& value);

    bool failed() const { return read_failed_; }
    // Bytes consumed from the file so far, lines handed out included.
    int64_t position() const { return file_position_ - static_cast<int64_t>(end_ - next_); }
    // Bytes of the file after those consumed.
    int64_t bytes_left() const { return file_.size() - position(); }

private:
    bool fill();
    File file_;
    int32_t stream_number_;
    std::vector<char> buffer_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
    int64_t file_position_ = 0;
    bool read_failed_ = false;
    bool at_end_ = false;
    std::string pending_;  // the line that numbers are being read from
    std::size_t pending_at_ = 0;
};

}  // namespace zoradid::platform

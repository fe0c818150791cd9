/*
 * Hands out a text file as lines or as numbers, through one fixed-size buffer that fill reloads at
 * an offset the reader tracks itself. next_line cuts lines out of the buffer. next_number calls it
 * to load pending_ and then takes tokens from there, so asking for a line directly drops the
 * numbers left on the current one. The set of stream numbers is shared by the readers and has no
 * lock.
 */
#include "platform/text_reader.hpp"

#include <algorithm>
#include <set>

#include "platform/number_syntax.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::platform {
namespace {

constexpr std::size_t buffer_size = 1 << 16;
constexpr int32_t first_stream_number = 100;

// Stream numbers held by open readers; the host makes one call at a time.
std::set<int32_t>& streams_in_use() {
    static std::set<int32_t> in_use;
    return in_use;
}

constexpr bool is_separator(char c) { return c == ' ' || c == '\t' || c == ','; }

}  // namespace

int32_t TextReader::free_stream_number() {
    int32_t number = first_stream_number;
    // The set iterates in ascending order, so the first mismatch is the lowest gap: with 100, 101
    // and 103 held, the result is 102.
    for (const int32_t used : streams_in_use()) {
        if (used != number) break;
        ++number;
    }
    return number;
}

std::optional<TextReader> TextReader::open(std::string_view name) {
    auto file = File::open(name);
    if (!file) return std::nullopt;
    return TextReader(std::move(*file));
}

TextReader::TextReader(File file, int64_t start)
    : file_(std::move(file)), stream_number_(free_stream_number()), buffer_(buffer_size), file_position_(start) {
    // Registered after the buffer exists, so a failed allocation leaves no number taken.
    streams_in_use().insert(stream_number_);
}

TextReader::TextReader(TextReader&& other) noexcept
    : file_(std::move(other.file_)),
      stream_number_(other.stream_number_),
      buffer_(std::move(other.buffer_)),
      next_(other.next_),
      end_(other.end_),
      file_position_(other.file_position_),
      read_failed_(other.read_failed_),
      at_end_(other.at_end_),
      pending_(std::move(other.pending_)),
      pending_at_(other.pending_at_) {
    // Zero marks a reader without a number, so the moved-from object's destructor does not release
    // the one now held here.
    other.stream_number_ = 0;
}

TextReader::~TextReader() {
    if (stream_number_ != 0) streams_in_use().erase(stream_number_);
}

// Overwrites the buffer, so call it when next_ equals end_. At the end or on an error both stay as
// they are, which keeps position() right, and later calls return false at once.
bool TextReader::fill() {
    if (at_end_) return false;
    const int64_t got = file_.handle().read_at(file_position_, std::span(buffer_.data(), buffer_.size()));
    if (got <= 0) {
        read_failed_ = got < 0;
        at_end_ = true;
        return false;
    }
    next_ = 0;
    end_ = static_cast<std::size_t>(got);
    file_position_ += got;
    return true;
}

bool TextReader::next_line(std::string& line, std::size_t most) {
    line.clear();
    pending_.clear();
    pending_at_ = 0;
    bool any = false;
    for (;;) {
        // Text after the last line ending still counts as a line: "a\nb" gives two lines, "a\n"
        // gives one. A failed read can also cut a line short here; failed() tells the difference.
        if (next_ == end_ && !fill()) return any;
        any = true;
        const char* begin = buffer_.data() + next_;
        const char* stop = buffer_.data() + end_;
        const char* found = std::find_if(begin, stop, [](char c) { return c == '\n' || c == '\r'; });
        const auto length = static_cast<std::size_t>(found - begin);
        line.append(begin, std::min(length, most - line.size()));  // line.size() never exceeds most
        next_ = static_cast<std::size_t>(found - buffer_.data());
        if (found == stop) continue;
        const char ending = *found;
        ++next_;
        if (ending == '\r') {
            // The CR was the buffer's last byte, so its LF may be the first byte of the next load;
            // missed, it would show up as an extra empty line.
            if (next_ == end_) fill();
            if (next_ < end_ && buffer_[next_] == '\n') ++next_;
        }
        return true;
    }
}

TextReader::Outcome TextReader::next_number(double& value) {
    for (;;) {
        while (pending_at_ < pending_.size() && is_separator(pending_[pending_at_])) ++pending_at_;
        if (pending_at_ < pending_.size()) break;
        if (!next_line(pending_)) return Outcome::end_of_file;
    }
    std::size_t stop = pending_at_;
    while (stop < pending_.size() && !is_separator(pending_[stop])) ++stop;
    const std::string_view token(pending_.data() + pending_at_, stop - pending_at_);
    // Moved on before parsing, so a bad token is consumed and the next call starts behind it.
    pending_at_ = stop;
    const auto number = parse_real_token(token);
    if (!number) return Outcome::bad_number;
    value = (*number != *number) ? static_cast<double>(null_value) : *number;
    return Outcome::ok;
}

}  // namespace zoradid::platform

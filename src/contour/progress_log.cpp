/*
 * Writes fixed 40-character lines, ended by CR LF, to a log on disk. The file is opened and closed
 * again for each line, and errors are dropped, so contouring goes on without the log.
 */
#include "contour/progress_log.hpp"

#include <array>
#include <span>
#include <string_view>

#include "platform/file.hpp"
#include "reading/text/number_format.hpp"

namespace zoradid::contour {
namespace {

using Line = std::array<char, progress_line_size>;

Line blank_line() {
    Line line;
    line.fill(' ');
    line[38] = '\r';
    line[39] = '\n';
    return line;
}

void put(Line& line, std::size_t at, std::string_view text) {
    for (std::size_t i = 0; i < text.size() && at + i < line.size(); ++i) line[at + i] = text[i];
}

}  // namespace

ProgressLog::ProgressLog(int32_t levels) {
    auto file = platform::File::create(progress_log_name);
    if (!file) return;
    // Set before the write, so that the destructor removes the file even when that write fails.
    created_ = true;
    Line line = blank_line();
    put(line, 0, "Number of contour levels: ");
    std::array<char, 12> digits{};
    const std::size_t n = reading::format_integer(levels, digits);
    // Right-justified in places 29 to 34, counted from 0: the number 12 has two digits and starts
    // at 33.
    if (n <= 6)
        put(line, 29 + 6 - n, std::string_view(digits.data(), n));
    else
        put(line, 29, "******");  // too wide for its six places
    (void)file->handle().write_at(0, std::as_bytes(std::span<const char>(line)));
    (void)file->close();
}

ProgressLog::~ProgressLog() {
    if (created_) (void)platform::remove_file(progress_log_name);
}

void ProgressLog::level(const Label& label) const {
    auto file = platform::File::open(progress_log_name, platform::Access::read_write);
    if (!file) return;
    Line line = blank_line();
    put(line, 0, "contouring level : ");
    put(line, 19, std::string_view(label.data(), label.size()));
    // The line goes at the file's present end; a negative size skips it.
    const int64_t end = file->handle().size();
    if (end >= 0) (void)file->handle().write_at(end, std::as_bytes(std::span<const char>(line)));
    (void)file->close();
}

}  // namespace zoradid::contour

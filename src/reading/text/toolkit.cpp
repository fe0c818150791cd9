/*
 * Edits header texts in place in the caller's fixed-length spans and reads lines from a file
 * handle. Counts and positions run from 1, so 0 stands for a text with nothing in it, and the
 * count FTRIM or FTAIL returns can go straight to FUPPER or CLEANUP. No state is kept between
 * calls except the handle's file position, which RDLINE moves so that successive calls walk
 * through the file.
 */
#include "reading/text/toolkit.hpp"

#include <algorithm>
#include <array>

#include "platform/text_reader.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::reading {

int32_t FTRIM(std::span<char> text) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    const auto first = std::find_if(text.begin(), text.end(), [](char c) { return c != ' '; });
    if (first == text.end()) return 0;
    const auto kept = std::copy(first, text.end(), text.begin());
    // Moving the text left leaves its old tail behind: "  AB" becomes "ABAB" until this fill makes
    // it "AB  ", for which 2 is returned.
    std::fill(kept, text.end(), ' ');
    const auto last = std::find_if(text.rbegin(), text.rend(), [](char c) { return c != ' '; });
    return static_cast<int32_t>(text.rend() - last);
}

int32_t FTAIL(std::string_view text) {
    // The explicit length 2 keeps the NUL in the search set; without it the literal would end at
    // the NUL and only blanks would be skipped.
    const auto last = text.find_last_not_of(std::string_view(" \0", 2));
    return last == std::string_view::npos ? 0 : static_cast<int32_t>(last + 1);
}

void FUPPER(std::span<char> text, int32_t count) {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned number; a count beyond the text is cut to its size.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), text.size());
    for (char& c : text.first(n))
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

void CLEANUP(std::span<char> text, int32_t count) {
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), text.size());
    std::replace(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), '\n', ' ');
    std::replace(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), '\r', ' ');
}

int32_t RDLINE(platform::Handle handle, std::span<char> line) {
    // Reads in blocks, then puts the handle just after the line end, as a byte-wise read would.
    std::fill(line.begin(), line.end(), ' ');
    // A failed file call is no end of file: it throws, so a header is never taken as cut short.
    const int64_t start = handle.seek(0, platform::Whence::current);
    if (start < 0) fail(status::failed);
    // Blocks usually read past the line end, so the position is set from start plus the bytes this
    // line used, not from where the last read stopped.
    const auto resume_after = [&](int64_t consumed_bytes) {
        if (handle.seek(start + consumed_bytes) < 0) fail(status::failed);
    };
    std::array<char, 4096> block{};
    std::size_t stored = 0;
    int64_t consumed = 0;
    bool pending_cr = false;
    for (;;) {
        const int64_t got = handle.read(std::as_writable_bytes(std::span(block)));
        if (got < 0) fail(status::failed);
        if (got == 0) break;
        const auto n = static_cast<std::size_t>(got);
        std::size_t i = 0;
        // The previous block ended in CR, so only this block's first byte can tell CR LF from a
        // lone CR.
        if (pending_cr) {
            if (block[0] == '\n') ++consumed;
            resume_after(consumed);
            return static_cast<int32_t>(stored);
        }
        for (; i < n; ++i) {
            // Tested before the next character is looked at, so a full line leaves its line end
            // unread: with 80 places and 80 characters before an LF, the next call starts at that
            // LF and returns 0.
            if (stored == line.size()) {
                resume_after(consumed);
                return static_cast<int32_t>(stored);
            }
            const char c = block[i];
            ++consumed;
            if (c == '\n') {
                resume_after(consumed);
                return static_cast<int32_t>(stored);
            }
            if (c == '\r') {
                if (i + 1 < n) {
                    if (block[i + 1] == '\n') ++consumed;
                    resume_after(consumed);
                    return static_cast<int32_t>(stored);
                }
                pending_cr = true;
                break;
            }
            line[stored++] = c;
        }
    }
    // Reached at the end of the file, after a last line without a line end or with a CR as its
    // final byte. With nothing left to read the result is 0, the same as for an empty line.
    resume_after(consumed);
    return static_cast<int32_t>(stored);
}

int32_t FREEFILE() { return platform::TextReader::free_stream_number(); }

}  // namespace zoradid::reading

/*
 * Calls the text, field and byte-order helpers directly and pins down what they do at their edges.
 * Strings are edited in place and keep their width, with blanks as padding; parsers and file
 * readers leave their output as it was when they fail; reversals are compared bit by bit. The
 * tests share no state, and those that need a handle write their own scratch file first.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/file.hpp"
#include "reading/text/byte_order.hpp"
#include "reading/text/fields.hpp"
#include "reading/text/toolkit.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::reading {
namespace {

using testing::TempDir;

// Takes the text by value, since FTRIM edits its argument in place and the cases pass literals.
std::string trimmed(std::string text, int32_t& count) {
    count = FTRIM(text);
    return text;
}

TEST(TextToolkit, TrimTailUpperCleanup) {
    int32_t n = -1;
    EXPECT_EQ(trimmed("   ab c   ", n), "ab c      ");
    EXPECT_EQ(n, 4);
    EXPECT_EQ(trimmed(std::string("\0 \0 ", 4), n), "    ");
    EXPECT_EQ(n, 0);
    // A NUL inside the text becomes a blank but still counts towards the length: four characters
    // in, a count of 4 out.
    EXPECT_EQ(trimmed(std::string("ab\0c", 4), n), "ab c");
    EXPECT_EQ(n, 4);
    EXPECT_EQ(trimmed("a\t ", n), "a\t ");
    EXPECT_EQ(n, 2);  // only the blank counts as blank

    EXPECT_EQ(FTAIL(std::string("ab\0 \0", 5)), 2);
    EXPECT_EQ(FTAIL(std::string("\0\0", 2)), 0);

    std::string upper = "abcdef";
    FUPPER(upper, 3);
    EXPECT_EQ(upper, "ABCdef");
    FUPPER(upper, 0);
    EXPECT_EQ(upper, "ABCdef");

    // Only the first 4 characters are cleaned: the CR at index 1 and the LF at index 3 turn into
    // blanks, while the CR at index 5 lies past the limit and stays.
    std::string line = "a\rb\nc\r";
    CLEANUP(line, 4);
    EXPECT_EQ(line, "a b c\r");
}

struct LineCase {
    std::string bytes;
    std::size_t length;
    std::vector<std::string> lines;  // each read until one comes back empty at the end
};

// CR LF is one line end but LF CR is two, so "\n\rX" gives two empty lines before X. A line longer
// than the buffer continues in the next read: with 4 characters, "ABCDEF" comes as ABCD and EF.
// When the text fills the buffer exactly, its line end is still unread and gives one more empty
// line.
TEST(TextToolkit, ReadLineFromHandle) {
    const LineCase cases[] = {
        {"ABC\r\nDEF", 80, {"ABC", "DEF", ""}}, {"ABC\rDEF", 80, {"ABC", "DEF", ""}},
        {"ABC\nDEF", 80, {"ABC", "DEF", ""}},   {"\r\n\n", 80, {"", "", ""}},
        {"\n\rX", 80, {"", "", "X", ""}},       {"ABCDEF\r\n", 4, {"ABCD", "EF", ""}},
        {"ABCD\r\n", 4, {"ABCD", "", ""}},      {std::string("A\0\tB", 4), 80, {std::string("A\0\tB", 4), ""}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const auto name = dir.write("l.txt", c.bytes);
        auto file = platform::File::open_or_fail(name);
        for (const auto& expected : c.lines) {
            // Filled with '?' so that the check past n proves the reader blanks the rest of the
            // buffer.
            std::string line(c.length, '?');
            const int32_t n = RDLINE(file.handle(), line);
            EXPECT_EQ(line.substr(0, static_cast<std::size_t>(n)), expected) << c.bytes;
            EXPECT_EQ(line.find_first_not_of(' ', static_cast<std::size_t>(n)), std::string::npos);
        }
    }
}

TEST(TextToolkit, FreeFileAsksTheReader) {
    const int32_t n = FREEFILE();
    EXPECT_GE(n, 100);
    // With no file opened in between, the same number comes back: asking does not reserve it.
    EXPECT_EQ(FREEFILE(), n);
}

TEST(FieldParsing, ArrayParsers) {
    std::array<float, 4> r{9, 9, 9, 9};
    int32_t ierr = 5;
    FDCRARR("  12.5, -3e2 7", std::span(r).first(3), ierr);
    // Success leaves the status alone, so a caller has to clear it before the call.
    EXPECT_EQ(ierr, 5);
    EXPECT_EQ(r[0], 12.5f);
    EXPECT_EQ(r[1], -300.0f);
    EXPECT_EQ(r[2], 7.0f);
    // Four values are wanted and three are there: the status turns -1 and the fourth element keeps
    // its 9.
    FDCRARR("  12.5, -3e2 7", r, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(r[3], 9.0f);

    ierr = 0;
    FDCRARR(",,,5", std::span(r).first(1), ierr);
    EXPECT_EQ(r[0], 5.0f);
    EXPECT_EQ(ierr, 0);

    std::array<int32_t, 1> i{};
    FDCIARR("512     ", i, ierr);
    EXPECT_EQ(i[0], 512);
    // Digits are taken up to the first other character, and a word without digits gives 0 with no
    // error. Only a blank field fails.
    FDCIARR("12abc   ", i, ierr);
    EXPECT_EQ(i[0], 12);
    FDCIARR("abc     ", i, ierr);
    EXPECT_EQ(i[0], 0);
    EXPECT_EQ(ierr, 0);
    FDCIARR("        ", i, ierr);
    EXPECT_EQ(ierr, -1);

    std::array<double, 1> d{};
    ierr = 0;
    // The 7 stands at column 255 here and is not seen; at column 254, below, it is the last
    // character read.
    FDCDARR(std::string(254, ' ') + "7", d, ierr);
    EXPECT_EQ(ierr, -1);
    ierr = 0;
    FDCDARR(std::string(253, ' ') + "7", d, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(d[0], 7.0);
}

TEST(FieldParsing, TokensFirstFieldAndFileFields) {
    std::array<std::string, 4> tokens;
    int32_t count = 0;
    int32_t ierr = 0;
    FDCCARR("a,b  c", tokens, 2, count, ierr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(tokens[0], "a ");
    EXPECT_EQ(tokens[2], "c ");
    // The count going in is the number of tokens required: 2 of the 3 present is enough, 4 is an
    // error.
    count = 2;
    FDCCARR("a,b  c", tokens, 2, count, ierr);
    EXPECT_EQ(ierr, 0);
    count = 4;
    FDCCARR("a,b  c", tokens, 2, count, ierr);
    EXPECT_EQ(ierr, -1);

    std::string line = " 3.5, 4 ";
    float value = 0;
    GETFLD(line, value);
    EXPECT_EQ(value, 3.5f);
    // The field and its comma are removed, and the rest moves to the front, padded to the old
    // width of 8.
    EXPECT_EQ(line, " 4      ");
    std::string blank = "   ";
    GETFLD(blank, value);
    EXPECT_EQ(value, 3.5f);

    TempDir dir;
    auto file = platform::File::open_or_fail(dir.write("f.txt", "12\n34\t56"));
    // The status is still -1 from the failed call above, so the 0 after two reads shows that RDFLD
    // does set it on success.
    RDFLD(file.handle(), value, ierr);
    EXPECT_EQ(value, 12.0f);
    RDFLD(file.handle(), value, ierr);
    EXPECT_EQ(value, 34.0f);
    EXPECT_EQ(ierr, 0);
    RDFLD(file.handle(), value, ierr);
    // The text ends right after 56 with no separator, and that read reports failure.
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(value, 34.0f);
}

TEST(ByteOrder, RawBytesReversed) {
    EXPECT_EQ(REVI4(0x01020304), 0x04030201);
    // 1.0f is 0x3F800000, which is 0x0000803F with its bytes reversed.
    EXPECT_EQ(REVR4(std::bit_cast<float>(0x0000803Fu)), 1.0f);
    // Every pattern survives a double reversal, signalling NaNs included.
    for (const uint64_t pattern : {0x7FF0000000000001ull, 0x0100000000F07FFFull, 0ull, ~0ull}) {
        double x = std::bit_cast<double>(pattern);
        REVBYT8(x);
        REVBYT8(x);
        EXPECT_EQ(std::bit_cast<uint64_t>(x), pattern);
    }
    std::array<int32_t, 4> items{1, 2, 3, 4};
    CHREVARR(0, items.data());
    EXPECT_EQ(items[0], 1);
    CHREVARR(3, items.data());
    EXPECT_EQ(items[2], 0x03000000);
    EXPECT_EQ(items[3], 4);
}

}  // namespace
}  // namespace zoradid::reading

/*
 * Checks the file layer against real files: positioned and buffered writing, opening, file
 * identity, number parsing and line or number reading. The tests that touch the disk build their
 * own TempDir, so their names cannot collide. Where a test writes through a File and then reads
 * the name back, an inner scope ends the writing File first. Failure shows in two forms, an empty
 * result from open and create, and a thrown Failure from the variants that must succeed.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/file.hpp"
#include "platform/number_syntax.hpp"
#include "platform/text_reader.hpp"
#include "support/temp_dir.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::platform {
namespace {

using testing::TempDir;

std::span<const std::byte> bytes_of(std::string_view s) { return std::as_bytes(std::span(s.data(), s.size())); }

TEST(File, PositionedReadsAndWritesAndSize) {
    TempDir dir;
    const auto name = dir.file("a.bin");
    {
        File file = File::create_or_fail(name);
        // The later bytes go first: 10 + 3 puts the end at 13, and the write at 0 must not move
        // it. Bytes 2 to 9 are never written.
        file.write_all(10, bytes_of("xyz"));
        file.write_all(0, bytes_of("ab"));
        EXPECT_EQ(file.size(), 13);
        EXPECT_TRUE(file.close());
    }
    File file = File::open_or_fail(name);
    const Bytes head = file.read_bytes(10, 3);
    EXPECT_EQ(head.text(0, 3), "xyz");
    EXPECT_THROW(file.read_bytes(11, 3), Failure);  // shorter than asked
    std::array<std::byte, 8> buffer{};
    // Only bytes 9 to 12 remain, so read_some reports the short count of 4 where read_bytes would
    // throw.
    EXPECT_EQ(file.read_some(9, buffer), 4u);
    EXPECT_THROW(head.little<int32_t>(0), Failure);  // view beyond its bytes
    // Creating an existing name empties that file.
    EXPECT_EQ(File::create_or_fail(name).size(), 0);
}

TEST(File, OpenFailuresCarryTheStatus) {
    TempDir dir;
    EXPECT_FALSE(File::open(dir.file("missing")).has_value());
    EXPECT_FALSE(File::open(dir.file("")).has_value());
    try {
        File::open_or_fail(dir.file("missing"), -1002);
        // Reached only when nothing was thrown; without it a silent success would pass the test.
        FAIL();
    } catch (const Failure& f) {
        EXPECT_EQ(f.status, -1002);
    }
    EXPECT_FALSE(File::create(dir.file("no/such/folder/x")).has_value());
}

TEST(File, SameFileByIdentityNotSpelling) {
    TempDir dir;
    const auto name = dir.write("g.grd", "data");
    // Same length and content as g.grd, so a comparison by content would wrongly call the two the
    // same file.
    dir.write("h.grd", "data");
    dir.write("i.grd", "more data");
    // Cuts the five characters of "g.grd"; a name of another length needs another count.
    const auto folder = name.substr(0, name.size() - 5);
    EXPECT_TRUE(same_file(name, folder + "./g.grd"));
    EXPECT_FALSE(same_file(name, dir.file("h.grd")));
    EXPECT_FALSE(same_file(name, dir.file("i.grd")));
    EXPECT_FALSE(same_file(name, dir.file("missing")));
    EXPECT_TRUE(file_exists(name));
    EXPECT_TRUE(remove_file(name));
    EXPECT_FALSE(file_exists(name));
}

TEST(BufferedWriter, WritesInOrderAndReportsFailure) {
    TempDir dir;
    const auto name = dir.file("w.txt");
    {
        File file = File::create_or_fail(name);
        // Declared after file, so it is destroyed first, while the handle it was given still
        // belongs to a live File.
        BufferedWriter out(file.handle(), 0, 64);
        for (int i = 0; i < 100; ++i) out.put("0123456789");
        out.put('\n');
        out.finish();
        EXPECT_EQ(out.position(), 1001);
    }
    EXPECT_EQ(TempDir::read(name).size(), 1001u);
    BufferedWriter broken(Handle(-1), 0, 64);
    // put must not throw here: the bad handle is expected to show only at finish.
    broken.put("more than nothing");
    EXPECT_THROW(broken.finish(), Failure);
}

TEST(NumberSyntax, CLibraryPrefixRules) {
    struct Case {
        const char* text;
        double value;
        std::size_t used;
    };
    const Case cases[] = {
        {"  12.5xyz", 12.5, 6},
        {"+3", 3, 2},
        {"-.5e1", -5, 5},
        {"5.0D+05", 5.0e5, 7},
        {"1d-2", 0.01, 4},
        {"abc", 0, 0},
        {"", 0, 0},
        {"1e", 1, 1},
        {"1e+", 1, 1},
        {"\t7 ", 7, 2},
        {"1.", 1, 2},
        {"-", 0, 0},
        {"1e400", HUGE_VAL, 5},
        {"-1e400", -HUGE_VAL, 6},
        {"1e-400", 0, 6},
        {"2,5", 2, 1},
    };
    for (const auto& c : cases) {
        // No case expects 99, so this proves that the count is written even when nothing was
        // parsed and 0 is due.
        std::size_t used = 99;
        EXPECT_EQ(parse_c_real(c.text, &used), c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
    EXPECT_TRUE(std::isnan(parse_c_real("nan")));
    EXPECT_EQ(parse_c_integer(" -42z"), -42);
    EXPECT_EQ(parse_c_integer("99999999999"), INT32_MAX);
    EXPECT_EQ(parse_c_integer("x"), 0);
    // A token must be a number to its last character, while the prefix parsers above stop at the
    // first character that does not fit.
    EXPECT_FALSE(parse_real_token("12a").has_value());
    EXPECT_EQ(parse_real_token("+1.5D2").value(), 150.0);
}

TEST(TextReader, LinesOfAnyLengthAndEnds) {
    TempDir dir;
    const std::string long_line(200000, 'x');
    // Mixes CR LF, LF and a lone CR. The pair must end one line, not two, and "gh" counts although
    // no line end follows it.
    const auto name = dir.write("t.txt", "ab\r\ncd\nef\r" + long_line + "\ngh");
    auto reader = TextReader::open(name);
    ASSERT_TRUE(reader);
    std::string line;
    std::vector<std::string> lines;
    while (reader->next_line(line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "ab");
    EXPECT_EQ(lines[2], "ef");
    EXPECT_EQ(lines[3], long_line);
    EXPECT_EQ(lines[4], "gh");
}

TEST(TextReader, FreeFormatNumbersOverLines) {
    TempDir dir;
    const auto name = dir.write("n.txt", "1 +2,\t3.5D1\r\n\r\n nan -4e-1\nbad 9\n");
    auto reader = TextReader::open(name);
    ASSERT_TRUE(reader);
    std::array<double, 5> values{};
    ASSERT_EQ(reader->read_numbers(std::span<double>(values)), TextReader::Outcome::ok);
    EXPECT_EQ(values[0], 1);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], 35);
    EXPECT_EQ(values[3], null_value);
    EXPECT_EQ(values[4], -0.4);
    double more = 0;
    // The bad word is consumed, so the next call moves on to 9 instead of meeting "bad" again.
    EXPECT_EQ(reader->next_number(more), TextReader::Outcome::bad_number);
    EXPECT_EQ(reader->next_number(more), TextReader::Outcome::ok);
    EXPECT_EQ(more, 9);
    EXPECT_EQ(reader->next_number(more), TextReader::Outcome::end_of_file);
}

TEST(TextReader, StreamNumbersAreTheSmallestFree) {
    TempDir dir;
    const auto name = dir.write("s.txt", "x");
    // Taken as a baseline, because the test does not assume which numbers are in use when it
    // starts.
    const int32_t first = TextReader::free_stream_number();
    auto a = TextReader::open(name);
    auto b = TextReader::open(name);
    EXPECT_EQ(a->stream_number(), first);
    EXPECT_EQ(b->stream_number(), first + 1);
    a.reset();
    EXPECT_EQ(TextReader::free_stream_number(), first);
}

}  // namespace
}  // namespace zoradid::platform

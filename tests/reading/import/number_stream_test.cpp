// The import's number stream reads the same values as the library's text reader.
#include "reading/import/number_stream.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/text_reader.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::reading::import {
namespace {

using testing::TempDir;

// Each form counts as one value and each separator string parts exactly two tokens, so count is
// the number of values both readers must find. The fixed seed gives the same text on each run.
TEST(NumberStream, ReadsWhatTheTextReaderReads) {
    // Over 2 MiB of tokens of every form, with all line endings and separators, so that tokens
    // and CR LF pairs fall across the pieces the stream reads.
    const char* forms[] = {"0",
                           "-0",
                           "12",
                           "-7.25",
                           "3.",
                           ".5",
                           "+4",
                           "1e3",
                           "-2.5D-2",
                           "nan",
                           "NaN",
                           "1234567890123",
                           "0.1",
                           "-9999",
                           "7.0E+05",
                           "123456789012345678",
                           "0.000000000000001",
                           "99999.99",
                           "1.70141e38"};
    const char* separators[] = {" ", "  ", "\t", ",", ", ", "\n", "\r\n", "\r", " \r\n\r\n"};
    std::mt19937 random(11);
    std::string text;
    std::size_t count = 0;
    // 5 << 19 is 2,621,440 bytes, or 2.5 MiB. The loop ends with the first token that reaches this
    // size.
    while (text.size() < (std::size_t{5} << 19)) {
        text += forms[random() % std::size(forms)];
        text += separators[random() % std::size(separators)];
        ++count;
    }
    TempDir dir;
    const auto name = dir.write("n.txt", text);

    auto reader = platform::TextReader::open(name);
    NumberStream stream(*platform::File::open(name));
    std::vector<float> expected(count), got(count);
    ASSERT_EQ(reader->read_numbers(std::span(expected)), platform::TextReader::Outcome::ok);
    ASSERT_EQ(stream.read_numbers(got), NumberStream::Outcome::ok);
    // Compares bytes, not values: nan never equals itself under ==, and -0 equals 0, so == would
    // fail on the first and miss a lost sign on the second.
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(std::memcmp(&expected[i], &got[i], 4), 0) << i << ": " << expected[i] << " " << got[i];
    float more = 0;
    // Just separators can follow the last token, and they must count as the end of the file, not
    // as a bad number.
    EXPECT_EQ(stream.read_numbers(std::span(&more, 1)), NumberStream::Outcome::end_of_file);
}

TEST(NumberStream, LinesAndRowStarts) {
    TempDir dir;
    // Mixes CR LF, a lone CR, LF, an empty line and a last number with no line ending.
    const auto name = dir.write("l.txt", "head one\r\nhead two\r1 2 3 x\n4 5\n\n6");
    NumberStream stream(*platform::File::open(name));
    std::string_view line;
    ASSERT_TRUE(stream.next_line(line));
    EXPECT_EQ(line, "head one");
    ASSERT_TRUE(stream.next_line(line));
    EXPECT_EQ(line, "head two");
    std::vector<float> two(2);
    ASSERT_EQ(stream.read_numbers(two), NumberStream::Outcome::ok);
    stream.skip_rest_of_line();  // "3 x" is left unread
    ASSERT_EQ(stream.read_numbers(two), NumberStream::Outcome::ok);
    EXPECT_EQ(two, (std::vector<float>{4, 5}));
    // Ends the line of 4 and 5. The empty line that follows is left for read_numbers to pass over
    // on its way to 6.
    stream.skip_rest_of_line();
    ASSERT_EQ(stream.read_numbers(std::span(two.data(), 1)), NumberStream::Outcome::ok);
    EXPECT_EQ(two[0], 6);
    EXPECT_EQ(stream.read_numbers(two), NumberStream::Outcome::end_of_file);

    // The token 2x starts with a digit but must be refused whole, not split into 2 and a rest.
    dir.write("b.txt", "1 2x 3");
    NumberStream bad(*platform::File::open(dir.file("b.txt")));
    std::vector<float> three(3);
    EXPECT_EQ(bad.read_numbers(three), NumberStream::Outcome::bad_number);
}

TEST(NumberStream, LongLinesAndTokensAreNotHeldWhole) {
    // Lines and tokens far longer than the pieces the stream reads: a line comes back as its
    // start, the numbers after it are found, and a token too long to be a number is refused.
    TempDir dir;
    const std::string long_line = "#GRID" + std::string(std::size_t{3} << 20, 'x');
    const auto name = dir.write("long.txt", long_line + "\r\n7 8\n" + std::string(std::size_t{3} << 20, '9') + " 1\n");
    NumberStream stream(*platform::File::open(name));
    std::string_view line;
    ASSERT_TRUE(stream.next_line(line));
    // Just the first header_line_prefix characters come back, though the line is 3 MiB and 5
    // characters long.
    EXPECT_EQ(line, std::string_view(long_line).substr(0, header_line_prefix));
    std::vector<float> two(2);
    // Finding 7 here shows that next_line consumed the whole long line: any x left over would be
    // read as a bad number.
    ASSERT_EQ(stream.read_numbers(two), NumberStream::Outcome::ok);
    EXPECT_EQ(two, (std::vector<float>{7, 8}));
    // Without this step the stream would still stand on the line of 7 8. The next token is 3 MiB
    // of nines.
    stream.skip_rest_of_line();
    EXPECT_EQ(stream.read_numbers(two), NumberStream::Outcome::bad_number);
}

TEST(TextReader, KeepsTheStartOfALongLine) {
    TempDir dir;
    const auto name = dir.write("long.txt", std::string(std::size_t{1} << 20, 'a') + "b\nnext\n");
    auto reader = platform::TextReader::open(name);
    std::string line;
    // The b behind the million letters would turn up in the second call if the cut tail were kept
    // for it.
    ASSERT_TRUE(reader->next_line(line, 80));
    EXPECT_EQ(line, std::string(80, 'a'));
    ASSERT_TRUE(reader->next_line(line, 80));
    EXPECT_EQ(line, "next");
}

}  // namespace
}  // namespace zoradid::reading::import

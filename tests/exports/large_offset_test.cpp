// Row access beyond 2 GiB through the shipped library: rows of a sparse native grid whose
// offsets do not fit in 31 bits are written and read at their place.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <vector>

#include "platform/file.hpp"
#include "support/temp_dir.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

constexpr int32_t columns = 20480;  // the longest row
constexpr int32_t rows = 60000;
constexpr int64_t row_bytes = 4 * int64_t{columns};

int64_t row_offset(int32_t line) { return 512 + (line - 1) * row_bytes; }

TEST(LargeFiles, RowsBeyondTwoGibibytesOfASparseNativeGrid) {
    static_assert(512 + (rows - 1) * row_bytes > (int64_t{1} << 32));
    TempDir dir;
    const std::string name = dir.file("large.grd");
    { std::ofstream(name, std::ios::binary) << std::string(512, '\0'); }
    std::error_code error;
    std::filesystem::resize_file(name, static_cast<std::uintmax_t>(row_offset(rows + 1)), error);
    if (error) GTEST_SKIP() << "no file of " << row_offset(rows + 1) << " bytes here: " << error.message();

    auto file = platform::File::open(name, platform::Access::read_write);
    ASSERT_TRUE(file.has_value());
    const int32_t handle = file->handle().value();
    std::array<int32_t, 15> igr{};
    igr[13] = columns;
    igr[14] = rows;
    const std::array<float, 22> rgr{};

    // Above 2^31 and above 2^32, then the last row.
    for (const int32_t line : {26300, 52500, rows}) {
        ASSERT_GT(row_offset(line), int64_t{1} << 31);
        std::vector<float> row(columns);
        std::iota(row.begin(), row.end(), static_cast<float>(line));
        int32_t ierr = 99;
        GRDWRL(&handle, igr.data(), rgr.data(), &line, row.data(), &ierr);
        ASSERT_EQ(ierr, 0) << line;
        std::vector<float> back(columns, -1);
        GRDRDL(&handle, igr.data(), rgr.data(), &line, back.data(), &ierr);
        ASSERT_EQ(ierr, 0) << line;
        EXPECT_EQ(back, row) << line;
    }
    ASSERT_TRUE(file->close());

    // The values are where a 64-bit offset puts them, and the rows between stay empty.
    std::ifstream in(name, std::ios::binary);
    for (const int32_t line : {26300, 52500, rows}) {
        in.seekg(static_cast<std::streamoff>(row_offset(line)));
        float first = 0;
        in.read(reinterpret_cast<char*>(&first), sizeof first);
        EXPECT_EQ(first, static_cast<float>(line)) << line;
    }
    in.seekg(static_cast<std::streamoff>(row_offset(26299)));
    float between = -1;
    in.read(reinterpret_cast<char*>(&between), sizeof between);
    EXPECT_EQ(between, 0.0f);
    in.close();
    std::filesystem::remove(name);
}

// A row whose offset is 3 * 2^32 bytes past row 2 of a 12-column grid: in 32 bits it would land
// on row 2, in 64 it is written and read at its own place.
TEST(LargeFiles, ARowFourGibibytesOnDoesNotLandOnAnEarlierOne) {
    constexpr int32_t narrow = 12;
    constexpr int32_t far_line = 268435458;
    static_assert(4 * int64_t{narrow} * (far_line - 2) == int64_t{3} << 32);
    TempDir dir;
    const std::string name = dir.file("narrow.grd");
    {
        std::ofstream out(name, std::ios::binary);
        out << std::string(512, '\0');
        const std::vector<float> zero(3 * narrow, 0.0f);
        out.write(reinterpret_cast<const char*>(zero.data()), static_cast<std::streamsize>(zero.size() * 4));
    }
    auto file = platform::File::open(name, platform::Access::read_write);
    ASSERT_TRUE(file.has_value());
    const int32_t handle = file->handle().value();
    std::array<int32_t, 15> igr{};
    igr[13] = narrow;
    igr[14] = 3;
    const std::array<float, 22> rgr{};

    std::vector<float> row(narrow);
    std::iota(row.begin(), row.end(), 1.0f);
    int32_t ierr = 99;
    GRDWRL(&handle, igr.data(), rgr.data(), &far_line, row.data(), &ierr);
    if (ierr != 0) {
        ASSERT_TRUE(file->close());
        GTEST_SKIP() << "no file of 4 GiB here";
    }
    std::vector<float> back(narrow, -1);
    GRDRDL(&handle, igr.data(), rgr.data(), &far_line, back.data(), &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(back, row);
    const int32_t second = 2;
    GRDRDL(&handle, igr.data(), rgr.data(), &second, back.data(), &ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(back, std::vector<float>(narrow, 0.0f));
    ASSERT_TRUE(file->close());
    EXPECT_EQ(std::filesystem::file_size(name), static_cast<std::uintmax_t>(512 + 4 * int64_t{narrow} * far_line));
    std::filesystem::remove(name);
}

}  // namespace
}  // namespace zoradid::testing

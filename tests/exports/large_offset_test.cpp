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

}  // namespace
}  // namespace zoradid::testing

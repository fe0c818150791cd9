// Codes 16 and 17: SRTM tiles (corner from the name) and DTED tiles (corner from the header).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reading/headers/binary_fixture.hpp"
#include "reading/headers/header_call.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// The file size decides the posts and the code: 2 * 1201 * 1201 bytes for 16, 2 * 3601 * 3601 for
// 17. The name gives the lower left corner, negative for S and W. Both borders of the one-degree
// tile carry posts, so the cell is 1 / (posts - 1), for example 1 / 1200.
TEST(ElevationTileHeader, SrtmCornerFromTheName) {
    struct Case {
        std::string leaf;
        int32_t posts;
        int32_t code;
        float x, y;
    };
    const std::vector<Case> cases{
        {"N45E006.hgt", 1201, 16, 6, 45},
        {"S12W077.hgt", 3601, 17, -77, -12},
        {"tiles.v2/N45E006.hgt", 1201, 16, 6, 45},  // a "." among the folders
    };
    TempDir dir;
    for (const auto& c : cases) {
        // The folder in the third name has to exist before the tile can be written into it.
        std::filesystem::create_directories(std::filesystem::path(dir.file(c.leaf)).parent_path());
        const std::uintmax_t size = 2ull * static_cast<std::uintmax_t>(c.posts) * static_cast<std::uintmax_t>(c.posts);
        const auto call = read_header<float>(sized_file(dir, c.leaf, size));
        ASSERT_EQ(call.status, 0) << c.leaf;
        const auto d = call.descriptor();
        EXPECT_EQ(d.ints.format_code, c.code);
        EXPECT_EQ(d.ints.bands, 1);
        EXPECT_EQ(d.ints.band, 1);
        EXPECT_EQ(d.ints.data_offset, 0);
        EXPECT_EQ(d.ints.value_type, -3);
        EXPECT_EQ(d.ints.orientation, -2);
        EXPECT_EQ(d.ints.sign_class, 1);
        EXPECT_EQ(d.ints.columns, c.posts);
        EXPECT_EQ(d.ints.rows, c.posts);
        EXPECT_EQ(d.ints.red_band, 0);
        EXPECT_EQ(d.reals.x_min, c.x) << c.leaf;
        EXPECT_EQ(d.reals.x_max, c.x + 1) << c.leaf;
        EXPECT_EQ(d.reals.y_min, c.y) << c.leaf;
        EXPECT_EQ(d.reals.y_max, c.y + 1) << c.leaf;
        EXPECT_EQ(d.reals.cell_x, 1.0f / static_cast<float>(c.posts - 1));
        EXPECT_EQ(d.reals.file_null, -32768);
        // A tile carries no statistics, so minimum and maximum hold the null value.
        EXPECT_EQ(d.reals.data_min, -32768);
        EXPECT_EQ(d.reals.data_max, -32768);
    }
}

// The names fail in turn by lower-case letters, by a letter that is neither E nor W, by missing
// latitude digits and by missing longitude digits. The size is that of a good tile, so the name
// alone causes the refusal.
TEST(ElevationTileHeader, SrtmNameWithoutCorner) {
    TempDir dir;
    for (const char* leaf : {"n45e006.hgt", "N45X006.hgt", "NE006.hgt", "N45E.hgt"}) {
        const auto call = read_header<float>(sized_file(dir, leaf, 2 * 1201 * 1201));
        EXPECT_EQ(call.status, -2020) << leaf;
        EXPECT_EQ(call.igr[7], 1201) << leaf;  // the counts are set before the name is read
        EXPECT_EQ(call.igr[4], -3) << leaf;
    }
}

// A DTED header: longitude, latitude (DDDMMSS and hemisphere), longitude lines, latitude points.
std::string dted_head(const std::string& longitude, const std::string& latitude, const std::string& lines,
                      const std::string& points) {
    // The parts before the counts take 4 + 8 + 8 + 27 = 47 characters, which puts the counts in
    // columns 48 to 51 and 52 to 55. An argument of another width would shift the fields after it.
    std::string head = "UHL1" + longitude + latitude + std::string(27, ' ') + lines + points;
    head.resize(80, ' ');
    return head;
}

// The file size is the same in each case, yet the second has 601 columns and cells of 1 / 600: the
// counts come from the header. In the third, 0451500N is 45 + 15 / 60 = 45.25.
TEST(ElevationTileHeader, DtedCornerAndCountsFromTheHeader) {
    struct Case {
        std::string head;
        float x, y;
        int32_t columns;
    };
    const std::vector<Case> cases{
        {dted_head("0060000E", "0450000N", "1201", "1201"), 6, 45, 1201},
        {dted_head("0770000W", "0120000S", "0601", "1201"), -77, -12, 601},
        {dted_head("0063000E", "0451500N", "1201", "1201"), 6.5f, 45.25f, 1201},  // minutes are sixtieths
    };
    TempDir dir;
    for (const auto& c : cases) {
        // Each longitude line is given 1207 16-bit words, 1201 posts and 6 more. Those 12 bytes
        // agree with the 8 and 4 expected in red_band and green_band.
        const auto call = read_header<float>(sized_file(dir, "tile.dt1", 3428 + 2 * 1201 * 1207, c.head));
        ASSERT_EQ(call.status, 0) << c.head;
        const auto d = call.descriptor();
        EXPECT_EQ(d.ints.format_code, 16);
        EXPECT_EQ(d.ints.data_offset, 3428);
        EXPECT_EQ(d.ints.value_type, 2);
        EXPECT_EQ(d.ints.orientation, -1);
        EXPECT_EQ(d.ints.sign_class, 1);
        EXPECT_EQ(d.ints.red_band, 8);
        EXPECT_EQ(d.ints.green_band, 4);
        EXPECT_EQ(d.ints.blue_band, 0);
        EXPECT_EQ(d.ints.columns, c.columns);
        EXPECT_EQ(d.ints.rows, 1201);
        EXPECT_EQ(d.reals.x_min, c.x) << c.head;
        EXPECT_EQ(d.reals.y_min, c.y) << c.head;
        EXPECT_EQ(d.reals.x_max, c.x + 1);
        EXPECT_EQ(d.reals.cell_x, 1.0f / static_cast<float>(c.columns - 1));
        EXPECT_EQ(d.reals.cell_y, 1.0f / 1200);
        EXPECT_EQ(d.reals.file_null, -1);
        EXPECT_EQ(d.reals.deviation, -1);
    }
}

// The first two heads have a letter among the digits. The third is numeric, but a single latitude
// point leaves no interval to divide the degree by, and it fails with the same status.
TEST(ElevationTileHeader, DtedFieldsThatAreNotNumbers) {
    TempDir dir;
    for (const std::string& head :
         {dted_head("00600x0E", "0450000N", "1201", "1201"), dted_head("0060000E", "0450000N", "12a1", "1201"),
          dted_head("0060000E", "0450000N", "1201", "0001")}) {
        const auto call = read_header<float>(sized_file(dir, "bad.dt1", 3428 + 2 * 1201 * 1207, head));
        EXPECT_EQ(call.status, -2020) << head;
        // The same 8 that a readable tile has in red_band, so it is stored even when the fields
        // cannot be read.
        EXPECT_EQ(call.igr[9], 8);
    }
}

}  // namespace
}  // namespace zoradid::testing

// Column-stored sources (DTED tiles, 4096-byte header grids) and the ER Mapper data file.
#include <gtest/gtest.h>

#include <filesystem>

#include "import_support.hpp"

namespace zoradid::testing {
namespace {

// A DTED tile: 3428 header bytes, then per column 8 bytes, the words south to north, 4 bytes.
std::string dted(int32_t columns, int32_t rows, uint16_t (*word)(int32_t c, int32_t r)) {
    std::string bytes(3428, 'H');
    for (int32_t c = 1; c <= columns; ++c) {
        bytes += std::string(8, 'P');
        for (int32_t r = 1; r <= rows; ++r) append<uint16_t>(bytes, word(c, r), true);
        bytes += std::string(4, 'S');
    }
    return bytes;
}

Descriptor<float> dted_descriptor(int32_t columns, int32_t rows) {
    auto d = described(format_elevation_tile, columns, rows, 6, 45, 0.01f);
    d.ints.data_offset = 3428;
    d.ints.value_type = 2;
    d.ints.orientation = columns_from_west;
    d.ints.sign_class = 1;
    d.ints.red_band = 8;
    d.ints.green_band = 4;
    d.reals.file_null = -1;
    return d;
}

TEST(ColumnRows, DtedHeightsAreSignAndMagnitude) {
    // Column 1 south to north: -5, -1, void, 16; columns 2 and 3 tell their position.
    static const uint16_t first[] = {0x8005, 0x8001, 0xFFFF, 0x0010};
    TempDir dir;
    const auto source = dir.write("n45e006.dt1", dted(3, 4, [](int32_t c, int32_t r) -> uint16_t {
                                      if (c == 1) return first[r - 1];
                                      return static_cast<uint16_t>(100 * c + r);
                                  }));
    auto d = dted_descriptor(3, 4);
    ASSERT_EQ(run_import(source, dir.file("w.grd"), d), 0);
    const NativeFile out(dir.file("w.grd"));
    EXPECT_EQ(out.row(4), (std::vector<float>{-5, 201, 301}));  // the southern row is the last
    EXPECT_EQ(out.row(3), (std::vector<float>{-1, 202, 302}));  // -1 is a height, not the null
    EXPECT_EQ(out.row(2), (std::vector<float>{null_value, 203, 303}));
    EXPECT_EQ(out.row(1), (std::vector<float>{16, 204, 304}));
    EXPECT_EQ(d.reals.data_min, -5);
}

TEST(ColumnRows, LargeTilesAreReadInBandsOfRows) {
    TempDir dir;
    // 36 MB of stored heights: two bands of rows in a 64-bit build, three in a 32-bit one.
    constexpr int32_t columns = 5000, rows = 3601;
    auto word = [](int32_t c, int32_t r) { return static_cast<uint16_t>((c * 7 + r * 13) % 16000); };
    const auto source = dir.write("t.dt2", dted(columns, rows, word));
    auto d = dted_descriptor(columns, rows);
    Window w;
    w.x_skip = 3;
    w.y_skip = 2;
    ASSERT_EQ(run_import(source, dir.file("w.grd"), d, w), 0);
    const NativeFile out(dir.file("w.grd"));
    ASSERT_EQ(out.columns(), 1667);
    ASSERT_EQ(out.rows(), 1801);
    // Every value, so the rows on either side of each band's edge too.
    int64_t wrong = 0;
    for (int32_t native_row = 1; native_row <= 1801; ++native_row)
        for (int32_t i = 1; i <= 1667; ++i) {
            const int32_t c = 1 + (i - 1) * 3;
            const int32_t r = 1 + (1801 - native_row) * 2;
            if (out.value(native_row, i) != static_cast<float>(word(c, r))) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(ColumnRows, FloatColumnsAndShortFiles) {
    TempDir dir;
    std::string bytes(4096, '\0');
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 2; ++r) append<float>(bytes, static_cast<float>(10 * c + r));
    const auto source = dir.write("g.dat", bytes);
    auto describe = [] {
        auto d = described(format_header_4096, 3, 2);
        d.ints.data_offset = 4096;
        d.ints.value_type = 4;
        d.ints.orientation = columns_from_west;
        d.ints.sign_class = 2;
        d.reals.file_null = -1.0e30f;
        return d;
    };
    auto d = describe();
    ASSERT_EQ(run_import(source, dir.file("w.grd"), d), 0);
    const NativeFile out(dir.file("w.grd"));
    EXPECT_EQ(out.row(1), (std::vector<float>{12, 22, 32}));
    EXPECT_EQ(out.row(2), (std::vector<float>{11, 21, 31}));

    std::filesystem::resize_file(source, 4096 + 20);
    std::filesystem::remove(dir.file("w.grd"));
    d = describe();
    EXPECT_EQ(run_import(source, dir.file("w.grd"), d), -101);
    EXPECT_FALSE(std::filesystem::exists(dir.file("w.grd")));
}

TEST(ErMapperDataFile, IsFoundBesideItsHeader) {
    struct Case {
        const char* header;
        const char* data;  // nullptr: none
        int32_t status;
    };
    const Case cases[] = {
        {"r.ers", "r", 0},     {"r.ERS", "r", 0},      {"r.ers", "r.erm", 0},
        {"r.ers", "r.ERM", 0}, {"r.ers", nullptr, -1}, {"r.Ers", "r.Ers", 0},  // kept whole
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write(c.header, "DatasetHeader Begin");
        if (c.data != nullptr) dir.write(c.data, std::string(8, '\0'));
        auto d = described(format_er_mapper, 2, 1);
        d.ints.value_type = 1;
        d.ints.orientation = rows_from_north;
        EXPECT_EQ(run_import(dir.file(c.header), dir.file("w.grd"), d), c.status)
            << c.header << " " << (c.data ? c.data : "");
        EXPECT_EQ(std::filesystem::exists(dir.file("w.grd")), c.status == 0);
    }
    // An output that is the data file is refused before it is touched.
    TempDir dir;
    dir.write("r.ers", "");
    dir.write("r", std::string(8, '\0'));
    auto d = described(format_er_mapper, 2, 1);
    EXPECT_EQ(run_import(dir.file("r.ers"), dir.file("r"), d), -1);
    EXPECT_EQ(TempDir::read(dir.file("r")).size(), 8u);
}

}  // namespace
}  // namespace zoradid::testing

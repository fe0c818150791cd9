// Every data format exported from one small grid and read back: by GDAL where it reads the
// format, by the layout otherwise.
#include <gtest/gtest.h>

#include <cmath>

#include "export_fixture.hpp"
#include "gdal_reader.hpp"
#include "writing/row_encoder.hpp"

namespace zoradid::testing {
namespace {

// Writes one small grid with a single null cell in several format codes and checks the bytes
// written, then, where GDAL can be run, the raster it reads back. The fixture makes the grid and
// fills the call; a test sets the format code and runs it. Layout checks come before the GDAL
// probe, because GTEST_SKIP leaves the test at once and they must hold on a machine without GDAL.
// One last test checks the code digits of the encoded text grid without files.
constexpr int32_t columns = 5, rows = 4;
constexpr float west = 500000, south = 7000000, cell = 25;

// i counts columns from the west and j rows from the north, both from 1, so (1, 1) is 100.25 and
// the south-western node (1, 4) is 400.25. Every value is a multiple of 0.25 and exact in a float,
// so a difference after reading back comes from the file's form.
float value_at(int32_t i, int32_t j) {
    return i == 3 && j == 2 ? null_value : 100.0f * static_cast<float>(j) + 0.25f * static_cast<float>(i);
}

class FormatExport : public ::testing::Test {
protected:
    void SetUp() override {
        grid = make_native_grid(dir, "in.grd", columns, rows, west, south, cell, value_at);
        call.output = dir.file("out");
        call.use(1, grid);
        call.window_of(grid);
        call.zmin = 0;
        call.zmax = 500;
        call.znull = -9999;
    }
    // Band values north first must be the grid's, nulls read as GDAL's nodata.
    void expect_grid_values(const GdalRaster& raster) const {
        // These ASSERTs leave this method only, not the test that called it; they come first so
        // that the loop cannot index past the values.
        ASSERT_EQ(raster.columns, columns);
        ASSERT_EQ(raster.rows, rows);
        ASSERT_EQ(raster.values.size(), static_cast<std::size_t>(columns * rows));
        for (int32_t j = 1; j <= rows; ++j) {
            for (int32_t i = 1; i <= columns; ++i) {
                const double got = raster.values[static_cast<std::size_t>((j - 1) * columns + i - 1)];
                const float expected = value_at(i, j);
                if (expected == null_value) {
                    ASSERT_TRUE(raster.nodata.has_value());
                    EXPECT_EQ(got, *raster.nodata) << i << "," << j;
                } else {
                    EXPECT_FLOAT_EQ(static_cast<float>(got), expected) << i << "," << j;
                }
            }
        }
    }
    TempDir dir;
    NativeGrid grid;
    ExportCall call;
};

TEST_F(FormatExport, ArcInfoAsciiReadsBackInGdalWithNodesAtTheCorners) {
    call.format = 9;
    ASSERT_EQ(call.run(), 0);
    const std::string text = TempDir::read(dir.file("out.asc"));
    EXPECT_EQ(text.substr(0, 22), "ncols 5\r\nnrows 4\r\nxllc");
    if (!gdal_available()) GTEST_SKIP() << "GDAL is not available";
    const auto raster = gdal_read(dir.file("out.asc"));
    ASSERT_TRUE(raster);
    expect_grid_values(*raster);
    // The corner keywords hold the south-western node.
    EXPECT_DOUBLE_EQ(raster->geo[0], west);
    EXPECT_DOUBLE_EQ(raster->geo[3], south + rows * cell);
}

TEST_F(FormatExport, ErMapperFloatCellsReadBackInGdal) {
    call.format = 1;
    ASSERT_EQ(call.run(), 0);
    const std::string header = TempDir::read(dir.file("out.ers"));
    EXPECT_NE(header.find("   ByteOrder       =LSBFirst\r\n"), std::string::npos);
    // Unlike the ASCII grid, this header gives the edge of the cell: 500000 less half of 25.
    EXPECT_NE(header.find("         Eastings                =    499987.500000\r\n"), std::string::npos);
    EXPECT_EQ(TempDir::read(dir.file("out")).size(), 4u * columns * rows);
    if (!gdal_available()) GTEST_SKIP() << "GDAL is not available";
    const auto raster = gdal_read(dir.file("out.ers"));
    ASSERT_TRUE(raster);
    expect_grid_values(*raster);
}

TEST_F(FormatExport, ErMapperSixteenBitCellsAreSignedAndHeldToTheirRange) {
    // One row holds a case for each rule: 40000 is above the 16-bit range, -1.5 loses its fraction
    // toward zero, the null becomes the call's -9999, and 258 is 0x0102, whose unequal bytes show
    // the byte order.
    grid = make_native_grid(dir, "big.grd", 4, 1, 0, 0, 1, [](int32_t i, int32_t) {
        const float values[] = {40000.0f, -1.5f, null_value, 258.0f};
        return values[i - 1];
    });
    grid.descriptor.ints.value_type = 1;
    call.use(1, grid);
    call.window_of(grid);
    call.format = 1;
    call.unix_grid = 3;  // bit 0: most significant byte first
    ASSERT_EQ(call.run(), 0);
    const std::string header = TempDir::read(dir.file("out.ers"));
    EXPECT_NE(header.find("CellType                  = Signed16BitInteger"), std::string::npos);
    EXPECT_NE(header.find("=MSBFirst"), std::string::npos);
    const std::string data = TempDir::read(dir.file("out"));
    ASSERT_EQ(data.size(), 8u);
    const std::string expected = {'\x7f', '\xff', '\xff', '\xff', '\xd8', '\xf1', '\x01', '\x02'};
    EXPECT_EQ(data, expected);  // 32767, -1, -9999 (the null), 258
    if (!gdal_available()) GTEST_SKIP() << "GDAL is not available";
    const auto raster = gdal_read(dir.file("out.ers"));
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->values, (std::vector<double>{32767, -1, -9999, 258}));
    EXPECT_EQ(raster->nodata, -9999.0);
}

TEST_F(FormatExport, GxfReadsBackInGdal) {
    call.format = 3;
    ASSERT_EQ(call.run(), 0);
    const std::string text = TempDir::read(dir.file("out.gxf"));
    EXPECT_EQ(text.substr(0, 18), "#POINTS \r\n5\r\n#ROWS");
    if (!gdal_available()) GTEST_SKIP() << "GDAL is not available";
    const auto raster = gdal_read(dir.file("out.gxf"));
    ASSERT_TRUE(raster);
    expect_grid_values(*raster);
}

TEST_F(FormatExport, XyzLinesReadBackInGdal) {
    call.format = 10;
    ASSERT_EQ(call.run(), 0);
    const std::string text = TempDir::read(dir.file("out.xyz"));
    ASSERT_EQ(text.size(), 40u * columns * rows);
    // Two 12-character coordinates, a 14-character value and CR LF make 40 bytes; the first line
    // is the south-western node.
    EXPECT_EQ(text.substr(0, 40), "   500000.00  7000000.00    400.250000\r\n");
    call.clip_null = 1;
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(TempDir::read(dir.file("out.xyz")).size(), 40u * (columns * rows - 1));
    call.clip_null = 0;
    // Written again with the null line back in, so that GDAL gets all 20 nodes.
    ASSERT_EQ(call.run(), 0);
    if (!gdal_available()) GTEST_SKIP() << "GDAL is not available";
    const auto raster = gdal_read(dir.file("out.xyz"));
    ASSERT_TRUE(raster);
    ASSERT_EQ(raster->values.size(), static_cast<std::size_t>(columns * rows));
    EXPECT_DOUBLE_EQ(raster->geo[0], west - cell / 2);
    EXPECT_DOUBLE_EQ(raster->geo[5], cell);  // lines run from the south, so GDAL keeps that order
    EXPECT_DOUBLE_EQ(raster->values[0], 400.25);
    // Counted from the south, node (3, 2) lies in the third row, at index 12; expect_grid_values
    // assumes north first and does not fit here.
    EXPECT_DOUBLE_EQ(raster->values[2 * columns + 2], -9999);
}

TEST_F(FormatExport, OneLineHeaderTextGrid) {
    call.format = 4;
    ASSERT_EQ(call.run(), 0);
    const std::string text = TempDir::read(dir.file("out.grd"));
    const auto end = text.find("\r\n");
    ASSERT_EQ(end, 135u);
    // West and east nodes: five columns are four steps, 500000 + 4 * 25 = 500100.
    EXPECT_EQ(text.substr(0, 33), "   500000.000000    500100.000000");
    // Rows: five values per line, southern row first, nulls as the header's null.
    EXPECT_EQ(text.substr(end + 2, 14), "    400.250000");
    EXPECT_NE(text.find("  -9999.000000"), std::string::npos);
}

TEST_F(FormatExport, RecordGridFramesEveryRecord) {
    call.format = 8;
    call.znull = -5;
    ASSERT_EQ(call.run(), 0);
    const std::string bytes = TempDir::read(dir.file("out.gdd"));
    ASSERT_EQ(bytes.size(), 280u + rows * (8u + 4 * columns));
    // The length stands before and after its record, so a record of n bytes whose first length is
    // at p has its second at p + 4 + n: 0 + 4 + 72 = 76, and the next record opens at 80. Four
    // header records with their lengths fill 280 bytes, where the first row of 5 floats begins.
    for (const auto& [at, length] : std::vector<std::pair<std::size_t, int32_t>>{{0, 72},
                                                                                 {76, 72},
                                                                                 {80, 44},
                                                                                 {128, 44},
                                                                                 {132, 80},
                                                                                 {216, 80},
                                                                                 {220, 52},
                                                                                 {276, 52},
                                                                                 {280, 20},
                                                                                 {304, 20}}) {
        EXPECT_EQ(field<int32_t>(bytes, at), length) << at;
    }
    EXPECT_EQ(bytes.substr(4, 8), "$$BINARY");
    // The null is the last float of the 52-byte record.
    EXPECT_EQ(field<float>(bytes, 272), -5.0f);
    EXPECT_EQ(field<float>(bytes, 284), 100.25f);  // northern row first
}

TEST_F(FormatExport, EncodedTextGridHeaderAndCodes) {
    call.format = 7;
    call.zmin = 0;
    // 250000 levels over this range make a step of 1.0, so a value's level is its integer part.
    call.zmax = 250000;
    ASSERT_EQ(call.run(), 0);
    const std::string text = TempDir::read(dir.file("out.grd"));
    EXPECT_EQ(text.substr(0, 34), "$$GRID$$   5   4   0   1   1   3\r\n");
    EXPECT_EQ(text.substr(136, 6), " \r\n \r\n");
    // Rows from byte 214: label, then codes of levels INT(value / 1.0).
    EXPECT_EQ(text.substr(214, 4 + 3), "   1:;^");  // northern row first: 100.25 -> level 100 = 0, 1, 36
    const auto second = text.find("\r\n", 214) + 2;
    EXPECT_EQ(text.substr(second, 4), "   2");
    // The third cell of row 2 is the null. Code digits run from ':' (58) to 'y' (121), so 'z'
    // cannot occur in the code of a level.
    EXPECT_EQ(text.substr(second + 4 + 6, 3), "zzz");
}

TEST(EncodedLevel, DigitsOfTheCodeAlphabet) {
    // Three base-64 digits, highest first, each added to ':': 125000 = 30 * 4096 + 33 * 64 + 8
    // gives 'X', '[' and 'B'. The top level 250000 stays below 64^3 = 262144.
    for (const auto& [level, code] : std::vector<std::pair<int32_t, std::string>>{
             {0, ":::"}, {63, "::y"}, {64, ":;:"}, {4095, ":yy"}, {4096, ";::"}, {125000, "X[B"}, {250000, "w<J"}}) {
        const auto got = writing::encode_level(level);
        EXPECT_EQ(std::string(got.data(), 3), code) << level;
    }
}

}  // namespace
}  // namespace zoradid::testing

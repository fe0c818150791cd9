// Intensity files, the image companions (read by GDAL once pixels are appended) and the VRML
// scene (parsed by a VRML reader).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "export_fixture.hpp"
#include "gdal_reader.hpp"

namespace zoradid::testing {
namespace {

// A derivative file: the header marker, then per row the x codes and the y codes.
std::string make_derivative(const TempDir& dir, int32_t nx, int32_t ny, int16_t x_code, int16_t y_code) {
    std::vector<unsigned char> bytes(512, 0);
    bytes[0] = 2;
    for (int32_t j = 0; j < ny; ++j) {
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t i = 0; i < nx; ++i) {
                int16_t code = pass == 0 ? x_code : y_code;
                if (pass == 0 && i == 0 && j == 0) code = 0;  // the north-western cell has no slope
                bytes.push_back(static_cast<unsigned char>(code & 0xff));
                bytes.push_back(static_cast<unsigned char>((code >> 8) & 0xff));
            }
        }
    }
    return dir.write("in.drv", bytes);
}

class ImageOutputs : public ::testing::Test {
protected:
    void SetUp() override {
        grid = make_native_grid(dir, "in.grd", 4, 3, 1000, 5000, 10, [](int32_t i, int32_t j) {
            return i == 2 && j == 2 ? null_value : static_cast<float>(100 + 10 * j + i);
        });
        call.output = dir.file("scene.vrml");
        call.use(1, grid, make_derivative(dir, 4, 3, 129, 129));
        call.window_of(grid);
        call.zmin = 100;
        call.zmax = 300;
    }
    TempDir dir;
    NativeGrid grid;
    ExportCall call;
};

TEST_F(ImageOutputs, IntensityFileFollowsTheValues) {
    call.intensity = 2;
    call.inclination = 45;  // slope sines 0: a flat cell
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(call.deriv_handle[1], 1);
    const std::string values = TempDir::read(dir.file("scene.grd"));
    const std::string shade = TempDir::read(dir.file("scene.shd"));
    ASSERT_EQ(values.size(), 512u + 48);
    ASSERT_EQ(shade.size(), 512u + 48);
    EXPECT_EQ(field<float>(shade, 160), 0.0f);
    EXPECT_EQ(field<float>(shade, 164), 1.0f);
    EXPECT_NEAR(field<float>(shade, 512), 0.8284f, 1e-4);
    EXPECT_EQ(field<float>(shade, 512 + 32), null_value);  // north-western cell: x code 0
    EXPECT_EQ(field<int32_t>(shade, 156), 11);
    // Intensities only, with a grid that need not exist.
    call.intensity = 1;
    call.names[0] = dir.file("gone.grd");
    call.grid_names = call.names[0] + "\r\r\r";
    call.output = dir.file("only");
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(TempDir::read(dir.file("only.grd")), shade);
}

TEST_F(ImageOutputs, BilCompanionsDescribeThePixelsAppended) {
    call.format = 5;
    call.output = dir.file("img");
    call.numpalette[1] = 2;
    const std::size_t table1 = 257 * 4;
    for (std::size_t c = 1; c <= 3; ++c) call.palette[table1 + 1 + 257 * c] = 255;  // entry 1 white
    call.projstr = "  CoordSys Earth Projection 8, 104, \"m\", 15, 0, 0.9996, 500000, 0\r\n";
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(TempDir::read(dir.file("img.clr")), "0 0 0 0\r\n1 255 255 255\r\n");
    const std::string hdr = TempDir::read(dir.file("img.hdr"));
    EXPECT_NE(hdr.find("NBANDS            1\r\n"), std::string::npos);
    EXPECT_NE(hdr.find("BAND_RGB          1 1 1\r\n"), std::string::npos);
    const std::string tab = TempDir::read(dir.file("img.tab"));
    EXPECT_NE(tab.find("  (   1000.00,   5020.00) (0,0) Label \"Pt 1\",\r\n"), std::string::npos);
    EXPECT_NE(tab.find("0.9996, 500000, 0\r\n  Units \"m\"\r\n"), std::string::npos);
    EXPECT_TRUE(TempDir::read(dir.file("img.bil")).empty());
    if (!gdal_available()) GTEST_SKIP() << "GDAL is not available";
    // The pixels: one byte per cell.
    dir.write("img.bil", std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    const auto raster = gdal_read(dir.file("img.bil"));
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->columns, 4);
    EXPECT_EQ(raster->rows, 3);
    EXPECT_DOUBLE_EQ(raster->geo[0], 995.0);  // the node of the upper-left pixel is its centre
    EXPECT_DOUBLE_EQ(raster->geo[3], 5025.0);
    EXPECT_EQ(raster->values[5], 6.0);
}

TEST_F(ImageOutputs, TiffHeaderTakesThePixelsAppended) {
    call.format = 6;
    call.zone = 0;  // not needed by the TIFF output
    call.output = dir.file("img");
    ASSERT_EQ(call.run(), 0);
    const std::string tif = TempDir::read(dir.file("img.tif"));
    ASSERT_EQ(tif.size(), 152u + 8 * 3);
    EXPECT_EQ(field<uint32_t>(tif, 152), 12u);
    EXPECT_EQ(field<uint32_t>(tif, 164), 176u);
    EXPECT_NE(TempDir::read(dir.file("img.hdr")).find("SKIPBYTES         176\r\n"), std::string::npos);
    EXPECT_EQ(TempDir::read(dir.file("img.tifw")),
              "      10.000\r\n0\r\n0\r\n     -10.000\r\n     1000.00\r\n     5020.00\r\n");
    if (!gdal_available()) GTEST_SKIP() << "GDAL is not available";
    std::string pixels;
    for (int i = 0; i < 36; ++i) pixels += static_cast<char>(i);
    std::ofstream(dir.file("img.tif"), std::ios::app | std::ios::binary) << pixels;
    const auto raster = gdal_read(dir.file("img.tif"));
    ASSERT_TRUE(raster);
    EXPECT_EQ(raster->bands, 3);
    EXPECT_EQ(raster->values[1], 3.0);          // red of the second pixel
    EXPECT_NEAR(raster->geo[0], 1000.0, 1e-6);  // GDAL takes the .tab: pixel corner (0, 0) at the node
}

TEST_F(ImageOutputs, BmpCompanionsLeaveNoImageFile) {
    call.format = 11;
    call.output = dir.file("img");
    ASSERT_EQ(call.run(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("img.bmpw")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("img.bmp")));
    EXPECT_NE(TempDir::read(dir.file("img.tab")).find(dir.file("img.bmp")), std::string::npos);
    EXPECT_NE(TempDir::read(dir.file("img.hdr")).find("NBANDS            3\r\n"), std::string::npos);
    // The slot's grid entry is left at 1 although no row is read; style 0 shades with nothing.
    EXPECT_EQ(call.image_handle[1], 1);
    EXPECT_EQ(call.deriv_handle[1], 0);
}

TEST_F(ImageOutputs, AnIntensityExportLeavesBothHandleEntriesOfItsSlots) {
    call.format = 2;
    call.output = dir.file("shade");
    call.intensity = 1;
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(call.image_handle, (std::array<int32_t, 4>{0, 1, 0, 0}));
    EXPECT_EQ(call.deriv_handle, (std::array<int32_t, 4>{0, 1, 0, 0}));
}

TEST_F(ImageOutputs, VrmlSceneParsesWithFacesOnlyWhereFourCornersHaveValues) {
    call.format = 12;
#if defined(_WIN32)
    const std::string leaf = "scene";  // no double quote in a Windows name; its folders have backslashes
#else
    const std::string leaf = "sc\"ene";
#endif
    call.output = dir.file(leaf);
    call.dz_hist[0] = 0.1f;
    call.grid_minimum = 100;
    call.grid_maximum = 200;
    call.style = 1;
    ASSERT_EQ(call.run(), 0);
    EXPECT_EQ(call.palette_count, 238);  // rebuilt for style 1
    const std::string name = dir.file(leaf + ".");
    const std::string scene = TempDir::read(name);
    EXPECT_EQ(scene.substr(0, 17), "#VRML V2.0 utf8\r\n");
    std::string title;
    for (const char c : dir.file(leaf)) {
        if (c == '\\' || c == '"') title += '\\';
        title += c;
    }
    EXPECT_NE(scene.find("  title \"" + title + "\"\r\n"), std::string::npos);
    // 4 x 3 nodes, the node (2, 2) without value: of the six quads only two keep a face.
    const auto faces = scene.substr(scene.find("coordIndex ["));
    EXPECT_EQ(std::count(faces.begin(), faces.end(), '-'), 2);
    EXPECT_NE(faces.find("           2 3 7 6 -1,\r\n"), std::string::npos);
    EXPECT_EQ(std::count(scene.begin(), scene.end(), '\n'), std::count(scene.begin(), scene.end(), '\r'));
    EXPECT_FALSE(std::filesystem::exists("~col.tmp"));
    if (!have_tool("command -v tovrmlx3d")) GTEST_SKIP() << "tovrmlx3d is not available";
    const std::string copy = dir.file("copy.wrl");
    std::filesystem::copy_file(name, copy);
    EXPECT_TRUE(have_tool("tovrmlx3d '" + copy + "'"));
}

TEST_F(ImageOutputs, DrapedSceneHasNoFaceWhereTheSecondGridGivesNoHeight) {
    // Heights from a grid covering the two western columns only.
    const auto heights =
        make_native_grid(dir, "heights.grd", 2, 3, 1000, 5000, 10, [](int32_t, int32_t) { return 5.0f; });
    grid = make_native_grid(dir, "full.grd", 4, 3, 1000, 5000, 10,
                            [](int32_t i, int32_t j) { return static_cast<float>(i + j); });
    call.use(1, grid);
    call.use(2, heights);
    call.style = 6;
    call.format = 12;
    call.output = dir.file("draped");
    call.dz_hist[0] = 0.1f;
    ASSERT_EQ(call.run(), 0);
    const std::string scene = TempDir::read(dir.file("draped."));
    const auto faces = scene.substr(scene.find("coordIndex ["));
    EXPECT_EQ(std::count(faces.begin(), faces.end(), '-'), 2);  // the quads of columns 1 and 2
    const auto points = scene.find("point [\r\n");
    EXPECT_EQ(scene.substr(points + 9, 50), "                 1000.0       5000.0          5.0,")
        << scene.substr(points, 120);
}

}  // namespace
}  // namespace zoradid::testing

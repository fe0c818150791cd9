// Exports read back by the library's own readers, and the number texts that keep every node
// in place where the prescribed formats would move it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "export_fixture.hpp"
#include "gdal_reader.hpp"
#include "reading/headers/header_reader.hpp"
#include "reading/import/grid_import.hpp"

namespace zoradid::testing {
namespace {

// Builds native grids, exports them and reads the results back, partly with the library's own
// header reader and importer, to show that nodes, values and nulls survive the trip. header_of
// reads a file's Descriptor, with blank-filled space for its texts; imported passes that
// Descriptor to the importer, which writes a native grid whose values are then lifted out. The
// NodePlacement tests look at the written number texts, where too few digits would move a node or
// keep a null from being recognised, and at output names.
Descriptor<float> header_of(const std::string& name) {
    Descriptor<float> d;
    std::vector<char> texts(static_cast<std::size_t>(band_texts) * band_text_length, ' ');
    EXPECT_EQ(reading::headers::read_grid_header(name, d, texts), 0) << name;
    return d;
}

// The values of a grid as the library imports it, northern row first.
std::vector<float> imported(const TempDir& dir, const std::string& name) {
    Descriptor<float> d = header_of(name);
    const std::string target = dir.file("imported.grd");
    reading::GRDRDG(name, target, d, {-3.0e38f, 3.0e38f, 1, -3.0e38f, 3.0e38f, 1});
    const std::string bytes = TempDir::read(target);
    // A native grid is 512 bytes of header and then 4-byte floats. Each call uses the same target
    // name, so the values are copied out before another import takes its place.
    std::vector<float> values((bytes.size() - 512) / 4);
    std::memcpy(values.data(), bytes.data() + 512, values.size() * 4);
    return values;
}

TEST(LibraryReadback, EveryGridFormatKeepsNodesAndValues) {
    TempDir dir;
    const auto f = [](int32_t i, int32_t j) {
        // Values run from -4.5 at (1, 4) to 39.5 at (6, 1), inside the range of -20 to 50 set
        // below, so the encoded grid can hold them.
        return i == 2 && j == 3 ? null_value : static_cast<float>(7 * i - 3 * j) + 0.5f;
    };
    const auto grid = make_native_grid(dir, "in.grd", 6, 4, 1000, 2000, 25, f);
    std::vector<float> expected;
    for (int32_t j = 1; j <= 4; ++j) {
        for (int32_t i = 1; i <= 6; ++i) expected.push_back(f(i, j));
    }
    for (const auto& [code, leaf] : std::vector<std::pair<int32_t, std::string>>{
             {1, "out.ers"}, {2, "out.grd"}, {3, "out.gxf"}, {7, "out.grd"}, {9, "out.asc"}}) {
        // A new call for each format, since a run may change its fields: the Geosoft export
        // replaces znull. Codes 2 and 7 both write out.grd, so a file is read back before the next
        // run.
        ExportCall call;
        call.output = dir.file("out");
        call.use(1, grid);
        call.window_of(grid);
        call.format = code;
        call.zmin = -20;
        call.zmax = 50;
        ASSERT_EQ(call.run(), 0) << code;
        const auto d = header_of(dir.file(leaf));
        EXPECT_NEAR(d.reals.x_min, 1000.0f, 1e-3) << code;
        EXPECT_NEAR(d.reals.y_min, 2000.0f, 1e-3) << code;
        EXPECT_NEAR(d.reals.cell_x, 25.0f, 1e-4) << code;
        EXPECT_EQ(d.ints.columns, 6) << code;
        EXPECT_EQ(d.ints.rows, 4) << code;
        const auto values = imported(dir, dir.file(leaf));
        ASSERT_EQ(values.size(), expected.size()) << code;
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (expected[k] == null_value) {
                // A null passes at or below the threshold; it need not equal null_value.
                EXPECT_LE(values[k], null_threshold) << code << " cell " << k;
            } else {
                // The encoded text grid holds levels of (range / 250000).
                EXPECT_NEAR(values[k], expected[k], code == 7 ? 3e-4 : 0.0) << code << " cell " << k;
            }
        }
    }
}

TEST(NodePlacement, FineCellsAndLargeCoordinatesKeepTheirNodes) {
    TempDir dir;
    const float cell = 1.0f / 1200.0f;
    const auto fine = make_native_grid(dir, "fine.grd", 3, 2, 16.0f, 45.0f, cell,
                                       [](int32_t i, int32_t) { return static_cast<float>(i); });
    ExportCall call;
    call.output = dir.file("img");
    call.use(1, fine);
    call.window_of(fine);
    call.format = 5;
    ASSERT_EQ(call.run(), 0);
    const std::string hdr = TempDir::read(dir.file("img.hdr"));
    EXPECT_NE(hdr.find("XDIM                 0.00083333335 M\r\n"), std::string::npos) << hdr;
    // Points of one column keep distinct coordinates in the XYZ file.
    call.format = 10;
    call.output = dir.file("pts");
    ASSERT_EQ(call.run(), 0);
    const std::string xyz = TempDir::read(dir.file("pts.xyz"));
    EXPECT_EQ(xyz.substr(0, xyz.find("\r\n")), "          16          45      1.000000");
    // Second column, northern row: 16 + 1/1200 and 45 + 1/1200. With only two decimals all three
    // columns would read 16.00. The fields keep their widths of 12, 12 and 14.
    EXPECT_NE(xyz.find("   16.000834    45.00083      2.000000\r\n"), std::string::npos) << xyz;

    // A UTM northing of seven digits in the .tab and in the encoded text grid's columns.
    const auto utm =
        make_native_grid(dir, "utm_in.grd", 3, 2, 512345.0f, 7012345.0f, 25, [](int32_t, int32_t) { return 1.0f; });
    ExportCall second;
    second.output = dir.file("utm");
    second.use(1, utm);
    second.window_of(utm);
    second.format = 5;
    ASSERT_EQ(second.run(), 0);
    const std::string tab = TempDir::read(dir.file("utm.tab"));
    // The north-western node, 7012345 + 25 = 7012370, is tied to pixel (0,0). A float holds every
    // whole number up to 2^24, so all seven digits can be kept.
    EXPECT_NE(tab.find("  (    512345,   7012370) (0,0) Label \"Pt 1\",\r\n"), std::string::npos) << tab;
    second.format = 7;
    second.zmin = 0;
    second.zmax = 1;
    ASSERT_EQ(second.run(), 0);
    const std::string encoded = TempDir::read(dir.file("utm.grd"));
    EXPECT_EQ(encoded.substr(34 + 40, 20), "    512345   7012370");
    // 214 bytes come before the rows; each of the two rows has a 4-character label, three
    // 3-character codes and CR LF, so 244 in all.
    EXPECT_EQ(encoded.size(), 214u + 2 * (4 + 9 + 2));
}

TEST(NodePlacement, TheHeaderNamesTheNullAsTheRowsWriteIt) {
    TempDir dir;
    const auto grid =
        make_native_grid(dir, "in.grd", 2, 1, 0, 0, 1, [](int32_t i, int32_t) { return i == 1 ? null_value : 3.0f; });
    ExportCall call;
    call.output = dir.file("out");
    call.use(1, grid);
    call.window_of(grid);
    call.format = 9;
    call.znull = -9999999.0f;
    ASSERT_EQ(call.run(), 0);
    const std::string text = TempDir::read(dir.file("out.asc"));
    // The (16, 6) text of -9999999 would be -9999999.000000; the rows write -9.999998E+6.
    EXPECT_NE(text.find("nodata_value     -9.999998E+6\r\n"), std::string::npos) << text;
    // The two texts stand for different numbers, -9999998 and -9999999, so a header in the other
    // form would leave this cell unequal to the nodata value.
    EXPECT_NE(text.find("  -9.999998E+6      3.000000\r\n"), std::string::npos) << text;
    if (!gdal_available()) GTEST_SKIP() << "GDAL is not available";
    const auto raster = gdal_read(dir.file("out.asc"));
    ASSERT_TRUE(raster);
    ASSERT_TRUE(raster->nodata);
    EXPECT_EQ(raster->values[0], *raster->nodata);
}

TEST(NodePlacement, ErMapperNamesThatKeepTheirExtension) {
    TempDir dir;
    const auto grid = make_native_grid(dir, "in.grd", 2, 2, 0, 0, 1, [](int32_t, int32_t) { return 2.0f; });
    ExportCall call;
    call.output = dir.file("out");
    call.use(1, grid, dir.write("in.drv", std::string(512 + 16, '\0')));
    call.window_of(grid);
    call.format = 1;
    call.intensity = 2;
    call.igr[4] = 2;  // byte cells for the values
    ASSERT_EQ(call.run(), 0);
    // Four cells at one byte each; the .shd file below holds four 4-byte reals, 16 bytes.
    EXPECT_EQ(TempDir::read(dir.file("out")).size(), 4u);
    // The intensity file keeps its name for the data and adds ".ers" for the header; its cells
    // are reals, since intensities 0..1 would truncate.
    EXPECT_EQ(TempDir::read(dir.file("out.shd")).size(), 16u);
    EXPECT_NE(TempDir::read(dir.file("out.shd.ers")).find("IEEE4ByteReal"), std::string::npos);
    EXPECT_NE(TempDir::read(dir.file("out.ers")).find("Unsigned8BitInteger"), std::string::npos);
}

}  // namespace
}  // namespace zoradid::testing

/*
 * Renders small grids to bitmaps through the library's exported calls and checks single pixels,
 * palette indices or whole files. Each test writes its grid into a temporary directory, with a
 * derivative file too for shading, made by GRDDRV or by hand with known slope codes. Shaded and
 * ColourTable hold a working set of arguments; a test changes a few fields, calls run and then
 * reads back the bitmap named in bmp. An expected 0 means success and -1 a refusal. Later runs may
 * reuse the same file names, so a bitmap has to be read before the next run replaces it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "imaging_fixtures.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

// The angles run from -88.6 to +88.6 degrees in steps of 180 / 64. The offset 31.5 centres the
// table between entries 31 and 32 (-1.4 and +1.4 degrees), so it is antisymmetric and has no entry
// for exactly zero.
std::array<float, 64> slope_sines() {
    std::array<float, 64> s{};
    for (int k = 0; k < 64; ++k)
        s[static_cast<std::size_t>(k)] = static_cast<float>(std::sin((k - 31.5) * std::numbers::pi / 64));
    return s;
}

// Filled as an aggregate in the order grid, derivative, bmp, d, so moving those four fields breaks
// every brace initialiser below. The remaining defaults describe a sun straight overhead.
struct Shaded {
    std::string grid, derivative, bmp;
    GridDescriptor d;
    int32_t depth = 24, inverse = 0, hstequ = 1;
    std::vector<int32_t> cell = std::vector<int32_t>(4096, 1);
    int32_t numpal = 256;
    std::array<int32_t, 768> palette = ramp_palette();
    float t1 = 0, t2 = 0, t3 = 1, cmin = 0, cmax = 1;
    std::array<float, 64> sines = slope_sines();
    // Azimuth is in degrees clockwise from north: t1 is the east part of the sun's direction, t2
    // the north part and t3 the upward part. Azimuth 90 with inclination 30 gives t1 0.866, t2
    // about 0, t3 0.5 and cmin -0.866. Inclination 90 brings back the field defaults, up to
    // rounding.
    void sun(float azimuth, float inclination) {
        const double az = azimuth * std::numbers::pi / 180, inc = inclination * std::numbers::pi / 180;
        t1 = static_cast<float>(std::cos(inc) * std::sin(az));
        t2 = static_cast<float>(std::cos(inc) * std::cos(az));
        t3 = static_cast<float>(std::sin(inc));
        cmin = static_cast<float>(std::cos(std::numbers::pi - inc));
        cmax = 1;
    }
    int32_t run() {
        // Starts at 7, which no test expects, so a call that never sets the result cannot pass for
        // success or refusal.
        int32_t ierr = 7;
        GRDSUN2BMP(grid.data(), static_cast<int32_t>(grid.size()), derivative.data(),
                   static_cast<int32_t>(derivative.size()), bmp.data(), static_cast<int32_t>(bmp.size()), d.igr.data(),
                   d.rgr.data(), &depth, &inverse, &hstequ, cell.data(), &numpal, palette.data(), &t1, &t2, &t3, &cmin,
                   &cmax, sines.data(), &ierr);
        return ierr;
    }
};

int32_t derive(const std::string& grid, const GridDescriptor& d, const std::string& out) {
    int32_t ierr = 7;
    GRDDRV(grid.data(), static_cast<int32_t>(grid.size()), d.igr.data(), d.rgr.data(), out.data(),
           static_cast<int32_t>(out.size()), &ierr);
    return ierr;
}

// A derivative file of the given codes for every cell, with or without its header.
std::string codes_file(const TempDir& dir, const std::string& leaf, int32_t columns, int32_t rows, int16_t x, int16_t y,
                       bool header) {
    std::vector<unsigned char> bytes;
    if (header) {
        bytes.assign(512, 0);
        bytes[0] = 2;
    }
    // Each row is one record: the x codes of all its columns, then the y codes, two bytes each
    // with the low byte first. A row therefore takes 4 * columns bytes.
    for (int32_t j = 0; j < rows; ++j) {
        for (const int16_t code : {x, y}) {
            for (int32_t i = 0; i < columns; ++i) {
                bytes.push_back(static_cast<unsigned char>(code & 0xFF));
                bytes.push_back(static_cast<unsigned char>((code >> 8) & 0xFF));
            }
        }
    }
    return dir.write(leaf, bytes);
}

int32_t brightness(const std::array<int32_t, 3>& c) { return c[0] + c[1] + c[2]; }

// A round hill; the side facing the sun is the brighter one, whatever the sun's side.
TEST(GrdSun2Bmp, LightComesFromTheSunsSide) {
    TempDir dir;
    const int32_t n = 41;
    std::vector<float> values;
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i) {
            const double r2 = std::pow(i - 20, 2) + std::pow(j - 20, 2);
            values.push_back(static_cast<float>(100 * std::exp(-r2 / 80)));
        }
    }
    const auto grid = write_grid(dir, "hill.grd", n, n, values);
    GridDescriptor d(n, n, 0, 100);
    // The slopes do not depend on the sun, so one derivative file serves all four directions.
    ASSERT_EQ(derive(grid, d, dir.file("hill.drv")), 0);
    struct Side {
        float azimuth;
        int32_t lit_x, lit_y, dark_x, dark_y;  // pixels from the top left
    };
    // The hill's centre is cell (20, 20), and its slope is steepest about 6.3 cells out, so pixels
    // 6 cells away shade strongly. Both pixels of a pair have the same height, about 64, and hence
    // the same data colour; only the light can tell them apart.
    for (const Side s :
         {Side{90, 26, 20, 14, 20}, Side{270, 14, 20, 26, 20}, Side{0, 20, 14, 20, 26}, Side{180, 20, 26, 20, 14}}) {
        Shaded r{grid, dir.file("hill.drv"), dir.file("hill.bmp"), d};
        r.sun(s.azimuth, 30);
        ASSERT_EQ(r.run(), 0);
        const Bitmap b(r.bmp);
        EXPECT_GT(brightness(b.rgb(s.lit_x, s.lit_y)), brightness(b.rgb(s.dark_x, s.dark_y)) + 60) << s.azimuth;
    }
}

TEST(GrdSun2Bmp, EightBitShadedPaletteIndices) {
    TempDir dir;
    const auto grid = write_grid(dir, "g.grd", 4, 1, {-1.0f, 4095.0f, 1.0e9f, -1.0e32f});
    const auto drv = codes_file(dir, "g.drv", 4, 1, 129, 129, true);
    Shaded r{grid, drv, dir.file("g.bmp"), GridDescriptor(4, 1, 0, 4095)};
    r.depth = 8;  // sun overhead: a flat cell has shade 63
    ASSERT_EQ(r.run(), 0);
    const Bitmap b(r.bmp);
    EXPECT_EQ(b.bits(), 8);
    // Offset 46 is the colours-used field: 14 bytes of file header plus 32 into the info header.
    EXPECT_EQ(b.field<int32_t>(46), 256);
    // The indices fit 15 colours per shade band after a reserved 0: 1 + 14 * 15 + 0 = 211, and the
    // top colour gives 1 + 14 * 15 + 14 = 225.
    EXPECT_EQ(b.entry(0, 0), 211);  // colour band 0, shade band 14
    EXPECT_EQ(b.entry(1, 0), 225);
    EXPECT_EQ(b.entry(2, 0), 225);  // far above the range: the top colour
    EXPECT_EQ(b.entry(3, 0), 0);

    // Code 129 is flat, so reversing the slopes leaves the shade band alone and only the colour
    // band moves, from 0 to 14.
    r.inverse = 2;  // colour index and slopes reversed
    ASSERT_EQ(r.run(), 0);
    EXPECT_EQ(Bitmap(r.bmp).entry(0, 0), 225);
}

TEST(GrdSun2Bmp, CellsWithoutSlopeAreWhiteAndHeaderlessFilesReadFromTheStart) {
    TempDir dir;
    const auto grid = write_grid(dir, "g.grd", 3, 2, {1, 2, 3, 4, 5, 6});
    GridDescriptor d(3, 2, 0, 10);
    const std::array<int32_t, 3> white{255, 255, 255};
    Shaded with{grid, codes_file(dir, "h.drv", 3, 2, 129, 129, true), dir.file("h.bmp"), d};
    Shaded without{grid, codes_file(dir, "n.drv", 3, 2, 129, 129, false), dir.file("n.bmp"), d};
    ASSERT_EQ(with.run(), 0);
    ASSERT_EQ(without.run(), 0);
    EXPECT_EQ(Bitmap(with.bmp).bytes, Bitmap(without.bmp).bytes);
    // Two all-white images would also be equal, so this shows that the cells really were shaded.
    EXPECT_NE(Bitmap(with.bmp).rgb(0, 0), white);

    // Only the x code is 0 here; the flat y code does not save the cell from being white.
    Shaded nulls{grid, codes_file(dir, "z.drv", 3, 2, 0, 129, true), dir.file("z.bmp"), d};
    ASSERT_EQ(nulls.run(), 0);
    EXPECT_EQ(Bitmap(nulls.bmp).rgb(1, 1), white);

    // Codes outside 0..255 shade as the nearest of 0..255; a negative x code has no slope.
    for (const auto& [x, y, clamped_x, clamped_y] : std::vector<std::array<int16_t, 4>>{
             {300, -7, 255, 0}, {32767, 256, 255, 255}, {200, -32768, 200, 0}, {-5, 129, 0, 129}}) {
        // The negative codes also check that the values are read as signed: -7 taken as unsigned
        // is 65529 and would clamp to 255 instead of 0.
        Shaded outside{grid, codes_file(dir, "o.drv", 3, 2, x, y, true), dir.file("o.bmp"), d};
        Shaded inside{grid, codes_file(dir, "i.drv", 3, 2, clamped_x, clamped_y, true), dir.file("i.bmp"), d};
        ASSERT_EQ(outside.run(), 0);
        ASSERT_EQ(inside.run(), 0);
        EXPECT_EQ(Bitmap(outside.bmp).bytes, Bitmap(inside.bmp).bytes) << x << " " << y;
    }

    // The derivative file of a grid without slopes is its header alone: all white, no failure.
    std::vector<unsigned char> header(512, 0);
    header[0] = 2;
    Shaded bare{grid, dir.write("b.drv", header), dir.file("b.bmp"), d};
    ASSERT_EQ(bare.run(), 0);
    const Bitmap b(bare.bmp);
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(b.rgb(x, 0), white);
}

TEST(GrdSun2Bmp, EachStoredRowTakesItsOwnRecord) {
    TempDir dir;
    std::vector<float> values(12, 5.0f);
    // Record 1 (the first stored row) has no slopes, the others are flat.
    std::vector<unsigned char> bytes(512, 0);
    bytes[0] = 2;
    for (int32_t j = 1; j <= 3; ++j) {
        // Eight codes make one record of this four-column grid, four for x and four for y.
        for (int32_t k = 0; k < 8; ++k) {
            bytes.push_back(j == 1 ? 0 : 129);
            bytes.push_back(0);
        }
    }
    const auto drv = dir.write("r.drv", bytes);
    const std::array<int32_t, 3> white{255, 255, 255};
    for (const bool north_first : {true, false}) {
        // The derivative file stays the same while the grid's row order flips, so the white row
        // must follow the stored order: the top of the image when north comes first, the bottom
        // otherwise.
        Shaded r{write_grid(dir, "r.grd", 4, 3, values, north_first), drv, dir.file("r.bmp"),
                 GridDescriptor(4, 3, 0, 10)};
        ASSERT_EQ(r.run(), 0);
        const Bitmap b(r.bmp);
        EXPECT_EQ(b.rgb(2, north_first ? 0 : 2), white) << north_first;
        EXPECT_NE(b.rgb(2, north_first ? 2 : 0), white) << north_first;
        EXPECT_NE(b.rgb(2, 1), white);
    }
}

TEST(GrdSun2Bmp, Refusals) {
    TempDir dir;
    const auto grid = write_grid(dir, "g.grd", 2, 2, {1, 2, 3, 4});
    const auto drv = codes_file(dir, "g.drv", 2, 2, 129, 129, true);
    // Starts from fresh arguments each time, so only the given change is in play. Any bitmap left
    // behind is removed, so that one failed case does not fail the next.
    const auto refused = [&](auto change) {
        Shaded r{grid, drv, dir.file("x.bmp"), GridDescriptor(2, 2, 0, 10)};
        change(r);
        const bool ok = r.run() == -1 && !std::filesystem::exists(dir.file("x.bmp"));
        std::filesystem::remove(dir.file("x.bmp"));
        return ok;
    };
    EXPECT_TRUE(refused([](Shaded& r) { r.d.rgr[13] = r.d.rgr[14]; }));
    // NaN compares unequal to everything, so a check for equal entries alone would let it through.
    EXPECT_TRUE(refused([](Shaded& r) { r.d.rgr[13] = std::nanf(""); }));
    EXPECT_TRUE(refused([](Shaded& r) { r.d.igr[0] = 4; }));
    // The explicit length keeps the leading zero byte; built from the bare literal, the string
    // would be empty.
    EXPECT_TRUE(refused([](Shaded& r) { r.grid = std::string("\0x", 2); }));
    EXPECT_TRUE(refused([&](Shaded& r) { r.derivative = dir.file("none.drv"); }));
    EXPECT_TRUE(refused([](Shaded& r) {
        r.depth = 8;
        // Claims more rows than the 256 that the palette array holds, and more than an 8-bit image
        // can index.
        r.numpal = 300;
    }));
    // The output names the derivative input, which must keep its size: the header plus 2 rows of 8
    // bytes.
    Shaded same{grid, drv, drv, GridDescriptor(2, 2, 0, 10)};
    EXPECT_EQ(same.run(), -1);
    EXPECT_EQ(TempDir::read(drv).size(), 512u + 16);
    // Holds one record of the two needed. A file that ends partway is refused, unlike one that is
    // a header alone.
    Shaded short_file{grid, codes_file(dir, "s.drv", 2, 1, 129, 129, true), dir.file("y.bmp"),
                      GridDescriptor(2, 2, 0, 10)};
    EXPECT_EQ(short_file.run(), -1);
}

struct ColourTable {
    std::string grid, bmp;
    GridDescriptor d;
    int32_t hstequ = 1;
    std::vector<int32_t> cell = std::vector<int32_t>(4096, 1);
    int32_t numpal = 256;
    std::array<int32_t, 768> palette = ramp_palette();
    int32_t ncoltab = 2;
    // Stored by column: the three components of row r, counted from 0, are at r, 4096 + r and 8192
    // + r, however few rows ncoltab uses.
    std::vector<float> coltab = std::vector<float>(3 * 4096, 0.0f);
    int32_t run() {
        int32_t ierr = 7;
        GRD2BMPCOLTAB(grid.data(), static_cast<int32_t>(grid.size()), bmp.data(), static_cast<int32_t>(bmp.size()),
                      d.igr.data(), d.rgr.data(), &hstequ, cell.data(), &numpal, palette.data(), &ncoltab,
                      coltab.data(), &ierr);
        return ierr;
    }
};

TEST(Grd2BmpColTab, UserTableAndPaletteColours) {
    TempDir dir;
    const auto grid = write_grid(dir, "g.grd", 5, 1, {0.0f, 2047.5f, 4095.0f, 4080.0f, -1.0e32f});
    ColourTable t{grid, dir.file("t.bmp"), GridDescriptor(5, 1, 0, 4095)};
    t.coltab[1] = t.coltab[4096 + 1] = t.coltab[8192 + 1] = 1.0f;  // row 1 black, row 2 white
    ASSERT_EQ(t.run(), 0);
    const Bitmap b(t.bmp);
    EXPECT_EQ(b.bits(), 24);
    EXPECT_EQ(b.rgb(0, 0), (std::array<int32_t, 3>{0, 0, 0}));  // no black lift
    // Halfway between the two rows: 0.5 * 255 = 127.5, cut to 127. Taking the nearest row would
    // give 0 or 255.
    EXPECT_EQ(b.rgb(1, 0), (std::array<int32_t, 3>{127, 127, 127}));
    EXPECT_EQ(b.rgb(2, 0), (std::array<int32_t, 3>{255, 255, 255}));  // white data stays white
    EXPECT_EQ(b.rgb(4, 0), (std::array<int32_t, 3>{255, 255, 255}));

    ColourTable p{grid, dir.file("p.bmp"), GridDescriptor(5, 1, 0, 4095)};
    p.ncoltab = 0;  // palette rows 3, 129, 255, 255 (red of row r is r - 1)
    ASSERT_EQ(p.run(), 0);
    const Bitmap c(p.bmp);
    EXPECT_EQ(c.rgb(0, 0)[0], 2);
    EXPECT_EQ(c.rgb(1, 0)[0], 128);
    EXPECT_EQ(c.rgb(2, 0)[0], 254);
    EXPECT_EQ(c.rgb(3, 0)[0], 254);

    // The order is reversed, so the lowest value now takes row 255, which 4095 had before.
    p.hstequ = -1;
    ASSERT_EQ(p.run(), 0);
    EXPECT_EQ(Bitmap(p.bmp).rgb(0, 0)[0], 254);
    p.hstequ = 3;  // index 1000 becomes 3402: row 213
    // The struct is reused, so the descriptor has to change along with the grid. A linear mapping
    // would put 999.5 near row 63, far from the row expected here.
    p.grid = write_grid(dir, "l.grd", 1, 1, {999.5f});
    p.d = GridDescriptor(1, 1, 0, 4095);
    ASSERT_EQ(p.run(), 0);
    EXPECT_EQ(Bitmap(p.bmp).rgb(0, 0)[0], 212);
}

TEST(Grd2BmpColTab, Refusals) {
    TempDir dir;
    const auto grid = write_grid(dir, "g.grd", 2, 1, {1, 2});
    // The values on either side of the accepted 2 to 4096; 0 is a separate case that selects the
    // palette.
    for (const int32_t rows : {1, 4097}) {
        ColourTable t{grid, dir.file("x.bmp"), GridDescriptor(2, 1, 0, 4)};
        t.ncoltab = rows;
        EXPECT_EQ(t.run(), -1);
    }
    ColourTable e{grid, dir.file("x.bmp"), GridDescriptor(2, 1, 4, 4)};
    EXPECT_EQ(e.run(), -1);
    ColourTable p{grid, dir.file("x.bmp"), GridDescriptor(2, 1, 0, 4)};
    p.ncoltab = 0;
    p.numpal = 2;
    EXPECT_EQ(p.run(), -1);
    // All the runs above name the same output, so one check at the end covers them.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.bmp")));
}

}  // namespace
}  // namespace zoradid::testing

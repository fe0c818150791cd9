/*
 * Checks how GRD2BMP turns a grid file into an 8- or 24-bit bitmap, from the header fields down to
 * single pixels. Each test writes a small grid, fills a Render with the file names, the descriptor
 * and the settings it is about, calls run() and reads the result back as a Bitmap. The descriptor
 * goes in by pointer, and a width requested in it is reset by the call, so a second run would not
 * apply it again. In the 8-bit images entry 0 stands for no value and data take entries from 2 up.
 * The last test has gdalinfo read the files as an independent check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "imaging_fixtures.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

// An aggregate: tests give the grid name, bitmap name and descriptor in braces and leave the rest
// at its defaults, so the order of the first three fields matters.
struct Render {
    std::string grid;
    std::string bmp;
    GridDescriptor d;
    // The stretch: 1 is linear, 2 goes through the cell table and 3 grows with the logarithm. A
    // negative code runs the palette the other way.
    int32_t hstequ = 1;
    std::vector<int32_t> cell = std::vector<int32_t>(4096);
    int32_t numpal = 256;
    // Three blocks of 256 levels, red, then green, then blue, so the colour of row i is spread
    // over i, 256 + i and 512 + i, counted from 0.
    std::array<int32_t, 768> palette = ramp_palette();
    int32_t depth = 8;
    // Starts the status at 99 so that a call which never sets it passes for neither success nor
    // refusal.
    int32_t run() {
        int32_t ierr = 99;
        GRD2BMP(grid.data(), static_cast<int32_t>(grid.size()), bmp.data(), static_cast<int32_t>(bmp.size()),
                d.igr.data(), d.rgr.data(), &hstequ, cell.data(), &numpal, palette.data(), &depth, &ierr);
        return ierr;
    }
};

TEST(Grd2Bmp, HeaderOfEightAndTwentyFourBitFiles) {
    TempDir dir;
    Render r{write_grid(dir, "g.grd", 6, 2, std::vector<float>(12, 0.5f)), dir.file("a.bmp"), GridDescriptor(6, 2)};
    r.numpal = 20;
    ASSERT_EQ(r.run(), 0);
    Bitmap b(r.bmp);
    EXPECT_EQ(b.bytes.substr(0, 2), "BM");
    // Pixels start after 14 + 40 bytes of headers and 20 palette entries of four bytes each.
    EXPECT_EQ(b.field<int32_t>(10), 54 + 80);
    // Rows are padded to a multiple of four bytes, so six one-byte pixels take 8 and the two rows
    // 16.
    EXPECT_EQ(b.field<int32_t>(2), 54 + 80 + 2 * 8);
    EXPECT_EQ(b.bytes.size(), 54u + 80 + 16);
    EXPECT_EQ(b.field<int32_t>(14), 40);
    EXPECT_EQ(b.field<int16_t>(26), 1);
    EXPECT_EQ(b.bits(), 8);
    EXPECT_EQ(b.field<int32_t>(38), 4096);
    EXPECT_EQ(b.field<int32_t>(46), 20);
    EXPECT_EQ(b.field<int32_t>(50), 20);
    // Palette entry 3 is palette row 4: blue, green, red, 0.
    EXPECT_EQ(static_cast<unsigned char>(b.bytes[54 + 12]), 252);
    EXPECT_EQ(static_cast<unsigned char>(b.bytes[54 + 13]), 6);
    EXPECT_EQ(static_cast<unsigned char>(b.bytes[54 + 14]), 3);
    // The sum comes to 54 + 80 + 6, the first byte after the six pixels of the first stored row.
    EXPECT_EQ(b.bytes[54 + 6 + 54 + 80 - 54], 0);  // row padding

    Render c{write_grid(dir, "h.grd", 5, 1, std::vector<float>(5, 0.5f)), dir.file("c.bmp"), GridDescriptor(5, 1)};
    c.depth = 24;
    ASSERT_EQ(c.run(), 0);
    Bitmap cb(c.bmp);
    EXPECT_EQ(cb.bits(), 24);
    EXPECT_EQ(cb.field<int32_t>(10), 54);
    EXPECT_EQ(cb.field<int32_t>(46), 0);
    // Five pixels of three bytes are 15, padded to 16. A 24-bit file has no palette, so the pixels
    // follow the headers directly.
    EXPECT_EQ(cb.bytes.size(), 54u + 16);
    EXPECT_EQ(cb.bytes[54 + 15], 0);
}

// Entry of a value on the range 0..4095 (DZ = 1) under each stretch.
TEST(Grd2Bmp, StretchesToPaletteEntries) {
    struct Case {
        int32_t hstequ;
        float value;
        int32_t entry;
    };
    // 2047.5 lies in step 2048 of 4096, halfway up, and gives entry 128. Under stretch 3, values
    // 9.5 and 99.5 are steps 10 and 100 and give 71 and 142, the same distance for each factor of
    // ten. Values outside the range go to its ends.
    const Case cases[] = {
        {1, -5.0f, 2},    {1, 0.0f, 2},     {1, 2047.5f, 128}, {1, 4095.0f, 255}, {1, 1.0e9f, 255},
        {-1, -5.0f, 255}, {-1, 4095.0f, 2}, {3, 99.5f, 142},   {3, 0.5f, 2},      {3, 9.5f, 71},
        {2, 0.0f, 2},     {2, 10.5f, 255},  {-2, 10.5f, 2},    {1, -1.0e32f, 0},  {1, std::nanf(""), 0},
    };
    TempDir dir;
    std::vector<float> values;
    for (const Case& c : cases) values.push_back(c.value);
    const auto n = static_cast<int32_t>(values.size());
    const std::string grid = write_grid(dir, "g.grd", n, 1, values);
    // The grid holds the values of all cases in one row, so each stretch converts them all and
    // only the cases meant for it are compared.
    for (const int32_t hstequ : {1, -1, 3, 2, -2}) {
        Render r{grid, dir.file("s.bmp"), GridDescriptor(n, 1, 0.0f, 4095.0f)};
        r.hstequ = hstequ;
        // 10.5 therefore goes to the top entry, 255, while 0.0 still gives 2: the ends of the
        // range do not pass through the table.
        r.cell.assign(4096, 4096);  // equalised: every inner index goes to the top
        ASSERT_EQ(r.run(), 0);
        const Bitmap b(r.bmp);
        for (int32_t i = 0; i < n; ++i) {
            if (cases[i].hstequ == hstequ) {
                EXPECT_EQ(b.entry(i, 0), cases[i].entry) << hstequ << " " << cases[i].value;
            }
        }
    }
}

TEST(Grd2Bmp, EqualRangeEndsAndNullValueOfDescriptor) {
    TempDir dir;
    const std::string grid = write_grid(dir, "g.grd", 4, 1, {4.0f, 5.0f, 6.0f, -7.0f});
    // With equal ends the step size would be 0, so the values are split instead: up to and
    // including 5 gives the lowest entry, above it the highest.
    Render r{grid, dir.file("e.bmp"), GridDescriptor(4, 1, 5.0f, 5.0f)};
    // The descriptor's own null value is recognised too; otherwise -7 would count as data below
    // the range and give entry 2.
    r.d.rgr[6] = -7.0f;
    ASSERT_EQ(r.run(), 0);
    const Bitmap b(r.bmp);
    EXPECT_EQ(b.entry(0, 0), 2);
    EXPECT_EQ(b.entry(1, 0), 2);
    EXPECT_EQ(b.entry(2, 0), 255);
    EXPECT_EQ(b.entry(3, 0), 0);
}

TEST(Grd2Bmp, RequestedWidthRepeatsOrThinsAndIsConsumed) {
    TempDir dir;
    std::vector<float> values(100);
    std::iota(values.begin(), values.end(), 0.0f);  // row j from the north holds 10 (j - 1) + i - 1
    const std::string grid = write_grid(dir, "g.grd", 10, 10, values);
    Render thin{grid, dir.file("t.bmp"), GridDescriptor(10, 10, 0.0f, 99.0f)};
    thin.d.igr[12] = 3;  // skip 3: columns 1, 4, 7, 10 of rows 10, 7, 4, 1 from the north
    ASSERT_EQ(thin.run(), 0);
    EXPECT_EQ(thin.d.igr[12], 0);
    const Bitmap t(thin.bmp);
    ASSERT_EQ(t.width(), 4);
    ASSERT_EQ(t.height(), 4);
    Render full{grid, dir.file("f.bmp"), GridDescriptor(10, 10, 0.0f, 99.0f)};
    ASSERT_EQ(full.run(), 0);
    const Bitmap f(full.bmp);
    for (int32_t y = 0; y < 4; ++y) {
        // Thinning picks single cells and does no averaging, so each pixel equals one of the
        // full-size image. The width becomes 4, not the requested 3, because the step is a whole
        // number.
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(t.entry(x, y), f.entry(3 * x, 3 * y));
    }

    Render wide{write_grid(dir, "w.grd", 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}), dir.file("w.bmp"),
                GridDescriptor(4, 2, 0.0f, 7.0f)};
    wide.d.igr[12] = 10;  // 2.5 + 0.5 truncated: each cell three times
    wide.depth = 24;
    ASSERT_EQ(wide.run(), 0);
    EXPECT_EQ(wide.d.igr[12], 0);
    const Bitmap w(wide.bmp);
    ASSERT_EQ(w.width(), 12);
    ASSERT_EQ(w.height(), 6);
    for (int32_t y = 0; y < 6; ++y) {
        // Integer division leads each pixel back to the first of its block of three by three, so
        // every block must have one colour.
        for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(w.rgb(x, y), w.rgb((x / 3) * 3, (y / 3) * 3));
    }
    // Without these two checks an image of a single colour would pass the loop above.
    EXPECT_NE(w.rgb(0, 0), w.rgb(3, 0));
    EXPECT_NE(w.rgb(0, 0), w.rgb(0, 3));
}

TEST(Grd2Bmp, RowOrderOfFileDoesNotChangeTheImage) {
    TempDir dir;
    const std::vector<float> values{0, 1, 2, 3, 4, 5};
    Render north{write_grid(dir, "n.grd", 2, 3, values, true), dir.file("n.bmp"), GridDescriptor(2, 3, 0, 5)};
    Render south{write_grid(dir, "s.grd", 2, 3, values, false), dir.file("s.bmp"), GridDescriptor(2, 3, 0, 5)};
    ASSERT_EQ(north.run(), 0);
    ASSERT_EQ(south.run(), 0);
    const Bitmap n(north.bmp);
    // Compares the files as a whole, headers included.
    EXPECT_EQ(n.bytes, Bitmap(south.bmp).bytes);
    EXPECT_LT(n.entry(0, 0), n.entry(0, 2));  // the northern row (smallest values) is on top
}

TEST(Grd2Bmp, TwentyFourBitKeepsDataOffWhite) {
    TempDir dir;
    Render r{write_grid(dir, "g.grd", 3, 1, {0.0f, 1.0f, -1.0e32f}), dir.file("w.bmp"), GridDescriptor(3, 1, 0, 1)};
    r.depth = 24;
    r.numpal = 4;  // index 1 -> row 3, index 4096 -> row 4
    r.palette.fill(0);
    // Sets one element in each of the three colour blocks, index 3 being row 4 counted from 1.
    r.palette[3] = r.palette[256 + 3] = r.palette[512 + 3] = 255;  // row 4 white, row 3 black
    ASSERT_EQ(r.run(), 0);
    const Bitmap b(r.bmp);
    // Data levels are kept within 1..254, so black becomes 1 and white 254. Pure white is left to
    // the cell without a value.
    EXPECT_EQ(b.rgb(0, 0), (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_EQ(b.rgb(1, 0), (std::array<int32_t, 3>{254, 254, 254}));
    EXPECT_EQ(b.rgb(2, 0), (std::array<int32_t, 3>{255, 255, 255}));
}

TEST(Grd2Bmp, RefusalsMakeNoFile) {
    TempDir dir;
    const std::string grid = write_grid(dir, "g.grd", 3, 2, std::vector<float>(6, 1.0f));
    // Every case starts from a valid Render and changes one thing. The file is removed after the
    // check, so one that was made by mistake cannot affect the next case.
    const auto refused = [&](auto change) {
        Render r{grid, dir.file("x.bmp"), GridDescriptor(3, 2)};
        change(r);
        const int32_t ierr = r.run();
        const bool made = std::filesystem::exists(dir.file("x.bmp"));
        std::filesystem::remove(dir.file("x.bmp"));
        return ierr == -1 && !made;
    };
    EXPECT_TRUE(refused([](Render& r) { r.grid = "   "; }));
    EXPECT_TRUE(refused([](Render& r) { r.grid = std::string(1, '\0') + "g.grd"; }));
    EXPECT_TRUE(refused([](Render& r) { r.d.igr[0] = 5; }));
    EXPECT_TRUE(refused([](Render& r) { r.d.rgr[13] = 2.0f; }));
    EXPECT_TRUE(refused([](Render& r) { r.numpal = 2; }));
    EXPECT_TRUE(refused([](Render& r) { r.numpal = 257; }));
    EXPECT_TRUE(refused([&](Render& r) { r.grid = dir.file("missing.grd"); }));
    EXPECT_TRUE(refused([](Render& r) { r.d.igr[8] = 3; }));  // the file holds two rows
    // The row width this asks for is far beyond any real image, so the size has to be checked
    // before the file is made.
    EXPECT_TRUE(refused([](Render& r) { r.d.igr[12] = 2000000000; }));

    // The trailing blanks make the two names differ as text although they mean the same file. The
    // size check below, 512 bytes of header and six floats, shows that the grid was not
    // overwritten.
    Render same{grid, padded(grid, grid.size() + 4), GridDescriptor(3, 2)};
    EXPECT_EQ(same.run(), -1);
    EXPECT_EQ(TempDir::read(grid).size(), 512u + 24);
}

TEST(Grd2Bmp, GdalReadsTheBitmaps) {
    if (!tool_available("gdalinfo --version")) GTEST_SKIP() << "GDAL is not installed";
    TempDir dir;
    std::vector<float> values(35);
    std::iota(values.begin(), values.end(), 0.0f);
    const std::string grid = write_grid(dir, "g.grd", 7, 5, values);
    for (const int32_t depth : {8, 24}) {
        Render r{grid, dir.file("gdal.bmp"), GridDescriptor(7, 5, 0, 34)};
        r.depth = depth;
        ASSERT_EQ(r.run(), 0);
        const std::string bands = depth == 8 ? "1" : "3";
        // grep -qx compares the whole line with the number of bands, so a count of 13 would not
        // pass for 3.
        const std::string check = "gdalinfo " + r.bmp + " | grep -q 'Size is 7, 5' && gdalinfo " + r.bmp +
                                  " | grep -c '^Band ' | grep -qx " + bands;
        EXPECT_EQ(std::system(check.c_str()), 0) << depth;
    }
}

}  // namespace
}  // namespace zoradid::testing

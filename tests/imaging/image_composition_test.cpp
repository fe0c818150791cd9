// Image composition: IMG2BMP fills an existing bitmap from up to four grids.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "imaging/bmp/bmp_file.hpp"
#include "imaging/composition/composition.hpp"
#include "imaging_fixtures.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

// A cell with this value is empty in its grid. It takes the value of the next selected grid that
// has one, or else the background.
constexpr float null = -1.0e32f;

// A derivative file: header marked ES 2, SF 0, then per stored row the x and the y codes.
std::string write_slopes(const TempDir& dir, const std::string& leaf, int32_t columns, int32_t rows,
                         const std::function<std::pair<int16_t, int16_t>(int, int)>& codes) {
    // The header is 512 blanks apart from its first two integers, so a reader can rely on those
    // two fields only.
    std::vector<unsigned char> bytes(512, ' ');
    const int32_t two = 2, zero = 0;
    std::memcpy(bytes.data(), &two, 4);
    std::memcpy(bytes.data() + 4, &zero, 4);
    // Each stored row is written as all its x codes followed by all its y codes. codes is
    // therefore called twice per cell and must give the same pair both times; with no rows it is
    // never called and may be empty.
    for (int p = 0; p < rows; ++p)
        for (int pass = 0; pass < 2; ++pass)
            for (int c = 0; c < columns; ++c) {
                const auto [x, y] = codes(c, p);
                const int16_t v = pass == 0 ? x : y;
                // Low byte first, whatever the machine. The masks keep the two's complement bits
                // of negative codes: -7 is stored as F9 FF.
                bytes.push_back(static_cast<unsigned char>(v & 0xFF));
                bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
            }
    return dir.write(leaf, bytes);
}

// A bitmap prepared by the host: header (and palette) with rows of 0x55 to be overwritten.
std::string prepare_bitmap(const TempDir& dir, const std::string& leaf, int32_t width, int32_t height, int32_t bits,
                           int64_t stride = 0) {
    const std::string name = dir.file(leaf);
    // The stride matters for 24 bits only; 0 means the usual padded row. An 8-bit layout ignores
    // it.
    const auto layout = bits == 8 ? imaging::BmpLayout::indexed(width, height, 256)
                                  : (stride > 0 ? imaging::BmpLayout::rgb_with_stride(width, height, stride)
                                                : imaging::BmpLayout::rgb(width, height));
    // A 24-bit file has no palette, so the list is empty there.
    std::vector<imaging::Rgb> palette(bits == 8 ? 256 : 0);
    imaging::BmpWriter writer(name, layout, palette);
    const std::vector<std::byte> row(layout.row_stride(), std::byte{0x55});
    writer.write_row(row, height);
    writer.finish();
    return name;
}

// Every argument of IMG2BMP, with defaults for one grid, single scale, 8 bits.
struct Compose {
    int32_t style = 2, intersect = 0, method = 0, invvid = 0, depth = 8, numcol = 256, nband = 3, ncoltab = 0;
    // t1 to t3 form the direction to the sun, by default straight overhead. cmin and cmax bound
    // the cosine that is turned into a shade.
    float drape_min = 0, drape_max = 0, t1 = 0, t2 = 0, t3 = 1, cmin = -1, cmax = 1;
    // Sines of slope angles, looked up by a slope code divided by 4: code 200 reads entry 50.
    std::array<float, 64> sun_sx{};
    // imgsel has one element per grid, with 2 for a grid that takes part and 0 for one left out.
    std::array<int32_t, 4> invcol{}, imgsel{2, 0, 0, 0}, ioff{}, joff{}, bnd{}, hstequ{};
    std::array<float, 4> zoff{};
    std::vector<int32_t> coldef = std::vector<int32_t>(256);
    std::vector<float> coltab = std::vector<float>(4096 * 3);
    std::string grids, slopes, bitmap;
    // One descriptor column per grid, 15 integers and 22 floats each, for four grids.
    std::array<int32_t, 60> igr{};
    std::array<float, 88> rgr{};
    int32_t nx = 1, ny = 1, ixskp = 1, iyskp = 1;
    // Five tables of 4096 entries. The first four belong to the grids and the fifth, from 4 * 4096
    // on, holds the classes of style 3.
    std::vector<int32_t> cell = std::vector<int32_t>(4096 * 5);
    std::array<float, 5> dzhist{};
    // With a step of 1 these limits make a value its own colour index: 1000.0 falls in step 1000
    // counted from 0. The expected entries in the tests rest on this.
    float zmin = 0, zmax = 4096;

    Compose() {
        // The angles are centred between entries 31 and 32, so the table is symmetric and no entry
        // is exactly 0. The outermost angles stay just short of a right angle.
        for (int k = 0; k < 64; ++k)
            sun_sx[static_cast<std::size_t>(k)] = static_cast<float>(std::sin((k - 31.5) * std::numbers::pi / 64));
        // Each table starts as the identity, entry i holding i + 1, so a lookup changes nothing
        // until a test fills in its own values.
        for (int c = 0; c < 5; ++c)
            for (int i = 0; i < 4096; ++i) cell[static_cast<std::size_t>(c * 4096 + i)] = i + 1;
        dzhist.fill(1);
    }
    // A window of `columns` x `rows` cells over grid 1 of the same size, in a style and depth.
    Compose(int32_t style_code, int32_t colour_depth, int32_t columns, int32_t rows = 1) : Compose() {
        style = style_code;
        depth = colour_depth;
        nx = columns;
        ny = rows;
        grid(1, columns, rows);
    }
    // Grid g (1..4) of `columns` x `rows`, with its descriptor column.
    void grid(int g, int32_t columns, int32_t rows, float display_min = 0, float display_max = 1) {
        // Replaces column g as a whole, so a test may call this again for another size. It neither
        // selects the grid nor adds its name; imgsel and the name list have to be set as well.
        const GridDescriptor d(columns, rows, display_min, display_max);
        std::copy(d.igr.begin(), d.igr.end(), igr.begin() + 15 * (g - 1));
        std::copy(d.rgr.begin(), d.rgr.end(), rgr.begin() + 22 * (g - 1));
    }
    // May be called again after fields change, and a copied Compose runs independently of the
    // first. Both name lists are passed with their lengths, and each name in them has to end with
    // a carriage return.
    int32_t run() {
        int32_t ierr = 99;
        IMG2BMP(&style, &intersect, &method, &drape_min, &drape_max, &invvid, &t1, &t2, &t3, &cmin, &cmax,
                sun_sx.data(), &depth, invcol.data(), &numcol, coldef.data(), &nband, &ncoltab, coltab.data(),
                imgsel.data(), grids.data(), static_cast<int32_t>(grids.size()), slopes.data(),
                static_cast<int32_t>(slopes.size()), igr.data(), rgr.data(), &nx, &ny, &ixskp, &iyskp, ioff.data(),
                joff.data(), bnd.data(), hstequ.data(), cell.data(), dzhist.data(), &zmin, &zmax, zoff.data(),
                bitmap.data(), static_cast<int32_t>(bitmap.size()), &ierr);
        return ierr;
    }
};

// Entries are counted from 1 and end at a carriage return. An empty entry keeps its place, so the
// name after two returns in a row is still number 3. This lets a grid be given as number 4 without
// names for 2 and 3.
TEST(ImageComposition, NameListEntries) {
    using imaging::name_list_entry;
    EXPECT_EQ(name_list_entry("one.grd", 1), "");       // no carriage return: no name
    EXPECT_EQ(name_list_entry("a\rtwo.grd\r", 1), "");  // one character is no name
    EXPECT_EQ(name_list_entry("a\rtwo.grd\r", 2), "two.grd");
    EXPECT_EQ(name_list_entry("g1\r\rg3 x\r", 2), "");
    EXPECT_EQ(name_list_entry("g1\r\rg3 x\r", 3), "g3 x");  // taken exactly
    // The text after the last return does not count as a name, because nothing ends it.
    EXPECT_EQ(name_list_entry("g1\r\rg3 x\rrest", 4), "");
}

TEST(ImageComposition, RowsRunFromTheSouthWithStepsAndOffsets) {
    TempDir dir;
    // Value = 100 row + column (rows from the north, as stored).
    std::vector<float> v;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 7; ++c) v.push_back(static_cast<float>(100 * r + c));
    Compose k;
    k.grid(1, 7, 9);
    k.grids = write_grid(dir, "g.grd", 7, 9, v) + "\r";
    k.nx = 3;
    k.ny = 3;
    // An offset of 1 and a step of 2 pick columns 1, 3 and 5 counted from 0; the row step of 3
    // picks rows 1, 4 and 7.
    k.ixskp = 2;
    k.iyskp = 3;
    k.ioff[0] = 1;
    k.joff[0] = 1;
    k.numcol = 256;
    k.dzhist[0] = 1;
    k.bitmap = prepare_bitmap(dir, "out.bmp", 3, 3, 8);
    ASSERT_EQ(k.run(), 0);
    const Bitmap b(k.bitmap);
    // Output row n (from the top, 0..2) takes grid row 1 + 1 + 3 n (from 1), column 1 + 1 + 2 k.
    for (int n = 0; n < 3; ++n)
        for (int c = 0; c < 3; ++c) {
            const int value = 100 * (1 + 3 * n) + (1 + 2 * c);
            // 4096 colour indices are spread over entries 1..255, leaving 0 for empty cells. For c
            // = 2 and n = 1 the value is 405, and 405 * 255 / 4096 + 1 gives 26 in whole numbers.
            EXPECT_EQ(b.entry(c, n), value * 255 / 4096 + 1) << c << " " << n;
        }
    // Three one-byte cells leave one byte of padding, which has to be changed from the 0x55 it was
    // prepared with.
    EXPECT_EQ(b.bytes[b.at(0, 0) + 3], 0);  // alignment byte
}

TEST(ImageComposition, LowerGridsDecideOverlapsAndEmptyCellsAreWhite) {
    TempDir dir;
    Compose k(2, 24, 4);
    k.grid(2, 4, 1);
    k.imgsel = {2, 2, 0, 0};
    k.zmax = 4095;
    // Cell by cell: both grids have data, only grid 2 has, neither has, and both have again.
    k.grids = write_grid(dir, "a.grd", 4, 1, {1000, null, null, 3000}) + "\r" +
              write_grid(dir, "b.grd", 4, 1, {4000, 2000, null, 0}) + "\r";
    k.bitmap = prepare_bitmap(dir, "out.bmp", 4, 1, 24);
    ASSERT_EQ(k.run(), 0);
    const Bitmap b(k.bitmap);
    // Taking the expected colour from a second run avoids writing down colours of the palette. The
    // copy is made before k changes further and gets a bitmap of its own.
    Compose alone = k;  // grid 2 alone gives the colour of 2000 at cell 1
    alone.imgsel = {0, 2, 0, 0};
    alone.bitmap = prepare_bitmap(dir, "alone.bmp", 4, 1, 24);
    ASSERT_EQ(alone.run(), 0);
    const Bitmap a(alone.bitmap);
    EXPECT_NE(b.rgb(0, 0), a.rgb(0, 0));  // grid 1's 1000, not grid 2's 4000
    EXPECT_EQ(b.rgb(1, 0), a.rgb(1, 0));  // grid 1 null: grid 2's value
    EXPECT_EQ(b.rgb(2, 0), (std::array<int32_t, 3>{255, 255, 255}));
    // Inverse video turns the background of empty cells from white to black. The second run
    // replaces the rows of the same file, whose size must stay 54 + 4 * 3 bytes.
    k.invvid = 1;
    ASSERT_EQ(k.run(), 0);
    EXPECT_EQ(Bitmap(k.bitmap).rgb(2, 0), (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(Bitmap(k.bitmap).bytes.size(), 54u + 12u);
}

TEST(ImageComposition, SlopeAndSunShadedStyles) {
    TempDir dir;
    Compose k(2, 8, 3);
    k.grids = write_grid(dir, "g.grd", 3, 1, {100, 200, null}) + "\r";
    // The first cell has an x code of 0, which means that no slope is known there, whatever its y
    // code. The other two have valid codes, the third of them over a null value.
    k.slopes =
        write_slopes(dir, "g.drv", 3, 1,
                     [](int c, int) -> std::pair<int16_t, int16_t> {
                         return c == 0 ? std::pair<int16_t, int16_t>{0, 129} : std::pair<int16_t, int16_t>{200, 60};
                     }) +
        "\r";
    k.style = 4;
    k.bitmap = prepare_bitmap(dir, "slope.bmp", 3, 1, 8);
    ASSERT_EQ(k.run(), 0);
    Bitmap s(k.bitmap);
    EXPECT_EQ(s.entry(0, 0), 0);  // x code 0: no slope
    // The entry combines 15 levels of each code: 15 * 200 / 256 is 11 and 15 * 60 / 256 is 3, so
    // 15 * 11 + 3 + 1 = 169. Each division has to truncate before the next step.
    EXPECT_EQ(s.entry(1, 0), 15 * ((15 * 200) / 256) + (15 * 60) / 256 + 1);
    EXPECT_EQ(s.entry(2, 0), 15 * ((15 * 200) / 256) + (15 * 60) / 256 + 1);  // slopes alone, the value is not read

    k.style = 5;
    k.bitmap = prepare_bitmap(dir, "sun8.bmp", 3, 1, 8);
    ASSERT_EQ(k.run(), 0);
    Bitmap e(k.bitmap);
    EXPECT_EQ(e.entry(0, 0), 0);
    EXPECT_EQ(e.entry(2, 0), 0);  // null value
    // Recomputes the shade from the codes: 200 and 60 read sine entries 50 and 15. With the sun
    // overhead the cosine is the upward part of the surface normal; it is brought from -1..1 to
    // 0..1 and then to 0..63. The max() keeps rounding from putting a negative number under the
    // root. Here the shade is 48.
    const int32_t shade = static_cast<int32_t>(63.99f * [&] {
        const double sx = k.sun_sx[50], sy = k.sun_sx[15], p = sx * sy;
        const double xs = sx * std::sqrt((1 - sy * sy) / (1 - p * p)), ys = sy * std::sqrt((1 - sx * sx) / (1 - p * p));
        return static_cast<float>((std::sqrt(std::max(0.0, 1 - xs * xs - ys * ys)) + 1) / 2);  // sun overhead
    }());
    // Shade 48 gives level 15 * 48 / 64 = 11, and the value 200 gives 15 * 200 / 4096 = 0, so the
    // entry is 15 * 11 + 0 + 1 = 166.
    EXPECT_EQ(e.entry(1, 0), 15 * ((15 * shade) / 64) + (15 * 200) / 4096 + 1);

    k.depth = 24;
    k.bitmap = prepare_bitmap(dir, "sun24.bmp", 3, 1, 24);
    ASSERT_EQ(k.run(), 0);
    Bitmap f(k.bitmap);
    EXPECT_EQ(f.rgb(0, 0), (std::array<int32_t, 3>{255, 255, 255}));  // value but no slope: empty
    EXPECT_NE(f.rgb(1, 0), (std::array<int32_t, 3>{255, 255, 255}));
}

TEST(ImageComposition, ClassStyleTakesTheTableEntry) {
    TempDir dir;
    Compose k(3, 24, 3);
    k.zmin = 0;
    k.zmax = 4096;
    k.dzhist[4] = 1;
    // The first and last entries of the fifth table receive the values below and above the range,
    // -50 and 5000.
    k.cell[4 * 4096 + 0] = 17;
    k.cell[4 * 4096 + 4095] = 273;
    k.cell[4 * 4096 + 10] = 5;
    k.grids = write_grid(dir, "g.grd", 3, 1, {-50, 5000, 10.5f}) + "\r";
    k.bitmap = prepare_bitmap(dir, "class.bmp", 3, 1, 8);  // one byte per cell whatever the depth
    ASSERT_EQ(k.run(), 0);
    const Bitmap b(k.bitmap);
    EXPECT_EQ(b.entry(0, 0), 17);
    // A cell is one byte, so only the low byte of the class is kept: 273 becomes 17.
    EXPECT_EQ(b.entry(1, 0), 273 % 256);
    // 10.5 falls in step 10 counted from 0, the entry set to 5 above.
    EXPECT_EQ(b.entry(2, 0), 5);
}

TEST(ImageComposition, CodesColouredByStyleAndDepth) {
    TempDir dir;
    Compose k(12, 24, 3);
    k.grids = write_grid(dir, "g.grd", 3, 1, {4096, 1024, null}) + "\r";
    k.slopes = write_slopes(dir, "g.drv", 3, 1, [](int, int) { return std::pair<int16_t, int16_t>{200, 60}; }) + "\r";
    const std::array<int32_t, 3> white{255, 255, 255};

    // Grey scale 12 of shaded codes: the shade plays no part; white is kept off data by red.
    k.bitmap = prepare_bitmap(dir, "grey.bmp", 3, 1, 24);
    ASSERT_EQ(k.run(), 0);
    const Bitmap grey(k.bitmap);
    EXPECT_EQ(grey.rgb(0, 0), (std::array<int32_t, 3>{254, 255, 255}));
    // The grey level follows the square root of the index: 1024 / 4095 has the root 0.50006, and
    // 255 times that truncates to 127. The root is taken in float because a more exact one could
    // truncate to another level.
    const int level = static_cast<int>(255 * static_cast<double>(std::sqrt(static_cast<float>(1024.0 / 4095))));
    EXPECT_EQ(grey.rgb(1, 0), (std::array<int32_t, 3>{level, level, level}));
    EXPECT_EQ(grey.rgb(2, 0), white);

    // Style 1 at 24 bits: one-byte cells spread over the palette, the rest of the row 0.
    k.style = 1;
    k.bitmap = prepare_bitmap(dir, "one.bmp", 3, 1, 24);
    ASSERT_EQ(k.run(), 0);
    const Bitmap one(k.bitmap);
    // Three cells of 24 bits make a row of 9 bytes, padded to 12. The first two bytes come to 255
    // and 64, the third is the empty cell, and the other nine must no longer hold the prepared
    // 0x55.
    const std::vector<int> expected{4095 * 255 / 4096 + 1, 1024 * 255 / 4096 + 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char>(one.bytes[one.at(0, 0) + i]), expected[i]) << i;

    // The class style at 8 bits spreads the class entry like a colour index.
    k.style = 3;
    k.depth = 8;
    k.dzhist[4] = 1;
    std::fill(k.cell.begin() + 4 * 4096, k.cell.end(), 17);
    k.bitmap = prepare_bitmap(dir, "class.bmp", 3, 1, 8);
    ASSERT_EQ(k.run(), 0);
    // The class 17 is treated as an index here: 17 * 255 / 4096 truncates to 1, which gives entry
    // 2.
    EXPECT_EQ(Bitmap(k.bitmap).entry(0, 0), 17 * 255 / 4096 + 1);
    EXPECT_EQ(Bitmap(k.bitmap).entry(2, 0), 0);
}

TEST(ImageComposition, DrapeStyle) {
    TempDir dir;
    Compose k(6, 24, 3);
    // Grid 4 is the drape. Its display range of 0 to 4096 gives it steps of 1, as for grid 1.
    k.grid(4, 3, 1, 0, 4096);
    k.imgsel = {2, 0, 0, 2};
    k.zmax = 4096;
    // The three returns end the first name and leave entries 2 and 3 empty, which makes the drape
    // number 4.
    k.grids = write_grid(dir, "g.grd", 3, 1, {4096, 1000, null}) + "\r\r\r" +
              write_grid(dir, "d.grd", 3, 1, {4095, null, 3000}) + "\r";
    k.bitmap = prepare_bitmap(dir, "drape.bmp", 3, 1, 24);
    ASSERT_EQ(k.run(), 0);
    const Bitmap b(k.bitmap);
    EXPECT_NE(b.rgb(0, 0), (std::array<int32_t, 3>{255, 255, 255}));
    EXPECT_EQ(b.rgb(1, 0), (std::array<int32_t, 3>{255, 255, 255}));  // only grid 1
    EXPECT_EQ(b.rgb(2, 0), (std::array<int32_t, 3>{255, 255, 255}));  // only the drape grid
    // With this flag set, a cell that has only one of the two values is drawn too, instead of
    // being left white.
    k.intersect = 1;
    ASSERT_EQ(k.run(), 0);
    const Bitmap i(k.bitmap);
    // For the drape value 3000 the root of 3000 / 4095 is 0.856, which gives the level 218.
    const int grey = static_cast<int>(255 * std::sqrt(static_cast<float>(3000.0 / 4095)));
    EXPECT_EQ(i.rgb(2, 0), (std::array<int32_t, 3>{grey, grey, grey}));  // a grey of the drape index
    EXPECT_NE(i.rgb(1, 0), (std::array<int32_t, 3>{255, 255, 255}));

    k.depth = 8;
    k.bitmap = prepare_bitmap(dir, "drape8.bmp", 3, 1, 8);
    ASSERT_EQ(k.run(), 0);
    const Bitmap e(k.bitmap);
    // Both indices are 4095, just short of the upper end, and truncate to level 14 of 15. The
    // entry is 15 * 14 + 14 + 1 = 225, the highest this scheme can give.
    EXPECT_EQ(e.entry(0, 0), 15 * ((15 * 4095) / 4096) + (15 * 4095) / 4096 + 1);
    EXPECT_EQ(e.entry(1, 0), 0);  // intersect has no effect at 8 bits
}

TEST(ImageComposition, TernaryStyle) {
    TempDir dir;
    Compose k(7, 24, 3);
    // Grids 1, 2 and 3 supply red, green and blue, so they need descriptors of the same size and
    // range.
    for (int g = 1; g <= 3; ++g) k.grid(g, 3, 1, 0, 4096);
    k.imgsel = {2, 2, 2, 0};
    k.grids = write_grid(dir, "r.grd", 3, 1, {4096, 0, 2048}) + "\r" + write_grid(dir, "g.grd", 3, 1, {4096, 0, 1024}) +
              "\r" + write_grid(dir, "b.grd", 3, 1, {4096, 0, null}) + "\r";
    k.bitmap = prepare_bitmap(dir, "ternary.bmp", 3, 1, 24);
    ASSERT_EQ(k.run(), 0);
    Bitmap b(k.bitmap);
    EXPECT_EQ(b.rgb(0, 0), (std::array<int32_t, 3>{254, 255, 255}));  // reserved white
    EXPECT_EQ(b.rgb(1, 0), (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_EQ(b.rgb(2, 0), (std::array<int32_t, 3>{255, 255, 255}));  // one channel null

    // A drape grid of 0.5 over the display range 0..1 halves the brightness.
    k.grid(4, 3, 1, 0, 1);
    // The display range 0..1 is divided into 4096 steps, so 0.5 falls in the middle. The step size
    // of the drape is held in the fifth element.
    k.dzhist[4] = 1.0f / 4096;
    k.method = 1;
    const std::string drape = write_grid(dir, "w.grd", 3, 1, {0.5f, 0.5f, 0.5f});
    k.grids = write_grid(dir, "r.grd", 3, 1, {2048, 0, 2048}) + "\r" + write_grid(dir, "g.grd", 3, 1, {1024, 0, 1024}) +
              "\r" + write_grid(dir, "b.grd", 3, 1, {512, 0, null}) + "\r" + drape + "\r";
    // Runs on the bitmap of the previous call; its rows are written again in full.
    ASSERT_EQ(k.run(), 0);
    const Bitmap h(k.bitmap);
    // V runs along the grey axis: halving it moves every level down by (r + g + b) / 6.
    const auto c = h.rgb(0, 0);
    // Before the drape the levels are 128, 64 and 32, with the sum 224. Each loses 224 / 6 = 37.3,
    // which leaves about 91 and 27, and blue would fall below 0 and is held there.
    EXPECT_NEAR(c[0], 128 - 224 / 6.0, 1);
    EXPECT_NEAR(c[1], 64 - 224 / 6.0, 1);
    EXPECT_EQ(c[2], 0);

    k.depth = 8;
    k.bitmap = prepare_bitmap(dir, "ternary8.bmp", 3, 1, 8);
    ASSERT_EQ(k.run(), 0);
    EXPECT_EQ(Bitmap(k.bitmap).entry(2, 0), 255);  // an empty cell is the no-value byte
    // All three channels must be present for a cell to have a colour, so leaving out one grid
    // empties the whole row.
    k.imgsel = {2, 0, 2, 0};                       // grid 2 not on the row: all empty
    ASSERT_EQ(k.run(), 0);
    EXPECT_EQ(Bitmap(k.bitmap).entry(0, 0), 255);
}

TEST(ImageComposition, RefusalsAndFailures) {
    TempDir dir;
    Compose k(2, 8, 2, 2);
    k.grids = write_grid(dir, "g.grd", 2, 2, {1, 2, 3, 4}) + "\r";
    k.bitmap = prepare_bitmap(dir, "out.bmp", 2, 2, 8);
    // Taken before any run, while the rows still hold the prepared bytes.
    const std::string before = TempDir::read(k.bitmap);
    // Takes a copy, so each case changes one thing in a valid call. The bitmap is compared as a
    // whole because a refusal has to come before the first row is written. These cases stand
    // before the successful runs, which do change the bitmap.
    const auto refused = [&](Compose c, const char* what) {
        EXPECT_EQ(c.run(), -1) << what;
        EXPECT_EQ(TempDir::read(k.bitmap), before) << what;
    };
    Compose raster = k;
    raster.igr[0] = 4;
    refused(raster, "byte raster");
    Compose table = k;
    table.ncoltab = 4097;
    refused(table, "colour table too long");
    Compose palette = k;
    palette.numcol = 257;
    refused(palette, "palette count");
    Compose sun = k;
    sun.style = 5;
    sun.slopes = dir.file("missing.drv") + "\r";
    refused(sun, "missing derivative file");
    Compose itself = k;
    // Here the bitmap name is that of grid 1. The lambda compares the other bitmap, so only the
    // status is checked.
    itself.bitmap = dir.file("g.grd");
    EXPECT_EQ(itself.run(), -1);
    Compose short_grid = k;
    // The descriptor claims three rows where the file holds two.
    short_grid.grid(1, 2, 3);
    refused(short_grid, "grid shorter than its descriptor");

    Compose plain = k;
    plain.slopes = dir.file("missing.drv") + "\r";  // not read by the single scale
    EXPECT_EQ(plain.run(), 0);
    Compose unused = k;
    unused.imgsel = {2, 0, 0, 0};
    unused.grids += dir.file("missing.grd") + "\r";  // grid 2 not selected
    EXPECT_EQ(unused.run(), 0);

    // A derivative file of only its header reads as codes of 0: nothing shaded, no failure.
    Compose header_only = k;
    header_only.style = 4;
    // With 0 rows the empty function is never called, and the file consists of its header.
    header_only.slopes = write_slopes(dir, "empty.drv", 2, 0, {}) + "\r";
    EXPECT_EQ(header_only.run(), 0);
    EXPECT_EQ(Bitmap(k.bitmap).entry(0, 0), 0);
}

// Counts, steps, offsets, ranges and table entries that make no sense end in a status, with
// nothing read or written outside the arrays and the bitmap's rows (the sanitizers watch).
TEST(ImageComposition, UnreasonableArgumentsStayInBounds) {
    TempDir dir;
    std::vector<float> v;
    for (int i = 0; i < 12; ++i) v.push_back(static_cast<float>(i % 5) * 0.2f);
    const std::string grid = write_grid(dir, "g.grd", 4, 3, v);
    const std::string slopes = write_slopes(dir, "g.drv", 4, 3, [](int c, int r) {
        // The codes go beyond 0..255 on purpose: 300 in the first column, and 0, -7 and -14 down
        // the rows. Used unchecked as table positions they would leave the sine table.
        return std::pair<int16_t, int16_t>{static_cast<int16_t>(c == 0 ? 300 : 40 * c), static_cast<int16_t>(-7 * r)};
    });
    const float nan = std::nanf("");
    const std::vector<std::pair<const char*, std::function<void(Compose&)>>> changes{
        {"reversed range", [](Compose& c) { std::swap(c.zmin, c.zmax); }},
        {"NaN range", [&](Compose& c) { c.zmin = nan; }},
        {"zero steps", [](Compose& c) { c.dzhist.fill(0); }},
        {"tiny steps", [](Compose& c) { c.dzhist.fill(1e-30f); }},
        {"NaN steps", [&](Compose& c) { c.dzhist.fill(nan); }},
        {"huge offsets",
         [](Compose& c) {
             // The smallest integer is written as a difference because 2147483648 does not fit in
             // an int.
             c.ioff = c.joff = {2147483647, -2147483647 - 1, 2147483647, 5};
         }},
        {"negative skips", [](Compose& c) { c.ixskp = c.iyskp = -2147483647 - 1; }},
        {"huge skips", [](Compose& c) { c.ixskp = c.iyskp = 2147483647; }},
        {"table entries out of range", [](Compose& c) { std::fill(c.cell.begin(), c.cell.end(), -99999); }},
        {"huge table entries", [](Compose& c) { std::fill(c.cell.begin(), c.cell.end(), 2147483647); }},
        {"value offsets",
         [&](Compose& c) {
             c.zoff = {nan, 3e38f, -3e38f, nan};
         }},
        {"reversed display ranges",
         [](Compose& c) {
             // Elements 13 and 14 of each descriptor column are the two ends of its display range.
             for (int g = 0; g < 4; ++g)
                 std::swap(c.rgr[static_cast<std::size_t>(22 * g + 13)], c.rgr[static_cast<std::size_t>(22 * g + 14)]);
         }},
        {"no columns", [](Compose& c) { c.nx = 0; }},
        {"negative rows", [](Compose& c) { c.ny = -5; }},
        {"huge row count", [](Compose& c) { c.nx = c.ny = 2147483647; }},
        {"negative grid size", [](Compose& c) { c.igr[13] = -4; }},
        {"negative colour table", [](Compose& c) { c.ncoltab = -3; }},
        {"odd depth", [](Compose& c) { c.depth = 16; }},
    };
    for (const int32_t style : {1, 2, 3, 4, 5, 6, 7, 12})
        for (const int32_t depth : {8, 24})
            for (const auto& [what, change] : changes) {
                // The window of 5 by 4 cells is larger than the grids of 4 by 3 set next, so even
                // without a change the last column and row lie outside them.
                Compose k(style, depth, 5, 4);
                for (int g = 1; g <= 4; ++g) k.grid(g, 4, 3);
                k.imgsel = {2, 2, 2, 2};
                // The table stretch is chosen for every grid, so that the cases with odd table
                // entries have an effect.
                k.hstequ = {2, 2, 2, 2};
                k.invcol = {2, 0, 2, 2};
                k.grids = grid + "\r" + grid + "\r" + grid + "\r" + grid + "\r";
                k.slopes = slopes + "\r" + slopes + "\r" + slopes + "\r";
                // Applied last, so that nothing set up above overwrites the odd value.
                change(k);
                const bool one_byte = k.depth == 8 || style == 3;  // the rows IMG2BMP writes
                // The prepared rows have exactly the length that is written: five one-byte cells
                // take 8 bytes, five of three bytes 16. A wrong row length would therefore show as
                // a change in file size.
                k.bitmap = prepare_bitmap(dir, "out.bmp", 5, 4, k.depth == 8 ? 8 : 24, one_byte ? 8 : 16);
                const auto size = std::filesystem::file_size(k.bitmap);
                const int32_t status = k.run();
                EXPECT_TRUE(status == 0 || status == -1) << what << " style " << style << " depth " << depth;
                EXPECT_EQ(std::filesystem::file_size(k.bitmap), size) << what;
            }
}

TEST(ImageComposition, ShadedTerrainLooksRight) {
    if (!tool_available("gdal_translate --version")) GTEST_SKIP() << "GDAL is not installed";
    TempDir dir;
    const int32_t n = 96;
    std::vector<float> v;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            // Rows are stored from the north, so r is turned round. The origin is the centre of
            // the grid and y grows to the north.
            const double x = c - 48.0, y = (n - 1 - r) - 48.0;  // y from the south
            // A round hill 800 high with its top 10 cells north of the centre, on ground that
            // rises by 3 per cell to the north.
            const double h = 800 * std::exp(-(x * x + (y - 10) * (y - 10)) / 300) + 3 * y;
            // The hole is the south-eastern quarter of a disc around the centre, with a radius of
            // about 14 cells.
            v.push_back(x * x + y * y < 200 && x > 0 && y < 0 ? null : static_cast<float>(h));
        }
    Compose k(5, 24, n, n);
    k.grids = write_grid(dir, "hill.grd", n, n, v) + "\r";
    const std::string drv = dir.file("hill.drv");
    int32_t ierr = 0;
    // The name is passed without its closing carriage return, since GRDDRV takes one file name and
    // not a list. It has to run before IMG2BMP, which reads the derivative file it makes.
    GRDDRV(k.grids.data(), static_cast<int32_t>(k.grids.size() - 1), k.igr.data(), k.rgr.data(), drv.data(),
           static_cast<int32_t>(drv.size()), &ierr);
    ASSERT_EQ(ierr, 0);
    k.slopes = drv + "\r";
    const float az = 315 * static_cast<float>(std::numbers::pi) / 180,
                inc = 45 * static_cast<float>(std::numbers::pi) / 180;
    // The direction to the sun, with components east, north and up. For azimuth 315 and height 45
    // degrees it is (-0.5, 0.5, 0.71), light from the north-west.
    k.t1 = std::cos(inc) * std::sin(az);
    k.t2 = std::cos(inc) * std::cos(az);
    k.t3 = std::sin(inc);
    // The darkest surface is a vertical one facing away from the sun, at 180 - 45 = 135 degrees to
    // it. Starting the range at that cosine, -0.71, uses all the shades.
    k.cmin = std::cos(static_cast<float>(std::numbers::pi) - inc);
    // The ground goes down to about -144 at the southern edge and the top reaches about 830, so
    // all heights fall within the range.
    k.zmin = -150;
    k.zmax = 950;
    // Must be recomputed whenever zmin or zmax changes: 1100 / 4096 is about 0.27 per step.
    k.dzhist[0] = (k.zmax - k.zmin) / 4096;
    k.bitmap = prepare_bitmap(dir, "hill.bmp", n, n, 24);
    ASSERT_EQ(k.run(), 0);
    const Bitmap b(k.bitmap);
    // Pixel (56, 55) is x = 8, y = -8, and 64 + 64 is below 200, so it lies in the hole.
    EXPECT_EQ(b.rgb(56, 55), (std::array<int32_t, 3>{255, 255, 255}));  // the hole, south-east of the centre
    // The north-western flank faces the sun and is lit more than the south-eastern one.
    const auto brightness = [&](int c, int r) {
        const auto p = b.rgb(c, r);
        return p[0] + p[1] + p[2];
    };
    // The two pixels lie 8 cells to the north-west and to the south-east of the hilltop at (48,
    // 37). The distance is the same, so the difference in brightness comes mainly from the side
    // facing the sun.
    EXPECT_GT(brightness(40, 29), brightness(56, 45));
    const std::string png = dir.file("hill.png");
    ASSERT_EQ(std::system(("gdal_translate -q -of PNG " + k.bitmap + " " + png + " >/dev/null 2>&1").c_str()), 0);
    // Keeps the picture for a look by eye when the variable names a directory. The directory has
    // to exist, since copy_file does not create it.
    if (const char* keep = std::getenv("ZORADID_KEEP_PICTURES"))
        std::filesystem::copy_file(png, std::string(keep) + "/composed_hill.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace zoradid::testing

/*
 * Draws small byte rasters with RAS2BMP, as bitmaps or headerless band lines, and counts their
 * samples per channel with RASHST. make_raster writes a file from a sample formula and returns the
 * descriptor that matches its bytes. Render and Histogram hold that raster with the remaining
 * arguments, and their run() makes the call and returns the error code. A test changes a few
 * fields, runs, and compares the output with the same formula. The fields outlive a run, so a
 * setting or a value written back by one call is still in force at the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "imaging_fixtures.hpp"
#include "support/working_folder.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

// bil and pci_line give identical bytes, and bip and pci_pixel differ only by the padding after a
// row. What separates them for the library is the descriptor that make_raster fills in.
enum class Layout { bil, bip, pci_pixel, pci_line, pci_band };

// Sample of band b (from 1) at column i and stored row j (from 1, northern first).
using Sample = std::function<unsigned char(int32_t b, int32_t i, int32_t j)>;

// Hosts pass PIXSTR, 16 texts of 512 characters, with the length of one text.
constexpr int32_t host_text_length = 512;

// The band texts start blank; make_raster leaves them so, since its samples are all in the file
// called name.
struct Raster {
    std::string name;
    GridDescriptor d;
    std::string pixstr = std::string(16 * 512, ' ');
};

// Keeps two things in step: the order of the bytes written and the descriptor set at the end. A
// new layout needs both. The offset bytes are 0xEE, 238, which is above the largest sample (224)
// of the 7 x 5 raster with four bands, so a reader that overlooked igr[3] would give a different
// image.
Raster make_raster(const TempDir& dir, const std::string& leaf, Layout layout, int32_t w, int32_t h, int32_t n,
                   const Sample& sample, int32_t offset = 0) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(offset), 0xEE);
    const auto put = [&](int32_t b, int32_t i, int32_t j) { bytes.push_back(sample(b, i, j)); };
    // Pixel-interleaved rows are filled up to whole records of 512 bytes: 4 bands of 7 columns are
    // 28 bytes, so 484 zeros follow them.
    const int32_t record = (n * w + 511) / 512 * 512;
    // With pci_band this condition fails at once and the loop over whole bands below does the
    // writing, so exactly one of the two loops produces samples.
    for (int32_t j = 1; j <= h && layout != Layout::pci_band; ++j) {
        if (layout == Layout::bip || layout == Layout::pci_pixel) {
            for (int32_t i = 1; i <= w; ++i) {
                for (int32_t b = 1; b <= n; ++b) put(b, i, j);
            }
            if (layout == Layout::pci_pixel) bytes.resize(bytes.size() + static_cast<std::size_t>(record - n * w), 0);
        } else {
            for (int32_t b = 1; b <= n; ++b) {
                for (int32_t i = 1; i <= w; ++i) put(b, i, j);
            }
        }
    }
    for (int32_t b = 1; b <= n && layout == Layout::pci_band; ++b) {
        for (int32_t j = 1; j <= h; ++j) {
            for (int32_t i = 1; i <= w; ++i) put(b, i, j);
        }
    }
    Raster r{dir.write(leaf, bytes), GridDescriptor(w, h)};
    const bool pci = layout == Layout::pci_pixel || layout == Layout::pci_line || layout == Layout::pci_band;
    r.d.igr[0] = pci ? 4 : (layout == Layout::bil ? 5 : 6);
    r.d.igr[1] = n;
    r.d.igr[3] = offset;
    // The meaning of igr[4] depends on igr[0]: the interleaving (0, 1 or 2) for kind 4, the bits
    // per sample for kinds 5 and 6.
    r.d.igr[4] = pci ? (layout == Layout::pci_pixel ? 0 : layout == Layout::pci_line ? 1 : 2) : 8;
    return r;
}

// The default window reaches far past the raster on all sides, so a test that sets no edges gets
// the whole of it. clrmap is stored by columns of 257 entries counted from 0: entry v of column k
// is at v + 257 k, with red, green and blue in columns 1 to 3.
struct Render {
    Raster raster;
    std::string out;
    int32_t type = 0;
    float xmin = -1.0e9f, xmax = 1.0e9f, ymin = -1.0e9f, ymax = 1.0e9f;
    int32_t skip_x = 1, skip_y = 1;
    int32_t bands = 3, hstequ = 0, depth = 24, revcol = 0, numcol = 256;
    std::vector<int32_t> clrmap = std::vector<int32_t>(257 * 5, 0);
    std::vector<int32_t> colrgb = std::vector<int32_t>(257 * 4, 0);
    // The bands shown as red, green, blue and fourth band, IGR(10..13).
    void show(int32_t red, int32_t green, int32_t blue, int32_t fourth = 0) {
        raster.d.igr[9] = red;
        raster.d.igr[10] = green;
        raster.d.igr[11] = blue;
        raster.d.igr[12] = fourth;
    }
    // ierr starts at 7, which no test expects, so a call that left it unset would show. The steps
    // are passed by address and may come back changed, so a second run() starts from the corrected
    // ones.
    int32_t run() {
        int32_t ierr = 7;
        RAS2BMP(&type, raster.name.data(), static_cast<int32_t>(raster.name.size()), out.data(),
                static_cast<int32_t>(out.size()), raster.d.igr.data(), raster.d.rgr.data(), raster.pixstr.data(),
                host_text_length, &xmin, &xmax, &skip_x, &ymin, &ymax, &skip_y, &bands, &hstequ, clrmap.data(), &depth,
                &revcol, &numcol, colrgb.data(), &ierr);
        return ierr;
    }
};

// The sum wraps at 256: band 16, column 3, row 2 gives 667, stored as 155. Within one band of 7 x
// 5 cells no value occurs twice, so a shifted row or column can't go unnoticed.
unsigned char pattern(int32_t b, int32_t i, int32_t j) { return static_cast<unsigned char>(40 * b + 7 * i + 3 * j); }

TEST(Ras2Bmp, EveryLayoutGivesTheSameImage) {
    TempDir dir;
    std::string first;
    for (const Layout layout : {Layout::bil, Layout::bip, Layout::pci_pixel, Layout::pci_line, Layout::pci_band}) {
        Render r{make_raster(dir, "r.raw", layout, 7, 5, 4, pattern, 100), dir.file("r.bmp")};
        r.show(3, 1, 4);  // red from band 3, green 1, blue 4
        ASSERT_EQ(r.run(), 0);
        const Bitmap b(r.out);
        // The first layout is checked against the formula and the later ones byte for byte against
        // the first. rgb() counts from 0 and pattern() from 1, so pixel (2, 1) is column 3 of row
        // 2: red 147, green 67, blue 187.
        if (first.empty()) {
            first = b.bytes;
            EXPECT_EQ(b.width(), 7);
            EXPECT_EQ(b.height(), 5);
            EXPECT_EQ(b.rgb(2, 1), (std::array<int32_t, 3>{pattern(3, 3, 2), pattern(1, 3, 2), pattern(4, 3, 2)}));
            // Seven pixels take 21 bytes, padded to 24, after 54 bytes of header.
            EXPECT_EQ(b.bytes.size(), 54u + 5 * 24);
        }
        EXPECT_EQ(b.bytes, first) << static_cast<int>(layout);
    }
}

TEST(Ras2Bmp, WindowAndSteps) {
    TempDir dir;
    Render r{make_raster(dir, "w.raw", Layout::bil, 200, 20, 1, pattern), dir.file("w.bmp")};
    r.bands = 1;
    r.skip_x = 100;
    r.skip_y = 0;
    ASSERT_EQ(r.run(), 0);
    // A step of 100 comes back as 40, a fifth of the 200 columns, and a step of 0 comes back as 1.
    EXPECT_EQ(r.skip_x, 40);
    EXPECT_EQ(r.skip_y, 1);
    EXPECT_EQ(Bitmap(r.out).width(), 5);  // columns 1, 41, ... 161

    Render c{make_raster(dir, "c.raw", Layout::bil, 20, 20, 1, pattern), dir.file("c.bmp")};
    c.bands = 1;
    // An edge at x falls in column floor(x) + 1, here 11. Steps of 3 from column 1 reach 1, 4, 7
    // and 10, hence the width of 4.
    c.xmax = 10.2f;  // columns 1..11, lowered to 10 by the step
    c.ymin = 0.0004f;
    c.ymax = 4.0f;  // rows 1..5 from the south: stored rows 16..20
    c.skip_x = 3;
    ASSERT_EQ(c.run(), 0);
    const Bitmap b(c.out);
    ASSERT_EQ(b.width(), 4);
    ASSERT_EQ(b.height(), 5);
    EXPECT_EQ(b.bits(), 8);
    // The image starts at its northern row, stored row 16, although the window is counted from the
    // south: 40 + 7 + 48 = 95. The opposite corner is column 10 of row 20, 170.
    EXPECT_EQ(b.entry(0, 0), pattern(1, 1, 16));
    EXPECT_EQ(b.entry(3, 4), pattern(1, 10, 20));
    c.xmin = 2.5f;  // starts at column 3
    c.skip_x = 1;
    ASSERT_EQ(c.run(), 0);
    EXPECT_EQ(Bitmap(c.out).entry(0, 0), pattern(1, 3, 16));
}

TEST(Ras2Bmp, ThreeBandsIntoTheColourCubeAndThroughTheFourthBand) {
    TempDir dir;
    const unsigned char px[4][4] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {26, 0, 0, 255}, {200, 100, 50, 0}};
    const Sample sample = [&](int32_t b, int32_t i, int32_t) { return px[i - 1][b - 1]; };
    Render r{make_raster(dir, "c.raw", Layout::bip, 4, 1, 4, sample), dir.file("c.bmp")};
    r.depth = 8;
    r.bands = 4;
    r.show(1, 2, 3, 4);
    ASSERT_EQ(r.run(), 0);
    const Bitmap b(r.out);
    // The entries fit 1 + 36 r + 6 g + b with levels 0 to 5: white is 1 + 180 + 30 + 5 = 216, and
    // red 26 rounds to level 1, giving 37. Black is the exception, with entry 0 instead of 1.
    EXPECT_EQ(b.entry(0, 0), 0);
    EXPECT_EQ(b.entry(1, 0), 216);
    EXPECT_EQ(b.entry(2, 0), 37);
    EXPECT_EQ(b.entry(3, 0), 0);  // dimmed to black by a fourth band of 0
    // With revcol 2 the black pixel takes 216, the entry that white had before.
    r.revcol = 2;
    ASSERT_EQ(r.run(), 0);
    EXPECT_EQ(Bitmap(r.out).entry(0, 0), 216);

    r.revcol = 0;
    r.depth = 24;
    r.hstequ = 2;  // lookup: red channel inverted
    for (std::size_t v = 0; v < 256; ++v) {
        const auto value = static_cast<int32_t>(v);
        r.clrmap[v + 257] = 255 - value;
        r.clrmap[v + 2 * 257] = value;
        r.clrmap[v + 3 * 257] = value;
        r.clrmap[v + 4 * 257] = value;
    }
    ASSERT_EQ(r.run(), 0);
    // Four bands are still in use, but the fourth is 255 for this pixel and dims nothing, so red
    // is just the lookup's 255 - 26 = 229.
    EXPECT_EQ(Bitmap(r.out).rgb(2, 0), (std::array<int32_t, 3>{229, 0, 0}));
}

// Dimming by a fourth band c takes v c / 255 exactly: products that are multiples of 255
// keep their level (51 by 155 is 31), in the bitmap and in the band lines alike.
TEST(Ras2Bmp, FourthBandDimsByTheExactQuotient) {
    TempDir dir;
    const unsigned char px[3][4] = {{51, 102, 153, 155}, {75, 150, 165, 187}, {85, 170, 200, 147}};
    const Sample sample = [&](int32_t b, int32_t i, int32_t) { return px[i - 1][b - 1]; };
    // The last value is the one that doesn't divide evenly: 200 by 147 is 29400, over 255 is
    // 115.3, and the fraction is dropped. The other eight are exact, where a quotient computed
    // slightly low would lose a whole level.
    const std::array<std::array<int32_t, 3>, 3> dimmed{{{31, 62, 93}, {55, 110, 121}, {49, 98, 115}}};
    Render r{make_raster(dir, "d.raw", Layout::bil, 3, 1, 4, sample), dir.file("d.bmp")};
    r.bands = 4;
    r.show(1, 2, 3, 4);
    ASSERT_EQ(r.run(), 0);
    const Bitmap b(r.out);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(b.rgb(i, 0), dimmed[static_cast<std::size_t>(i)]) << i;
    r.type = 2;  // band lines
    ASSERT_EQ(r.run(), 0);
    const std::string lines = TempDir::read(r.out);
    ASSERT_EQ(lines.size(), 9u);
    // The three pixels of a band lie together, so pixel i of band k is at 3 k + i, unlike the
    // interleaved colours of the bitmap.
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(static_cast<unsigned char>(lines[k * 3 + i]), dimmed[i][k]);
}

TEST(Ras2Bmp, HeaderlessBandLinesFromTheTop) {
    TempDir dir;
    Render r{make_raster(dir, "l.raw", Layout::bil, 3, 2, 3, pattern), dir.file("l.raw.out")};
    r.type = 1;
    ASSERT_EQ(r.run(), 0);
    const std::string bytes = TempDir::read(r.out);
    // Two rows of three lines of 3 bytes, with neither header nor padding. show() isn't called,
    // and the bands come out in the order 1, 2, 3.
    ASSERT_EQ(bytes.size(), 2u * 9);
    for (int32_t j = 1; j <= 2; ++j) {
        for (int32_t b = 1; b <= 3; ++b) {
            for (int32_t i = 1; i <= 3; ++i) {
                EXPECT_EQ(
                    static_cast<unsigned char>(bytes[static_cast<std::size_t>((j - 1) * 9 + (b - 1) * 3 + i - 1)]),
                    pattern(b, i, j));
            }
        }
    }
    r.bands = 1;  // one band fills the first line; the others are zeros
    ASSERT_EQ(r.run(), 0);
    const std::string one = TempDir::read(r.out);
    EXPECT_EQ(static_cast<unsigned char>(one[0]), pattern(1, 1, 1));
    EXPECT_EQ(one.substr(3, 6), std::string(6, '\0'));
}

TEST(Ras2Bmp, OneBandIsAnEightBitPaletteImage) {
    TempDir dir;
    Render r{make_raster(dir, "p.raw", Layout::bil, 5, 1, 1, pattern), dir.file("p.bmp")};
    r.bands = 1;
    // A single band gives an 8-bit image even though 24 bits are asked for.
    r.depth = 24;
    r.numcol = 3;
    r.clrmap[257 + 2] = 10;  // entry 2: red 10, green 20, blue 30
    r.clrmap[2 * 257 + 2] = 20;
    r.clrmap[3 * 257 + 2] = 30;
    ASSERT_EQ(r.run(), 0);
    const Bitmap b(r.out);
    EXPECT_EQ(b.bits(), 8);
    // Three colours of 4 bytes push the pixels back to byte 66. Entry 2 starts 8 bytes into the
    // palette with blue first, so its red is 2 bytes further on.
    EXPECT_EQ(b.field<int32_t>(10), 54 + 12);
    EXPECT_EQ(static_cast<unsigned char>(b.bytes[54 + 8]), 30);
    EXPECT_EQ(static_cast<unsigned char>(b.bytes[54 + 10]), 10);
    EXPECT_EQ(b.bytes.size(), 54u + 12 + 8);  // 5 pixels and 3 bytes of padding
}

TEST(Ras2Bmp, Refusals) {
    TempDir dir;
    const Raster raster = make_raster(dir, "x.raw", Layout::bil, 10, 10, 3, pattern);
    // Each case changes its own copy of the raster, so no change carries over. Refusal means both
    // the code -1 and no output file. The file is removed afterwards, or one left by a wrongly
    // accepted case would make the following cases fail too.
    const auto refused = [&](auto change) {
        Render r{raster, dir.file("x.bmp")};
        change(r);
        const bool ok = r.run() == -1 && !std::filesystem::exists(dir.file("x.bmp"));
        std::filesystem::remove(dir.file("x.bmp"));
        return ok;
    };
    EXPECT_TRUE(refused([](Render& r) { r.raster.name = "  "; }));
    EXPECT_TRUE(refused([](Render& r) { r.out = "  "; }));
    EXPECT_TRUE(refused([](Render& r) { r.xmin = 20; }));  // east of the raster
    EXPECT_TRUE(refused([](Render& r) {
        r.xmin = 6;
        r.xmax = 3;
    }));
    EXPECT_TRUE(refused([](Render& r) { r.raster.d.igr[9] = 4; }));  // band 4 of 3
    EXPECT_TRUE(refused([](Render& r) { r.depth = 16; }));
    EXPECT_TRUE(refused([](Render& r) { r.raster.d.igr[4] = 16; }));  // 16-bit samples
    EXPECT_TRUE(refused([](Render& r) {
        r.raster.d.igr[0] = 1;
        r.raster.d.igr[4] = 3;  // ER Mapper 16-bit cells
    }));
    EXPECT_TRUE(refused([](Render& r) { r.raster.d.igr[8] = 11; }));  // the file holds 10 rows
    EXPECT_TRUE(refused([&](Render& r) { r.raster.name = dir.file("none.raw"); }));
    // Output onto the input is refused before the input is touched: its 10 x 10 x 3 bytes are all
    // still there.
    Render same{raster, raster.name};
    EXPECT_EQ(same.run(), -1);
    EXPECT_EQ(TempDir::read(raster.name).size(), 300u);

    // A raster name of one character without a NUL is refused even when such a file exists.
    const auto previous = std::filesystem::current_path();
    // The folder belongs to the whole process, so it has to be put back below. The checks in
    // between are EXPECTs, since a failing ASSERT would return from the test and skip that.
    std::filesystem::current_path(dir.file(""));
    std::filesystem::copy_file(raster.name, "r");
    EXPECT_TRUE(refused([](Render& r) { r.raster.name = "r"; }));
    Render ended{raster, dir.file("x.bmp")};
    // The length is given because a string built from the literal alone would stop at the NUL and
    // be the refused name again.
    ended.raster.name = std::string("r\0", 2);  // the same name ended by a NUL is taken
    EXPECT_EQ(ended.run(), 0);
    std::filesystem::current_path(previous);
}

// Edges that are all zero count the whole raster. The cells hold four channels of 4096 counts and
// start at -3, a number no count can have, so a channel that RASHST leaves alone can be told from
// an empty one.
struct Histogram {
    Raster raster;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    std::vector<int32_t> cell = std::vector<int32_t>(4 * 4096, -3);
    int32_t run() {
        int32_t ierr = 7;
        RASHST(raster.name.data(), static_cast<int32_t>(raster.name.size()), raster.d.igr.data(), raster.d.rgr.data(),
               raster.pixstr.data(), host_text_length, cell.data(), &xmin, &xmax, &ymin, &ymax, &ierr);
        return ierr;
    }
    int32_t count(int32_t v, int32_t k) const {
        return cell[static_cast<std::size_t>(v) + 4096 * static_cast<std::size_t>(k - 1)];
    }
    int64_t total(int32_t k) const {
        int64_t t = 0;
        for (int32_t v = 0; v < 256; ++v) t += count(v, k);
        return t;
    }
};

TEST(Ras2Bmp, PcidskBandFilesNamedInTheDescriptor) {
    TempDir dir;
    Render r{make_raster(dir, "b1.raw", Layout::bil, 4, 2, 1, pattern), dir.file("b.bmp")};
    r.raster.d.igr[0] = 4;
    r.raster.d.igr[1] = 16;
    r.raster.d.igr[4] = 3;
    r.show(16, 9, 2);  // the last band texts, beyond the first 512 characters
    const std::string shared = r.raster.name;
    // Each band's text has 512 characters with the file name from character 64 on. The name was
    // copied to shared first, as the raster's own name is then replaced to show that the band
    // texts are what is read.
    for (std::size_t b = 0; b < 16; ++b) r.raster.pixstr.replace(b * 512 + 64, shared.size(), shared);
    r.raster.name = "unused";
    ASSERT_EQ(r.run(), 0);  // one file serves the three bands
    const auto v = pattern(1, 2, 1);
    EXPECT_EQ(Bitmap(r.out).rgb(1, 0), (std::array<int32_t, 3>{v, v, v}));
    r.raster.pixstr.replace(8 * 512 + 64, shared.size(), std::string(shared.size(), ' '));
    EXPECT_EQ(r.run(), -1);  // band 9 has no file
}

// A PCIDSK raster that GDAL writes with one file per channel: its channel headers, as GRDRDH
// gives them in PIXSTR, name the band files relative to the current folder.
TEST(Ras2Bmp, BandFilesOfAPcidskRasterGdalWrites) {
    if (!tool_available("gdal_translate --version")) GTEST_SKIP() << "GDAL is not installed";
    TempDir dir;
    constexpr int32_t w = 7, h = 5, n = 16;
    std::string source;
    // Band by band, then row by row, to agree with the bsq interleave declared in the header file
    // below.
    for (int32_t b = 1; b <= n; ++b)
        for (int32_t j = 1; j <= h; ++j)
            for (int32_t i = 1; i <= w; ++i) source += static_cast<char>(pattern(b, i, j));
    dir.write("bands.raw", source);
    dir.write("bands.hdr",
              "ENVI\nsamples = 7\nlines = 5\nbands = 16\nheader offset = 0\ndata type = 1\n"
              "interleave = bsq\nbyte order = 0\n");
    const std::string command = "gdal_translate -q -of PCIDSK -co INTERLEAVING=FILE '" + dir.file("bands.raw") + "' '" +
                                dir.file("bands.pix") + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Channel headers of 1024 bytes from the block that the file's first block names.
    const std::string pix = TempDir::read(dir.file("bands.pix"));
    // The 16 characters at byte 336 hold a block number counted from 1, in blocks of 512 bytes: a
    // number of 13 would mean byte 6144.
    const std::size_t first_header = static_cast<std::size_t>(std::stoi(pix.substr(336, 16)) - 1) * 512;
    Render r{Raster{"bands.pix", GridDescriptor(w, h)}, "bands.bmp"};
    // Only the first 512 of the 1024 bytes of a channel header go into its text, so that band b +
    // 1 starts at 512 b as the host's layout requires.
    for (std::size_t b = 0; b < n; ++b) r.raster.pixstr.replace(b * 512, 512, pix.substr(first_header + b * 1024, 512));
    r.raster.d.igr[0] = 4;
    r.raster.d.igr[1] = n;
    r.raster.d.igr[4] = 3;
    r.show(16, 9, 2);
    // Needed from here to the end of the test: the names in the channel headers are relative, and
    // RASHST opens the same files after RAS2BMP.
    const WorkingFolder in(dir.file(""));
    ASSERT_EQ(r.run(), 0);
    const Bitmap b(dir.file("bands.bmp"));
    for (int32_t j = 1; j <= h; ++j) {
        for (int32_t i = 1; i <= w; ++i) {
            EXPECT_EQ(b.rgb(i - 1, j - 1),
                      (std::array<int32_t, 3>{pattern(16, i, j), pattern(9, i, j), pattern(2, i, j)}));
        }
    }
    Histogram counts{r.raster};
    ASSERT_EQ(counts.run(), 0);
    // Channel 1 shows band 16, where the value 155 occurs in a single cell, so the count is 1.
    EXPECT_EQ(counts.count(pattern(16, 3, 2), 1), 1);
    EXPECT_EQ(counts.count(pattern(2, 3, 2), 3), 1);
    // All 35 cells are counted because band 9 runs from 114 to 168 and so holds no 0 or 255, which
    // RASHST leaves out.
    EXPECT_EQ(counts.total(2), w * h);
}

TEST(RasHst, CountsPerChannelWithoutTheEnds) {
    TempDir dir;
    // Column 1 is 0 and column 2 is 255, the two values left out, so of 6 x 4 cells the 16 in
    // columns 3 to 6 remain. One band fills the first three channels alike.
    const Sample sample = [](int32_t b, int32_t i, int32_t) {
        return static_cast<unsigned char>(i == 1 ? 0 : i == 2 ? 255 : 10 * b);
    };
    Histogram one{make_raster(dir, "o.raw", Layout::bil, 6, 4, 1, sample)};
    ASSERT_EQ(one.run(), 0);
    for (int32_t k = 1; k <= 3; ++k) {
        EXPECT_EQ(one.count(10, k), 16);
        EXPECT_EQ(one.count(0, k), 0);
        EXPECT_EQ(one.count(255, k), 0);
    }
    EXPECT_EQ(one.count(0, 4), -3);

    Histogram four{make_raster(dir, "f.raw", Layout::bil, 6, 4, 4, sample)};
    four.raster.d.igr[9] = 4;
    four.raster.d.igr[10] = 3;
    four.raster.d.igr[11] = 2;
    four.raster.d.igr[12] = 1;
    ASSERT_EQ(four.run(), 0);
    // The bands are shown in reverse, so channel 1 counts band 4 (value 40) and channel 4 counts
    // band 1 (value 10).
    EXPECT_EQ(four.count(40, 1), 16);
    EXPECT_EQ(four.count(10, 4), 16);

    Histogram pci{make_raster(dir, "p.raw", Layout::pci_line, 6, 4, 4, sample)};
    pci.raster.d.igr[9] = 1;
    pci.raster.d.igr[10] = 2;
    pci.raster.d.igr[11] = 3;
    pci.raster.d.igr[12] = 4;
    ASSERT_EQ(pci.run(), 0);
    EXPECT_EQ(pci.count(30, 3), 16);
    EXPECT_EQ(pci.count(40, 4), -3);  // no fourth channel for PCIDSK
}

TEST(RasHst, WindowsAndSamples) {
    TempDir dir;
    const Sample sample = [](int32_t, int32_t, int32_t) { return static_cast<unsigned char>(7); };
    Histogram h{make_raster(dir, "s.raw", Layout::bip, 515, 3, 1, sample)};
    ASSERT_EQ(h.run(), 0);  // columns 1..515: a span of 514 takes every second column
    // Columns 1, 3, ... 515 are 258 columns, in each of the 3 rows.
    EXPECT_EQ(h.count(7, 1), 258 * 3);
    h.xmin = 1.5f;  // columns 2..4 and the southern two rows
    h.xmax = 3.5f;
    h.ymin = 0.2f;
    h.ymax = 1.5f;
    ASSERT_EQ(h.run(), 0);
    // The cells still held 774 from the first run, so the result of 6 also shows that counting
    // starts afresh.
    EXPECT_EQ(h.count(7, 2), 3 * 2);
    h.xmax = 1.9f;  // a single column
    EXPECT_EQ(h.run(), -2);
    h.xmin = 600;  // east of the raster
    h.xmax = 700;
    EXPECT_EQ(h.run(), -2);
    h.raster.d.igr[0] = 2;
    // The window is still east of the raster, yet the answer is -1 and not -2: the unsupported
    // kind is reported ahead of the window.
    EXPECT_EQ(h.run(), -1);
}

// Window edges at the far ends of the real range: the raster cuts them, and a window wholly
// beyond it on any side is refused.
TEST(RasHst, WindowsReachingFarBeyondTheRaster) {
    TempDir dir;
    const Sample sample = [](int32_t, int32_t i, int32_t j) { return static_cast<unsigned char>(10 * i + j); };
    // Samples run from 11 to 64, clear of 0 and 255, so the total of a channel equals the number
    // of cells in the window.
    Histogram whole{make_raster(dir, "w.raw", Layout::bil, 6, 4, 1, sample)};
    ASSERT_EQ(whole.run(), 0);
    // Close to the largest float: the width from -far to far already overflows to infinity, and
    // such an edge doesn't fit an int32_t, so it has to be cut to the raster before it becomes a
    // column.
    constexpr float far = 3.4e38f;
    struct Case {
        float xmin, xmax, ymin, ymax;
        int32_t ierr;
        int64_t counted;
    };
    const Case cases[] = {
        {-far, far, -far, far, 0, 6 * 4},   // the whole raster
        {1.5f, far, -far, 1.5f, 0, 5 * 2},  // columns 2..6, the southern two rows
        {3.0e38f, far, 0, 3, -2, 0},        // east
        {-far, -3.0e38f, 0, 3, -2, 0},      // west
        {0, 5, -far, -3.0e38f, -2, 0},      // south
        {0, 5, 3.0e38f, far, -2, 0},        // north
    };
    for (const Case& c : cases) {
        Histogram h{whole.raster, c.xmin, c.xmax, c.ymin, c.ymax};
        EXPECT_EQ(h.run(), c.ierr) << c.xmin << " " << c.ymin;
        if (c.ierr == 0) {
            EXPECT_EQ(h.total(1), c.counted) << c.xmin << " " << c.ymin;
        }
    }
    Histogram again{whole.raster, -far, far, -far, far};
    ASSERT_EQ(again.run(), 0);
    // Compares all four channels, including the cells that neither run wrote.
    EXPECT_EQ(again.cell, whole.cell);
}

}  // namespace
}  // namespace zoradid::testing

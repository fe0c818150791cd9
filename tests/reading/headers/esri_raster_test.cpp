/*
 * Writes small raster and header pairs into a temporary directory, runs them through read_header
 * and checks the status and, on success, the descriptor that comes back. The raster helper puts a
 * pair on disk and returns the raster's path, which is what read_header is given. Cases about
 * values that a header does not supply preset them in a HeaderCall and pass it in. The last test
 * lets gdal_translate write the pair and then reads a line of samples through BYTRDL with the
 * arrays that read_header filled.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/file.hpp"
#include "reading/headers/header_call.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// A raster with its companion header; the raster's bytes are never read.
std::string raster(const TempDir& dir, const std::string& header, const std::string& leaf = "image.bil") {
    // The last four characters of leaf are dropped as its extension, so image.bil gets image.hdr
    // beside it. A leaf therefore has to end in a dot and three letters.
    dir.write(leaf.substr(0, leaf.size() - 4) + ".hdr", header);
    return dir.write(leaf, std::string(6, '\x7f'));
}

TEST(EsriRasterHeader, UpperLeftCentreGivesTheNodes) {
    TempDir dir;
    const std::string header =
        "# written by hand\n; another comment\n   \nnrows 2\nNCOLS 3\nNBANDS 1\nXDIM 10\nYDIM 20\nULXMAP 100\n"
        "ULYMAP 500\nBANDROWBYTES 3\n";
    // The second leaf shows that the extension is matched whatever its case; both turns use the
    // same image.hdr.
    for (const std::string leaf : {"image.bil", "image.BIP"}) {
        const auto call = read_header<float>(raster(dir, header, leaf));
        ASSERT_EQ(call.status, 0) << leaf;
        const auto d = call.descriptor();
        EXPECT_EQ(d.ints.format_code, leaf.ends_with("bil") ? 5 : 6);
        EXPECT_EQ(d.ints.columns, 3);
        EXPECT_EQ(d.ints.rows, 2);
        EXPECT_EQ(d.ints.bands, 1);
        EXPECT_EQ(d.ints.value_type, 8);  // no NBITS
        EXPECT_EQ(d.ints.data_offset, 0);
        // ULXMAP and ULYMAP are the centre of the upper left cell, so the extents run from node to
        // node: x_max = 100 + (3 - 1) * 10 = 120 and y_min = 500 - (2 - 1) * 20 = 480.
        EXPECT_EQ(d.reals.x_min, 100);
        EXPECT_EQ(d.reals.x_max, 120);
        EXPECT_EQ(d.reals.y_max, 500);
        EXPECT_EQ(d.reals.y_min, 480);
        EXPECT_EQ(d.reals.cell_y, 20);
        // The header names neither a null nor statistics; these come back as zero here, not as a
        // null marker as in the binary formats.
        for (const float statistic : {d.reals.file_null, d.reals.data_min, d.reals.deviation, d.reals.display_max})
            EXPECT_EQ(statistic, 0);
    }
}

TEST(EsriRasterHeader, WithoutCornersTheSouthIsOne) {
    TempDir dir;
    HeaderCall<double> in;
    in.rgr[0] = -7;  // RGR(1) stays the caller's
    const auto call = read_header(raster(dir, "NCOLS 3\nNROWS 2\nNBANDS 4\nNBITS 16\nSKIPBYTES 12\nCELLSIZE 25\n"), in);
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    // CELLSIZE alone serves for both XDIM and YDIM.
    EXPECT_EQ(d.reals.cell_x, 25);
    EXPECT_EQ(d.reals.cell_y, 25);
    // The columns are counted on from the preset west edge, -7 + 2 * 25 = 43, while the rows are
    // counted up from a south of 1, giving 1 + 1 * 25 = 26.
    EXPECT_EQ(d.reals.x_min, -7);
    EXPECT_EQ(d.reals.x_max, 43);
    EXPECT_EQ(d.reals.y_min, 1);
    EXPECT_EQ(d.reals.y_max, 26);
    EXPECT_EQ(d.ints.bands, 4);
    EXPECT_EQ(d.ints.value_type, 16);
    EXPECT_EQ(d.ints.data_offset, 12);
}

TEST(EsriRasterHeader, FailureCodes) {
    TempDir dir;
    const std::string rest = "NBANDS 1\nXDIM 1\nYDIM 1\n";
    // The status tells which entry stopped the reading: -2019 a missing count of columns or rows,
    // -2020 a spacing that is missing or negative, -2021 missing bands and -2022 a negative
    // SKIPBYTES.
    const std::vector<std::pair<std::string, int32_t>> cases{
        {"NCOLS 3\n" + rest, -2019},
        {"NCOLS=3\nNROWS 2\n" + rest, -2019},                         // the value is the word after the first blank
        {"\nNCOLS 3\n\r\nNROWS 2\n\n" + rest, 0},                     // empty lines end nothing
        {"NCOLS\t3\nNROWS \t 2\n\tNBANDS\t1\nXDIM\t1\nYDIM 1\n", 0},  // a TAB parts keyword and value
        {"NCOLS 3\nNROWS 2\nNBANDS 1\nXDIM 1\n", -2020},
        {"NCOLS 3\nNROWS 2\nNBANDS 1\nCELLSIZE -1\n", -2020},
        {"NCOLS 3\nNROWS 2\nXDIM 1\nYDIM 1\n", -2021},
        {"NCOLS 3\nNROWS 2\nSKIPBYTES -4\n" + rest, -2022},
        {"ncols 3\nnrows 2\n" + rest, 0},
    };
    for (const auto& [header, status] : cases) {
        HeaderCall<float> in;
        // rgr[1] is the descriptor's x_max. The marker has to outlast a failed call, since a
        // caller may still hold an earlier grid's extents there.
        in.rgr[1] = 77;
        const auto call = read_header(raster(dir, header), in);
        EXPECT_EQ(call.status, status) << header;
        if (status != 0) {
            EXPECT_EQ(call.descriptor().reals.x_max, 77) << header;
        }
    }
    // No alone.hdr was written, and a missing header has a status apart from those of a faulty
    // one.
    EXPECT_EQ(read_header<float>(dir.write("alone.bil", "x")).status, -2001);
}

TEST(EsriRasterHeader, LongLinesComeInPieces) {
    TempDir dir;
    const std::string rest = "NBANDS 1\nXDIM 1\nYDIM 1\n";
    // The 257th character starts a line of its own.
    const auto split = read_header<float>(raster(dir, "NCOLS 3\nNROWS 9" + std::string(249, ' ') + "NROWS 2\n" + rest));
    EXPECT_EQ(split.status, 0);
    // The header is taken in pieces of 256 characters. "NROWS 9" and 249 blanks make 7 + 249 =
    // 256, so "NROWS 2" opens the next piece as a keyword, and the later count replaces the 9.
    EXPECT_EQ(split.descriptor().ints.rows, 2);
    // A line of exactly 256 characters leaves its end to be read as an empty line.
    const auto ended = read_header<float>(raster(dir, "NCOLS 3\nNROWS 2" + std::string(249, ' ') + "\n" + rest));
    // Here the 256 characters end just before the line feed. The empty piece that follows must not
    // stop the reading, or the entries in rest would be missed.
    EXPECT_EQ(ended.status, 0);
}

TEST(EsriRasterHeader, LayoutDecidesTheInterleave) {
    TempDir dir;
    const std::string rest = "NCOLS 3\nNROWS 2\nNBANDS 2\nXDIM 1\nYDIM 1\n";
    // A LAYOUT entry outranks the extension, whatever the case of its keyword or value; without
    // one the extension chooses 5 or 6. BSQ is refused under both extensions, and the code of a
    // refused case is a filler that is not compared.
    const struct {
        const char* leaf;
        std::string layout;
        int32_t status, code;
    } cases[] = {
        {"a.bil", "", 0, 5},
        {"a.bip", "", 0, 6},
        {"a.bip", "LAYOUT BIL\n", 0, 5},
        {"a.bil", "layout\tbip\n", 0, 6},
        {"a.bil", "LAYOUT BIL\n", 0, 5},
        {"a.bil", "LAYOUT BSQ\n", -2028, 0},
        {"a.bip", "LAYOUT   bsq\n", -2028, 0},
    };
    // a.bil and a.bip share a.hdr, so each turn relies on dir.write replacing the header of the
    // turn before.
    for (const auto& c : cases) {
        const auto call = read_header<float>(raster(dir, c.layout + rest, c.leaf));
        EXPECT_EQ(call.status, c.status) << c.leaf << " " << c.layout;
        if (c.status == 0) {
            EXPECT_EQ(call.descriptor().ints.format_code, c.code) << c.leaf << " " << c.layout;
        }
    }
}

// GDAL writes only line-interleaved EHdr rasters, whatever the extension, and 16-bit samples
// for Int16: such a raster's lines are not bytes.
TEST(EsriRasterHeader, FilesWrittenByGdal) {
    if (!tool_available("gdal_translate")) GTEST_SKIP() << "gdal_translate is not available";
    TempDir dir;
    const std::string ascii = dir.write("in.asc",
                                        "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 10\n"
                                        "1 2 300\n4 5 6\n");
    for (const auto& [options, leaf, bits] : {std::tuple{"-ot Byte", "bytes.bip", 8}, {"-ot Int16", "wide.bil", 16}}) {
        const std::string command = std::string("gdal_translate -q -of EHdr ") + options + " " + ascii + " " +
                                    dir.file(leaf) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << leaf;
        const auto call = read_header<float>(dir.file(leaf));
        ASSERT_EQ(call.status, 0) << leaf;
        const auto d = call.descriptor();
        EXPECT_EQ(d.ints.format_code, 5) << leaf;
        EXPECT_EQ(d.ints.value_type, bits) << leaf;
        EXPECT_EQ(d.ints.columns, 3) << leaf;
        // The source gives the outer corner of its cells, so the first node lies half a cell in,
        // at 0 + 10 / 2 = 5. The two rows reach up to 20, which puts the northern node at 20 - 5 =
        // 15.
        EXPECT_EQ(d.reals.x_min, 5) << leaf;
        EXPECT_EQ(d.reals.y_max, 15) << leaf;

        // The fill of -1 shows how far BYTRDL writes: a line has three columns, so the fourth
        // element must still be -1 afterwards.
        std::vector<int16_t> x(20480, -1), y = x, z = x;
        auto file = platform::File::open_or_fail(dir.file(leaf));
        const int32_t handle = file.handle().value();
        const int32_t line = 1, band = 1;
        // Starting from 99, a call that leaves ierr unset fails both checks below, the one for
        // zero and the one for a negative code.
        int32_t ierr = 99;
        BYTRDL(&handle, call.igr.data(), call.rgr.data(), &line, &band, &band, &band, x.data(), y.data(), z.data(),
               &ierr);
        if (bits == 8) {
            EXPECT_EQ(ierr, 0);
            // The source's 300 does not fit a byte, and gdal_translate clamps it to 255.
            EXPECT_EQ((std::vector<int16_t>(x.begin(), x.begin() + 4)), (std::vector<int16_t>{1, 2, 255, -1}));
        } else {
            EXPECT_LT(ierr, 0) << "16-bit samples read as bytes";
        }
    }
}

}  // namespace
}  // namespace zoradid::testing

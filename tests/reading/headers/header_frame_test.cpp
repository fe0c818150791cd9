// The header reader frame: name rules, identification, header sources, defaults, exit rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "reading/headers/binary_fixture.hpp"
#include "reading/headers/header_call.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// GRDRDH on a GRID text taken exactly as given (no padding added).
HeaderCall<float> read_raw(const std::string& grid, HeaderCall<float> call = {}) {
    GRDRDH(grid.data(), static_cast<int32_t>(grid.size()), call.igr.data(), call.rgr.data(), call.pixstr.data(),
           band_text_length, &call.status);
    return call;
}

// A file that no content test recognises.
const std::string unknown_content(200, '\0');

TEST(HeaderFrame, NameRules) {
    TempDir dir;
    const std::string long_name = dir.file(std::string(260, 'n'));
    struct Case {
        std::string grid;
        int32_t status;
        bool fields_cleared;  // IGR(10..13) set to 0: the name was not blank
    };
    const std::vector<Case> cases{
        {"", -1, false},
        {std::string(20, ' '), -1, false},
        {std::string("\0name.grd", 9), -1, false},
        {"a" + std::string(10, ' '), -1001, true},
        {std::string("a\0", 2) + std::string(10, ' '), -1002, true},  // one character before a NUL is a name
        {long_name, -1001, true},
        {dir.file("missing.grd") + "   ", -1002, true},
    };
    for (const auto& c : cases) {
        HeaderCall<float> in;
        in.igr[9] = in.igr[10] = in.igr[11] = in.igr[12] = 5;
        in.igr[7] = 3;
        in.rgr[4] = 2.5f;
        const auto call = read_raw(c.grid, in);
        EXPECT_EQ(call.status, c.status) << c.grid.size();
        EXPECT_EQ(call.igr[9] == 0 && call.igr[12] == 0, c.fields_cleared) << c.grid.size();
        // The exit rules run on every return.
        EXPECT_EQ(call.igr[13], 3);
        EXPECT_EQ(call.rgr[20], 2.5f);
    }
}

TEST(HeaderFrame, NameEndsAtNulWithBlanksKept) {
    TempDir dir;
    const std::string name = dir.write("grid x.asc", "ncols 3\nnrows 2\ncellsize 1\n1 2 3\n4 5 6\n");
    const auto call = read_raw(name + std::string("\0junk", 5));
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.igr[0], 9);
    EXPECT_EQ(read_raw(dir.file("grid x") + std::string("\0.asc", 5)).status, -1002);
}

TEST(HeaderFrame, ExtensionsMatchInOneCaseOnly) {
    TempDir dir;
    // Surfer 6 content under the extensions: by extension the content is never read.
    const std::string surfer = "DSAA\n3 2\n0 2\n0 1\n0 1\n" + std::string(120, ' ');
    struct Case {
        const char* leaf;
        int32_t code;
    };
    for (const Case c : {Case{"a.ERS", 1}, Case{"a.ers", 1}, Case{"a.gxf", 3}, Case{"a.PIX", 4}, Case{"a.bgd", 8},
                         Case{"a.ARC", 9}, Case{"a.asc", 9}, Case{"a.Ers", 13}, Case{"a.grd", 13}, Case{"a.Asc", 13}}) {
        const auto call = read_header<float>(dir.write(c.leaf, surfer));
        EXPECT_EQ(call.igr[0], c.code) << c.leaf;
    }
}

TEST(HeaderFrame, ElevationTilesByExtensionAndSize) {
    TempDir dir;
    struct Case {
        const char* leaf;
        std::uintmax_t size;
        int32_t status;
        int32_t code;
        int32_t data_offset;
    };
    const std::string dted_head = "UHL10060000E0450000N" + std::string(27, ' ') + "12011201";
    for (const Case c : {
             Case{"N45E006.hgt", 2 * 1201 * 1201, 0, 16, 0},
             Case{"N45E006.HGT", 2 * 1201 * 1201 + 2, 0, 16, 0},  // the square root is truncated
             Case{"N45E006.hgt", 2 * 3601 * 3601, 0, 17, 0},
             Case{"N45E006.hgt", 1000, -1005, 0, -7},
             Case{"tile.dt1", 3428 + 2 * 1201 * 1207, 0, 16, 3428},
             Case{"tile.DT2", 3428 + 2 * 3601 * 3607, 0, 17, 3428},
             Case{"tile.dt1", 3428 + 2 * 1201 * 500, -1005, 0, -7},
         }) {
        HeaderCall<float> in;
        in.igr[3] = -7;
        const std::string folder = std::to_string(c.size);
        std::filesystem::create_directories(dir.file(folder));
        const auto call = read_header(sized_file(dir, folder + "/" + c.leaf, c.size, dted_head), in);
        EXPECT_EQ(call.status, c.status) << c.leaf << " " << c.size;
        EXPECT_EQ(call.igr[0], c.code) << c.leaf << " " << c.size;
        EXPECT_EQ(call.igr[3], c.data_offset) << c.leaf << " " << c.size;
    }
}

TEST(HeaderFrame, ContentSignatures) {
    TempDir dir;
    struct Case {
        std::string head;
        int32_t code;
    };
    const std::vector<Case> cases{
        {"#VRML V2.0 utf8", 3}, {"PCIDSK  ", 4}, {"$$GRID$$", 7}, {"$$BGD", 8},   {"TOOL", 11},   {"DSAA", 13},
        {"DSBB", 13},           {"DSRB", 14},    {"CDF\x05", 21}, {"ncols 4", 9}, {"NCOLS 4", 9},
    };
    for (const auto& c : cases) {
        const auto call = read_header<float>(sized_file(dir, "file.dat", 300, c.head));
        EXPECT_EQ(call.igr[0], c.code) << c.head;
    }
}

TEST(HeaderFrame, ShortOrUnknownFiles) {
    TempDir dir;
    EXPECT_EQ(read_header<float>(dir.write("short.dat", std::string(119, 'z'))).status, -1006);
    const std::string unknown = dir.write("unknown.dat", unknown_content);
    EXPECT_EQ(read_header<float>(unknown).status, -1005);

    // A preset code stands when no test holds; a code without a parser gives the defaults alone.
    HeaderCall<float> preset;
    preset.igr[0] = 15;
    preset.rgr[6] = null_value;  // the caller's null, kept: no file null of its own
    preset.rgr[7] = 9;
    preset.rgr[9] = 3;
    preset.rgr[15] = 4;
    const auto call = read_header(unknown, preset);
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.igr[0], 15);
    EXPECT_EQ(call.rgr[7], 0.0f);
    EXPECT_EQ(call.rgr[8], 1.0f);
    EXPECT_EQ(call.rgr[9], -1.0e32f);
    EXPECT_EQ(call.rgr[14], -1.0e32f);
    EXPECT_EQ(call.rgr[15], 4.0f);  // the rotation is the caller's

    // Presets whose parsers need what only the content tests give.
    for (const int32_t code : {13, 22}) {
        HeaderCall<float> in;
        in.igr[0] = code;
        EXPECT_EQ(read_header(unknown, in).status, -1005) << code;
    }
}

TEST(HeaderFrame, CompanionHeaderInEitherCase) {
    TempDir dir;
    const std::string keywords = "ncols 4\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 2\nbyteorder LSBFIRST\n";
    EXPECT_EQ(read_header<float>(dir.write("lower.flt", std::string(48, '\0'))).status, -2001);
    dir.write("lower.hdr", keywords);
    EXPECT_EQ(read_header<float>(dir.file("lower.flt")).status, 0);
    dir.write("upper.FLT", std::string(48, '\0'));
    dir.write("upper.HDR", keywords);
    const auto call = read_header<float>(dir.file("upper.FLT"));
    EXPECT_EQ(call.status, 0);
    EXPECT_EQ(call.igr[7], 4);

    // A preset BIL code for a file the content tests do not know reads its companion.
    HeaderCall<float> in;
    in.igr[0] = 6;
    EXPECT_EQ(read_header(dir.write("raster.img", unknown_content), in).status, -2001);
}

TEST(HeaderFrame, DescriptorIsNotCleared) {
    TempDir dir;
    HeaderCall<float> in;
    in.igr[2] = 77;   // IGR(3), not set by this format
    in.rgr[15] = 33;  // RGR(16)
    const std::string name = dir.write("grid.asc", "ncols 3\nnrows 2\ncellsize 1\nnodata_value -9999\n1 2 3\n");
    const auto call = read_header(name, in);
    ASSERT_EQ(call.status, 0);
    EXPECT_EQ(call.rgr[15], 33.0f);
    for (int k = 9; k < 15; ++k) EXPECT_EQ(call.rgr[k], -9999.0f) << k;
}

TEST(HeaderFrame, WideReaderKeepsTheWidenedConstants) {
    TempDir dir;
    HeaderCall<double> in;
    in.igr[0] = 15;  // no parser: the common defaults alone
    in.rgr[6] = static_cast<double>(null_value);
    const auto call = read_header(dir.write("x.dat", unknown_content), in);
    ASSERT_EQ(call.status, 0);
    for (int k = 9; k < 15; ++k) EXPECT_EQ(call.rgr[k], -1.0000000331813535e32) << k;
    EXPECT_EQ(call.rgr[8], 1.0);
}

}  // namespace
}  // namespace zoradid::testing

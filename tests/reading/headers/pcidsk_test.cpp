/*
 * Builds small PCIDSK files in memory, writes them to a temporary directory and checks what
 * read_header reports for them. PcidskFile starts out as a valid file, so a test changes only the
 * fields it is about and turns the result into bytes. HeaderCall carries the descriptor arrays in
 * and out; values preset in them show which entries the reader left alone. The last test takes
 * files from gdal_translate instead and reads an image line through the descriptor, which ties the
 * reported layout to real data.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/file.hpp"
#include "reading/headers/header_call.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// A PCIDSK file: header block, channel headers from block 2, segment pointers from block 9,
// the GEO segment from block 11.
struct PcidskFile {
    // Fields are kept as text because the header stores characters, so a test can also supply
    // blanks, odd justification or words that are not valid. Block numbers count from 1 in units
    // of 512 bytes: image block 8 therefore starts at byte 7 * 512 = 3584. The 6 header blocks are
    // two for each of the three channels, blocks 2 to 7.
    std::string image_block = "8", header_block = "2", header_blocks = "6", interleave = "BAND";
    std::string channels = "3", pixels = "1000", lines = "800", x_size = "30", y_size = "30.0D+00";
    // Two blocks hold 2 * 512 / 32 = 64 / 2 = 32 pointers of 32 characters, so geo_slot may run up
    // to 32 before it would overwrite the segment at block 11.
    std::string pointer_block = "9", pointer_blocks = "2";
    int geo_slot = 20;  // from 1; 0 for none
    std::string geo_kind = "POLY", geo_units = "PIX";
    std::string x_origin = "500000", y_origin = "6.0E6";
    std::string channel_types = "";  // characters 465-480: counts of 8-bit, 16-bit signed and unsigned, 32-bit real

    // Columns count from 1, as in the format's field positions. The file keeps its length as long
    // as the text ends inside it, and an empty text changes nothing, which is how the default
    // channel_types leaves its field blank.
    static void put(std::string& file, std::size_t column, std::string_view text) {
        file.replace(column - 1, text.size(), text);
    }
    std::string bytes() const {
        // 9216 bytes are 18 blocks: ten before the GEO segment and the eight that its pointer
        // declares.
        std::string file(9216, ' ');
        put(file, 1, "PCIDSK  ");
        put(file, 305, image_block);
        put(file, 337, header_block);
        put(file, 353, header_blocks);
        put(file, 361, interleave);
        put(file, 377, channels);
        put(file, 385, pixels);
        put(file, 393, lines);
        put(file, 409, x_size);
        put(file, 425, y_size);
        put(file, 441, pointer_block);
        put(file, 457, pointer_blocks);
        put(file, 465, channel_types);
        // Each channel header takes 1024 bytes, so the three names land at columns 513, 1537 and
        // 2561. They are written even when header_block is blank.
        for (int c = 0; c < 3; ++c) put(file, 512 + 1024 * c + 1, "channel " + std::to_string(c + 1));
        if (geo_slot > 0) {
            // Block 9 starts after 8 * 512 = 4096 bytes. Slot 20 gives 4096 + 19 * 32 + 1 = 4705,
            // which is past column 4608 and so in the second pointer block.
            const std::size_t slot = 8 * 512 + 32 * static_cast<std::size_t>(geo_slot - 1) + 1;
            put(file, slot, "L150");
            // The start block and the block count are right-justified in 11 and 9 characters,
            // which fills the 32-character entry exactly to its end.
            put(file, slot + 12, "         11");
            put(file, slot + 23, "        8");
        }
        // Block 11 starts after 10 * 512 bytes and the segment's data follows 1024 bytes later,
        // hence 11 * 512 + 512. The segment is written even for geo_slot 0; then no pointer leads
        // to it.
        const std::size_t data = 11 * 512 + 512 + 1;
        put(file, data, geo_kind);
        put(file, data + 16, geo_units);
        put(file, data + 212, x_origin);
        put(file, data + 1642, y_origin);
        return file;
    }
};

TEST(PcidskHeader, GeoreferencedThreeChannelImage) {
    TempDir dir;
    HeaderCall<double> in;
    in.rgr[15] = 9;  // RGR(16) is never set
    const auto call = read_header(dir.write("image.pix", PcidskFile{}.bytes()), in);
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 4);
    EXPECT_EQ(d.ints.bands, 3);
    EXPECT_EQ(d.ints.band, 1);
    EXPECT_EQ(d.ints.data_offset, 7 * 512);  // the image data's start block
    EXPECT_EQ(d.ints.value_type, 2);
    EXPECT_EQ(d.ints.orientation, 1);
    EXPECT_EQ(d.ints.sign_class, 1);
    EXPECT_EQ(d.ints.columns, 1000);
    EXPECT_EQ(d.ints.rows, 800);
    EXPECT_EQ(d.reals.cell_y, 30);  // a "D" exponent
    EXPECT_EQ(d.reals.x_min, 500000);
    // The origin is the place of the first column, so 1000 columns span 999 steps: 500000 + 29970
    // = 529970. The rows run south from the origin in the same way, over 799 steps.
    EXPECT_EQ(d.reals.x_max, 500000 + 999 * 30);
    EXPECT_EQ(d.reals.y_max, 6000000);
    EXPECT_EQ(d.reals.y_min, 6000000 - 799 * 30);
    EXPECT_EQ(d.reals.rotation, 9);
    for (const double v : {d.reals.file_null, d.reals.data_min, d.reals.deviation, d.reals.display_max})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(call.band_text(1).substr(0, 9), "channel 1");
    EXPECT_EQ(call.band_text(3).substr(0, 9), "channel 3");
    // Band texts lie one after another in pixstr, 512 characters each. The nine characters of
    // "channel 1" and these 503 blanks make up the first.
    EXPECT_EQ(call.pixstr.substr(9, 503), std::string(503, ' '));  // the whole first half of the header
    // The file has three channels, so the place of a fourth text must hold nothing but asterisks.
    EXPECT_EQ(call.band_text(4), std::string(512, '*'));
}

TEST(PcidskHeader, InterleaveCodes) {
    TempDir dir;
    // Blank and unknown words count as band interleaving, code 2. A mismatch names the field,
    // since all rounds share one file name.
    for (const auto& [field, code] : std::vector<std::pair<std::string, int32_t>>{
             {"BAND    ", 2}, {"PIXEL   ", 0}, {"FILE    ", 3}, {"LINE    ", 1}, {"        ", 2}, {"TILED", 2}}) {
        PcidskFile file;
        file.interleave = field;
        const auto d = read_header<float>(dir.write("i.pix", file.bytes())).descriptor();
        EXPECT_EQ(d.ints.value_type, code) << field;
        EXPECT_EQ(d.ints.data_offset, code == 3 ? 0 : 3584) << field;  // band files hold only their band
    }
}

TEST(PcidskHeader, WithoutChannelHeadersOrPointers) {
    TempDir dir;
    PcidskFile file;
    // A blank block number means the part is absent. The channel names and the GEO segment are
    // still in the bytes, so a reader that fell back on usual places would be caught by the
    // expectations below.
    file.header_block = "  ";
    file.pointer_block = " ";
    // The 16 digits occupy columns 409 to 424 and y_size puts its 7 at column 425. Reading past
    // the field would give 12345678901234567.
    file.x_size = "1234567890123456";  // fills its field; the next field starts with a digit
    file.y_size = "7";
    HeaderCall<float> in;
    // Entries 0 and 3 are x_min and y_max. Without segment pointers the call succeeds and must
    // leave both as the caller set them, while display_min is still set to 0.
    in.rgr[0] = 11;
    in.rgr[3] = 44;
    const auto call = read_header(dir.write("n.pix", file.bytes()), in);
    ASSERT_EQ(call.status, 0);
    EXPECT_EQ(call.band_text(1), "");
    EXPECT_EQ(call.band_text(2), std::string(512, '*'));
    const auto d = call.descriptor();
    EXPECT_EQ(d.reals.x_min, 11);
    EXPECT_EQ(d.reals.y_max, 44);
    EXPECT_EQ(d.reals.cell_x, 1234567890123456.0f);
    EXPECT_EQ(d.reals.display_min, 0);
}

TEST(PcidskHeader, GeoSegmentFoundAnywhereInTheTable) {
    TempDir dir;
    // The first entry, one in the second block and the last entry the two blocks can hold, to
    // catch a search that starts late, stops after one block or ends one entry short.
    for (const int slot : {1, 20, 32}) {
        PcidskFile file;
        file.geo_slot = slot;
        file.x_origin = std::string(26, ' ');  // a blank coefficient is 0
        const auto call = read_header<float>(dir.write("s.pix", file.bytes()));
        EXPECT_EQ(call.status, 0) << slot;
        EXPECT_EQ(call.descriptor().reals.x_min, 0) << slot;
    }
}

TEST(PcidskHeader, FailureCodes) {
    TempDir dir;
    struct Case {
        PcidskFile file;
        int32_t status;
    };
    // Each case starts as the valid default file with status 0, so only the fields named below
    // differ.
    std::vector<Case> cases(5);
    cases[0].file.geo_slot = 0;
    cases[0].status = -2008;
    cases[1].file.pointer_blocks = "1";  // slot 20 lies in the second block
    cases[1].status = -2008;
    cases[2].file.geo_kind = "POLX";
    cases[2].status = -2009;
    cases[3].file.geo_units = "MET";
    cases[3].status = -2009;
    cases[4].file.pointer_blocks = "40";  // more blocks than the file holds
    // With no GEO pointer in the table, nothing can end the search before it runs off the 18-block
    // file.
    cases[4].file.geo_slot = 0;
    cases[4].status = -1006;
    for (const auto& c : cases) {
        HeaderCall<float> in;
        in.rgr[0] = 11;
        const auto call = read_header(dir.write("f.pix", c.file.bytes()), in);
        EXPECT_EQ(call.status, c.status);
        // Failures in the georeferencing come after the header fields and channel texts are
        // delivered: x_min keeps the caller's 11, yet the columns and the second text are filled
        // in.
        EXPECT_EQ(call.descriptor().reals.x_min, 11);
        EXPECT_EQ(call.descriptor().ints.columns, 1000);
        EXPECT_EQ(call.band_text(2).substr(0, 9), "channel 2");
    }
}

// A number right-justified in a field of `width` characters, as GDAL writes them.
std::string right(const std::string& number, std::size_t width) {
    // The number must not be longer than the width, because the subtraction is unsigned and would
    // wrap round to a huge count.
    return std::string(width - number.size(), ' ') + number;
}

TEST(PcidskHeader, RightJustifiedNumbers) {
    TempDir dir;
    PcidskFile file;
    file.image_block = right("8", 16);
    file.header_block = right("2", 16);
    file.header_blocks = right("6", 8);
    file.channels = right("3", 8);
    file.pixels = right("7", 8);
    file.lines = right("5", 8);
    file.pointer_block = right("9", 16);
    file.pointer_blocks = right("2", 8);
    // Four counts of four characters each: three 8-bit channels and none of the wider types, which
    // is accepted just like a blank field.
    file.channel_types = "   3   0   0   0";
    const auto call = read_header<double>(dir.write("r.pix", file.bytes()));
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.bands, 3);
    EXPECT_EQ(d.ints.columns, 7);
    EXPECT_EQ(d.ints.rows, 5);
    EXPECT_EQ(d.ints.data_offset, 7 * 512);
    EXPECT_EQ(call.band_text(3).substr(0, 9), "channel 3");
    EXPECT_EQ(d.reals.x_min, 500000);
    // Five rows span four steps of 30, giving 5999880.
    EXPECT_EQ(d.reals.y_min, 6000000 - 4 * 30);
}

TEST(PcidskHeader, ChannelsWiderThanEightBitsAreRefused) {
    TempDir dir;
    // One nonzero count in the second, third or fourth place is enough, even beside 8-bit channels
    // as in the last entry.
    for (const std::string types : {"   0   3   0   0", "   0   0   3   0", "   2   0   0   1"}) {
        PcidskFile file;
        file.channel_types = types;
        HeaderCall<float> in;
        in.rgr[0] = 11;
        const auto call = read_header(dir.write("w.pix", file.bytes()), in);
        EXPECT_EQ(call.status, -2010) << types;
        EXPECT_EQ(call.descriptor().ints.bands, 3) << types;
        // The file holds a valid GEO segment, so the untouched 11 shows that the refusal comes
        // before georeferencing is read, though after the band count is stored.
        EXPECT_EQ(call.descriptor().reals.x_min, 11) << types;
    }
}

// GDAL writes its GEO segment as a projection segment, which is not read: the call ends with
// -2008 and everything else in the descriptor. Its 16-bit channels are refused.
TEST(PcidskHeader, FilesWrittenByGdal) {
    if (!tool_available("gdal_translate")) GTEST_SKIP() << "gdal_translate is not available";
    TempDir dir;
    const std::string ascii = dir.write("in.asc",
                                        "ncols 7\nnrows 5\nxllcorner 1000\nyllcorner 2000\ncellsize 10\n"
                                        "1 2 3 4 5 6 7\n8 9 10 11 12 13 14\n15 16 17 18 19 20 21\n"
                                        "22 23 24 25 26 27 28\n29 30 31 32 33 34 35\n");
    for (const auto& [type, status] : {std::pair{"Byte", -2008}, {"UInt16", -2010}}) {
        const std::string name = dir.file(std::string(type) + ".pix");
        // Repeating "-b 1" copies the single input band into three, so the bands hold the same
        // values.
        const std::string command = std::string("gdal_translate -q -of PCIDSK -ot ") + type + " -b 1 -b 1 -b 1 " +
                                    ascii + " " + name + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << type;
        const auto call = read_header<float>(name);
        EXPECT_EQ(call.status, status) << type;
        const auto d = call.descriptor();
        EXPECT_EQ(d.ints.format_code, 4) << type;
        EXPECT_EQ(d.ints.bands, 3) << type;
        EXPECT_EQ(d.ints.columns, 7) << type;
        EXPECT_EQ(d.ints.rows, 5) << type;
        EXPECT_EQ(d.ints.value_type, 2) << type;
        // The input's cell size is 10, but it does not reach the descriptor, because the
        // projection segment is not read.
        EXPECT_EQ(d.reals.cell_x, 1) << type;
        EXPECT_EQ(call.band_text(3).substr(0, 8), call.band_text(1).substr(0, 8)) << type;
        EXPECT_EQ(call.band_text(4), std::string(512, '*')) << type;
        if (status != -2008) continue;
        // The descriptor finds the image data: band 2's line 4.
        std::vector<int16_t> x(20480, -1), y = x, z = x;
        auto file = platform::File::open_or_fail(name);
        const int32_t handle = file.handle().value();
        const int32_t line = 4, band = 2, none = 0;
        // Starts as a value other than 0, so a call that never sets the status cannot pass.
        int32_t ierr = 99;
        BYTRDL(&handle, call.igr.data(), call.rgr.data(), &line, &band, &none, &none, x.data(), y.data(), z.data(),
               &ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ((std::vector<int16_t>(x.begin(), x.begin() + 8)),
                  (std::vector<int16_t>{22, 23, 24, 25, 26, 27, 28, -1}));
    }
}

}  // namespace
}  // namespace zoradid::testing

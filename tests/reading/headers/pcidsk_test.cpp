#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reading/headers/header_call.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// A PCIDSK file: header block, channel headers from block 2, segment pointers from block 9,
// the GEO segment from block 11.
struct PcidskFile {
    std::string image_block = "8", header_block = "2", header_blocks = "6", interleave = "BAND";
    std::string channels = "3", pixels = "1000", lines = "800", x_size = "30", y_size = "30.0D+00";
    std::string pointer_block = "9", pointer_blocks = "2";
    int geo_slot = 20;  // from 1; 0 for none
    std::string geo_kind = "POLY", geo_units = "PIX";
    std::string x_origin = "500000", y_origin = "6.0E6";

    static void put(std::string& file, std::size_t column, std::string_view text) {
        file.replace(column - 1, text.size(), text);
    }
    std::string bytes() const {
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
        for (int c = 0; c < 3; ++c) put(file, 512 + 1024 * c + 1, "channel " + std::to_string(c + 1));
        if (geo_slot > 0) {
            const std::size_t slot = 8 * 512 + 32 * static_cast<std::size_t>(geo_slot - 1) + 1;
            put(file, slot, "L150");
            put(file, slot + 12, "         11");
            put(file, slot + 23, "        8");
        }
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
    EXPECT_EQ(d.reals.x_max, 500000 + 999 * 30);
    EXPECT_EQ(d.reals.y_max, 6000000);
    EXPECT_EQ(d.reals.y_min, 6000000 - 799 * 30);
    EXPECT_EQ(d.reals.rotation, 9);
    for (const double v : {d.reals.file_null, d.reals.data_min, d.reals.deviation, d.reals.display_max})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(call.band_text(1).substr(0, 9), "channel 1");
    EXPECT_EQ(call.band_text(3).substr(0, 9), "channel 3");
    EXPECT_EQ(call.pixstr.substr(9, 503), std::string(503, ' '));  // the whole first half of the header
    EXPECT_EQ(call.band_text(4), std::string(512, '*'));
}

TEST(PcidskHeader, InterleaveCodes) {
    TempDir dir;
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
    file.header_block = "  ";
    file.pointer_block = " ";
    file.x_size = "1234567890123456";  // fills its field; the next field starts with a digit
    file.y_size = "7";
    HeaderCall<float> in;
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
    cases[4].file.geo_slot = 0;
    cases[4].status = -1006;
    for (const auto& c : cases) {
        HeaderCall<float> in;
        in.rgr[0] = 11;
        const auto call = read_header(dir.write("f.pix", c.file.bytes()), in);
        EXPECT_EQ(call.status, c.status);
        EXPECT_EQ(call.descriptor().reals.x_min, 11);
        EXPECT_EQ(call.descriptor().ints.columns, 1000);
        EXPECT_EQ(call.band_text(2).substr(0, 9), "channel 2");
    }
}

}  // namespace
}  // namespace zoradid::testing

// One small valid file for every input format, with its companion files: the fixtures of the
// robustness sweeps, the fault sweep and the fuzzers' seed corpora. Plain C++ (no test
// framework), so the fuzz harnesses can build their seeds from it too.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "zoradid32/byte_view.hpp"

namespace zoradid::testing {

struct SampleFile {
    std::string leaf;   // file name within the folder
    std::string bytes;  // whole content
};

// The samples below fill this by position, so a member added or moved must keep the order or every
// initializer changes meaning. The last two members may be left out and then take their defaults.
struct FormatSample {
    std::string what;
    int32_t code;                        // grid format code GRDRDH gives
    SampleFile grid;                     // the file named to GRDRDH and GRDRDG
    std::vector<SampleFile> companions;  // headers and data files beside it
    bool importable = true;              // GRDRDG copies it (byte rasters are refused)
    std::size_t header_bytes = 1024;     // the leading bytes worth a cut at every length
};

namespace samples {

// Built from pointer and length, so NUL bytes in a binary header do not end the text.
inline std::string text_of(const ByteRecord& record) {
    const auto bytes = record.bytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Values that tell their place: column c, row r (from 1, northern row first).
inline float value_at(int32_t c, int32_t r) { return static_cast<float>(10 * r + c) - 25.5f; }

// Appends the value's bytes as they lie in memory, which is little-endian order on a little-endian
// host.
template <class T>
void put_little(std::string& out, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(raw, sizeof(T));
}
// Appends the bytes last to first, which is big-endian order on a little-endian host. Callers name
// T where a plain literal would give the wrong width.
template <class T>
void put_big(std::string& out, T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    for (std::size_t k = sizeof(T); k > 0; --k) out.push_back(raw[k - 1]);
}

// Text rows of `columns` x `rows` values, northern row first, LF or CR LF ended.
inline std::string text_rows(int32_t columns, int32_t rows, std::string_view end = "\n") {
    std::string out;
    for (int32_t r = 1; r <= rows; ++r) {
        for (int32_t c = 1; c <= columns; ++c) {
            if (c > 1) out += ' ';
            // Doubling removes the half: column 1 of row 1 is -14.5, doubled -29, written "-29.5".
            // The doubled value is 20 r + 2 c - 51, which is odd and so never 0, and no sign is
            // lost in the integer. The text is therefore not value_at itself.
            out += std::to_string(static_cast<int32_t>(value_at(c, r) * 2)) + ".5";
        }
        out += end;
    }
    return out;
}

// Float rows, northern first (or southern first when `from_south`).
inline std::string float_rows(int32_t columns, int32_t rows, bool from_south = false, bool big = false) {
    std::string out;
    for (int32_t j = 1; j <= rows; ++j) {
        // With 3 rows from the south, j = 1 gives r = 3, the southern row, and j = 3 gives r = 1.
        const int32_t r = from_south ? rows - j + 1 : j;
        for (int32_t c = 1; c <= columns; ++c) big ? put_big(out, value_at(c, r)) : put_little(out, value_at(c, r));
    }
    return out;
}

// The file named to the reader is the text header; the values are in the companion, which has the
// same name without its extension. NrOfCellsPerLine and NrOfLines must agree with the 4 x 3 floats
// written there.
inline FormatSample er_mapper() {
    const std::string header =
        "DatasetHeader Begin\n\tVersion = \"6.0\"\n\tDataSetType = ERStorage\n\tDataType = Raster\n"
        "\tByteOrder = LSBFirst\n\tCoordinateSpace Begin\n\t\tDatum = \"RAW\"\n\t\tCoordinateType = EN\n"
        "\tCoordinateSpace End\n\tRasterInfo Begin\n\t\tCellType = IEEE4ByteReal\n\t\tNullCellValue = -9999\n"
        "\t\tCellInfo Begin\n\t\t\tXdimension = 10\n\t\t\tYdimension = 10\n\t\tCellInfo End\n"
        "\t\tNrOfLines = 3\n\t\tNrOfCellsPerLine = 4\n\t\tRegistrationCoord Begin\n\t\t\tEastings = 1000\n"
        "\t\t\tNorthings = 2000\n\t\tRegistrationCoord End\n\t\tNrOfBands = 1\n\t\tBandId Begin\n"
        "\t\t\tValue = \"height\"\n\t\tBandId End\n\tRasterInfo End\nDatasetHeader End\n";
    return {"ER Mapper", 1, {"grid.ers", header}, {{"grid", float_rows(4, 3)}}};
}

// A 512-byte little-endian header, then 3 vectors of 4 floats. The orientation of 1 at offset 16
// has to match the `from_south` order of the values.
inline FormatSample geosoft() {
    ByteRecord h(512);
    h.little<int32_t>(0, 4);   // element size
    h.little<int32_t>(4, 2);   // storage type: float
    h.little<int32_t>(8, 4);   // elements per vector
    h.little<int32_t>(12, 3);  // vectors
    h.little<int32_t>(16, 1);  // vectors are rows from the south
    h.little<double>(20, 25.5);
    h.little<double>(28, 10.25);
    h.little<double>(36, 100);
    h.little<double>(44, -50);
    h.little<double>(68, 1);  // multiplier
    h.little<int32_t>(160, -32768);
    return {"Geosoft binary grid", 2, {"geosoft.grd", text_of(h) + float_rows(4, 3, true)}, {}};
}

// Each record stands between two copies of its own byte count, all big-endian. The header is 4 +
// 28 + 4 = 36 bytes, and each row is 16 bytes of floats between its counts. It shares format code
// 2 with the Geosoft sample, so the code alone does not tell the two apart.
inline FormatSample framed() {
    ByteRecord h(36);
    h.big<int32_t>(0, 28);
    // No column or row count is stored as such; the limits and steps fit the data: (30 - 0) / 10 +
    // 1 = 4 columns and (20 - 0) / 10 + 1 = 3 rows.
    const float fields[] = {0, 30, 0, 20, 10, 10, -9999};
    for (std::size_t k = 0; k < 7; ++k) h.big<float>(4 + 4 * k, fields[k]);
    h.big<int32_t>(32, 28);
    std::string rows;
    // Southern row first. A change in the number of columns also changes both counts of 16.
    for (int32_t r = 3; r >= 1; --r) {
        put_big<int32_t>(rows, 16);
        for (int32_t c = 1; c <= 4; ++c) put_big(rows, value_at(c, r));
        put_big<int32_t>(rows, 16);
    }
    return {"framed grid", 2, {"framed.dat", text_of(h) + rows + std::string(80, '\0')}, {}};
}

inline std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (const auto line : lines) text.append(line).append("\r\n");
    return text;
}

// Each keyword line is followed by its value on the next line. #POINTS and #ROWS match the three
// data lines of four values, and the -9999 in the second data line equals #DUMMY, so the sample
// contains a null.
inline FormatSample gxf() {
    const std::string text =
        crlf({"#TITLE",   "sample grid",   "#POINTS",  "4",           "#ROWS",     "3",      "#PTSEPARATION",
              "10",       "#RWSEPARATION", "20",       "#ROTATION",   "0",         "#SENSE", "1",
              "#XORIGIN", "100",           "#YORIGIN", "-200",        "#DUMMY",    "-9999",  "#TRANSFORM",
              "1, 0",     "#GRID",         "1 2 3 4",  "5 -9999 7 8", "9 10 11 12"});
    return {"GXF", 3, {"grid.gxf", text}, {}};
}

inline FormatSample pcidsk() {
    // Eighteen blocks of 512 bytes, blank wherever no field is placed.
    std::string file(18 * 512, ' ');
    // Columns count from 1, as in the offsets below. The text replaces as many characters as it
    // has, so the file keeps its size.
    const auto put = [&file](std::size_t column, std::string_view text) {
        file.replace(column - 1, text.size(), text);
    };
    put(1, "PCIDSK  ");
    put(305, "8");
    put(337, "2");
    put(353, "6");
    put(361, "BAND");
    put(377, "1");
    put(385, "4");
    put(393, "3");
    put(409, "30");
    put(425, "30.0D+00");
    put(441, "9");
    put(457, "2");
    put(513, "channel 1");
    // The first byte of block 9, the block number written at column 441.
    const std::size_t slot = 8 * 512 + 1;
    put(slot, "L150");
    // The segment starts at block 11 and has 8 blocks, so it ends with block 18, the last of the
    // file.
    put(slot + 12, "         11");
    put(slot + 23, "        8");
    // Block 11 starts 10 x 512 bytes into the file, and the fields follow 1024 bytes further on:
    // column 12 x 512 + 1 = 6145.
    const std::size_t geo = 11 * 512 + 512 + 1;
    put(geo, "POLY");
    put(geo + 16, "PIX");
    put(geo + 212, "500000");
    put(geo + 1642, "6.0E6");
    // The false marks the sample as not importable, so the sweeps only read its header.
    return {"PCIDSK", 4, {"image.pix", file}, {}, false};
}

// Both layouts get the same 36 bytes, 4 columns x 3 rows x 3 bands; the layout word, the file
// names and the format code are what differ.
inline FormatSample esri_raster(bool pixel_interleaved) {
    const std::string header = std::string("nrows 3\nncols 4\nnbands 3\nnbits 8\nxdim 10\nydim 20\nulxmap 100\n") +
                               "ulymap 500\nlayout " + (pixel_interleaved ? "BIP" : "BIL") + "\nbandrowbytes 4\n";
    std::string pixels;
    // The bytes run from 0 to 35 x 7 = 245, all different, and those above 127 would show up as
    // negative if read as signed.
    for (int k = 0; k < 36; ++k) pixels.push_back(static_cast<char>(k * 7));
    const std::string stem = pixel_interleaved ? "image_bip" : "image_bil";
    return {pixel_interleaved ? "ESRI BIP" : "ESRI BIL",
            pixel_interleaved ? 6 : 5,
            {stem + (pixel_interleaved ? ".bip" : ".bil"), pixels},
            {{stem + ".hdr", header}},
            false};
}

// A line with each text at its column (from 1).
inline std::string placed(std::initializer_list<std::pair<std::size_t, std::string_view>> fields) {
    std::string line;
    for (const auto& [column, text] : fields) {
        // The line grows with blanks just far enough for this text, so fields may come in any
        // order and gaps stay blank.
        if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
        line.replace(column - 1, text.size(), text);
    }
    return line;
}

inline FormatSample encoded_text() {
    // The blank at column 130 only stretches the line to 130 characters.
    std::string out = placed({{1, "$$GRID$$"}, {9, "   3"}, {13, "   2"}, {29, "   3"}, {130, " "}}) + "\r\n";
    out += placed({{1, "header"}, {15, "   3"}, {19, "   1"}, {41, "100"}, {51, "250"}, {71, "120"}, {81, "240"}}) +
           "\r\n";
    out += " \r\n";
    out += placed({{1, "10"}, {11, "10"}, {31, "0"}, {41, "-5"}, {51, "7"}, {71, "-77"}}) + "\r\n";
    // Each data line is a number in four characters, then three groups of three equal characters,
    // such as ::: and ;;; and <<<.
    out += "   1:::;;;<<<\r\n   2===>>>???\r\n";
    return {"encoded text grid", 7, {"encoded.txt", out}, {}};
}

// Header and values are both big-endian, hence the last argument of float_rows. The limits 0 to 40
// and 0 to 30 span 4 and 3 whole steps of 10, so they are the outer edges of the cells, unlike the
// framed sample, whose limits span one step less.
inline FormatSample bgd() {
    ByteRecord h(512);
    h.text(0, "$$BGD");
    h.big<float>(88, 0);
    h.big<float>(92, 40);
    h.big<float>(96, 0);
    h.big<float>(100, 30);
    h.big<int32_t>(112, 3);
    h.big<int32_t>(116, 4);
    h.big<float>(120, 10);
    h.big<float>(124, 10);
    h.big<float>(144, -3);
    h.big<float>(148, 8.5f);
    h.big<float>(232, -99999);
    return {"BGD", 8, {"grid.bgd", text_of(h) + float_rows(4, 3, false, true)}, {}};
}

// The header names 4 columns and 3 rows, and the rows that follow have to keep to that. The values
// run from -29.5 to 17.5, so none of them equals the nodata value.
inline FormatSample arcinfo() {
    const std::string text =
        "ncols 4\nnrows 3\nxllcorner 100.5\nyllcorner -20\ncellsize 2.5\nnodata_value -9999\n" + text_rows(4, 3);
    return {"ArcInfo ASCII", 9, {"grid.asc", text}, {}};
}

inline FormatSample header_4096() {
    ByteRecord h(4096);
    h.little<float>(0, 25);
    h.little<float>(4, 4);
    h.little<float>(8, 3);
    h.little<float>(12, 1000);
    h.little<float>(16, 2000);
    std::string columns;  // stored by columns from the west, southern value first
    // The order is therefore 5.5, -4.5, -14.5 for the western column (rows 3, 2, 1), then 6.5 and
    // on to the east.
    for (int32_t c = 1; c <= 4; ++c)
        for (int32_t r = 3; r >= 1; --r) put_little(columns, value_at(c, r));
    return {"4096-byte header grid", 10, {"grid.g4k", text_of(h) + columns}, {}};
}

// A 240-byte little-endian header, with its float fields from 188 on spaced 8 bytes apart, the 3
// rows before the 4 columns. Even the counts are floats.
inline FormatSample tool() {
    ByteRecord h(240);
    h.text(0, "TOOL");
    h.little<float>(180, -9999);
    h.little<float>(188, 3);
    h.little<float>(196, 4);
    h.little<float>(204, 500);
    h.little<float>(212, -300);
    h.little<float>(220, 2);
    h.little<float>(228, 4);
    return {"TOOL grid", 11, {"grid.tool", text_of(h) + float_rows(4, 3)}, {}};
}

// The header is 130 bytes with a two-character tag, so its floats start at offset 2 and are not
// aligned for direct access. The values are 16-bit integers, southern row first.
inline FormatSample k_grid() {
    ByteRecord h(130);
    h.text(0, "K?");
    h.little<float>(2, 3);  // rows
    h.little<float>(6, 4);  // columns
    h.little<float>(10, 10);
    h.little<float>(14, 100);
    h.little<float>(18, -40);
    h.little<float>(22, 70);
    h.little<float>(38, 2.5f);
    h.little<float>(42, 1.5f);
    h.little<float>(102, -32767);
    std::string rows;  // one extra element before each block of 64
    for (int32_t r = 3; r >= 1; --r) {
        // Four columns fit in one block of 64, so a row has a single extra element and takes 2 + 4
        // x 2 = 10 bytes. Wider rows would need one more for each further block.
        put_little<int16_t>(rows, 0);
        for (int32_t c = 1; c <= 4; ++c) put_little(rows, static_cast<int16_t>(c * 10 - r * 7));
    }
    return {"K grid", 12, {"grid.k", text_of(h) + rows}, {}};
}

// The limits agree with the 4 x 3 size at a step of 10: 0 to 30 and 200 to 220. Sixty blanks
// follow the last row, so the file is longer than its values need.
inline FormatSample surfer6_text() {
    const std::string text = "DSAA\r\n4 3\r\n0 30\r\n200 220\r\n-3.5 12\r\n" + text_rows(4, 3, "\r\n");
    return {"Surfer 6 text", 13, {"text6.grd", text + std::string(60, ' ')}, {}};
}

// The header is the tag, two 16-bit counts and six doubles: 4 + 4 + 48 = 56 bytes, with the values
// right behind it, southern row first. It shares code 13 with the text form; the tag tells them
// apart.
inline FormatSample surfer6_binary() {
    ByteRecord h(56);
    h.text(0, "DSBB");
    h.little<int16_t>(4, 4);
    h.little<int16_t>(6, 3);
    const double fields[] = {0, 30, 200, 220, -3.5, 12};
    for (std::size_t k = 0; k < 6; ++k) h.little<double>(8 + 8 * k, fields[k]);
    return {"Surfer 6 binary", 13, {"binary6.grd", text_of(h) + float_rows(4, 3, true) + std::string(20, '\0')}, {}};
}

// Three sections, each a four-character tag, a 32-bit length and that many bytes of content. The
// lengths leave out the 8 bytes of tag and length, so they must be updated with the content.
inline FormatSample surfer7() {
    std::string file;
    ByteRecord version(12);
    version.text(0, "DSRB");
    version.little<int32_t>(4, 4);
    version.little<int32_t>(8, 1);
    file += text_of(version);
    ByteRecord grid(80);
    grid.text(0, "GRID");
    // Two 32-bit counts and eight doubles: 8 + 64 = 72, which with tag and length makes the 80
    // bytes of the record.
    grid.little<int32_t>(4, 72);
    grid.little<int32_t>(8, 3);
    grid.little<int32_t>(12, 4);
    const double fields[] = {0.5, -20, 2.5, 0.5, -7, 9, 0, 1.70141e38};
    for (std::size_t k = 0; k < 8; ++k) grid.little<double>(16 + 8 * k, fields[k]);
    file += text_of(grid);
    ByteRecord data(8);
    data.text(0, "DATA");
    // The values are doubles, so 4 x 3 of them take 96 bytes.
    data.little<int32_t>(4, 8 * 4 * 3);
    file += text_of(data);
    for (int32_t r = 3; r >= 1; --r)
        for (int32_t c = 1; c <= 4; ++c) put_little(file, static_cast<double>(value_at(c, r)));
    return {"Surfer 7", 14, {"grid7.grd", file}, {}};
}

// An SRTM tile: 1201 x 1201 big-endian 16-bit posts, only its first rows written (the rest
// zeros, sparse where the file system allows).
inline FormatSample srtm() {
    std::string posts;
    // Two rows of posts between -40 and 56, so negative heights occur too.
    for (int32_t k = 0; k < 2 * 1201; ++k) put_big(posts, static_cast<int16_t>(k % 97 - 40));
    // The full size of 2,884,802 bytes is kept, because a tile has no header and its size tells
    // how many posts it has.
    posts.resize(2 * 1201 * 1201, '\0');
    // Only the size and the name are read before the posts.
    return {"SRTM tile", 16, {"N45E006.hgt", posts}, {}, true, 64};
}

// A DTED tile of 4 columns by 3 posts; its size makes it a 1201-post tile.
inline FormatSample dted() {
    // The 20 characters of the start and 27 blanks put the number of columns at column 48 and the
    // number of posts at column 52.
    std::string head = "UHL10060000E0450000N" + std::string(27, ' ') + "0004" + "0003";
    head.resize(80, ' ');
    std::string file = head;
    // The three header records take 80 + 648 + 2700 = 3428 bytes; the columns of posts start right
    // after them.
    file.resize(3428, ' ');
    for (int32_t c = 1; c <= 4; ++c) {
        // Each column has 8 bytes in front of its posts, beginning with 0xAA, and 4 bytes behind
        // them: 18 bytes for 3 posts.
        put_big<int32_t>(file, static_cast<int32_t>(0xAA000000u) + c);
        put_big<int32_t>(file, c);
        for (int32_t r = 3; r >= 1; --r) {
            const int32_t v = c * 10 - r * 13;
            // Heights are sign and magnitude, not two's complement: the southern post of column 1
            // is 10 - 39 = -29, stored as 0x801D.
            put_big(file, static_cast<uint16_t>(v < 0 ? 0x8000 | -v : v));
        }
        put_big<int32_t>(file, 0);
    }
    file.resize(3428 + 2 * 1201 * 601 + 2, '\0');
    // The size decides before the header is read: shorter cuts all fail alike.
    return {"DTED tile", 16, {"e006n45.dt1", file}, {}, true, 128};
}

// The values have no header of their own: size, position and byte order are in the companion.
// LSBFIRST has to agree with the little-endian output of float_rows. The 80 zero bytes make the
// file longer than the 48 bytes of values.
inline FormatSample esri_float() {
    const std::string header =
        "ncols 4\nnrows 3\nxllcorner 100.5\nyllcorner -20\ncellsize 2.5\nnodata_value -9999\nbyteorder LSBFIRST\n";
    return {"ESRI float grid", 18, {"grid.flt", float_rows(4, 3) + std::string(80, '\0')}, {{"grid.hdr", header}}};
}

// The tag takes five bytes, so the fields start at the odd offset 5. The values are placed by the
// end of the file rather than behind a fixed header.
inline FormatSample trailing_data() {
    ByteRecord h(300);
    h.text(0, "XXXXX");
    h.little<float>(5, 30);
    h.little<float>(9, 20);
    h.little<int16_t>(13, 3);  // rows
    h.little<int16_t>(15, 4);  // columns
    h.little<float>(17, -1000);
    h.little<float>(21, 4000);
    for (std::size_t at : {41, 45, 49, 53}) h.little<float>(at, 1);
    std::string file = text_of(h);
    // Drops the last 48 bytes so that the 12 floats take their place and the file ends at 300
    // bytes again. A grid of another size needs another cut.
    file.resize(300 - 48);
    for (int32_t c = 1; c <= 4; ++c)
        for (int32_t r = 3; r >= 1; --r) put_little(file, value_at(c, r));
    return {"trailing-data grid", 19, {"grid.trl", file}, {}};
}

// Everything is a double, the counts included. They fit the steps and limits: (106 - 100) / 2 + 1
// = 4 columns and (-30 + 40) / 5 + 1 = 3 rows. The values go southern row first.
inline FormatSample vulcan64() {
    ByteRecord h(592);
    const double fields[] = {4, 3, 2, 5, 100, 106, -40, -30, -12.5, 880.25};
    for (std::size_t k = 0; k < 10; ++k) h.little<double>(8 * k, fields[k]);
    std::string file = text_of(h);
    for (int32_t r = 3; r >= 1; --r)
        for (int32_t c = 1; c <= 4; ++c) put_little(file, static_cast<double>(value_at(c, r)));
    return {"Vulcan 64-bit grid", 20, {"grid.v64", file}, {}};
}

// Counts are 32-bit integers and the geometry doubles, but the values are floats. The limits fit
// the steps: 7.5 / 2.5 + 1 = 4 columns and 1.4 / 0.7 + 1 = 3 rows.
inline FormatSample vulcan32() {
    ByteRecord h(892);
    h.little<int32_t>(0, 4);
    h.little<int32_t>(4, 3);
    h.little<double>(12, 1000.5);
    h.little<double>(20, 1008);
    h.little<double>(28, 0.5);
    h.little<double>(36, 1.9);
    h.little<double>(60, 2.5);
    h.little<double>(68, 0.7);
    return {"Vulcan 32-bit grid", 22, {"grid.v32", text_of(h) + float_rows(4, 3)}, {}};
}

// A classic COARDS netCDF grid of 4 columns by 3 rows, y given north first.
inline FormatSample netcdf() {
    std::string f = std::string("CDF\x01", 4);
    // Writes the true length, then pads with NULs to a multiple of 4: "Conventions" has a length
    // of 11 and takes 12 bytes. Testing the size of the whole file works because each item starts
    // on such a boundary.
    const auto name = [&f](std::string_view text) {
        put_big(f, static_cast<int32_t>(text.size()));
        f += text;
        while (f.size() % 4 != 0) f.push_back('\0');
    };
    put_big<int32_t>(f, 0);   // records
    put_big<int32_t>(f, 10);  // dimensions
    put_big<int32_t>(f, 2);
    name("x");
    put_big<int32_t>(f, 4);
    name("y");
    put_big<int32_t>(f, 3);
    put_big<int32_t>(f, 12);  // global attributes
    put_big<int32_t>(f, 1);
    name("Conventions");
    put_big<int32_t>(f, 2);
    // The length of the text that follows, without its padding.
    put_big<int32_t>(f, 13);
    f += "COARDS/CF-1.0";
    while (f.size() % 4 != 0) f.push_back('\0');
    put_big<int32_t>(f, 11);  // variables
    put_big<int32_t>(f, 3);
    // Where each variable's data offset is stored in the header; the offsets are known only once
    // the whole header is written.
    std::vector<std::size_t> begin_fields;
    struct Variable {
        std::string_view name;
        std::vector<int32_t> dimensions;
        int32_t type;
        std::vector<double> range;
        int32_t size;
    };
    // Dimensions are indices into the list above, slowest first: z is {1, 0}, rows of y with x
    // running fastest. Sizes are in bytes: 4 and 3 doubles for x and y (32 and 24), 12 floats for
    // z (48).
    const Variable variables[] = {{"x", {0}, 6, {0, 30}, 32}, {"y", {1}, 6, {-20, 0}, 24}, {"z", {1, 0}, 5, {}, 48}};
    for (const auto& v : variables) {
        name(v.name);
        put_big(f, static_cast<int32_t>(v.dimensions.size()));
        for (const int32_t d : v.dimensions) put_big(f, d);
        put_big<int32_t>(f, 12);
        put_big<int32_t>(f, 1);
        // Type 6 is double and 5 is float. The coordinates carry their range, while z has a fill
        // value of its own type instead.
        if (v.type == 6) {
            name("actual_range");
            put_big<int32_t>(f, 6);
            put_big<int32_t>(f, 2);
            for (const double r : v.range) put_big(f, r);
        } else {
            name("_FillValue");
            put_big<int32_t>(f, 5);
            put_big<int32_t>(f, 1);
            put_big(f, -99.0f);
        }
        put_big(f, v.type);
        put_big(f, v.size);
        // Remembers the place of the offset, which is 0 until set_begin fills it in.
        begin_fields.push_back(f.size());
        put_big<int32_t>(f, 0);
    }
    // Puts the current end of the file into a header field, so it must run just before that
    // variable's data is appended. Four bytes replace four, and nothing behind them moves.
    const auto set_begin = [&f](std::size_t field) {
        std::string begin;
        put_big(begin, static_cast<int32_t>(f.size()));
        f.replace(field, 4, begin);
    };
    set_begin(begin_fields[0]);
    for (const double x : {0.0, 10.0, 20.0, 30.0}) put_big(f, x);
    set_begin(begin_fields[1]);
    // The coordinates descend although actual_range is given as -20 to 0; this makes the first row
    // of z the northern one.
    for (const double y : {0.0, -10.0, -20.0}) put_big(f, y);
    set_begin(begin_fields[2]);
    f += float_rows(4, 3, false, true);
    return {"netCDF", 21, {"grid.nc", f + std::string(120, '\0')}, {}};
}

}  // namespace samples

// Every input format, the two Geosoft layouts and the two Surfer 6 forms apart.
inline std::vector<FormatSample> format_samples() {
    using namespace samples;
    // Some samples share a format code (2, 13 and 16 occur twice), so `what` is the name to tell
    // them apart by. The list is copied into the vector, including the SRTM and DTED tiles of
    // about 2.9 and 1.4 million bytes. A new format has to be added here to reach the sweeps.
    return {er_mapper(),      geosoft(), framed(),  gxf(),         pcidsk(),     esri_raster(false), esri_raster(true),
            encoded_text(),   bgd(),     arcinfo(), header_4096(), tool(),       k_grid(),           surfer6_text(),
            surfer6_binary(), surfer7(), srtm(),    dted(),        esri_float(), trailing_data(),    vulcan64(),
            netcdf(),         vulcan32()};
}

}  // namespace zoradid::testing

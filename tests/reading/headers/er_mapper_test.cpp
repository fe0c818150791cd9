/*
 * Checks how ER Mapper text headers become grid descriptors. Most tests start from ers_header, a
 * complete header for 3 columns by 2 rows, and insert, replace or remove lines before read_header
 * reads the file. Keywords are found line by line, and some are counted: at least seven counted
 * lines are needed for success, which is why even the shortest accepted headers here have seven.
 * What the text leaves out stays as the caller had it or gets a default. Two tests also read files
 * made by gdal_translate, if that tool is installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "reading/headers/header_call.hpp"
#include "reading/import/import_support.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// `text` without the line that contains `key`.
std::string without_line(std::string text, const std::string& key) {
    // The key has to occur, and its line has to end with a newline. Only the first match goes, and
    // case matters. On the first line rfind gives npos, and adding 1 wraps it to 0, the start of
    // the text.
    const auto at = text.find(key);
    const auto start = text.rfind('\n', at) + 1;
    text.erase(start, text.find('\n', at) + 1 - start);
    return text;
}

// A header whose registration point, cell type, byte order and extra lines are chosen per test.
std::string ers_header(const std::string& registration = "", const std::string& cell_info = "",
                       const std::string& extra = "") {
    // Case, tabs and blanks around "=" vary on purpose, as in "rasterinfo begin" and
    // "YDIMENSION\t= 10", since the reader must accept them all. With empty arguments just the
    // seven counted lines needed are present: null value, two cell sizes, two counts, easting and
    // northing. The extra text comes before the raster block and the cell lines inside it.
    return "DatasetHeader Begin\n"
           "\tVersion = \"6.0\"\n"
           "\tDataSetType = ERStorage\n"
           "\tDataType = Raster\n"
           "\tCoordinateSpace Begin\n"
           "\t\tDatum = \"RAW\"\n"
           "\t\tCoordinateType = EN\n"
           "\tCoordinateSpace End\n" +
           extra + "  rasterinfo begin\n" + cell_info +
           "    NullCellValue= -9999\n"
           "\t\tCellInfo Begin\n"
           "\t\t\tXdimension =    10\n"
           "\t\t\tYDIMENSION\t= 10\n"
           "\t\tCellInfo End\n"
           "\t\tNrOfLines = 2\n"
           "\t\tnrofcellsperline = 3\n"
           "\t\tRegistrationCoord Begin\n"
           "\t\t\tEastings = 1000\n"
           "\t\t\tNorthings = 2000\n" +
           registration +
           "\t\tRegistrationCoord End\n"
           "\tRasterInfo End\n"
           "DatasetHeader End\n";
}

// The registration point (1000, 2000) belongs to a position in cells from the upper left corner of
// the grid. By default it is that corner, so the first node is at 1000 + 5 and 2000 - 5. At cell
// 0.5 it is the first node itself. With OriginCellY = 2 the corner lies two cells higher, and the
// top node is at 2000 + 20 - 5 = 2015. The axes are independent, as the last case shows.
TEST(ErMapperHeader, RegistrationPointPlacesTheNodes) {
    TempDir dir;
    struct Case {
        std::string registration;
        // In the order x_min, x_max, y_min, y_max.
        std::array<float, 4> extents;
    };
    for (const auto& c : std::vector<Case>{
             {"", {1005, 1025, 1985, 1995}},
             {"RegistrationCellX = 0.5\nRegistrationCellY = 0.5\n", {1000, 1020, 1990, 2000}},
             {"OriginCellX = 0\nOriginCellY = 2\n", {1005, 1025, 2005, 2015}},
             {"RegistrationCellX = 0.5\n", {1000, 1020, 1985, 1995}},
         }) {
        const auto call = read_header<float>(dir.write("g.ers", ers_header(c.registration)));
        ASSERT_EQ(call.status, 0) << c.registration;
        const auto d = call.descriptor();
        EXPECT_EQ(d.reals.x_min, c.extents[0]) << c.registration;
        EXPECT_EQ(d.reals.x_max, c.extents[1]) << c.registration;
        EXPECT_EQ(d.reals.y_min, c.extents[2]) << c.registration;
        EXPECT_EQ(d.reals.y_max, c.extents[3]) << c.registration;
        EXPECT_EQ(d.ints.orientation, -2);
        EXPECT_EQ(d.ints.columns, 3);
        EXPECT_EQ(d.ints.rows, 2);
        EXPECT_EQ(d.reals.cell_x, 10);
        EXPECT_EQ(d.reals.file_null, -9999);
        EXPECT_EQ(d.reals.display_max, -9999);  // no statistics: the file's null
        EXPECT_EQ(d.ints.bands, 1);
        EXPECT_EQ(d.ints.band, 1);
        EXPECT_EQ(d.ints.data_offset, 0);
        EXPECT_EQ(d.ints.value_type, 1);
        EXPECT_EQ(d.ints.sign_class, 1);
    }
}

// Minutes are sixtieths of a degree: 145:30 is 145.5, and half a cell of 0.25 further east is the
// first node, 145.625. Three more cells give 146.375. In latitude, -37:15 is -37.25 and the upper
// node lies half a cell south, at -37.375.
TEST(ErMapperHeader, GeographicRegistrationInDegreesMinutesSeconds) {
    TempDir dir;
    const std::string header =
        "DatasetHeader Begin\n CoordinateType = LL\n CellType = IEEE4ByteReal\n Xdimension = 0.25\n"
        " Ydimension = 0.25\n NrOfLines = 2\n NrOfCellsPerLine = 4\n Longitude = 145:30:0.0\n"
        " Latitude = -37:15:0.0\nDatasetHeader End\n";
    const auto call = read_header<double>(dir.write("ll.ers", header));
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.reals.x_min, 145.625);
    EXPECT_EQ(d.reals.x_max, 146.375);
    EXPECT_EQ(d.reals.y_min, -37.625);
    EXPECT_EQ(d.reals.y_max, -37.375);
    EXPECT_EQ(d.reals.file_null, 0.0);  // the caller's: no NullCellValue line

    // Before the CoordinateType line, or with another type, the angles count for nothing.
    const std::string early =
        "Longitude = 145:30:0\nLatitude = -37:15:0\nCoordinateType = LL\nCellType = IEEE4ByteReal\n"
        "Xdimension = 1\nYdimension = 1\nNrOfLines = 2\nNrOfCellsPerLine = 4\n";
    // Without the two angles only five counted lines are left, too few for success.
    EXPECT_EQ(read_header<float>(dir.write("e.ers", early)).status, -2005);
    // A minus sign makes the angle negative also with 0 degrees.
    const std::string minus_zero =
        "CoordinateType = LATLONG\nCellType = IEEE4ByteReal\nXdimension = 1\nYdimension = 1\nNrOfLines = 1\n"
        "NrOfCellsPerLine = 1\nLongitude = -0:30:0\nLatitude = 10:6\n";
    // The sign has to be taken from the text, because -0 degrees compares equal to 0 as a number.
    // Read as +0.5, the first node would come out at 1.
    const auto z = read_header<float>(dir.write("z.ers", minus_zero)).descriptor();
    EXPECT_EQ(z.reals.x_min, -0.5f + 0.5f);  // registration cell (0, 0): half a cell east
    // Absent seconds count as zero: 10:6 is 10.1. The single row has its node half a cell south of
    // that.
    EXPECT_FLOAT_EQ(z.reals.y_min, 10.1f - 0.5f);
}

// MSBFirst makes the value type negative, as in -1 and -3, while LSBFirst or no ByteOrder line
// leaves it positive. Without a CellType line the cells are taken as 4-byte reals. Unsigned types
// give sign class 0. For the 32-bit integer types the null value is divided by 1000 along with the
// cells, so -9999 becomes -9.999.
TEST(ErMapperHeader, CellTypesAndByteOrder) {
    TempDir dir;
    struct Case {
        std::string cell_info;
        int32_t value_type, sign_class;
        float null;
    };
    for (const auto& c : std::vector<Case>{
             {"", 1, 1, -9999},
             {"CellType = IEEE4ByteReal\nByteOrder = MSBFirst\n", -1, 1, -9999},
             {"CellType = Signed16BitInteger\nByteOrder = MSBFirst\n", -3, 1, -9999},
             {"CellType = Unsigned8BitInteger\nByteOrder = LSBFirst\n", 4, 0, -9999},
             {"CellType = IEEE8ByteReal\n", 5, 1, -9999},
             {"CellType = Integer\n", 2, 1, -9.999f},  // 32-bit cells hold thousandths
             {"CellType = Unsigned32BitInteger\n", 2, 0, -9.999f},
         }) {
        const auto d = read_header<float>(dir.write("c.ers", ers_header("", c.cell_info))).descriptor();
        EXPECT_EQ(d.ints.value_type, c.value_type) << c.cell_info;
        EXPECT_EQ(d.ints.sign_class, c.sign_class) << c.cell_info;
        EXPECT_EQ(d.reals.file_null, c.null) << c.cell_info;
    }
}

// Very low nulls are replaced by the library's null value, including -1.0e+75, which no float can
// hold. The limit depends on the precision: -1.0E32 is replaced in the float reader but kept in
// the double one.
TEST(ErMapperHeader, NullCellValues) {
    TempDir dir;
    const auto with_null = [&](const std::string& value) {
        std::string header = ers_header();
        header.replace(header.find("-9999"), 5, value);
        return dir.write("n.ers", header);
    };
    for (const std::string value : {"-1.0e+75", "-1.0E+75", "-3.0E38", "-1.0E32"}) {
        EXPECT_EQ(read_header<float>(with_null(value)).descriptor().reals.file_null, null_value) << value;
        EXPECT_EQ(read_header<double>(with_null(value)).descriptor().reals.file_null,
                  value == "-1.0E32" ? -1.0e32 : static_cast<double>(null_value))
            << value;
    }
    EXPECT_EQ(read_header<double>(with_null("-99999")).descriptor().reals.file_null, -99999);
    // The line still counts as a keyword although its value is unreadable, so the call succeeds.
    const auto none = read_header<float>(with_null("none"));
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.descriptor().reals.file_null, 0);  // a field that is no number reads as 0
}

// The same caller's values go into both calls. The first header just reaches the seven counted
// lines, with ByteOrder not among them, and the row count it lacks stays at the caller's 6. The
// second has six and fails before the nodes are placed, so x_min is the bare easting, x_max is the
// caller's 77 and the orientation is not yet -2.
TEST(ErMapperHeader, TooFewKeywordsFail) {
    TempDir dir;
    HeaderCall<float> in;
    in.rgr[6] = 5;   // RGR(7)
    in.rgr[1] = 77;  // RGR(2)
    in.igr[8] = 6;   // IGR(9)
    // Seven counted lines remain without NrOfLines; without NullCellValue too, six.
    const std::string header =
        without_line(ers_header("", "CellType = Signed16BitInteger\nByteOrder = MSBFirst\n"), "NrOfLines");
    const auto still = read_header(dir.write("a.ers", header), in);
    EXPECT_EQ(still.status, 0);
    EXPECT_EQ(still.descriptor().ints.rows, 6);
    const auto call = read_header(dir.write("b.ers", without_line(header, "NullCellValue")), in);
    EXPECT_EQ(call.status, -2005);
    const auto d = call.descriptor();
    EXPECT_EQ(d.reals.x_min, 1000);  // the registration point as read
    EXPECT_EQ(d.reals.x_max, 77);
    EXPECT_EQ(d.reals.file_null, 5);
    EXPECT_EQ(d.ints.orientation, 1);
    EXPECT_EQ(d.ints.value_type, 3);  // not yet marked big-endian
    EXPECT_EQ(d.ints.file_columns, 3);

    // An empty line ends nothing: the keywords after it count.
    std::string spaced = ers_header();
    // Two empty lines, one ended by LF and one by CRLF, placed before a keyword whose value is
    // checked below.
    spaced.insert(spaced.find("\t\tNrOfLines"), "\n\r\n");
    const auto after_empty = read_header<float>(dir.write("c.ers", spaced));
    EXPECT_EQ(after_empty.status, 0);
    EXPECT_EQ(after_empty.descriptor().ints.rows, 2);
}

// Names from BandId blocks are stored in upper case in the order they appear, and a band without a
// name gets its number in a field of two characters, "Band  3" but "Band 12". Entries beyond the
// band count must stay untouched, which shows as 512 asterisks.
TEST(ErMapperHeader, BandNamesDatumAndProjection) {
    TempDir dir;
    const std::string bands =
        "NrOfBands = 3\nBandId Begin\n\tValue = \"Red\"\nBandId End\nBandId Begin\n Value = \"Green\"\n"
        "BandId End\n";
    auto call = read_header<float>(dir.write("b.ers", ers_header("", bands)));
    ASSERT_EQ(call.status, 0);
    EXPECT_EQ(call.descriptor().ints.bands, 3);
    EXPECT_EQ(call.band_text(1), "RED");
    EXPECT_EQ(call.band_text(2), "GREEN");
    EXPECT_EQ(call.band_text(3), "Band  3");
    EXPECT_EQ(call.band_text(4), std::string(512, '*'));

    call = read_header<float>(dir.write("t.ers", ers_header("", "NrOfBands = 12\n")));
    EXPECT_EQ(call.band_text(9), "Band  9");
    EXPECT_EQ(call.band_text(12), "Band 12");
    EXPECT_EQ(call.band_text(13), std::string(512, '*'));

    // A single band is named after datum and projection. This Datum line comes after the "RAW" one
    // in the coordinate block, so the later value wins.
    const std::string quoted = "Datum = \"WGS84\"\nProjection = \"GEODETIC\"\n";
    EXPECT_EQ(read_header<float>(dir.write("q.ers", ers_header("", "NrOfBands = 1\n", quoted))).band_text(1),
              "WGS84/GEODETIC");
    // Without quotes the value begins right after the "=", so its leading blank is kept.
    const std::string bare = "Datum = WGS84\nProjection = GEODETIC\n";
    EXPECT_EQ(read_header<float>(dir.write("u.ers", ers_header("", "NrOfBands = 1\n", bare))).band_text(1),
              " WGS84/ GEODETIC");
}

TEST(ErMapperHeader, SkippedBlocksAndKeywordsInValues) {
    TempDir dir;
    // WarpControl gets no End line of its own. HeaderOffset stands after "RegionInfo End" and must
    // still be read, while the easting and cell size inside the block must not reach the result.
    const std::string warp = "WarpControl Begin\nEastings = 1\nXdimension = 3\nRegionInfo End\nHeaderOffset = 128\n";
    const auto d = read_header<float>(dir.write("w.ers", ers_header("", "", warp))).descriptor();
    EXPECT_EQ(d.reals.x_min, 1005);
    EXPECT_EQ(d.reals.cell_x, 10);
    EXPECT_EQ(d.ints.data_offset, 128);

    // A Name line whose value mentions NORTHINGS sets the northing from its value text.
    std::string named = ers_header();
    // Replacing zero characters inserts the line before Version.
    named.replace(named.find("\tVersion"), 0, "\tName = \"northings.ers\"\n");
    // The search is case-sensitive, so it passes over "northings.ers" in the new line and removes
    // the real northing.
    named = without_line(named, "\tNorthings");
    // The quoted name is no number and reads as 0, so the top node is half a cell below that, 0 -
    // 5 = -5. The line also makes up the seventh counted keyword.
    EXPECT_EQ(read_header<float>(dir.write("n.ers", named)).descriptor().reals.y_max, -5);
}

TEST(ErMapperHeader, DoublePrecisionReaderKeepsSixtyFourBits) {
    TempDir dir;
    std::string header = ers_header();
    // Only the Xdimension line has this run of blanks, so the y size stays 10.
    header.replace(header.find("=    10"), 7, "= 0.1");
    const std::string name = dir.write("p.ers", header);
    EXPECT_EQ(read_header<double>(name).descriptor().reals.cell_x, 0.1);
    EXPECT_EQ(read_header<float>(name).descriptor().reals.cell_x, 0.1f);
    // Written out in steps, first node and then two cells, because the comparison is exact and
    // another order of operations could round differently.
    EXPECT_EQ(read_header<double>(name).descriptor().reals.x_max, (1000 + 0.5 * 0.1) + 2 * 0.1);
}

// The corner and cell size in the ASCII file fix the expected nodes: -500 + 12.5 = -487.5, and
// three cells of 25 further -412.5; in y 250 + 12.5 = 262.5 and two cells further 312.5.
TEST(ErMapperHeader, FileWrittenByGdal) {
    if (!tool_available("gdal_translate")) GTEST_SKIP() << "gdal_translate is not available";
    TempDir dir;
    // 4 columns by 3 rows, corner (-500, 250), cells 25 by 25, a null in the middle.
    const std::string ascii = dir.write("in.asc",
                                        "ncols 4\nnrows 3\nxllcorner -500\nyllcorner 250\ncellsize 25\n"
                                        "NODATA_value -9999\n1.5 -2 3 4\n5 -9999 7 -8\n9 10 11 -12.25\n");
    const std::string ers = dir.file("out.ers");
    const std::string command = "gdal_translate -q -of ERS -ot Float32 " + ascii + " " + ers;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto call = read_header<double>(ers);
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.columns, 4);
    EXPECT_EQ(d.ints.rows, 3);
    EXPECT_EQ(d.ints.value_type, 1);
    EXPECT_EQ(d.ints.orientation, -2);
    EXPECT_EQ(d.reals.cell_x, 25);
    EXPECT_EQ(d.reals.cell_y, 25);
    EXPECT_EQ(d.reals.x_min, -487.5);  // the centres of the outer cells
    EXPECT_EQ(d.reals.x_max, -412.5);
    EXPECT_EQ(d.reals.y_min, 262.5);
    EXPECT_EQ(d.reals.y_max, 312.5);
    EXPECT_EQ(d.reals.file_null, -9999);

    // Imported, the rows come northern first with the null marked.
    auto imported = read_header<float>(ers).descriptor();
    ASSERT_EQ(run_import(ers, dir.file("native.grd"), imported), 0);
    const NativeFile native(dir.file("native.grd"));
    EXPECT_EQ(native.row(1), (std::vector<float>{1.5f, -2, 3, 4}));
    EXPECT_EQ(native.row(2), (std::vector<float>{5, null_value, 7, -8}));
    EXPECT_EQ(native.row(3), (std::vector<float>{9, 10, 11, -12.25f}));
    EXPECT_EQ(imported.reals.x_min, -487.5f);
    EXPECT_EQ(imported.reals.y_max, 312.5f);
}

TEST(ErMapperHeader, NumbersLongerThanTwentyCharacters) {
    TempDir dir;
    std::string header = ers_header();
    // The exponent lies beyond the twentieth character, so a number cut there would read as 5 and
    // not as 500000.
    header.replace(header.find("Eastings = 1000"), 15, "Eastings = 5.00000000000000000000e+05");
    const std::string name = dir.write("long.ers", header);
    EXPECT_EQ(read_header<double>(name).descriptor().reals.x_min, 5.0e5 + 0.5 * 10);
    EXPECT_EQ(read_header<float>(name).descriptor().reals.x_min, 5.0e5f + 0.5f * 10);

    // GDAL writes the lowest float as its null in 22 characters: below the library's null
    // value, it becomes that (cut to 20 characters it was -3.4028).
    if (!tool_available("gdal_translate")) GTEST_SKIP() << "gdal_translate is not available";
    // The grid itself does not matter, only the null value that the command below asks GDAL to
    // write into the header.
    const std::string ascii = dir.write("in.asc", "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n1 2\n");
    const std::string ers = dir.file("lowest.ers");
    const std::string command =
        "gdal_translate -q -of ERS -ot Float32 -a_nodata -3.4028234663852886e+38 " + ascii + " " + ers;
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_header<double>(ers).descriptor().reals.file_null, static_cast<double>(null_value));
    EXPECT_EQ(read_header<float>(ers).descriptor().reals.file_null, null_value);
}

}  // namespace
}  // namespace zoradid::testing

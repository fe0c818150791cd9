// Every routine of the export list called through the loaded library under each of its names
// (plain; and _NAME@BYTES on Windows), with small arguments made here and a check that the
// call did its work. Each routine is found by its prototype in the public header, so a wrong
// argument count or type does not compile; under stdcall a wrong byte count in a decorated
// name would unbalance the stack, which calls under both names bring out.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <numbers>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "imaging/imaging_fixtures.hpp"
#include "models/model_fixture.hpp"
#include "platform/file.hpp"
#include "support/format_samples.hpp"
#include "support/library_loader.hpp"
#include "support/temp_dir.hpp"
#include "writing/export_fixture.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

// The export list: each name with the byte count of its arguments.
std::map<std::string, int> listed_exports() {
    // If the list cannot be opened, the map stays empty and every lookup in entries() fails its
    // expectation, so the tests do not pass by having nothing to do.
    std::ifstream in(ZORADID_EXPORT_LIST_PATH);
    std::map<std::string, int> list;
    for (std::string line; std::getline(in, line);) {
        // An entry starts with a capital letter in the first column; blank lines and lines that
        // begin with anything else are passed over.
        if (line.empty() || line[0] < 'A' || line[0] > 'Z') continue;
        std::istringstream fields(line);
        std::string name;
        int bytes = 0;
        // Both fields must be read for an entry to count, and emplace keeps the first entry if a
        // name comes twice.
        if (fields >> name >> bytes) list.emplace(name, bytes);
    }
    return list;
}

const LoadedLibrary& library() {
    // Loaded at the first use and kept until the program ends, so the function pointers handed out
    // by entries() and plain() stay valid in every test.
    static const LoadedLibrary loaded;
    return loaded;
}

// The routines some test has called under their names, for the check that none is left out.
std::set<std::string>& called_routines() {
    // Held inside the function so that it is built at its first use, whichever test comes first.
    static std::set<std::string> called;
    return called;
}

// The bytes a routine's arguments take on the stack of a 32-bit host: four per pointer and per
// text length, as the decorated names count them.
template <class Result, class... Arguments>
constexpr int argument_bytes(Result(ZORADID_CALL*)(Arguments...)) {
    // Pointers count as four bytes even when the test itself is a 64-bit program. Values passed
    // directly are rounded up to a multiple of four: an int32_t gives (4 + 3) / 4 * 4 = 4, a
    // double (8 + 3) / 4 * 4 = 8. The leading 0 makes an empty argument list come to 0.
    return (0 + ... + (std::is_pointer_v<Arguments> ? 4 : (static_cast<int>(sizeof(Arguments)) + 3) / 4 * 4));
}

// The routine `name` under each of its exported names, with its header prototype.
template <class Function>
std::vector<std::pair<std::string, Function*>> entries(const std::string& name) {
    // A static of a template exists once per instantiation, so the list is read once for each
    // distinct prototype, not once per call.
    static const auto list = listed_exports();
    std::vector<std::pair<std::string, Function*>> found;
    const auto listed = list.find(name);
    EXPECT_NE(listed, list.end()) << name << " is not in the export list";
    EXPECT_TRUE(library().loaded());
    // With nothing to call, the caller's loop over the result simply does not run; the failure has
    // already been recorded by the expectations above.
    if (listed == list.end() || !library().loaded()) return found;
    // The null pointer only carries the prototype into the template and is not called. This
    // compares the byte count in the list with the one that follows from the header, so a changed
    // signature is noticed on 64-bit hosts too.
    EXPECT_EQ(listed->second, argument_bytes(static_cast<Function*>(nullptr))) << name << ": the listed byte count";
    // The name is noted at the lookup, not at the call, so a test that asks for a routine's
    // entries has to run through all of them.
    called_routines().insert(name);
    // Each exported spelling is looked up by itself. A missing one is a failure, but the spellings
    // that were found are still returned and tested.
    for (const auto& exported : exported_names(name, listed->second)) {
        auto* function = library().find<Function>(exported);
        EXPECT_NE(function, nullptr) << exported;
        if (function != nullptr) found.emplace_back(exported, function);
    }
    return found;
}

// The routine under its plain name, for preparing a call's inputs.
template <class Function>
Function* plain(const std::string& name) {
    // Unlike entries(), this does not add the name to called_routines(): using a routine to
    // prepare the input of another does not count as a test of it.
    auto* function = library().find<Function>(name);
    EXPECT_NE(function, nullptr) << name;
    return function;
}

// Name and prototype come from one token, decltype(NAME) from the public header and #NAME as the
// text to look up, so the two cannot drift apart.
#define EACH(NAME) entries<decltype(NAME)>(#NAME)
#define PLAIN(NAME) plain<decltype(NAME)>(#NAME)

// After a whole run, every listed routine has been called.
class EveryRoutineCalled : public ::testing::Environment {
public:
    void TearDown() override {
        // Under a test filter many routines are left out on purpose, so the check is made only
        // when the filter is the default that selects all tests.
        if (std::string(GTEST_FLAG_GET(filter)) != "*") return;
        for (const auto& [name, bytes] : listed_exports())
            EXPECT_TRUE(called_routines().count(name) == 1) << name << " is called by no test";
    }
};
// The initialiser runs before main and so registers the environment ahead of the tests. GoogleTest
// takes ownership of the object and calls its TearDown after the last test; the pointer itself is
// not needed again.
[[maybe_unused]] auto* const every_routine_called = ::testing::AddGlobalTestEnvironment(new EveryRoutineCalled);

// A text argument: the text blank-padded by four, and its length.
std::string text(const std::string& name) { return padded(name, name.size() + 4); }
// The length includes the four blanks added by text(), so each successful call also shows that
// trailing blanks are not taken as part of a file name. Lengths are passed by value, right after
// their text.
int32_t length(const std::string& t) { return static_cast<int32_t>(t.size()); }

// A file shorter than `count` gives a shorter string, which then fails the caller's comparison
// instead of throwing.
std::string first_bytes(const std::string& name, std::size_t count) { return TempDir::read(name).substr(0, count); }
int64_t size_of(const std::string& name) { return static_cast<int64_t>(TempDir::read(name).size()); }

// The length of the row buffers handed to the row routines; the tests look only at the leading
// values that belong to the small grid.
constexpr std::size_t row_cells = 20480;

// ---------------------------------------------------------------------------------------
// A native grid of 6 x 5 nodes one unit apart, node (0, 0) in the south-west, made through
// the library from an ArcInfo ASCII grid: value c^2 + 2.5 r at column c and row r (from 1, r
// from the south), no data at column 3, row 2.

constexpr int32_t columns = 6, rows = 5;

// Column and row weigh differently, so swapped or mirrored axes change the values. The lowest is 1
// + 2.5 = 3.5 at (1, 1), the highest 36 + 12.5 = 48.5 at (6, 5).
float value_at(int32_t c, int32_t r) {
    return c == 3 && r == 2 ? null_value : static_cast<float>(c * c) + 2.5f * static_cast<float>(r);
}

std::string arcinfo_text() {
    // The corner given is that of the cell, half a cell outside the first node: -0.5 with a cell
    // size of 1 puts that node at 0.
    std::string out = "ncols 6\nnrows 5\nxllcorner -0.5\nyllcorner -0.5\ncellsize 1\nnodata_value -9999\n";
    // The format lists the northern row first, while value_at counts rows from the south, hence
    // the descending loop.
    for (int32_t r = rows; r >= 1; --r) {
        for (int32_t c = 1; c <= columns; ++c) {
            const float v = value_at(c, r);
            std::ostringstream number;
            // The null value of the native grid is turned into the -9999 that the header text
            // declares, so the import has to translate it back.
            number << (v > -1.0e30f ? v : -9999.0f);
            out += number.str() + (c < columns ? " " : "\n");
        }
    }
    return out;
}

// Integers, reals and texts as GRDRDH fills them. The texts are one block of 16 entries of 512
// blanks, whose entry length goes along in the call. The status starts at 99, a value no test
// expects back, so a routine that leaves it unwritten is noticed.
struct Header {
    std::array<int32_t, 15> igr{};
    std::array<float, 22> rgr{};
    std::string pixstr = std::string(16 * 512, ' ');
    int32_t status = 99;
};

Header header_of(const std::string& name) {
    Header h;
    const std::string t = text(name);
    PLAIN(GRDRDH)(t.data(), length(t), h.igr.data(), h.rgr.data(), h.pixstr.data(), 512, &h.status);
    return h;
}

// Imports `source` (described by `h`) into the native grid `target` over its whole extent.
int32_t import(const std::string& source, Header h, const std::string& target,
               decltype(GRDRDG)* grdrdg = PLAIN(GRDRDG)) {
    // The descriptor came in by value, so whatever the routine does to it stays out of the
    // caller's copy. The last parameter lets a test pass the entry it is checking, while the
    // fixtures fall back on the plain name.
    const std::string s = text(source), g = text(target);
    // The first four reals are the extent in x and then in y. Passing them back as the window,
    // with a step of 1 in both directions, imports every node.
    const float xmin = h.rgr[0], xmax = h.rgr[1], ymin = h.rgr[2], ymax = h.rgr[3];
    const int32_t skip = 1;
    int32_t ierr = 99;
    grdrdg(s.data(), length(s), g.data(), length(g), h.igr.data(), h.rgr.data(), &xmin, &xmax, &skip, &ymin, &ymax,
           &skip, &ierr);
    return ierr;
}

// The native grid `leaf` in `dir` and its descriptor in both geometries, display range 0..40.
struct NativeFixture {
    // The full path of the grid file, without padding; callers pad it with text() before passing
    // it on.
    std::string name;
    Header header;
};

NativeFixture native_grid(const TempDir& dir, const std::string& leaf = "g.grd") {
    const std::string source = dir.write(leaf + ".asc", arcinfo_text());
    // The order matters here: the ASCII file is written, its descriptor read, and the import
    // driven by that descriptor.
    const Header h = header_of(source);
    EXPECT_EQ(h.status, 0);
    NativeFixture grid{dir.file(leaf), {}};
    EXPECT_EQ(import(source, h, grid.name), 0);
    // The descriptor is read again from the native file, because the one used for the import
    // describes the ASCII source; the routines under test need the one that matches the file they
    // open.
    grid.header = header_of(grid.name);
    EXPECT_EQ(grid.header.status, 0);
    // Reals 13 and 14 are the display range. Its upper end of 40 lies below the highest value,
    // 48.5, so some nodes fall outside it, which the histogram test relies on.
    grid.header.rgr[13] = 0;
    grid.header.rgr[14] = 40;
    return grid;
}

std::array<float, 64> slope_sines() {
    // Sines of 64 angles spaced pi / 64 apart and centred on zero. The first is -31.5 pi / 64,
    // about -88.6 degrees, and the last is its mirror image, so the table is antisymmetric and
    // stays short of -1 and 1.
    std::array<float, 64> s{};
    for (int k = 0; k < 64; ++k)
        s[static_cast<std::size_t>(k)] = static_cast<float>(std::sin((k - 31.5) * std::numbers::pi / 64));
    return s;
}

std::vector<int32_t> equalisation() {
    // Five tables of 4096 classes, each mapping a class to its own number counted from 1: entry
    // 4095 holds 4096, and entry 4096 starts the next table at 1. Equalisation can therefore be
    // switched on without reordering the colours.
    std::vector<int32_t> cell(4096 * 5);
    for (std::size_t k = 0; k < cell.size(); ++k) cell[k] = static_cast<int32_t>(k % 4096) + 1;
    return cell;
}

// GRD2BMP of the grid into `bmp` at `depth` bits, through `grd2bmp`.
int32_t render(const NativeFixture& grid, const std::string& bmp, int32_t depth,
               decltype(GRD2BMP)* grd2bmp = PLAIN(GRD2BMP)) {
    const std::string g = text(grid.name), b = text(bmp);
    // A copy, because the fixture is const here and shared by many calls; anything the routine
    // writes to the integers is dropped.
    auto igr = grid.header.igr;
    const int32_t hstequ = 1, numpal = 256;
    const auto cell = equalisation();
    const auto palette = ramp_palette();
    int32_t ierr = 99;
    grd2bmp(g.data(), length(g), b.data(), length(b), igr.data(), grid.header.rgr.data(), &hstequ, cell.data(), &numpal,
            palette.data(), &depth, &ierr);
    return ierr;
}

int32_t derive(const NativeFixture& grid, const std::string& drv, decltype(GRDDRV)* grddrv = PLAIN(GRDDRV)) {
    // The bitmap test also needs slopes and gets them through the default entry; the analysis test
    // passes each exported entry in turn.
    const std::string g = text(grid.name), d = text(drv);
    int32_t ierr = 99;
    grddrv(g.data(), length(g), grid.header.igr.data(), grid.header.rgr.data(), d.data(), length(d), &ierr);
    return ierr;
}

// ---------------------------------------------------------------------------------------
// Grid reading

TEST(EveryExport, HeadersAndImport) {
    TempDir dir;
    const FormatSample arcinfo = samples::arcinfo();
    const std::string source = dir.write(arcinfo.grid.leaf, arcinfo.grid.bytes);
    // A name of nothing but blanks is an empty name once trimmed. It must be told apart from a
    // name that is there but has no file: the former gives -1, the latter -1002.
    const std::string s = text(source), blank = "    ";
    for (const auto& [name, grdrdh] : EACH(GRDRDH)) {
        Header h;
        grdrdh(s.data(), length(s), h.igr.data(), h.rgr.data(), h.pixstr.data(), 512, &h.status);
        EXPECT_EQ(h.status, 0) << name;
        // Integer 0 is the format, 9 for this ArcInfo sample; integers 7 and 8 are the columns and
        // rows, 4 by 3, which the size of the imported grid is checked against further down.
        EXPECT_EQ(h.igr[0], 9) << name;
        EXPECT_EQ(h.igr[7], 4) << name;
        EXPECT_EQ(h.igr[8], 3) << name;
        EXPECT_EQ(h.rgr[4], 2.5f) << name;
        grdrdh(blank.data(), length(blank), h.igr.data(), h.rgr.data(), h.pixstr.data(), 512, &h.status);
        EXPECT_EQ(h.status, -1) << name;
        const std::string missing = text(dir.file("none.asc"));
        grdrdh(missing.data(), length(missing), h.igr.data(), h.rgr.data(), h.pixstr.data(), 512, &h.status);
        EXPECT_EQ(h.status, -1002) << name;
    }
    // The same descriptor layout, with the reals in double precision.
    for (const auto& [name, read_grid_header] : EACH(READ_GRID_HEADER)) {
        std::array<int32_t, 15> igr{};
        std::array<double, 22> rgr{};
        std::string pixstr(16 * 512, ' ');
        int32_t ierr = 99;
        read_grid_header(s.data(), length(s), igr.data(), rgr.data(), pixstr.data(), 512, &ierr);
        EXPECT_EQ(ierr, 0) << name;
        EXPECT_EQ(igr[0], 9) << name;
        EXPECT_EQ(rgr[4], 2.5) << name;
        EXPECT_EQ(rgr[6], -9999.0) << name;
        read_grid_header(blank.data(), length(blank), igr.data(), rgr.data(), pixstr.data(), 512, &ierr);
        EXPECT_EQ(ierr, -1) << name;
    }
    const Header h = header_of(source);
    ASSERT_EQ(h.status, 0);
    for (const auto& [name, grdrdg] : EACH(GRDRDG)) {
        const std::string target = dir.file("work.grd");
        EXPECT_EQ(import(source, h, target, grdrdg), 0) << name;
        // A header of 512 bytes and a four-byte real for each of the 4 x 3 nodes: 560 bytes.
        EXPECT_EQ(size_of(target), 512 + 4 * 4 * 3) << name;
        // The output may not be the input.
        EXPECT_EQ(import(source, h, source, grdrdg), -1) << name;
        // The refused call must not have touched the source, which is why the bytes are compared
        // after it.
        EXPECT_EQ(TempDir::read(source), arcinfo.grid.bytes) << name;
    }
}

TEST(EveryExport, DecodeVulcanBinary) {
    // As a big-endian IEEE double, 3F F0 followed by zeros is 1.0. The second array is BF F0
    // followed by zeros in reverse byte order, -1.0. The differing signs show that each call read
    // its own array, and the wrong byte order would give neither value.
    const char one_big[8] = {'\x3F', '\xF0', 0, 0, 0, 0, 0, 0};
    const char one_little[8] = {0, 0, 0, 0, 0, 0, '\xF0', '\xBF'};
    const int32_t big = 1, little = 0;
    for (const auto& [name, decode] : EACH(DECODE_VULCAN_BINARY)) {
        EXPECT_EQ(decode(one_big, 8, &big), 1.0) << name;
        EXPECT_EQ(decode(one_little, 8, &little), -1.0) << name;
    }
}

TEST(EveryExport, RowAccessThroughHandles) {
    TempDir dir;
    const NativeFixture grid = native_grid(dir);
    auto file = platform::File::open(grid.name, platform::Access::read_write);
    ASSERT_TRUE(file.has_value());
    // The row routines take the open file as an integer handle, passed by address like their other
    // numbers, so the file has to stay open until the loops are done.
    const int32_t unit = file->handle().value();
    const auto& igr = grid.header.igr;
    const auto& rgr = grid.header.rgr;
    int32_t line = 2;
    const int32_t no_line = 0;
    const auto writers = EACH(GRDWRL);
    const auto readers = EACH(GRDRDL);
    for (const auto& [write_name, grdwrl] : writers) {
        for (const auto& [read_name, grdrdl] : readers) {
            std::vector<float> row(row_cells, 0.0f);
            std::iota(row.begin(), row.begin() + columns, static_cast<float>(10 * line));
            int32_t ierr = 99;
            grdwrl(&unit, igr.data(), rgr.data(), &line, row.data(), &ierr);
            EXPECT_EQ(ierr, 0) << write_name;
            // Filled with a value that is in none of the rows, so a reader that returns 0 without
            // reading is caught.
            std::vector<float> back(row_cells, -1.0f);
            grdrdl(&unit, igr.data(), rgr.data(), &line, back.data(), &ierr);
            EXPECT_EQ(ierr, 0) << read_name;
            EXPECT_TRUE(std::equal(row.begin(), row.begin() + columns, back.begin())) << write_name << read_name;
            // Lines count from 1, so 0 is the nearest line number out of range; reader and writer
            // must both refuse it.
            grdrdl(&unit, igr.data(), rgr.data(), &no_line, back.data(), &ierr);
            EXPECT_EQ(ierr, -1) << read_name;
            grdwrl(&unit, igr.data(), rgr.data(), &no_line, row.data(), &ierr);
            EXPECT_EQ(ierr, -1) << write_name;
            ++line;
        }
    }
    // Closed before the file is read back by name, so the comparison sees all that was written.
    ASSERT_TRUE(file->close());
    // The rows written are in the file at their places.
    const std::string bytes = TempDir::read(grid.name);
    float first = 0;
    std::memcpy(&first, bytes.data() + 512 + 4 * columns, 4);
    EXPECT_EQ(first, 20.0f);

    // A derivative file of the grid's size: its header, then per row the x and the y codes.
    std::string drv(512, '\0');
    drv[0] = 2;
    // Position k holds 100 + k, so a value that is read tells where it came from; the grid has 30
    // nodes and two codes for each.
    for (int32_t k = 0; k < 2 * columns * rows; ++k) samples::put_little<int16_t>(drv, static_cast<int16_t>(100 + k));
    auto slopes = platform::File::open(dir.write("g.drv", drv), platform::Access::read);
    ASSERT_TRUE(slopes.has_value());
    const int32_t slope_unit = slopes->handle().value(), third = 3;
    for (const auto& [name, drvrdl] : EACH(DRVRDL)) {
        std::vector<int16_t> x(row_cells, -1), y(row_cells, -1);
        int32_t ierr = 99;
        drvrdl(&slope_unit, igr.data(), rgr.data(), &third, x.data(), y.data(), &ierr);
        EXPECT_EQ(ierr, 0) << name;
        EXPECT_EQ(x[0], 100 + 2 * 2 * columns) << name;
        EXPECT_EQ(y[0], 100 + 2 * 2 * columns + columns) << name;
        drvrdl(&slope_unit, igr.data(), rgr.data(), &no_line, x.data(), y.data(), &ierr);
        EXPECT_EQ(ierr, -1) << name;
    }
    ASSERT_TRUE(slopes->close());

    // Line 2 of the BIL raster: three band lines of four bytes 7 k.
    const FormatSample bil = samples::esri_raster(false);
    const std::string raster = dir.write(bil.grid.leaf, bil.grid.bytes);
    dir.write(bil.companions[0].leaf, bil.companions[0].bytes);
    // The companion file was written first, since the raster's description is looked for beside it
    // when the header is read.
    Header r = header_of(raster);
    ASSERT_EQ(r.status, 0);
    auto pixels = platform::File::open(raster, platform::Access::read);
    ASSERT_TRUE(pixels.has_value());
    const int32_t pixel_unit = pixels->handle().value(), second = 2, red = 1, green = 2, blue = 3;
    for (const auto& [name, bytrdl] : EACH(BYTRDL)) {
        std::vector<int16_t> x(row_cells, -1), y(row_cells, -1), z(row_cells, -1);
        int32_t ierr = 99;
        bytrdl(&pixel_unit, r.igr.data(), r.rgr.data(), &second, &red, &green, &blue, x.data(), y.data(), z.data(),
               &ierr);
        EXPECT_EQ(ierr, 0) << name;
        EXPECT_EQ(x[1], 13 * 7) << name;
        EXPECT_EQ(y[1], 17 * 7) << name;
        EXPECT_EQ(z[1], 21 * 7) << name;
        auto not_raster = r.igr;
        // With integer 0 set to the ArcInfo format, the descriptor no longer names a byte raster,
        // and the routine must refuse it although the file behind the handle is the same.
        not_raster[0] = 9;
        bytrdl(&pixel_unit, not_raster.data(), r.rgr.data(), &second, &red, &green, &blue, x.data(), y.data(), z.data(),
               &ierr);
        EXPECT_EQ(ierr, -1) << name;
    }
    ASSERT_TRUE(pixels->close());
}

// ---------------------------------------------------------------------------------------
// Numerical and colour primitives

TEST(EveryExport, Colours) {
    // Room for 4096 rows of three columns. The count passed with it is 0, so the colours have to
    // come from the grey scheme and not from this table.
    const std::vector<float> no_table(4096 * 3, 0.0f);
    const int32_t grey = 1, none = 0;
    const float shade = 0, contrast = 1;
    for (const auto& [name, clcrgb] : EACH(CLCRGB)) {
        for (const auto& [value, expected] : {std::pair{-2.0f, 0.0f}, std::pair{-0.5f, 1.0f}}) {
            // Starting at 0.5, which is neither expected result, shows that all three outputs are
            // written in both cases.
            float red = 0.5f, green = 0.5f, blue = 0.5f;
            clcrgb(&value, &shade, &contrast, &grey, &none, no_table.data(), &red, &green, &blue);
            EXPECT_EQ(red, expected) << name << " at " << value;
            EXPECT_EQ(green, expected) << name << " at " << value;
            EXPECT_EQ(blue, expected) << name << " at " << value;
        }
    }
    const std::vector<int32_t> coldef(256, 0);
    const float theta = 45, phi = 45;
    for (const auto& [name, colormap] : EACH(COLORMAP)) {
        int32_t count = 0;
        // 256 rows of three colours stored column after column: red from 0, green from 256, blue
        // from 512. The filling of -7 shows which rows the routine left alone.
        std::vector<int32_t> rgb(768, -7);
        colormap(&grey, &theta, &phi, coldef.data(), &none, no_table.data(), &count, rgb.data());
        EXPECT_EQ(count, 238) << name;
        EXPECT_EQ(rgb[0], 255) << name;    // row 1 white
        EXPECT_EQ(rgb[512], 255) << name;  // its blue
        EXPECT_EQ(rgb[1], 0) << name;      // row 2 black
        EXPECT_EQ(rgb[238], -7) << name;   // rows beyond untouched
    }
    // The two directions are paired by position, so a plain entry is checked with a plain one and
    // a decorated entry with a decorated one. The round trip must bring the starting colour back.
    const auto rgbhsv = EACH(RGBHSV);
    const auto hsvrgb = EACH(HSVRGB);
    for (std::size_t k = 0; k < rgbhsv.size() && k < hsvrgb.size(); ++k) {
        float red = 1, green = 0, blue = 0, h = 0, s = 0, v = 0;
        rgbhsv[k].second(&red, &green, &blue, &h, &s, &v);
        // Pure red has the value 0.577 here, not the 1 that taking the largest component would
        // give.
        EXPECT_NEAR(v, 1 / std::sqrt(3.0f), 1e-5f) << rgbhsv[k].first;
        float r2 = -1, g2 = -1, b2 = -1;
        hsvrgb[k].second(&h, &s, &v, &r2, &g2, &b2);
        EXPECT_NEAR(r2, 1, 1e-5f) << hsvrgb[k].first;
        EXPECT_NEAR(g2, 0, 1e-5f) << hsvrgb[k].first;
        EXPECT_NEAR(b2, 0, 1e-5f) << hsvrgb[k].first;
    }
    const auto rgbhsl = EACH(RGBHSL);
    const auto hslrgb = EACH(HSLRGB);
    for (std::size_t k = 0; k < rgbhsl.size() && k < hslrgb.size(); ++k) {
        const float red = 1, green = 1, blue = 0;
        float h = 0, s = 0, v = 0;
        rgbhsl[k].second(&red, &green, &blue, &h, &s, &v);
        // The hue is not in degrees: yellow, at 60 degrees on the usual colour wheel, is 1.
        EXPECT_NEAR(h, 1, 1e-5f) << rgbhsl[k].first;  // yellow
        float r2 = -1, g2 = -1, b2 = -1;
        hslrgb[k].second(&h, &s, &v, &r2, &g2, &b2);
        EXPECT_NEAR(r2, 1, 1e-5f) << hslrgb[k].first;
        EXPECT_NEAR(g2, 1, 1e-5f) << hslrgb[k].first;
        EXPECT_NEAR(b2, 0, 1e-5f) << hslrgb[k].first;
    }
}

// The square 0..10 x 0..10.
constexpr std::array<double, 4> square_x{0, 10, 10, 0}, square_y{0, 0, 10, 10};

template <class Real>
std::vector<double> square_table(Real) {
    // Five doubles for each corner and five more, (4 + 1) * 5 = 25. The table is in double
    // precision for the single-precision routines as well.
    std::vector<double> table(5 * 5, 0.0);
    int32_t ncorn = 4;
    // Only the type of the argument counts, not its value: it picks the routine that builds the
    // table, so each family of polygon tests uses a table from its own builder.
    if constexpr (std::is_same_v<Real, float>) {
        const std::array<float, 4> x{0, 10, 10, 0}, y{0, 0, 10, 10};
        const float eps = 0.001f;
        PLAIN(CNVPOL)(&ncorn, table.data(), x.data(), y.data(), &eps);
    } else {
        const double eps = 0.001;
        PLAIN(CNVPOL8)(&ncorn, table.data(), square_x.data(), square_y.data(), &eps);
    }
    return table;
}

TEST(EveryExport, Polygons) {
    for (const auto& [name, logtst] : EACH(LOGTST)) {
        // A logical not on values where true is -1 and false is 0. The same convention holds for
        // the polygon tests below, where -1 means yes and is not an error code.
        const int32_t zero = 0, negative = -1;
        EXPECT_EQ(logtst(&zero), -1) << name;
        EXPECT_EQ(logtst(&negative), 0) << name;
    }
    const std::vector<double> box{0, 10, 0, 10};
    const auto check_table = [&](const std::string& name, int32_t ncorn, const std::vector<double>& table) {
        EXPECT_EQ(ncorn, 4) << name;
        // The last five places start at 20 and open with the bounding box in the order xmin, xmax,
        // ymin, ymax.
        EXPECT_EQ(std::vector<double>(table.begin() + 20, table.begin() + 24), box) << name;
    };
    for (const auto& [name, cnvpol] : EACH(CNVPOL)) {
        std::vector<double> table(25, -1.0);
        // The corner count is passed by address and looked at again after the call; for this
        // square it must still be 4.
        int32_t ncorn = 4;
        const std::array<float, 4> x{0, 10, 10, 0}, y{0, 0, 10, 10};
        const float eps = 0.001f;
        cnvpol(&ncorn, table.data(), x.data(), y.data(), &eps);
        check_table(name, ncorn, table);
    }
    for (const auto& [name, cnvpol8] : EACH(CNVPOL8)) {
        std::vector<double> table(25, -1.0);
        int32_t ncorn = 4;
        const double eps = 0.001;
        cnvpol8(&ncorn, table.data(), square_x.data(), square_y.data(), &eps);
        check_table(name, ncorn, table);
    }

    const int32_t ncorn = 4;
    const auto table = square_table(0.0f);
    // Combined with y = 5, these give a point in the middle, one to the right of the square, and
    // one on its right-hand side x = 10.
    const float eps = 0.001f, inside = 5, outside = 15, edge = 10;
    for (const auto& [name, inpoly] : EACH(INPOLY)) {
        EXPECT_EQ(inpoly(&inside, &inside, &ncorn, table.data(), &eps), -1) << name;
        EXPECT_EQ(inpoly(&outside, &inside, &ncorn, table.data(), &eps), 0) << name;
    }
    for (const auto& [name, onpoly] : EACH(ONPOLY)) {
        // On the outline is a question apart from inside: the middle of the square must answer 0
        // here although INPOLY answers -1 for it.
        EXPECT_EQ(onpoly(&edge, &inside, &ncorn, table.data(), &eps), -1) << name;
        EXPECT_EQ(onpoly(&inside, &inside, &ncorn, table.data(), &eps), 0) << name;
    }
    // The point (2, 5) is nearest to the side x = 0, at a distance of 2; the other sides are 5 or
    // 8 away.
    const float near_inside = 2;
    for (const auto& [name, dstpoly] : EACH(DSTPOLY))
        EXPECT_NEAR(dstpoly(&ncorn, table.data(), &near_inside, &inside), 2.0f, 1e-5f) << name;
    // The segment from (-5, 5) to (15, 5) starts and ends outside, so it crosses the outline
    // twice, at x = 0 and x = 10, and the crossings must come in the order of travel.
    const float west = -5, east = 15;
    for (const auto& [name, pollin] : EACH(POLLIN)) {
        int32_t npts = -1;
        std::array<float, 6> s{}, t{};
        pollin(&ncorn, table.data(), &eps, &west, &inside, &east, &inside, &npts, s.data(), t.data());
        ASSERT_EQ(npts, 2) << name;
        EXPECT_NEAR(s[0], 0, 1e-4f) << name;
        EXPECT_NEAR(s[1], 10, 1e-4f) << name;
        EXPECT_EQ(t[0], 5) << name;
    }

    const auto table8 = square_table(0.0);
    // The same points in double precision; the narrower tolerances below would expose a detour
    // through single precision.
    const double eps8 = 0.001, inside8 = 5, outside8 = 15, edge8 = 10, near8 = 2, west8 = -5, east8 = 15;
    for (const auto& [name, inpoly8] : EACH(INPOLY8)) {
        EXPECT_EQ(inpoly8(&inside8, &inside8, &ncorn, table8.data(), &eps8), -1) << name;
        EXPECT_EQ(inpoly8(&outside8, &inside8, &ncorn, table8.data(), &eps8), 0) << name;
    }
    for (const auto& [name, onpoly8] : EACH(ONPOLY8)) {
        EXPECT_EQ(onpoly8(&edge8, &inside8, &ncorn, table8.data(), &eps8), -1) << name;
        EXPECT_EQ(onpoly8(&inside8, &inside8, &ncorn, table8.data(), &eps8), 0) << name;
    }
    for (const auto& [name, dstpoly8] : EACH(DSTPOLY8))
        EXPECT_NEAR(dstpoly8(&ncorn, table8.data(), &near8, &inside8), 2.0, 1e-12) << name;
    for (const auto& [name, pollin8] : EACH(POLLIN8)) {
        int32_t npts = -1;
        std::array<double, 6> s{}, t{};
        pollin8(&ncorn, table8.data(), &eps8, &west8, &inside8, &east8, &inside8, &npts, s.data(), t.data());
        ASSERT_EQ(npts, 2) << name;
        EXPECT_NEAR(s[0], 0, 1e-9) << name;
        EXPECT_NEAR(s[1], 10, 1e-9) << name;
    }
}

// A not-a-knot spline reproduces a cubic: knots 0..4 of x^3, the value at 1.5 is 3.375.
template <class Real, class Fit, class Value>
void check_cubic_spline(const std::string& fit_name, Fit fit, const std::string& value_name, Value value) {
    const int32_t n = 5, not_a_knot = 0;
    std::vector<Real> knots{0, 1, 2, 3, 4}, c(4 * 5, 0);
    // Each knot has four places, and the caller supplies only the first, the value. The fit fills
    // in the others where they stand, the slope next to the value, so the same array serves as
    // input to the evaluation.
    for (std::size_t i = 0; i < 5; ++i) c[4 * i] = knots[i] * knots[i] * knots[i];
    fit(&n, knots.data(), c.data(), &not_a_knot, &not_a_knot);
    EXPECT_NEAR(c[4 * 2 + 1], 12, 1e-4) << fit_name;  // slope 3 x^2 at 2
    // Halfway between two knots, so the coefficients are really used and not just a stored value
    // returned.
    const Real at = 1.5;
    EXPECT_NEAR(value(&n, knots.data(), c.data(), &at), 3.375, 1e-4) << value_name;
}

// Interval searches over 1, 2, 3, 4 (reversed for the search in nonincreasing order).
template <class Real, class Search>
void check_search(const std::string& name, Search search, bool reversed) {
    const std::vector<Real> ascending{1, 2, 3, 4}, descending{4, 3, 2, 1};
    const int32_t lxt = 4;
    // 2.5 lies between the second and third entry in either order, so the interval is 2 both
    // times; 0 is smaller than every entry.
    const Real x = 2.5, below = 0;
    int32_t left = 0, mflag = 9;
    search(reversed ? descending.data() : ascending.data(), &lxt, &x, &left, &mflag);
    EXPECT_EQ(left, 2) << name;
    EXPECT_EQ(mflag, 0) << name;
    search(reversed ? descending.data() : ascending.data(), &lxt, &below, &left, &mflag);
    // In ascending order 0 comes before the first entry: interval 1 and flag -1. In descending
    // order it comes after the last: interval 4 and flag 1.
    EXPECT_EQ(left, reversed ? 4 : 1) << name;
    EXPECT_EQ(mflag, reversed ? 1 : -1) << name;
}

TEST(EveryExport, Splines) {
    const auto cubspl = EACH(CUBSPL);
    const auto cubval = EACH(CUBVAL);
    for (std::size_t k = 0; k < cubspl.size() && k < cubval.size(); ++k)
        check_cubic_spline<double>(cubspl[k].first, cubspl[k].second, cubval[k].first, cubval[k].second);
    // The last argument says whether the list runs downwards, which is what sets the two searches
    // apart.
    for (const auto& [name, interv] : EACH(INTERV)) check_search<double>(name, interv, false);
    for (const auto& [name, rinterv] : EACH(RINTERV)) check_search<double>(name, rinterv, true);

    // Under tension, a line through the points with its own end slopes stays that line.
    const auto tcubspl = EACH(TCUBSPL);
    const auto tcubval = EACH(TCUBVAL);
    for (std::size_t k = 0; k < tcubspl.size() && k < tcubval.size(); ++k) {
        const int32_t n = 4, given = 0;
        const std::vector<double> x{0, 1, 2, 4};
        std::vector<double> y(3 * 4, 0.0);
        for (std::size_t i = 0; i < 4; ++i) y[3 * i] = 2 * x[i] + 1;
        const double slope = 2, sigma = 1;
        int32_t ierr = 99;
        tcubspl[k].second(&n, x.data(), y.data(), &slope, &slope, &given, &sigma, &ierr);
        EXPECT_EQ(ierr, 0) << tcubspl[k].first;
        const double at = 3;
        EXPECT_NEAR(tcubval[k].second(&n, x.data(), y.data(), &at), 7, 1e-9) << tcubval[k].first;
        // The knots must increase; 1 after 2 breaks that and gives status 2. The table already
        // holds the earlier fit, which does not matter, as the call is expected to be turned down.
        const std::vector<double> unordered{0, 2, 1, 4};
        tcubspl[k].second(&n, unordered.data(), y.data(), &slope, &slope, &given, &sigma, &ierr);
        EXPECT_EQ(ierr, 2) << tcubspl[k].first;
    }
}

// ---------------------------------------------------------------------------------------
// Grid writing

TEST(EveryExport, GridExport) {
    TempDir dir;
    const NativeFixture grid = native_grid(dir);
    NativeGrid input{grid.name, {}};
    // The fixture keeps its descriptor in structures and the header reader in plain arrays. The
    // bytes are copied over, with the target's size as the limit, so both must have the same
    // element types and order.
    std::memcpy(&input.descriptor.ints, grid.header.igr.data(), sizeof input.descriptor.ints);
    std::memcpy(&input.descriptor.reals, grid.header.rgr.data(), sizeof input.descriptor.reals);
    for (const auto& [name, grdwrg] : EACH(GRDWRG)) {
        for (const int32_t format : {9, 13}) {
            // A new call object for each run, so nothing that one call writes to its many
            // arguments reaches the next.
            ExportCall c;
            c.output = dir.file("out");
            c.format = format;
            c.use(1, input);
            c.window_of(input);
            int32_t ierr = 99;
            grdwrg(c.output.data(), length(c.output), &c.format, &c.intensity, &c.xmin, &c.xmax, &c.ymin, &c.ymax,
                   &c.dx, &c.dy, &c.nx, &c.ny, &c.zmin, &c.zmax, &c.znull, &c.clip_null, c.grid_names.data(),
                   length(c.grid_names), c.derivative_names.data(), length(c.derivative_names), c.grdsel.data(),
                   c.image_handle.data(), c.deriv_handle.data(), &c.first_grid, &c.style, &c.reverse, &c.azimuth,
                   &c.inclination, &c.ncoltab, c.coltab.data(), &c.grid_minimum, &c.grid_maximum, &c.plot_scale,
                   &c.current_palette, &c.equalise, c.dz_hist.data(), c.hist_val.data(), c.base_offset.data(), &c.zone,
                   c.projstr.data(), length(c.projstr), &c.unix_grid, c.igr.data(), c.rgr.data(), c.grid_view.data(),
                   c.numpalette.data(), c.palette.data(), c.sun_sx.data(), c.i2buff.data(), c.rbuff.data(),
                   &c.palette_count, c.colour_rgb.data(), c.coldef.data(), &ierr);
            if (format == 9) {
                EXPECT_EQ(ierr, 0) << name;
                EXPECT_EQ(c.image_handle[1], 1) << name;
                // The extension is added by the routine: the name passed is "out" and the file is
                // "out.asc". The first word is compared without regard to case, and the cast keeps
                // tolower from being given a negative value.
                std::string head = first_bytes(dir.file("out.asc"), 5);
                for (char& ch : head) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                EXPECT_EQ(head, "ncols") << name;
                // Removed so that the next entry has to create the file itself.
                std::filesystem::remove(dir.file("out.asc"));
            } else {
                EXPECT_EQ(ierr, -1) << name << ": no output format 13";
            }
        }
    }
}

TEST(EveryExport, GeosoftGrids) {
    TempDir dir;
    // The second value is the no-data value passed further on, so the extremes must come out as 1
    // and 6, not -9999.
    const std::vector<float> g{1, -9999, 3, 4, 5, 6};
    const std::vector<int16_t> ig{1, -300, 3, 4, 5, 6};
    const int32_t igrid = 0, nc = 3, nr = 2, iglog = 1, idir = 1;
    const float zs = 0, xo = 10, yo = 20, d = 5, dval = -9999;
    const double xo8 = 10, yo8 = 20, d8 = 5;
    const int16_t dval2 = -300;
    const std::string name_of_file = dir.file("g.grd");
    const std::string out = text(name_of_file);
    // Each writer: a 512-byte header and the six values, extremes 1 and 6 of the five.
    const auto check = [&](const std::string& name, float low, float high, int64_t value_bytes) {
        EXPECT_EQ(low, 1) << name;
        EXPECT_EQ(high, 6) << name;
        // Four-byte values make 512 + 24 = 536 bytes, two-byte values 512 + 12 = 524. The file is
        // then deleted, so each entry is judged by its own output.
        EXPECT_EQ(size_of(name_of_file), 512 + 6 * value_bytes) << name;
        std::filesystem::remove(name_of_file);
    };
    for (const auto& [name, geoout] : EACH(GEOOUT)) {
        float low = 0, high = 0;
        geoout(&igrid, out.data(), length(out), &zs, &nc, &nr, g.data(), &xo, &yo, &d, &d, &iglog, &idir, &dval, &low,
               &high);
        check(name, low, high, 4);
    }
    // The values stay in single precision; only the origin and the spacing are passed as doubles.
    for (const auto& [name, geosoft_out] : EACH(GEOSOFT_OUT)) {
        float low = 0, high = 0;
        geosoft_out(&igrid, out.data(), length(out), &zs, &nc, &nr, g.data(), &xo8, &yo8, &d8, &d8, &iglog, &idir,
                    &dval, &low, &high);
        check(name, low, high, 4);
    }
    // The values and their no-data value are 16-bit integers here, yet the extremes still come
    // back as floats.
    for (const auto& [name, geoouti2] : EACH(GEOOUTI2)) {
        float low = 0, high = 0;
        geoouti2(&igrid, out.data(), length(out), &nc, &nr, ig.data(), &xo, &yo, &d, &d, &iglog, &idir, &dval2, &low,
                 &high);
        check(name, low, high, 2);
    }
    for (const auto& [name, geosoft_outi2] : EACH(GEOSOFT_OUTI2)) {
        float low = 0, high = 0;
        geosoft_outi2(&igrid, out.data(), length(out), &nc, &nr, ig.data(), &xo8, &yo8, &d8, &d8, &iglog, &idir, &dval2,
                      &low, &high);
        check(name, low, high, 2);
    }
}

// ---------------------------------------------------------------------------------------
// Grid analysis and imaging

TEST(EveryExport, Analysis) {
    TempDir dir;
    const NativeFixture grid = native_grid(dir);
    const std::string g = text(grid.name), blank = "    ";
    const auto& igr = grid.header.igr;
    const float clip = 1;
    for (const auto& [name, grdstat] : EACH(GRDSTAT)) {
        // A copy for each entry, because the routine writes into the reals: real 9 must hold the
        // minimum afterwards, and a value left by an earlier entry would hide a missing write.
        auto rgr = grid.header.rgr;
        float zmin = 0, zmax = 0, zmean = 0, zstd = 0;
        int32_t ndat = 0, nnull = 0, ierr = 99;
        grdstat(g.data(), length(g), igr.data(), rgr.data(), &zmin, &zmax, &zmean, &zstd, &ndat, &nnull, &ierr);
        EXPECT_EQ(ierr, 0) << name;
        // 6 x 5 = 30 nodes less the one without data. The extremes are 3.5 in the south-west
        // corner and 48.5 in the north-east corner.
        EXPECT_EQ(ndat, columns * rows - 1) << name;
        EXPECT_EQ(nnull, 1) << name;
        EXPECT_EQ(zmin, value_at(1, 1)) << name;
        EXPECT_EQ(zmax, value_at(columns, rows)) << name;
        EXPECT_EQ(rgr[9], zmin) << name;
        grdstat(blank.data(), length(blank), igr.data(), rgr.data(), &zmin, &zmax, &zmean, &zstd, &ndat, &nnull, &ierr);
        EXPECT_EQ(ierr, -1) << name;
    }
    // Counts the nodes within 0..40. Of the 29 with data, four in column 6 exceed 40, which leaves
    // 25; the null node drops out because it lies far below 0.
    int32_t in_display_range = 0;
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= columns; ++c) in_display_range += value_at(c, r) >= 0 && value_at(c, r) <= 40 ? 1 : 0;
    for (const auto& [name, grdhst] : EACH(GRDHST)) {
        auto rgr = grid.header.rgr;
        std::vector<int32_t> cell(4096, -1);
        int32_t ierr = 99;
        grdhst(g.data(), length(g), igr.data(), rgr.data(), &clip, cell.data(), &ierr);
        EXPECT_EQ(ierr, 0) << name;
        // The classes are preset to -1, so any class the routine leaves unwritten makes the sum
        // too small.
        EXPECT_EQ(std::accumulate(cell.begin(), cell.end(), 0), in_display_range) << name;
        grdhst(blank.data(), length(blank), igr.data(), rgr.data(), &clip, cell.data(), &ierr);
        EXPECT_EQ(ierr, -1) << name;
    }
    for (const auto& [name, grdcumhst] : EACH(GRDCUMHST)) {
        auto rgr = grid.header.rgr;
        std::vector<int32_t> cell(4096, -1), cumulative(4096, -1);
        int32_t ierr = 99;
        grdcumhst(g.data(), length(g), igr.data(), rgr.data(), &clip, cell.data(), cumulative.data(), &ierr);
        EXPECT_EQ(ierr, 0) << name;
        // The second table is a class mapping of the kind equalisation() builds: it must not
        // decrease, and its values must stay within 1..4096.
        EXPECT_TRUE(std::is_sorted(cumulative.begin(), cumulative.end())) << name;
        EXPECT_GE(cumulative.front(), 1) << name;
        EXPECT_LE(cumulative.back(), 4096) << name;
        grdcumhst(blank.data(), length(blank), igr.data(), rgr.data(), &clip, cell.data(), cumulative.data(), &ierr);
        EXPECT_EQ(ierr, -1) << name;
    }
    for (const auto& [name, grddrv] : EACH(GRDDRV)) {
        const std::string drv = dir.file("g.drv");
        EXPECT_EQ(derive(grid, drv, grddrv), 0) << name;
        // Two slopes of two bytes for each of the 30 nodes after the 512-byte header: 632 bytes.
        EXPECT_EQ(size_of(drv), 512 + 2 * 2 * columns * rows) << name;
        EXPECT_EQ(derive(grid, grid.name, grddrv), -1) << name << ": the derivative file may not be the grid";
    }

    // Values at nodes: the node's own value; (x, y) of column c, row r from the south.
    const auto node_x = [&](int32_t c) {
        // Reals 16 and 18 are the coordinates of the first node and reals 20 and 21 the spacing,
        // so these coordinates fall on nodes, not on cell edges as the extent in reals 0 to 3
        // does.
        return grid.header.rgr[16] + static_cast<float>(c - 1) * grid.header.rgr[20];
    };
    const auto node_y = [&](int32_t r) {
        return grid.header.rgr[18] + static_cast<float>(r - 1) * grid.header.rgr[21];
    };
    const std::array<float, 2> xs{node_x(2), node_x(5)}, ys{node_y(4), node_y(3)};
    // The two points are column 2, row 4 and column 5, row 3, with values 4 + 10 = 14 and 25 + 7.5
    // = 32.5. They differ in both column and row, so an axis mix-up shows.
    const std::array<float, 2> expected{value_at(2, 4), value_at(5, 3)};
    // With the selector at 0 the values come from the grid file, and the array argument is just a
    // placeholder of one element.
    const int32_t from_file = 0, two = 2, nx = columns, ny = rows, wrong_nx = columns + 1;
    const float no_array = 0;
    for (const auto& [name, grdval] : EACH(GRDVAL)) {
        std::array<float, 2> z{};
        int32_t ierr = 99;
        grdval(&from_file, g.data(), length(g), igr.data(), grid.header.rgr.data(), &no_array, &two, xs.data(),
               ys.data(), z.data(), &ierr);
        EXPECT_EQ(ierr, 0) << name;
        // At a node nothing has to be interpolated, so the values are compared exactly; the
        // bicubic routine below is allowed a small rounding difference.
        EXPECT_EQ(z, expected) << name;
        grdval(&from_file, blank.data(), length(blank), igr.data(), grid.header.rgr.data(), &no_array, &two, xs.data(),
               ys.data(), z.data(), &ierr);
        EXPECT_EQ(ierr, -1) << name;
    }
    for (const auto& [name, bicubic] : EACH(BICUBIC_GRID_INTERPOLATION)) {
        std::array<float, 2> z{};
        int32_t ierr = 0;
        bicubic(&from_file, g.data(), length(g), igr.data(), grid.header.rgr.data(), &nx, &ny, &no_array, &two,
                xs.data(), ys.data(), z.data(), &ierr);
        EXPECT_EQ(ierr, 0) << name;
        EXPECT_NEAR(z[0], expected[0], 1e-4f) << name;
        EXPECT_NEAR(z[1], expected[1], 1e-4f) << name;
        // Seven columns contradict the six in the descriptor, and the call must be refused.
        bicubic(&from_file, g.data(), length(g), igr.data(), grid.header.rgr.data(), &wrong_nx, &ny, &no_array, &two,
                xs.data(), ys.data(), z.data(), &ierr);
        EXPECT_EQ(ierr, -1) << name;
    }
}

TEST(EveryExport, Editing) {
    TempDir dir;
    const NativeFixture grid = native_grid(dir);
    const std::string g = text(grid.name), blank = "    ";
    const auto& igr = grid.header.igr;
    const auto& rgr = grid.header.rgr;
    const std::string sub_name = dir.file("sub.grd"), s = text(sub_name);
    for (const auto& [name, grdsub] : EACH(GRDSUB)) {
        // The window is the grid's whole extent, so the values after the header must be the same
        // byte for byte; the headers are not compared.
        std::array<float, 4> window{rgr[0], rgr[1], rgr[2], rgr[3]};
        int32_t ierr = 99;
        grdsub(g.data(), length(g), igr.data(), rgr.data(), s.data(), length(s), &window[0], &window[1], &window[2],
               &window[3], &ierr);
        EXPECT_EQ(ierr, 0) << name;
        EXPECT_EQ(TempDir::read(sub_name).substr(512), TempDir::read(grid.name).substr(512)) << name;
        // Two units with cells of 1 cover the nodes 0, 1 and 2 at most, too few columns for a grid
        // to be cut out.
        std::array<float, 4> narrow{rgr[0], rgr[0] + 2, rgr[2], rgr[3]};
        grdsub(g.data(), length(g), igr.data(), rgr.data(), s.data(), length(s), &narrow[0], &narrow[1], &narrow[2],
               &narrow[3], &ierr);
        EXPECT_EQ(ierr, -1) << name << ": a window of three columns";
    }
    for (const auto& [name, grdresamp] : EACH(GRDRESAMP)) {
        std::array<float, 4> window{rgr[0], rgr[1], rgr[2], rgr[3]};
        // The cell size equals the grid's own, so every new node falls on an old one and the
        // values must come through unchanged.
        const float same = 1, zero = 0;
        int32_t ierr = 99;
        grdresamp(g.data(), length(g), igr.data(), rgr.data(), s.data(), length(s), &window[0], &window[1], &same,
                  &window[2], &window[3], &same, &ierr);
        EXPECT_EQ(ierr, 0) << name;
        EXPECT_EQ(TempDir::read(sub_name).substr(512), TempDir::read(grid.name).substr(512)) << name;
        grdresamp(g.data(), length(g), igr.data(), rgr.data(), s.data(), length(s), &window[0], &window[1], &zero,
                  &window[2], &window[3], &same, &ierr);
        EXPECT_EQ(ierr, -1) << name << ": a cell size of 0";
    }
    // Masking outside a square about the inner nodes nulls the north-western corner node.
    const std::array<float, 4> px{0.5f, 4.5f, 4.5f, 0.5f}, py{0.5f, 0.5f, 3.5f, 3.5f};
    int32_t ncorn = 4;
    // Five doubles for each corner and five more, as in square_table.
    std::vector<double> polcof(25);
    const float eps = 0.001f;
    PLAIN(CNVPOL)(&ncorn, polcof.data(), px.data(), py.data(), &eps);
    // Mode 1 removes what lies outside the polygon. Its sides run halfway between nodes, from 0.5
    // to 4.5 and from 0.5 to 3.5, so no node is near the outline and only the outer ring of nodes
    // is lost.
    const int32_t outside = 1;
    // The routine changes the grid in place, so the untouched bytes are kept and written back
    // before each entry.
    const std::string original = TempDir::read(grid.name);
    for (const auto& [name, grdmsk] : EACH(GRDMSK)) {
        dir.write("g.grd", original);
        int32_t ierr = 99;
        grdmsk(g.data(), length(g), igr.data(), rgr.data(), &outside, &ncorn, polcof.data(), &eps, &ierr);
        EXPECT_EQ(ierr, 0) << name;
        const std::string masked = TempDir::read(grid.name);
        float corner = 0, inner = 0;
        // The file starts with the northern row, so the first value after the header is the
        // north-western corner at (0, 4), outside the polygon.
        std::memcpy(&corner, masked.data() + 512, 4);
        std::memcpy(&inner, masked.data() + 512 + 4 * (2 * columns + 1), 4);  // column 2, third row from the north
        EXPECT_EQ(corner, null_value) << name;
        EXPECT_EQ(inner, value_at(2, 3)) << name;
        grdmsk(blank.data(), length(blank), igr.data(), rgr.data(), &outside, &ncorn, polcof.data(), &eps, &ierr);
        EXPECT_EQ(ierr, -1) << name;
    }
    // The mask is undone once more, so the header test starts from the original grid.
    dir.write("g.grd", original);
    for (const auto& [name, grdmodify] : EACH(GRDMODIFY)) {
        // All four numbers can be held exactly in single precision, so they can be compared for
        // equality after passing from doubles through the file into the header's floats.
        const double x = 1000, dx = 2.5, y = -40, dy = 3.5;
        int32_t ierr = 99;
        grdmodify(g.data(), length(g), &x, &dx, &y, &dy, &ierr);
        EXPECT_EQ(ierr, 0) << name;
        // Read back from the file, since the call gets no descriptor that it could update.
        const Header h = header_of(grid.name);
        EXPECT_EQ(h.rgr[0], 1000) << name;
        EXPECT_EQ(h.rgr[2], -40) << name;
        EXPECT_EQ(h.rgr[4], 2.5f) << name;
        EXPECT_EQ(h.rgr[5], 3.5f) << name;
        grdmodify(blank.data(), length(blank), &x, &dx, &y, &dy, &ierr);
        EXPECT_EQ(ierr, -1) << name;
    }
}

TEST(EveryExport, Bitmaps) {
    TempDir dir;
    const NativeFixture grid = native_grid(dir);
    const std::string bmp_name = dir.file("out.bmp");
    for (const auto& [name, grd2bmp] : EACH(GRD2BMP)) {
        for (const int32_t depth : {8, 24}) {
            EXPECT_EQ(render(grid, bmp_name, depth, grd2bmp), 0) << name << " at " << depth;
            EXPECT_EQ(first_bytes(bmp_name, 2), "BM") << name;
            // Pixel rows are padded to a multiple of four bytes. At 24 bits 6 x 3 = 18 becomes 20,
            // so the file has 54 + 100 bytes; at 8 bits 6 becomes 8, and a palette of 256
            // four-byte entries comes before the rows.
            EXPECT_EQ(size_of(bmp_name), depth == 24 ? 54 + rows * 20 : 54 + 4 * 256 + rows * 8) << name;
        }
        EXPECT_EQ(render(grid, grid.name, 24, grd2bmp), -1) << name << ": the bitmap may not be the grid";
    }
    const std::string drv = dir.file("g.drv");
    // The shaded bitmaps below read this file, so the test stops here if it could not be made.
    ASSERT_EQ(derive(grid, drv), 0);
    const std::string g = text(grid.name), d = text(drv), b = text(bmp_name);
    const auto cell = equalisation();
    const auto palette = ramp_palette();
    const auto sines = slope_sines();
    const int32_t depth = 24, invcol = 0, hstequ = 1, numpal = 256;
    // The first three are a direction of unit length: 0.25 + 0.25 + 0.5 = 1.
    const float t1 = 0.5f, t2 = 0.5f, t3 = 0.7071f, cmin = -0.7071f, cmax = 1;
    for (const auto& [name, grdsun2bmp] : EACH(GRDSUN2BMP)) {
        for (const bool reversed : {false, true}) {
            // Deleted before each call, so the size check cannot be met by the bitmap of an
            // earlier one.
            std::filesystem::remove(bmp_name);
            auto rgr = grid.header.rgr;
            // With its ends exchanged, the display range runs from 40 down to 0, which must be
            // refused.
            if (reversed) std::swap(rgr[13], rgr[14]);
            int32_t ierr = 99;
            grdsun2bmp(g.data(), length(g), d.data(), length(d), b.data(), length(b), grid.header.igr.data(),
                       rgr.data(), &depth, &invcol, &hstequ, cell.data(), &numpal, palette.data(), &t1, &t2, &t3, &cmin,
                       &cmax, sines.data(), &ierr);
            EXPECT_EQ(ierr, reversed ? -1 : 0) << name << (reversed ? " with a reversed range" : "");
            if (!reversed) {
                EXPECT_EQ(size_of(bmp_name), 54 + rows * 20) << name;
            }
        }
    }
    std::vector<float> coltab(4096 * 3, 0.0f);
    // The table is three columns of 4096 stored one after the other. Row k gets a 1 in column k,
    // so its first three rows are pure red, green and blue; the second pass says it has only one
    // row, too few to be accepted.
    for (int k = 0; k < 3; ++k) coltab[static_cast<std::size_t>(k) * 4096 + static_cast<std::size_t>(k)] = 1;
    for (const auto& [name, grd2bmpcoltab] : EACH(GRD2BMPCOLTAB)) {
        for (const int32_t ncoltab : {3, 1}) {
            std::filesystem::remove(bmp_name);
            int32_t ierr = 99;
            grd2bmpcoltab(g.data(), length(g), b.data(), length(b), grid.header.igr.data(), grid.header.rgr.data(),
                          &hstequ, cell.data(), &numpal, palette.data(), &ncoltab, coltab.data(), &ierr);
            EXPECT_EQ(ierr, ncoltab == 3 ? 0 : -1) << name << " with NCOLTAB " << ncoltab;
            if (ncoltab == 3) {
                EXPECT_EQ(size_of(bmp_name), 54 + rows * 20) << name;
            }
        }
    }

    // IMG2BMP fills the pixel rows of a 24-bit bitmap in colour with sun shading.
    const std::string image = dir.file("image.bmp"), image_text = text(image);
    const int32_t style = 5, intersect = 0, method = 0, invvid = 0, numcol = 256, nband = 3, ncoltab = 0, nx = columns,
                  ny = rows, step = 1, no_columns = 0;
    const float drape = 0, zmin = 0, zmax = 4096;
    const std::array<int32_t, 4> four_invcol{}, imgsel{2, 0, 0, 0}, offsets{}, bands{}, four_hstequ{};
    const std::array<float, 4> zoff{};
    const std::vector<int32_t> coldef(256);
    const std::vector<float> no_table(4096 * 3);
    // The descriptors of four grids lie one after the other, 4 x 15 integers and 4 x 22 reals.
    // Only the first set is filled, as only one grid takes part.
    std::array<int32_t, 60> igr4{};
    std::array<float, 88> rgr4{};
    std::copy(grid.header.igr.begin(), grid.header.igr.end(), igr4.begin());
    std::copy(grid.header.rgr.begin(), grid.header.rgr.end(), rgr4.begin());
    std::array<float, 5> dzhist{};
    dzhist.fill(1.0f / 100);
    // The names travel in one text, each ended by a carriage return; the three empty names stand
    // for the slots not in use.
    const std::string grids = grid.name + "\r\r\r\r", slopes = drv + "\r\r\r\r";
    for (const auto& [name, img2bmp] : EACH(IMG2BMP)) {
        for (const int32_t width : {nx, no_columns}) {
            // The routine works on an existing bitmap, so a new one is made for each pass, and its
            // bytes are kept for the comparison.
            ASSERT_EQ(render(grid, image, 24), 0);
            std::string before = TempDir::read(image);
            int32_t ierr = 99;
            img2bmp(&style, &intersect, &method, &drape, &drape, &invvid, &t1, &t2, &t3, &cmin, &cmax, sines.data(),
                    &depth, four_invcol.data(), &numcol, coldef.data(), &nband, &ncoltab, no_table.data(),
                    imgsel.data(), grids.data(), length(grids), slopes.data(), length(slopes), igr4.data(), rgr4.data(),
                    &width, &ny, &step, &step, offsets.data(), offsets.data(), bands.data(), four_hstequ.data(),
                    cell.data(), dzhist.data(), &zmin, &zmax, zoff.data(), image_text.data(), length(image_text),
                    &ierr);
            const std::string after = TempDir::read(image);
            // On success the file keeps its size and its first 54 bytes while the rest changes;
            // with a width of 0 not a single byte may change.
            if (width == nx) {
                EXPECT_EQ(ierr, 0) << name;
                EXPECT_EQ(after.size(), before.size()) << name;
                EXPECT_EQ(after.substr(0, 54), before.substr(0, 54)) << name << ": the headers are the caller's";
                EXPECT_NE(after, before) << name << ": the pixels are the composition's";
            } else {
                EXPECT_EQ(ierr, -1) << name << " with NX 0";
                EXPECT_EQ(after, before) << name;
            }
        }
    }

    // MRGBMP over one 24-bit layout; IERR is written only on failure.
    const std::string layout = dir.file("layout.bmp");
    ASSERT_EQ(render(grid, layout, 24), 0);
    const std::string merged = dir.file("merged.bmp"), merged_text = text(merged);
    // A row of 12 pixels takes 36 bytes and needs no padding, since (36 + 3) / 4 * 4 is 36 again.
    const int32_t out_nx = 12, out_ny = 10, one = 1, bmpwid = (3 * out_nx + 3) / 4 * 4;
    const float dx = 1, dy = 1, xmin = 0, xmax = 0, ymin = 0, ymax = 10;
    // The tables have 65 slots counted from 0, and the first layout uses slot 1. Hence the offsets
    // of 7 and 3 below, the number of values per slot, and hence at most 64 layouts fit.
    std::vector<float> limits(7 * 65, 0);
    std::vector<int32_t> size(3 * 65, 0), nbhdr(65, 54), ind(65, 0), raswid(65, 0), layout_bands(65, 3);
    limits[7 + 4] = 10;
    limits[7 + 5] = 2;
    limits[7 + 6] = 2;
    size[3 + 1] = columns;
    size[3 + 2] = rows;
    // The layout's own rows are 18 bytes padded to 20, the row length GRD2BMP wrote.
    raswid[1] = (3 * columns + 3) / 4 * 4;
    std::vector<int32_t> colour_ras(257 * 4, 0), colour_rgb(768, 0), layout_palette(257 * 4 * 65, 0);
    const int32_t colour_display = 1, iform = 2, too_many = 65;
    const float xoff = 0, rtl_dx = 1;
    const std::string names = layout + "\r";
    for (const auto& [name, mrgbmp] : EACH(MRGBMP)) {
        for (const int32_t count : {one, too_many}) {
            std::filesystem::remove(merged);
            // The unit starts at 9 so that the 0 expected afterwards must have been written by the
            // routine.
            std::vector<int32_t> unit(65, 9), image_row(66, 0);
            int32_t xpos = 0, ierr = 55;
            mrgbmp(&invvid, &out_nx, &out_ny, &dx, &dy, &xmin, &xmax, &ymin, &ymax, limits.data(), size.data(),
                   nbhdr.data(), ind.data(), raswid.data(), layout_bands.data(), unit.data(), image_row.data(), &count,
                   &bmpwid, colour_ras.data(), colour_rgb.data(), layout_palette.data(), &colour_display, &xoff,
                   &rtl_dx, &xpos, &iform, names.data(), length(names), merged_text.data(), length(merged_text), &ierr);
            if (count == one) {
                EXPECT_EQ(ierr, 55) << name;
                EXPECT_EQ(first_bytes(merged, 2), "BM") << name;
                // Ten rows of 36 bytes after 54 bytes of headers: 414 bytes.
                EXPECT_EQ(size_of(merged), 54 + out_ny * bmpwid) << name;
                EXPECT_EQ(unit[1], 0) << name;
            } else {
                EXPECT_EQ(ierr, -1) << name << " with 65 layouts";
            }
        }
    }
}

TEST(EveryExport, ByteRasters) {
    TempDir dir;
    const FormatSample bil = samples::esri_raster(false);
    const std::string raster = dir.write(bil.grid.leaf, bil.grid.bytes);
    dir.write(bil.companions[0].leaf, bil.companions[0].bytes);
    const Header h = header_of(raster);
    ASSERT_EQ(h.status, 0);
    const std::string r = text(raster), blank = "    ";
    const float whole_min = 1, whole_max = 0;  // an empty window: the whole raster
    for (const auto& [name, rashst] : EACH(RASHST)) {
        // Four channels of 4096 classes, preset to a count that cannot occur, so the checks for 1
        // and 0 below both need a real write.
        std::vector<int32_t> cell(4096 * 4, -1);
        int32_t ierr = 99;
        rashst(r.data(), length(r), h.igr.data(), h.rgr.data(), h.pixstr.data(), 512, cell.data(), &whole_min,
               &whole_max, &whole_min, &whole_max, &ierr);
        EXPECT_EQ(ierr, 0) << name;
        // Byte 7, the second pixel of band 1's first line, is counted once in channel 1.
        EXPECT_EQ(cell[7 + 1 - 1], 1) << name;
        // The class index is the byte value itself. The first byte of the sample is a 0, so this
        // class would be filled if zeros were counted.
        EXPECT_EQ(cell[0], 0) << name;  // values 0 are not counted
        rashst(blank.data(), length(blank), h.igr.data(), h.rgr.data(), h.pixstr.data(), 512, cell.data(), &whole_min,
               &whole_max, &whole_min, &whole_max, &ierr);
        EXPECT_EQ(ierr, -1) << name;
    }
    const std::string bmp = dir.file("raster.bmp"), b = text(bmp);
    // The window reaches far beyond the raster on all sides, so the bitmap must be limited to the
    // raster's own 4 x 3 pixels.
    const float xmin = -1.0e6f, xmax = 1.0e6f, ymin = -1.0e6f, ymax = 1.0e6f;
    const int32_t itype = 0, nband = 3, hstequ = 1, revcol = 0, numcol = 256;
    const std::vector<int32_t> clrmap(257 * 5, 0), colrgb(257 * 4, 0);
    for (const auto& [name, ras2bmp] : EACH(RAS2BMP)) {
        for (const int32_t depth : {24, 16}) {
            std::filesystem::remove(bmp);
            // The steps are set again for each call, so a change made by one call cannot reach the
            // next.
            int32_t xskip = 1, yskip = 1, ierr = 99;
            ras2bmp(&itype, r.data(), length(r), b.data(), length(b), h.igr.data(), h.rgr.data(), h.pixstr.data(), 512,
                    &xmin, &xmax, &xskip, &ymin, &ymax, &yskip, &nband, &hstequ, clrmap.data(), &depth, &revcol,
                    &numcol, colrgb.data(), &ierr);
            if (depth == 24) {
                EXPECT_EQ(ierr, 0) << name;
                EXPECT_EQ(first_bytes(bmp, 2), "BM") << name;
                EXPECT_EQ(size_of(bmp), 54 + 3 * 12) << name;  // 4 x 3 pixels, rows of 12 bytes
            } else {
                EXPECT_EQ(ierr, -1) << name << " at 16 bits";
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Contouring

TEST(EveryExport, Contours) {
    TempDir dir;
    const NativeFixture grid = native_grid(dir);
    const std::string g = text(grid.name), blank = "    ";
    const std::string contours = dir.file("g.cnt"), c = text(contours);
    const int32_t nl = 2;
    // Both levels lie well inside the grid's values of 3.5 to 48.5, so each of them crosses some
    // cells.
    const std::array<float, 2> levels{10, 20};
    for (const auto& [name, contgrid] : EACH(CONTGRID)) {
        EXPECT_EQ(contgrid(g.data(), length(g), grid.header.igr.data(), grid.header.rgr.data(), c.data(), length(c),
                           &nl, levels.data()),
                  0)
            << name;
        // The opening records, at least one line, and the end record.
        EXPECT_GT(size_of(contours), 54 + 2 * 8) << name;
        EXPECT_EQ(contgrid(blank.data(), length(blank), grid.header.igr.data(), grid.header.rgr.data(), c.data(),
                           length(c), &nl, levels.data()),
                  -1)
            << name;
    }
    // Read after the refused calls as well, so the file from the last successful call must have
    // survived the blank name.
    const std::string traced = TempDir::read(contours);
    ASSERT_GT(traced.size(), 54u);
    const std::string copy = dir.file("copy.cnt"), o = text(copy);
    // A mode that copies makes no use of the polygon, so a corner count of 0 and a single number
    // in place of the table are enough.
    const int32_t copy_mode = 3, ncorn = 0;
    const double polcof = 0;
    const float eps = 0.01f;
    for (const auto& [name, contmsk] : EACH(CONTMSK)) {
        std::filesystem::remove(copy);
        int32_t ierr = 99;
        contmsk(c.data(), length(c), o.data(), length(o), &copy_mode, &ncorn, &polcof, &eps, &ierr);
        EXPECT_EQ(ierr, 0) << name;
        EXPECT_EQ(TempDir::read(copy), traced) << name << ": mode 3 copies";
        contmsk(c.data(), length(c), c.data(), length(c), &copy_mode, &ncorn, &polcof, &eps, &ierr);
        EXPECT_EQ(ierr, -1) << name << ": the output may not be the input";
        // The refused call must not have emptied or shortened the file that it was given as both
        // input and output.
        EXPECT_EQ(TempDir::read(contours), traced) << name;
    }
}

// ---------------------------------------------------------------------------------------
// Model sections

// A model of 4 x 3 x 2 cells of 20 m from (0, 0) down from 100; cell value x + 2 y - z / 10 at
// its centre.
TestModel small_model() {
    TestModel model(4, 3, 2, 0, 20, 0, 20, 100, 20);
    // The top cell (1, 1, 1) has its centre at (10, 10, 90) and so holds 10 + 20 - 9 = 21. Each
    // axis has its own weight, which makes any exchange of axes visible.
    model.fill([](double x, double y, double z) { return x + 2 * y - z / 10; });
    return model;
}

TEST(EveryExport, BlockSections) {
    TempDir dir;
    TestModel m = small_model();
    const std::string grid_name = dir.file("section.grd"), grd = text(grid_name);
    for (const auto& [name, mod2grd] : EACH(MOD2GRD)) {
        for (const int32_t nx : {4, 0}) {
            SectionCall call(m);  // a plan through the top layer, one node per cell
            call.NX = nx;
            call.NY = 3;
            call.XMIN = 0;
            call.XCELL = 20;
            call.YMIN = 0;
            call.YMAX = 60;
            call.YCELL = 20;
            // One place for each of the 4 x 3 section nodes, filled with 5, which no cell of the
            // top layer holds.
            call.gval.assign(12, 5.0f);
            const float unused = 0;
            double none = 0, eps = 0;
            const double srot = 0, crot = 1;
            mod2grd(&call.NX, &call.NY, &call.XMIN, &call.XMAX, &call.XCELL, &call.YMIN, &call.YMAX, &call.YCELL, &m.MX,
                    &m.MY, &m.MZ, m.xnode.data(), m.ynode.data(), m.znode.data(), m.znode_rev.data(), m.xmid.data(),
                    m.ymid.data(), m.zmid.data(), m.sus.data(), m.topo.data(), &call.ISECT, &call.ISMTH, &call.INTMETH,
                    &call.IBICUBIC, &call.IXPOS, &call.IYPOS, &call.IZPOS, &m.pad[0], &m.pad[1], &m.pad[2], &m.pad[3],
                    &m.pad[4], &m.pad[5], &call.TOPOBASE, &unused, &unused, &call.TOPODIST, &unused,
                    &call.TOPOSTRETCHBOTTOM, &call.TOPOSTRETCHRANGE, &call.ITRAP, &none, &none, &none, &none, &srot,
                    &crot, &eps, call.start, call.direction, &call.vmin, &call.vmax, call.gval.data(), grd.data(),
                    length(grd), &call.ierr);
            if (nx == 4) {
                EXPECT_EQ(call.ierr, 99) << name << ": IERR is not written on success";
                // GVAL(I, NY-J+1) holds node (I, J): column I and row J from the top.
                EXPECT_EQ(call.gval[0], m.cell(1, 1, 1)) << name;
                // The last of the twelve places is column 4 of the third row. Its cell has the
                // centre (70, 50, 90) and holds 70 + 100 - 9 = 161.
                EXPECT_EQ(call.gval[11], m.cell(4, 3, 1)) << name;
                EXPECT_EQ(size_of(grid_name), 512 + 4 * 12) << name;
                // Deleted so that the size check of the next entry applies to a file of its own.
                std::filesystem::remove(grid_name);
            } else {
                EXPECT_EQ(call.ierr, -1) << name << " with NX 0";
            }
        }
    }
    // The containing cell's value at a point of cell (3, 2, 2).
    const double x = 45, y = 25, z = 70, far_x = 500;
    const int32_t cell_value = 0, no_clip = 0, clip = 1;
    // One check serves both routines, since they share their argument list; with the method at 0,
    // both return the value of a whole cell.
    const auto interpolate = [&](const std::string& name, auto routine) {
        for (const int32_t iclip : {no_clip, clip}) {
            int32_t ix = 0, iy = 0, iz = 0;
            // With clipping on, x is moved to 500, far beyond the model's 80 m, and the null value
            // is expected in place of a cell's value.
            float value = 0;
            routine(&cell_value, &iclip, iclip == clip ? &far_x : &x, &y, &z, &m.MX, &m.MY, &m.MZ, m.xnode.data(),
                    m.ynode.data(), m.znode.data(), m.xmid.data(), m.ymid.data(), m.zmid.data(), m.sus.data(),
                    m.topo.data(), &m.pad[0], &m.pad[1], &m.pad[2], &m.pad[3], &m.pad[4], &m.pad[5], &ix, &iy, &iz,
                    &value);
            if (iclip == no_clip) {
                // The cell's centre is (50, 30, 70), so it holds 50 + 60 - 7 = 103. The formula at
                // the point itself would give 88, which shows that nothing is interpolated.
                EXPECT_EQ(value, m.cell(3, 2, 2)) << name;
                EXPECT_EQ(ix, 3) << name;
                EXPECT_EQ(iy, 2) << name;
                EXPECT_EQ(iz, 2) << name;
            } else {
                EXPECT_EQ(value, null_value) << name << ": a point outside the core";
            }
        }
    };
    for (const auto& [name, routine] : EACH(BILINEAR_CELL_INTERPOLATION)) interpolate(name, routine);
    for (const auto& [name, routine] : EACH(BICUBIC_CELL_INTERPOLATION)) interpolate(name, routine);
}

TEST(EveryExport, TrapezoidMesh) {
    TestModel m = small_model();
    const TestMesh base(m, 0);
    // Cell (2, 2) spans 20..40 x 20..40.
    const double s = 30, t = 30;
    for (const auto& [name, cnvtrapezoid] : EACH(CNVTRAPEZOID)) {
        // Each entry fills the coefficients and the tolerance of a copy, so the base mesh stays as
        // it was built for the next one.
        TestMesh mesh = base;
        cnvtrapezoid(&m.MX, &m.MY, mesh.nodes.data(), mesh.coeff.data(), &mesh.eps);
        EXPECT_GT(mesh.eps, 0) << name;
        EXPECT_NEAR(std::hypot(mesh.coeff[0], mesh.coeff[3 * 4 * 2]), 1, 1e-12) << name;  // a, b of row edge (1, 1)
    }
    TestMesh built = base;
    // INTRAPEZOID takes the coefficients and the tolerance as input, so they have to be computed
    // once before it is called.
    PLAIN(CNVTRAPEZOID)(&m.MX, &m.MY, built.nodes.data(), built.coeff.data(), &built.eps);
    for (const auto& [name, intrapezoid] : EACH(INTRAPEZOID)) {
        // The same point is tried against its own cell, where -1 means inside, and against the
        // diagonal neighbour, where 0 is expected.
        for (const auto& [ix, iy, expected] : {std::tuple{2, 2, -1}, std::tuple{1, 1, 0}}) {
            EXPECT_EQ(intrapezoid(&s, &t, &ix, &iy, &m.MX, &m.MY, built.xrange.data(), built.yrange.data(),
                                  built.nodes.data(), built.coeff.data(), &built.srot, &built.crot, &built.eps),
                      expected)
                << name << " in cell " << ix << ", " << iy;
        }
    }
    for (const auto& [name, findtrapezoid] : EACH(FINDTRAPEZOID)) {
        TestMesh mesh = base;  // the table is built by the search
        int32_t ix = 0, iy = 0;
        findtrapezoid(&s, &t, &ix, &iy, &m.MX, &m.MY, mesh.xrange.data(), mesh.yrange.data(), mesh.nodes.data(),
                      mesh.coeff.data(), &mesh.srot, &mesh.crot, &mesh.eps);
        EXPECT_EQ(ix, 2) << name;
        EXPECT_EQ(iy, 2) << name;
        // A positive tolerance shows that the search has built the table on the way, as
        // CNVTRAPEZOID does when called directly.
        EXPECT_GT(mesh.eps, 0) << name;
    }
}

TEST(EveryExport, LayeredSection) {
    // A regional model of 31 x 31 cell-centred nodes 10 apart from -150, with level interfaces
    // at -100, -200, -300 and densities 2.0, 2.3, 2.7 below them; a section along y from
    // (0, 0), 5 units a cell.
    const int32_t mnx = 30, mny = 30, layers = 3;
    // 31 x 31 = 961 nodes in a plane. The arrays hold one plane more than there are layers: plane
    // 0 is the surface at depth 0, and plane k the interface at -100 k.
    const std::size_t plane = static_cast<std::size_t>(mnx + 1) * (mny + 1);
    std::vector<int32_t> flags(plane * (layers + 1), 1), index(plane * (layers + 1), 0);
    std::vector<float> depth(plane * (layers + 1), 0.0f), parameter{0.0f, 2.0f, 2.3f, 2.7f}, basement(plane, 0.0f);
    for (int32_t k = 1; k <= layers; ++k)
        std::fill(depth.begin() + static_cast<std::ptrdiff_t>(plane) * k,
                  depth.begin() + static_cast<std::ptrdiff_t>(plane) * (k + 1), -100.0f * static_cast<float>(k));
    // Counts, origins and spacings all travel as floats in one list. From -150, thirty steps of 10
    // reach 150, so the section, which ends at y = 100, stays inside the model.
    const std::vector<float> reg_pars{1, 0, 1, mnx, mny, -150, 10, -150, 10, layers};
    const std::vector<float> no_pars(10, 0.0f);
    std::vector<int32_t> no_ints(1, 0);
    std::vector<float> no_reals(1, 0.0f);
    const std::vector<float> gen_pars{0, 0, 0, 1, 0, 50, 1.5f, 1, 4, 0};
    const int32_t imode = 0, istart = 1, iend = 20, iinc = 1, nx = 20, ny = 80, zero = 0, model_nlayer = 10;
    const float cell = 5, dx = 0, dy = 1, xs = 0, ys = 0, ze = 0, none = 0;
    // One column and one row are added because the routine counts both from 1, so place 0 of each
    // exists but belongs to no node.
    const std::size_t cells = static_cast<std::size_t>(nx + 1) * (ny + 1);
    // Row J lies at -(J - 0.5) 5: row 30 in layer 1, row 50 in layer 2, row 80 in layer 3.
    const auto at = [&](int32_t I, int32_t J) {
        // Columns run fastest in rows of 21 places: column 1 of row 30 is at 1 + 21 * 30 = 631.
        return static_cast<std::size_t>(I) + static_cast<std::size_t>(nx + 1) * J;
    };
    for (const auto& [name, lyr2grd] : EACH(LYR2GRD)) {
        // The 9 is no density of the model, so places the routine did not write can be told from
        // those it did.
        std::vector<float> value(cells, 9.0f);
        std::vector<int16_t> colour(cells, 99);
        int32_t ierr = 99;
        lyr2grd(&imode, &istart, &iend, &iinc, &nx, &ny, &cell, &dx, &dy, &xs, &ys, &ze, no_pars.data(), no_ints.data(),
                no_ints.data(), no_reals.data(), no_reals.data(), no_reals.data(), reg_pars.data(), flags.data(),
                index.data(), depth.data(), parameter.data(), basement.data(), &none, &none, &zero, &none, &none, &zero,
                &zero, no_ints.data(), no_ints.data(), no_reals.data(), no_reals.data(), no_reals.data(), &none, &none,
                &zero, &none, &none, &zero, gen_pars.data(), &model_nlayer, value.data(), colour.data(), &ierr);
        EXPECT_EQ(ierr, 99) << name << ": IERR is written only with spline interfaces";
        // The first, a middle and the last column must agree, as the interfaces are level. Row 30
        // lies at -147.5, row 50 at -247.5 and row 80 at -397.5, below the last interface, where
        // the lowest density continues.
        for (const int32_t I : {1, 10, 20}) {
            EXPECT_EQ(value[at(I, 30)], 2.0f) << name << " column " << I;
            EXPECT_EQ(value[at(I, 50)], 2.3f) << name << " column " << I;
            EXPECT_EQ(value[at(I, 80)], 2.7f) << name << " column " << I;
        }
        EXPECT_EQ(value[at(0, 30)], 9.0f) << name << ": column 0 is not written";
    }
}

TEST(EveryExport, SinglePrecisionSplines) {
    // The same cubic as in double precision; the tolerance of 1e-4 in the shared check is wide
    // enough for the rounding of floats.
    const auto cubspls = EACH(CUBSPLS);
    const auto cubvals = EACH(CUBVALS);
    for (std::size_t k = 0; k < cubspls.size() && k < cubvals.size(); ++k)
        check_cubic_spline<float>(cubspls[k].first, cubspls[k].second, cubvals[k].first, cubvals[k].second);
    // The list for this search runs upwards, as it does for INTERV.
    for (const auto& [name, intervs] : EACH(INTERVS)) check_search<float>(name, intervs, false);
}

}  // namespace
}  // namespace zoradid::testing

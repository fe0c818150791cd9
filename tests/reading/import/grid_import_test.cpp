// The import frame: window, skips, row placement, statistics, descriptor rewrite, refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <random>

#include "import_support.hpp"

namespace zoradid::testing {
namespace {

// Node (column c, row r from the south), both from 1: a value that tells where it came from.
float node_value(int32_t c, int32_t r) { return static_cast<float>(c + 100 * r); }

// A Geosoft-layout float grid whose stored rows run as `orientation` says.
std::string write_geosoft(const TempDir& dir, const std::string& leaf, int32_t columns, int32_t rows,
                          int32_t orientation) {
    // The header is 512 zero bytes. The reader's knowledge of the grid comes from the descriptor
    // each test builds, so columns, rows and orientation passed here must agree with that
    // descriptor.
    std::string bytes(512, '\0');
    for (int32_t j = 1; j <= rows; ++j) {
        // Turns the stored position j into a row counted from the south. With 3 rows stored from
        // the north, j = 1, 2, 3 give r = 3, 2, 1, so the file opens with 301; stored from the
        // south it opens with 101. The same node carries the same value either way.
        const int32_t r = orientation == rows_from_north ? rows - j + 1 : j;
        for (int32_t c = 1; c <= columns; ++c) append(bytes, node_value(c, r));
    }
    return dir.write(leaf, bytes);
}

// Imports the same nodes from both storage orders and expects one identical native file, so a
// mistake in row placement shows up in one of the two passes.
TEST(GridImport, WholeGridKeepsGeometryAndPutsTheNorthernRowFirst) {
    TempDir dir;
    for (const int32_t orientation : {rows_from_north, rows_from_south}) {
        const auto source = write_geosoft(dir, "g.grd", 4, 3, orientation);
        auto d = geosoft_floats(4, 3, orientation);
        // The limits have to fit the node counts at the cell size of 10 that described() sets:
        // 1000 to 1030 is 4 columns and 2000 to 2020 is 3 rows.
        d.reals.x_min = 1000;
        d.reals.x_max = 1030;
        d.reals.y_min = 2000;
        d.reals.y_max = 2020;
        const auto before = d;
        ASSERT_EQ(run_import(source, dir.file("w.grd"), d), 0);
        const NativeFile out(dir.file("w.grd"));
        // The native file is a 512-byte header followed by 12 four-byte floats, 560 bytes in all,
        // with nothing between rows or after the last one.
        ASSERT_EQ(out.bytes.size(), 512u + 4 * 12);
        EXPECT_EQ(out.at<int32_t>(0), 4);
        EXPECT_EQ(out.at<int32_t>(4), 2);
        EXPECT_EQ(out.at<int32_t>(16), -2);
        // The header's doubles lie at offsets such as 20 and 44, which are not multiples of eight.
        // They can be read because at() copies the bytes instead of casting a pointer.
        EXPECT_EQ(out.at<double>(20), 10.0);
        EXPECT_EQ(out.at<double>(36), 1000.0);
        EXPECT_EQ(out.at<double>(44), 2000.0);
        EXPECT_EQ(out.at<double>(68), 1.0);
        // Native row 1 is the northern one, so it must hold source row 3 counted from the south,
        // and native row 3 must hold row 1.
        for (int32_t r = 1; r <= 3; ++r)
            for (int32_t c = 1; c <= 4; ++c) EXPECT_EQ(out.value(r, c), node_value(c, 4 - r)) << orientation;
        EXPECT_EQ(d.ints.columns, 4);
        EXPECT_EQ(d.ints.rows, 3);
        EXPECT_EQ(d.reals.x_min, 1000);
        EXPECT_EQ(d.reals.x_max, 1030);
        EXPECT_EQ(d.reals.y_max, 2020);
        EXPECT_EQ(d.reals.file_null, null_value);
        // The extremes are the south-western and north-eastern nodes: 1 + 100 * 1 = 101 and 4 +
        // 100 * 3 = 304.
        EXPECT_EQ(d.reals.data_min, 101);
        EXPECT_EQ(d.reals.display_max, 304);
        // Compares seven consecutive integers starting at format_code in one go, so it depends on
        // those members staying adjacent and in order in the descriptor. They describe the source
        // and must survive the rewrite.
        EXPECT_EQ(std::memcmp(&d.ints.format_code, &before.ints.format_code, 7 * sizeof(int32_t)), 0);
        EXPECT_EQ(d.reals.file_x_max, before.reals.file_x_max);
    }
}

// The last kept column is first + (count - 1) * x_skip, which may fall short of the window's
// limit. For 10 to 80 by 3 it is 2 + 2 * 3 = 8, so high is 70 and not 80.
struct WindowCase {
    float x_min, x_max;
    int32_t x_skip;
    int32_t first, count;  // first kept column and number kept
    float low, high;       // x of the first and last kept
};

TEST(GridImport, WindowColumnsFollowTheEdgeRules) {
    // Nodes at x 0, 10, ..., 100.
    const WindowCase cases[] = {
        {25, 75, 1, 3, 6, 20, 70},        // the node at or west of each limit
        {9.99f, 100, 1, 1, 11, 0, 100},   // within the grid, a hair short takes the node before
        {0, 99.9995f, 1, 1, 11, 0, 100},  // a thousandth of a cell of tolerance at the edge
        {0, 99.9f, 1, 1, 10, 0, 90},      // a hundredth is too much
        {25, 27, 1, 3, 1, 20, 20},        // narrower than a cell: one column
        {10, 80, 3, 2, 3, 10, 70},        // columns 2..9 by 3: 2, 5, 8
        {-500, 500, 1, 1, 11, 0, 100},    // larger than the grid: all of it
    };
    TempDir dir;
    const auto source = write_geosoft(dir, "g.grd", 11, 2, rows_from_north);
    for (const auto& c : cases) {
        // The import overwrites the geometry in the descriptor, so each case needs a fresh one;
        // reusing it would apply the next window to an already reduced grid. The output file, by
        // contrast, is left in place and replaced by the next case.
        auto d = geosoft_floats(11, 2);
        Window w;
        w.x_min = c.x_min;
        w.x_max = c.x_max;
        w.x_skip = c.x_skip;
        ASSERT_EQ(run_import(source, dir.file("w.grd"), d, w), 0) << c.x_min << " " << c.x_max;
        EXPECT_EQ(d.ints.columns, c.count) << c.x_min << " " << c.x_max;
        EXPECT_EQ(d.reals.x_min, c.low);
        EXPECT_EQ(d.reals.x_max, c.high);
        EXPECT_EQ(d.reals.cell_x, 10.0f * static_cast<float>(c.x_skip));
        // Only the working geometry shrinks to the window. The count of columns stored in the
        // source must stay, as it gives the length of a stored row.
        EXPECT_EQ(d.ints.file_columns, 11);
        const NativeFile out(dir.file("w.grd"));
        EXPECT_EQ(out.at<double>(20), 10.0 * c.x_skip);
        // Of the two native rows, the second is the southern one, hence r = 1. For the case that
        // skips by 3 the expected values are 102, 105 and 108.
        for (int32_t i = 1; i <= c.count; ++i) EXPECT_EQ(out.value(2, i), node_value(c.first + (i - 1) * c.x_skip, 1));
    }
}

// The skip counts from the southern row of the window whichever way the file is stored. In the
// file stored from the north, the first stored row is row 9, which must be passed over; counting
// from there would keep 9, 6 and 3 instead of 8, 5 and 2.
TEST(GridImport, RowSkipAnchorsAtTheSouthOfTheWindow) {
    TempDir dir;
    for (const int32_t orientation : {rows_from_north, rows_from_south}) {
        const auto source = write_geosoft(dir, "g.grd", 2, 9, orientation);
        auto d = geosoft_floats(2, 9, orientation);
        Window w;
        w.y_min = 15;  // rows from the south 2..9, every third: 2, 5, 8
        w.y_skip = 3;
        ASSERT_EQ(run_import(source, dir.file("w.grd"), d, w), 0);
        EXPECT_EQ(d.ints.rows, 3);
        // The rewritten limits are those of the rows kept, not of the window: row 2 lies at y 10
        // and row 8 at y 70, although the window began at 15 and the grid ends at 80.
        EXPECT_EQ(d.reals.y_min, 10);
        EXPECT_EQ(d.reals.y_max, 70);
        EXPECT_EQ(d.reals.cell_y, 30);
        const NativeFile out(dir.file("w.grd"));
        EXPECT_EQ(out.value(1, 1), node_value(1, 8));
        EXPECT_EQ(out.value(2, 2), node_value(2, 5));
        EXPECT_EQ(out.value(3, 1), node_value(1, 2));
    }
}

// Writes `values` as one row of a Geosoft float grid and imports it.
int32_t import_row(const TempDir& dir, const std::vector<float>& values, Descriptor<float>& d) {
    // The descriptor passed in is replaced, not read. Both file names are fixed, so a second call
    // in the same directory overwrites the earlier source and output, and an output must be
    // inspected before the next call.
    std::string bytes(512, '\0');
    for (const float v : values) append(bytes, v);
    const auto source = dir.write("s.grd", bytes);
    d = geosoft_floats(static_cast<int32_t>(values.size()), 1);
    // For one row described() makes both y limits 0, leaving a window of no height. The x limits
    // collapse the same way for a single value, so callers pass at least two.
    d.reals.y_max = 10;  // a single row still needs a window
    d.reals.y_min = 0;
    Window w;
    return run_import(source, dir.file("w.grd"), d, w);
}

TEST(GridImport, StatisticsAreAccurateOverManyValues) {
    // A million values near 58000 with a deviation of 17.
    std::mt19937 random(7);
    // The expected mean and deviation are computed from the generated floats, not taken from 58000
    // and 17, so the test does not depend on how a library implements this distribution.
    std::normal_distribution<double> noise(58000.0, 17.0);
    std::vector<float> values(1000000);
    for (float& v : values) v = static_cast<float>(noise(random));
    // The sum reaches about 5.8e10, where neighbouring floats are 4096 apart, so a float
    // accumulator would drop most of each added value. The reference therefore works in double and
    // takes squares about the mean in a second pass.
    double sum = 0, squares = 0;
    for (const float v : values) sum += v;
    const double mean = sum / 1e6;
    for (const float v : values) squares += (v - mean) * (v - mean);
    // The divisor is the number of values, not one less.
    const double deviation = std::sqrt(squares / 1e6);

    TempDir dir;
    Descriptor<float> d;
    ASSERT_EQ(import_row(dir, values, d), 0);
    EXPECT_NEAR(d.reals.mean, mean, 0.01);
    EXPECT_GE(d.reals.mean, d.reals.data_min);
    EXPECT_NEAR(d.reals.deviation, deviation, 0.01);
    const NativeFile out(dir.file("w.grd"));
    EXPECT_EQ(out.at<int32_t>(156), 1000000);
    EXPECT_EQ(out.at<float>(168), d.reals.mean);
    EXPECT_EQ(out.at<float>(172), d.reals.mean);
    // The header holds the variance, the square of the deviation in the descriptor, so the root is
    // taken before comparing: a deviation of 17 is stored as about 289.
    EXPECT_NEAR(std::sqrt(out.at<double>(176)), deviation, 0.01);
}

TEST(GridImport, StatisticsOfFewAndOfNoValidValues) {
    TempDir dir;
    Descriptor<float> d;
    // The null must be left out of the count as well as the sum: (5 + 3 + 4) / 3 = 4.
    ASSERT_EQ(import_row(dir, {5, 3, 4, null_value}, d), 0);
    EXPECT_EQ(d.reals.data_max, 5);  // the first value is the largest
    EXPECT_EQ(d.reals.display_min, 3);
    EXPECT_EQ(d.reals.mean, 4);

    // A leading null must not seed the extremes or the mean. One valid value has a deviation of
    // exactly 0, which differs from the null reported when there is none.
    ASSERT_EQ(import_row(dir, {null_value, 5}, d), 0);
    EXPECT_EQ(d.reals.mean, 5);
    EXPECT_EQ(d.reals.deviation, 0);
    EXPECT_EQ(NativeFile(dir.file("w.grd")).at<double>(176), 0.0);

    // With no valid value the extremes keep their reversed starting values, a minimum above the
    // maximum, and the mean and deviation stay as described() set them. The import still succeeds
    // and writes both values.
    ASSERT_EQ(import_row(dir, {null_value, -2.0e30f}, d), 0);
    EXPECT_EQ(d.reals.data_min, 1.0e32f);
    EXPECT_EQ(d.reals.display_min, 1.0e32f);
    EXPECT_EQ(d.reals.data_max, -1.0e32f);
    EXPECT_EQ(d.reals.display_max, -1.0e32f);
    EXPECT_EQ(d.reals.mean, null_value);  // unchanged
    EXPECT_EQ(d.reals.deviation, null_value);
    const NativeFile out(dir.file("w.grd"));
    EXPECT_EQ(out.bytes.size(), 520u);
    EXPECT_EQ(out.at<int32_t>(156), 0);
    EXPECT_EQ(out.at<float>(160), null_value);
    EXPECT_EQ(out.at<double>(176), static_cast<double>(null_value));
    EXPECT_EQ(out.value(1, 2), -2.0e30f);  // stored as decoded, null for every reader
}

TEST(GridImport, RefusalsCreateNothingAndLeaveTheDescriptor) {
    TempDir dir;
    const auto source = write_geosoft(dir, "g.grd", 11, 2, rows_from_north);
    struct Case {
        const char* what;
        int32_t status;
        // A plain function pointer, so the entries below can only be lambdas without captures; all
        // they may alter comes in as arguments.
        void (*change)(Descriptor<float>&, Window&, std::string&, std::string&);
    };
    const Case cases[] = {
        {"byte raster", -1, [](auto& d, auto&, auto&, auto&) { d.ints.format_code = format_esri_bil; }},
        {"compressed Geosoft", -11, [](auto& d, auto&, auto&, auto&) { d.ints.value_type = -4; }},
        {"code 15", -11, [](auto& d, auto&, auto&, auto&) { d.ints.format_code = 15; }},
        {"code 23", -11, [](auto& d, auto&, auto&, auto&) { d.ints.format_code = 23; }},
        {"window at the eastern edge", -1, [](auto&, auto& w, auto&, auto&) { w.x_min = 100; }},
        {"window south of the grid", -1, [](auto&, auto& w, auto&, auto&) { w.y_max = 0; }},
        {"window not in order", -1, [](auto&, auto& w, auto&, auto&) { w.x_min = 50, w.x_max = 40; }},
        {"skip 0", -1, [](auto&, auto& w, auto&, auto&) { w.y_skip = 0; }},
        {"cell size 0", -1, [](auto& d, auto&, auto&, auto&) { d.reals.cell_x = 0; }},
        {"divisor 0", -1, [](auto& d, auto&, auto&, auto&) { d.reals.divisor = 0; }},
        {"blank source", -1, [](auto&, auto&, auto& s, auto&) { s = "   "; }},
        {"source of one character", -1, [](auto&, auto&, auto& s, auto&) { s = "g"; }},
        {"NUL-first target", -1, [](auto&, auto&, auto&, auto& t) { t = std::string(1, '\0') + "x"; }},
        {"missing source", -1, [](auto&, auto&, auto& s, auto&) { s += ".missing"; }},
        {"output is the input", -1, [](auto&, auto&, auto& s, auto& t) { t = s; }},
        {"rows wider than the file", -1, [](auto& d, auto&, auto&, auto&) { d.ints.columns = 100000; }},
    };
    // Each case starts from a request for the 11 by 2 grid that the window test imports with
    // success, then changes one thing, so the refusal can be put down to that change.
    for (const auto& c : cases) {
        auto d = geosoft_floats(11, 2);
        Window w;
        std::string s = source;
        std::string t = dir.file("w.grd");
        c.change(d, w, s, t);
        // Taken after the change, so the comparison below shows what the import did to the
        // descriptor and not what the case did.
        const auto before = d;
        EXPECT_EQ(run_import(s, t, d, w), c.status) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir.file("w.grd"))) << c.what;
        EXPECT_EQ(std::memcmp(&d, &before, sizeof d), 0) << c.what;
        // The source must still be 512 bytes plus 11 * 2 floats of 4 bytes. This matters most
        // where the target is the source itself, since opening it for writing would empty it.
        EXPECT_EQ(TempDir::read(source).size(), 512u + 88) << c.what;
    }
}

TEST(GridImport, ASourceThatEndsEarlyStopsAtItsRow) {
    TempDir dir;
    // Enough bytes for three rows of the smallest numbers, but two rows of these.
    const auto source = dir.write("a.asc", "h\n1000 2000 3000\n-4000 5000 6000\n");
    auto d = described(format_arcinfo_ascii, 3, 3);
    // For this text layout the offset counts lines, here the single line "h", where the binary
    // grids above give it in bytes.
    d.ints.data_offset = 1;
    d.ints.sign_class = 1;
    // The status is -1000 less the number of the row that could not be read, here the third.
    // Because the file passed the size check, the native grid already exists when the reading
    // fails and is left there with the rows done so far.
    EXPECT_EQ(run_import(source, dir.file("w.grd"), d), -1003);
    EXPECT_EQ(d.reals.display_min, -4000);  // the running extremes of the rows read
    EXPECT_EQ(d.reals.display_max, 6000);
    EXPECT_EQ(d.reals.data_min, 1.0e32f);  // the range guard
    EXPECT_EQ(d.ints.rows, 3);
    const NativeFile out(dir.file("w.grd"));
    EXPECT_EQ(out.at<int32_t>(156), 0);  // statistics not patched
    EXPECT_EQ(out.row(2), (std::vector<float>{-4000, 5000, 6000}));
}

// A header that promises more rows than its file can hold is refused before the native grid
// exists, with the status its first missing row gives: a source stored from the south would
// otherwise put its first row at the far end of a huge native file.
TEST(GridImport, RowCountsBeyondTheFileAreRefusedFirst) {
    TempDir dir;
    // These 56 bytes serve two cases. At 4 columns they are three and a half rows, so row 4 is the
    // first missing and the status is -1004; at 7 columns they are exactly two rows.
    const std::string floats = [] {
        std::string out;
        for (int k = 0; k < 14; ++k) append(out, static_cast<float>(k));
        return out;
    }();
    // Six doubles make two rows of 3 columns, so the first missing row is the third.
    const std::string doubles = [] {
        std::string out;
        for (int k = 0; k < 6; ++k) append(out, static_cast<double>(k));
        return out;
    }();
    struct Case {
        const char* what;
        int32_t code, columns, rows;
        std::string leaf, bytes;
        void (*describe)(Descriptor<float>&);
        int32_t status;
    };
    // The row counts are large enough to make a mistake costly: 2^28 rows of 4 floats would be a
    // native file of 4 GiB. The statuses follow the first incomplete row where the layout allows
    // it, as in the ASCII case, whose third line holds one number of ten.
    const Case cases[] = {
        {"Geosoft from the south", format_geosoft, 4, 1 << 28, "g.grd", std::string(512, '\0') + floats,
         [](auto& d) { d = geosoft_floats(4, 1 << 28, rows_from_south); }, -1004},
        {"Vulcan 64-bit", format_vulcan64, 3, 200000000, "v.grd", std::string(592, '\0') + doubles,
         [](auto& d) {
             d.ints.data_offset = 592, d.ints.value_type = 8, d.ints.orientation = rows_from_south;
             d.ints.sign_class = -1;
         },
         -1003},
        {"K grid", format_k_grid, 10, 50000000, "k.grd", std::string(2 * 4 * 11, '\0'),
         [](auto& d) {
             d.ints.bands = 0, d.ints.value_type = 4, d.ints.orientation = rows_from_south, d.ints.sign_class = 2;
         },
         -1003},
        {"ER Mapper band records", format_er_mapper, 7, 1000000, "e.ers", floats,
         [](auto& d) { d.ints.value_type = 1, d.ints.orientation = rows_from_south; }, -3000},
        {"ArcInfo ASCII", format_arcinfo_ascii, 10, 50000000, "a.asc",
         "h\n1 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10\n1\n",
         [](auto& d) { d.ints.data_offset = 1, d.ints.sign_class = 1; }, -1003},
        {"GXF from the south", format_gxf, 2, 9999, "p.gxf", "#GRID\n1 2\n3 4\n",
         [](auto& d) { d.ints.value_type = 0, d.ints.orientation = rows_from_south; }, -1003},
        {"compressed GXF", format_gxf, 2, 9999, "c.gxf", "#GRID\n%%%%\n",
         [](auto& d) { d.ints.value_type = 2, d.ints.orientation = rows_from_south; }, -1},
        {"encoded text", format_encoded_text, 200, 9999, "t.txt", "l1\nl2\nl3\n   1::\n   1::\n",
         [](auto& d) {
             d.ints.data_offset = 3, d.ints.value_type = 2, d.ints.orientation = 0, d.reals.divisor = 4000;
             d.reals.data_min = 0, d.reals.data_max = 1;
         },
         -1},
    };
    for (const auto& c : cases) {
        auto d = described(c.code, c.columns, c.rows);
        // Runs after described(), so an entry sets only what its layout needs, while the Geosoft
        // one replaces the whole descriptor.
        c.describe(d);
        std::string source = dir.write(c.leaf, c.bytes);
        // For this format the values are read from a file beside the header, named like it without
        // the extension. Without "e" the import would fail for want of data and never reach the
        // row count.
        if (c.code == format_er_mapper) dir.write("e", c.bytes);
        const auto before = d;
        EXPECT_EQ(run_import(source, dir.file("w.grd"), d), c.status) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir.file("w.grd"))) << c.what;
        EXPECT_EQ(std::memcmp(&d, &before, sizeof d), 0) << c.what;
        // The cases share one directory, so a file wrongly left by one is removed to keep it from
        // failing the next as well. Removing a name that does not exist is not an error.
        std::filesystem::remove(dir.file("w.grd"));
    }
}

TEST(GridImport, NamesEndAtANul) {
    TempDir dir;
    const auto source = write_geosoft(dir, "g.grd", 2, 2, rows_from_north);
    auto d = geosoft_floats(2, 2);
    const std::string target = dir.file("w.grd");
    // The NUL is built as a string of length one because a "\0" literal would convert to an empty
    // string. The lengths handed to the import still count the characters after it, so the import
    // itself has to stop at the NUL.
    ASSERT_EQ(run_import(source + std::string(1, '\0') + "junk", target + std::string(1, '\0') + "x", d), 0);
    EXPECT_TRUE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace zoradid::testing

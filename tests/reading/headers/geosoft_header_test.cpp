// Code 2: Geosoft binary grids (the native grid file among them) and big-endian framed grids.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "reading/headers/binary_fixture.hpp"
#include "reading/headers/header_call.hpp"
#include "reading/import/import_support.hpp"
#include "reading/native_grid.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// The defaults make a header that is accepted as it stands, so a test sets just the fields it is
// about.
struct GeosoftFields {
    int32_t es = 4;
    int32_t sf = 2;
    int32_t ne = 3;
    int32_t nv = 2;
    int32_t kx = 1;
    double de = 25.5;
    double dv = 10.25;
    double x0 = 100;
    double y0 = -50;
    double zbase = 0;
    double zmult = 1;
};

// Fields are little-endian and packed, which puts the doubles at offsets from 20 on that are not
// multiples of 8. The record is returned, not its text, so that a test can still overwrite bytes,
// as DataRange does with the pair at 160.
ByteRecord geosoft_header(const GeosoftFields& f) {
    ByteRecord h(512);
    h.little<int32_t>(0, f.es);
    h.little<int32_t>(4, f.sf);
    h.little<int32_t>(8, f.ne);
    h.little<int32_t>(12, f.nv);
    h.little<int32_t>(16, f.kx);
    h.little<double>(20, f.de);
    h.little<double>(28, f.dv);
    h.little<double>(36, f.x0);
    h.little<double>(44, f.y0);
    h.little<double>(60, f.zbase);
    h.little<double>(68, f.zmult);
    // Read as a float these four bytes are a NaN, so the mark also holds for float cells.
    h.little<int32_t>(160, -32768);  // 00 80 FF FF: no range
    return h;
}

// This is -1.0e32 rounded to the nearest float and widened again. The 64-bit reals carry the null
// in that form, so comparing them with a plain -1.0e32 would fail.
const double wide_null = -1.0000000331813535e32;

TEST(GeosoftHeader, NativeGridFile) {
    TempDir dir;
    const std::string name = dir.file("work.grd");
    {
        // Columns come before rows in the braces, then the two spacings and the origin: the far
        // edges are 10 + 3 * 2.5 = 17.5 and -20 + 2 * 1.5 = -17.
        reading::NativeGridWriter writer(name, {4, 3, 2.5, 1.5, 10, -20});
        reading::GridStatistics statistics;
        const std::vector<std::vector<float>> rows{{1, -2, 3, 4}, {5, null_value, -7.5, 8}, {9, 10, 11, 12}};
        // Rows are numbered from 1 in the writer but from 0 in the vector.
        for (int32_t row = 1; row <= 3; ++row) {
            writer.write_row(row, rows[row - 1]);
            statistics.add(rows[row - 1]);
        }
        // The range reaches the header through these statistics. The null in the second row must
        // not count, or the minimum would be the null and not -7.5.
        writer.finish(statistics);
    }
    const auto call = read_header<float>(name);
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 2);
    EXPECT_EQ(d.ints.bands, 0);
    EXPECT_EQ(d.ints.data_offset, 512);
    EXPECT_EQ(d.ints.value_type, 4);
    EXPECT_EQ(d.ints.orientation, -2);
    EXPECT_EQ(d.ints.sign_class, 2);
    EXPECT_EQ(d.ints.columns, 4);
    EXPECT_EQ(d.ints.rows, 3);
    EXPECT_EQ(d.ints.file_columns, 4);
    EXPECT_EQ(d.ints.file_rows, 3);
    EXPECT_EQ(d.reals.x_min, 10);
    EXPECT_EQ(d.reals.x_max, 17.5f);
    EXPECT_EQ(d.reals.y_min, -20);
    EXPECT_EQ(d.reals.y_max, -17);
    EXPECT_EQ(d.reals.cell_x, 2.5f);
    EXPECT_EQ(d.reals.cell_y, 1.5f);
    EXPECT_EQ(d.reals.file_null, null_value);
    EXPECT_EQ(d.reals.offset, 0);
    EXPECT_EQ(d.reals.divisor, 1);
    EXPECT_EQ(d.reals.data_min, -7.5f);
    EXPECT_EQ(d.reals.data_max, 12);
    // The statistics handed to finish yield a minimum and a maximum on reading, but the mean and
    // the deviation stay null.
    EXPECT_EQ(d.reals.mean, null_value);
    EXPECT_EQ(d.reals.deviation, null_value);
    EXPECT_EQ(d.reals.file_cell_y, 1.5f);

    // A grid without valid values has no range yet.
    const std::string empty = dir.file("empty.grd");
    reading::NativeGridWriter(empty, {2, 2, 1, 1, 0, 0}).finish();
    const auto none = read_header<float>(empty);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.rgr[9], null_value);
    EXPECT_EQ(none.rgr[10], null_value);
}

TEST(GeosoftHeader, ValueTypeSignClassAndNull) {
    // null is what the 32-bit reals must hold and wide what the 64-bit ones must; the two part
    // where a float cannot hold the integer.
    struct Case {
        int32_t es, sf;
        int32_t value_type, sign_class;
        float null;
        double wide;
    };
    // The integer nulls follow from the cell size: 2^n - 1 when unsigned and -(2^(n-1) - 1) when
    // signed, so 255 and -127 for 8 bits, 65535 and -32767 for 16. For 32 bits a float rounds
    // -2147483647 to -2147483648 and 4294967295 to 4294967296, while a double keeps them.
    const std::vector<Case> cases{
        {4, 2, 4, 2, null_value, wide_null},
        {1028, 2, -4, 2, null_value, wide_null},  // compressed
        {2, 2, 2, 1, -32767, -32767},             // 2-byte cells marked as floats hold integers
        {4, 3, 4, 2, null_value, wide_null},
        {2, 0, 2, 0, 65535, 65535},
        {2, 1, 2, 1, -32767, -32767},
        {4, 1, 4, 1, -2147483648.0f, -2147483647.0},
        {4, 0, 4, 0, 4294967296.0f, 4294967295.0},
        {1, 0, 1, 0, 255, 255},
        {1, 1, 1, 1, -127, -127},
        {8, 2, 8, 2, null_value, wide_null},
    };
    TempDir dir;
    for (const auto& c : cases) {
        GeosoftFields f;
        f.es = c.es;
        f.sf = c.sf;
        const std::string name = dir.write("case.grd", bytes_text(geosoft_header(f)));
        const auto narrow = read_header<float>(name);
        const auto wide = read_header<double>(name);
        ASSERT_EQ(narrow.status, 0) << c.es << " " << c.sf;
        ASSERT_EQ(wide.status, 0);
        EXPECT_EQ(narrow.igr[0], 2);
        // A size of 1028 is 1024 + 4: compressed cells report their 4 bytes with a minus sign.
        EXPECT_EQ(narrow.igr[4], c.value_type) << c.es << " " << c.sf;
        EXPECT_EQ(narrow.igr[6], c.sign_class) << c.es << " " << c.sf;
        EXPECT_EQ(narrow.rgr[6], c.null) << c.es << " " << c.sf;
        EXPECT_EQ(wide.rgr[6], c.wide) << c.es << " " << c.sf;
        // No range: the statistics and, for an integer null, the display range carry the null.
        EXPECT_EQ(narrow.rgr[9], c.null);
        EXPECT_EQ(narrow.rgr[12], c.null);
        EXPECT_EQ(narrow.rgr[14], c.null);
        EXPECT_EQ(wide.rgr[10], c.wide);
    }
}

TEST(GeosoftHeader, EightByteCellsAreIdentifiedAndImported) {
    GeosoftFields f;
    f.es = 8;
    f.ne = 3;
    f.nv = 2;
    f.kx = 1;  // rows from the south
    ByteRecord cells(6 * 8);
    const double values[] = {1.25, -2, 3, 4, 5, 6.5};
    // The cells are written in stored order, the southern row of three first.
    for (std::size_t k = 0; k < 6; ++k) cells.little<double>(8 * k, values[k]);
    TempDir dir;
    const std::string name = dir.write("wide.grd", bytes_text(geosoft_header(f)) + bytes_text(cells));
    auto call = read_header<float>(name);
    ASSERT_EQ(call.status, 0);
    auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 2);
    EXPECT_EQ(d.ints.value_type, 8);
    ASSERT_EQ(run_import(name, dir.file("native.grd"), d), 0);
    const NativeFile native(dir.file("native.grd"));
    // Row 1 of the native file is the northern one, so the second stored row comes out first. The
    // sample values are exact as floats, which is why narrowing from 8 bytes still allows a plain
    // comparison.
    EXPECT_EQ(native.row(1), (std::vector<float>{4, 5, 6.5f}));
    EXPECT_EQ(native.row(2), (std::vector<float>{1.25f, -2, 3}));
}

TEST(GeosoftHeader, ColumnStoredOrientationsExchangeCountsAndSpacings) {
    TempDir dir;
    // Neither sign nor number decides alone: 2 exchanges and -2 does not, while -1 does and 1 does
    // not.
    for (const int32_t kx : {2, -1, 4, -3, 1, -2}) {
        GeosoftFields f;
        f.kx = kx;
        f.ne = 100;
        f.nv = 50;
        f.de = 25;
        f.dv = 10;
        const auto call = read_header<double>(dir.write("kx.grd", bytes_text(geosoft_header(f))));
        ASSERT_EQ(call.status, 0);
        // In these four orientations a stored line is a column, so its 100 values at spacing 25
        // run along y and the 50 lines at spacing 10 along x. That gives x_max = 100 + 49 * 10 =
        // 590 and y_max = -50 + 99 * 25 = 2425; in the other two they are 100 + 99 * 25 = 2575 and
        // -50 + 49 * 10 = 440.
        const bool exchanged = kx == 2 || kx == -1 || kx == 4 || kx == -3;
        const auto d = call.descriptor();
        EXPECT_EQ(d.ints.orientation, kx);
        EXPECT_EQ(d.ints.columns, exchanged ? 50 : 100) << kx;
        EXPECT_EQ(d.ints.rows, exchanged ? 100 : 50) << kx;
        EXPECT_EQ(d.reals.cell_x, exchanged ? 10 : 25) << kx;
        EXPECT_EQ(d.reals.x_max, 100 + (d.ints.columns - 1) * d.reals.cell_x);
        EXPECT_EQ(d.reals.y_max, -50 + (d.ints.rows - 1) * d.reals.cell_y);
    }
}

TEST(GeosoftHeader, DataRange) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // One pair of stored limits with the scaling, and the range expected from them. A low limit
    // that is null or not finite voids both ends, even when the high one is a plain number.
    struct Case {
        const char* what;
        int32_t es, sf;
        bool floats;  // the pair is stored as floats, else as integers
        double low, high;
        double zbase, zmult;
        float min, max;  // expected; the null when there is no range
    };
    // Limits are scaled as cells are, by stored / zmult + zbase: 50 / 10 + 100 = 105. Whether a
    // limit is null depends on the cell size, so -32767 voids a 16-bit range but is a plain value
    // for 32 bits. The pair may also be floats where the cells are integers, and then fractions
    // such as 980.25 must survive.
    const std::vector<Case> cases{
        {"float range", 4, 2, true, 12.5, 99, 0, 1, 12.5f, 99},
        {"float range scaled", 4, 2, true, 50, 60, 100, 10, 105, 106},
        {"float null", 4, 2, true, -1.0e32, 5, 0, 1, null_value, null_value},
        {"float NaN", 4, 2, true, nan, 5, 0, 1, null_value, null_value},
        {"float infinity", 4, 2, true, -inf, 5, 0, 1, null_value, null_value},
        {"exactly -1e30 is a value", 4, 2, true, -1.0e30, 5, 0, 1, -1.0e30f, 5},
        {"16-bit null", 2, 1, false, -32767, 10, 0, 1, -32767, -32767},
        {"16-bit integers", 2, 1, false, -5, 900, 0, 1, -5, 900},
        {"16-bit range written as floats", 2, 2, true, -12.5, 980.25, 0, 1, -12.5f, 980.25f},
        {"8-bit unsigned range as floats", 1, 0, true, 3.5, 200.5, 0, 1, 3.5f, 200.5f},
        {"32-bit integers, -32767 is a value", 4, 1, false, -32767, 7, 0, 1, -32767, 7},
        {"32-bit integers scaled", 4, 1, false, 50, 70, 100, 10, 105, 107},
        {"32-bit null", 4, 1, false, -2147483647.0, 7, 0, 1, -2147483648.0f, -2147483648.0f},
        {"32-bit unsigned", 4, 0, false, 3959014620.0, 4000000000.0, 0, 1, 3959014620.0f, 4000000000.0f},
    };
    TempDir dir;
    for (const auto& c : cases) {
        GeosoftFields f;
        f.es = c.es;
        f.sf = c.sf;
        f.zbase = c.zbase;
        f.zmult = c.zmult;
        ByteRecord h = geosoft_header(f);
        if (c.floats) {
            h.little<float>(160, static_cast<float>(c.low));
            h.little<float>(164, static_cast<float>(c.high));
        } else {
            // Unsigned values keep their bits.
            h.little<int32_t>(160, static_cast<int32_t>(static_cast<int64_t>(c.low)));
            // The step through int64_t is needed because converting 4000000000 from double
            // straight to int32_t is undefined. Narrowing the 64-bit integer keeps its low 32
            // bits, here stored as -294967296, which a reader of unsigned cells sees as 4000000000
            // again.
            h.little<int32_t>(164, static_cast<int32_t>(static_cast<int64_t>(c.high)));
        }
        const auto call = read_header<float>(dir.write("range.grd", bytes_text(h)));
        ASSERT_EQ(call.status, 0) << c.what;
        EXPECT_EQ(call.rgr[9], c.min) << c.what;
        EXPECT_EQ(call.rgr[10], c.max) << c.what;
        EXPECT_EQ(call.rgr[7], static_cast<float>(c.zbase)) << c.what;
        EXPECT_EQ(call.rgr[8], static_cast<float>(c.zmult)) << c.what;
    }
}

TEST(GeosoftHeader, RefusesAGridWithoutMultiplierOrHeader) {
    TempDir dir;
    GeosoftFields f;
    // Values are divided by zmult, so zero is refused.
    f.zmult = 0;
    EXPECT_EQ(read_header<float>(dir.write("zero.grd", bytes_text(geosoft_header(f)))).status, -1005);
    // 150 bytes hold all the fields up to zmult but not the whole 512-byte header, and that is
    // enough to refuse the file.
    const std::string cut = bytes_text(geosoft_header(GeosoftFields{})).substr(0, 150);
    EXPECT_EQ(read_header<float>(dir.write("cut.grd", cut)).status, -1006);
}

// The 28 before and after the fields is the length of the record, 7 floats of 4 bytes. The fields
// fill bytes 4 to 31 and the closing length bytes 32 to 35, so the data start at 36. Unlike the
// other headers here, this one is big-endian.
std::string framed_header(float x0, float x1, float y0, float y1, float dx, float dy, float null) {
    ByteRecord h(36 + 8);
    h.big<int32_t>(0, 28);
    const float fields[] = {x0, x1, y0, y1, dx, dy, null};
    for (std::size_t k = 0; k < 7; ++k) h.big<float>(4 + 4 * k, fields[k]);
    h.big<int32_t>(32, 28);
    // The file comes to 164 bytes, fewer than the 11 * 6 cells of the first case would take, and
    // its header is still expected to be accepted.
    return bytes_text(h) + std::string(120, '\0');
}

TEST(GeosoftHeader, FramedGrid) {
    TempDir dir;
    HeaderCall<float> in;
    // igr[2] is the descriptor's band. The framed header has no such field, so the caller's 4 must
    // come back unchanged.
    in.igr[2] = 4;
    const auto call = read_header(dir.write("framed.dat", framed_header(0, 100, 0, 50, 10, 10, -9999)), in);
    ASSERT_EQ(call.status, 0);
    const auto d = call.descriptor();
    EXPECT_EQ(d.ints.format_code, 2);
    EXPECT_EQ(d.ints.bands, 1);
    EXPECT_EQ(d.ints.band, 4);
    EXPECT_EQ(d.ints.data_offset, 36);
    EXPECT_EQ(d.ints.value_type, 4);
    EXPECT_EQ(d.ints.orientation, 1);
    EXPECT_EQ(d.ints.sign_class, 2);
    // The counts are not stored but derived from extents and spacing: 100 / 10 + 1 = 11 columns
    // and 50 / 10 + 1 = 6 rows.
    EXPECT_EQ(d.ints.columns, 11);
    EXPECT_EQ(d.ints.rows, 6);
    EXPECT_EQ(d.reals.x_max, 100);
    EXPECT_EQ(d.reals.file_null, -9999);
    for (const float statistic : {d.reals.data_min, d.reals.data_max, d.reals.mean, d.reals.deviation,
                                  d.reals.display_min, d.reals.display_max})
        EXPECT_EQ(statistic, -9999);

    // Extents a hair short of whole cells keep their last column.
    const auto fine = read_header<float>(dir.write("fine.dat", framed_header(0, 1, 0, 0.5f, 0.1f, 0.1f, -1)));
    // 0.1f is slightly more than 0.1, so 1 / 0.1f falls just short of 10. Cutting off the fraction
    // would give 9 + 1 = 10 columns instead of 11.
    EXPECT_EQ(fine.igr[7], 11);
    EXPECT_EQ(fine.igr[8], 6);
    // With a spacing of zero no count can be derived, so the grid is refused with the same status
    // as a zero multiplier.
    EXPECT_EQ(read_header<float>(dir.write("zero.dat", framed_header(0, 1, 0, 1, 0, 0.1f, -1))).status, -1005);
}

}  // namespace
}  // namespace zoradid::testing

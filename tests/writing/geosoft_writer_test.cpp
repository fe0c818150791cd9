// The Geosoft grid writers: sources, row order, transforms, extremes and names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "export_fixture.hpp"
#include "platform/file.hpp"
#include "writing/geosoft_writer.hpp"

namespace zoradid::testing {
namespace {

// Calls the Geosoft grid writers through their pointer-argument entry points and compares the
// file's bytes, a 512-byte header and then the rows, with expected ones. A test picks a source (an
// array in one of three orders or an open file), a row order, a transform and a null marker; the
// writer hands back the extremes beside the file. geoout wraps the 32-bit form and returns both in
// a Written, and geoouti2_from_columns wraps the 16-bit form for files held by columns. The last
// two tests turn to the name rule and to the internal form, which throws.
struct Written {
    std::string bytes;
    float minimum, maximum;
};

// The extremes start at 99, so a writer that leaves them alone is noticed. igrid picks the source:
// 0 takes g by rows from the south, -1 by rows from the north, -2 by columns, and an open file's
// handle value reads that file, when g may be empty. The name goes in with its length and may hold
// a NUL; the file is read back under the part before it.
Written geoout(const std::string& name, int32_t igrid, int32_t nc, int32_t nr, const std::vector<float>& g,
               int32_t iglog = 1, int32_t idir = 1, float dval = -1.0e32f) {
    const float zs = 0, xo = 100, yo = 200, dx = 10, dy = 20;
    Written w{"", 99, 99};
    GEOOUT(&igrid, name.data(), static_cast<int32_t>(name.size()), &zs, &nc, &nr, g.data(), &xo, &yo, &dx, &dy, &iglog,
           &idir, &dval, &w.minimum, &w.maximum);
    w.bytes = TempDir::read(name.substr(0, name.find('\0')));
    return w;
}

std::vector<float> floats_of(const std::string& bytes, std::size_t from) {
    std::vector<float> values((bytes.size() - from) / 4);
    std::memcpy(values.data(), bytes.data() + from, values.size() * 4);
    return values;
}

TEST(GeosoftWriter, SourcesAndRowOrdersDescribeOneGrid) {
    TempDir dir;
    const std::vector<float> g = {1, 2, 3, 4, 5, 6};  // 3 columns, rows 1 (south) and 2
    const auto south_first = geoout(dir.file("a.grd"), 0, 3, 2, g);
    EXPECT_EQ(field<int32_t>(south_first.bytes, 16), 1);
    EXPECT_EQ(floats_of(south_first.bytes, 512), g);
    EXPECT_EQ(field<double>(south_first.bytes, 44), 200.0);
    const auto north_first = geoout(dir.file("b.grd"), 0, 3, 2, g, 1, 0);
    // Bytes 16 to 19 hold the row order, 1 from the south and -2 here from the north, so they must
    // change together with the rows.
    EXPECT_EQ(field<int32_t>(north_first.bytes, 16), -2);
    EXPECT_EQ(floats_of(north_first.bytes, 512), (std::vector<float>{4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(floats_of(geoout(dir.file("c.grd"), -1, 3, 2, g).bytes, 512), (std::vector<float>{4, 5, 6, 1, 2, 3}));
    // By columns of two, g is (1, 2), (3, 4), (5, 6); the southern row takes the first of each: 1,
    // 3, 5.
    EXPECT_EQ(floats_of(geoout(dir.file("d.grd"), -2, 3, 2, g).bytes, 512), (std::vector<float>{1, 3, 5, 2, 4, 6}));
    // From an open file, which stays open; values the file lacks are null.
    const std::string source = dir.write("values.raw", std::string(reinterpret_cast<const char*>(g.data()), 20));
    auto file = platform::File::open(source);
    ASSERT_TRUE(file);
    const auto from_file = geoout(dir.file("e.grd"), file->handle().value(), 3, 2, {});
    EXPECT_EQ(floats_of(from_file.bytes, 512), (std::vector<float>{1, 2, 3, 4, 5, null_value}));
    EXPECT_EQ(from_file.maximum, 5.0f);
    // Seeking by 0 works only while the handle is open, so it shows that the writer did not close
    // a file it does not own.
    EXPECT_GE(file->handle().seek(0, platform::Whence::current), 0);
}

// A file holding fewer values than the grid: the cells it lacks are null in the file written,
// whatever the transform and the marker, and take no part in the extremes.
TEST(GeosoftWriter, CellsAFileLacksStayNullUnderEveryTransform) {
    TempDir dir;
    const std::vector<float> held = {1.5f, -2.5f, 0.5f, 3.0f};  // 4 of 3 x 2 values
    const std::string floats =
        dir.write("floats.raw", std::string(reinterpret_cast<const char*>(held.data()), held.size() * 4));
    // Expected values are compared exactly, so they are built with pow on this float constant; exp
    // could differ in the last digit.
    const float e = 2.7182817f;
    // Transform 1 keeps the value, 2 takes e^v, and 3 keeps values from -1 to 1 and gives the
    // others sign(v) * e^(|v| - 1): -2.5 becomes -e^1.5, about -4.48. A large negative null put
    // through e^v would come out as 0, below the true minimum of e^-2.5, about 0.082.
    const struct {
        int32_t iglog;
        float dval;
        std::vector<float> first_four;
        float minimum, maximum;
    } cases[] = {{1, 7.0f, held, -2.5f, 3.0f},
                 {2,
                  -1.0e32f,
                  {std::pow(e, 1.5f), std::pow(e, -2.5f), std::pow(e, 0.5f), std::pow(e, 3.0f)},
                  std::pow(e, -2.5f),
                  std::pow(e, 3.0f)},
                 {3,
                  7.0f,
                  {std::pow(e, 0.5f), -std::pow(e, 1.5f), 0.5f, std::pow(e, 2.0f)},
                  -std::pow(e, 1.5f),
                  std::pow(e, 2.0f)}};
    for (const auto& c : cases) {
        auto file = platform::File::open(floats);
        ASSERT_TRUE(file);
        const auto written = geoout(dir.file("short.grd"), file->handle().value(), 3, 2, {}, c.iglog, 1, c.dval);
        std::vector<float> expected = c.first_four;
        expected.insert(expected.end(), {null_value, null_value});
        EXPECT_EQ(floats_of(written.bytes, 512), expected) << c.iglog;
        EXPECT_EQ(written.minimum, c.minimum) << c.iglog;
        EXPECT_EQ(written.maximum, c.maximum) << c.iglog;
        EXPECT_EQ(field<float>(written.bytes, 160), c.minimum) << c.iglog;
    }

    // The 16-bit pair, from rows and from columns: value 2 of 2 x 3 is the last the file holds.
    const std::vector<int16_t> two = {3, 2};
    const std::string shorts = dir.write("shorts.raw", std::string(reinterpret_cast<const char*>(two.data()), 4));
    // idir -1 says that the file is held by columns. With 2 columns and 3 rows the counts differ,
    // so a mix-up of the two would show.
    for (const int32_t idir : {1, -1}) {
        for (const int32_t iglog : {1, 2, 3}) {
            auto file = platform::File::open(shorts);
            ASSERT_TRUE(file);
            const std::string name = dir.file("short16.grd");
            const int32_t igrid = file->handle().value(), nc = 2, nr = 3;
            const float xo = 0, yo = 0, dx = 1, dy = 1;
            const int16_t dval = 9;
            float minimum = 0, maximum = 0;
            GEOOUTI2(&igrid, name.data(), static_cast<int32_t>(name.size()), &nc, &nr, nullptr, &xo, &yo, &dx, &dy,
                     &iglog, &idir, &dval, &minimum, &maximum);
            const std::string bytes = TempDir::read(name);
            ASSERT_EQ(bytes.size(), 512u + 12);
            // e^3 is 20.08 and e^2 7.39, truncated; the signed transform takes e^(v-1).
            const int16_t three = iglog == 1 ? 3 : iglog == 2 ? 20 : 7;
            const int16_t second = iglog == 1 ? 2 : iglog == 2 ? 7 : 2;
            // By rows the file holds cells 1 and 2 of row 1; by columns rows 1 and 2 of column 1.
            const std::vector<int16_t> expected =
                idir == 1 ? std::vector<int16_t>{three, second, -32767, -32767, -32767, -32767}
                          : std::vector<int16_t>{three, -32767, second, -32767, -32767, -32767};
            std::vector<int16_t> stored(6);
            std::memcpy(stored.data(), bytes.data() + 512, 12);
            EXPECT_EQ(stored, expected) << idir << " " << iglog;
            // Cells the file lacks are stored as -32767; were they counted, that would be the
            // minimum in place of 2 or 7.
            EXPECT_EQ(minimum, static_cast<float>(second)) << idir << " " << iglog;
            EXPECT_EQ(maximum, static_cast<float>(three)) << idir << " " << iglog;
        }
    }
}

// A grid of no columns writes its header at once, whatever row count the host gives.
TEST(GeosoftWriter, NoColumnsAndTheLargestRowCount) {
    TempDir dir;
    const std::string name = dir.file("empty.grd");
    // 2147483647 is the largest int32_t, so a row count plus one would overflow it. With no
    // columns there is no cell to write, and the file ends after its 512 bytes of header.
    const int32_t array = 0, nc = 0, nr = 2147483647, iglog = 1, idir = 1;
    const float zs = 0, xo = 0, yo = 0, dx = 1, dy = 1, dval = 7;
    const double xo8 = 0, yo8 = 0, dx8 = 1, dy8 = 1;
    const int16_t dval16 = 7;
    const float g = 0;
    const int16_t ig = 0;
    float minimum = 0, maximum = 0;
    const auto written = [&] {
        const std::string bytes = TempDir::read(name);
        // Removed after each look, so that the next entry point cannot pass on the file of the one
        // before.
        std::filesystem::remove(name);
        return bytes.size() == 512 && field<int32_t>(bytes, 12) == nr && minimum == 1.0e7f;
    };
    GEOOUT(&array, name.data(), static_cast<int32_t>(name.size()), &zs, &nc, &nr, &g, &xo, &yo, &dx, &dy, &iglog, &idir,
           &dval, &minimum, &maximum);
    EXPECT_TRUE(written());
    GEOSOFT_OUT(&array, name.data(), static_cast<int32_t>(name.size()), &zs, &nc, &nr, &g, &xo8, &yo8, &dx8, &dy8,
                &iglog, &idir, &dval, &minimum, &maximum);
    EXPECT_TRUE(written());
    GEOOUTI2(&array, name.data(), static_cast<int32_t>(name.size()), &nc, &nr, &ig, &xo, &yo, &dx, &dy, &iglog, &idir,
             &dval16, &minimum, &maximum);
    EXPECT_TRUE(written());
    GEOSOFT_OUTI2(&array, name.data(), static_cast<int32_t>(name.size()), &nc, &nr, &ig, &xo8, &yo8, &dx8, &dy8, &iglog,
                  &idir, &dval16, &minimum, &maximum);
    EXPECT_TRUE(written());
}

TEST(GeosoftWriter, RowsLongerThanAnyWorkRowComeThroughWhole) {
    // 70000 columns: each row is handled in several pieces, from every source.
    TempDir dir;
    // nc * nr is 210000, below 2^24, so every cell has its own number, exact in a float, and a
    // misplaced piece shows.
    constexpr int32_t nc = 70000, nr = 3;
    std::vector<float> by_rows(static_cast<std::size_t>(nc) * nr), by_columns(by_rows.size());
    for (int32_t j = 0; j < nr; ++j) {
        for (int32_t i = 0; i < nc; ++i) {
            const auto v = static_cast<float>(j * nc + i);
            by_rows[static_cast<std::size_t>(j) * nc + static_cast<std::size_t>(i)] = v;
            by_columns[static_cast<std::size_t>(i) * nr + static_cast<std::size_t>(j)] = v;
        }
    }
    std::vector<float> reversed(by_rows.size());
    for (int32_t j = 0; j < nr; ++j) {
        // Row j goes to place 2 - j, the north-first order that source -1 expects.
        std::copy_n(by_rows.begin() + static_cast<std::ptrdiff_t>(j) * nc, nc,
                    reversed.begin() + static_cast<std::ptrdiff_t>(nr - 1 - j) * nc);
    }
    const std::string raw = dir.write(
        "rows.raw", std::string(reinterpret_cast<const char*>(by_rows.data()), by_rows.size() * sizeof(float)));
    auto file = platform::File::open(raw);
    ASSERT_TRUE(file);
    // The four sources hold one grid, so each must give the rows of by_rows. g is a reference,
    // which spares copying 210000 values; the empty vector for the file lives as long as sources
    // does.
    const struct {
        int32_t igrid;
        const std::vector<float>& g;
    } sources[] = {{0, by_rows}, {-1, reversed}, {-2, by_columns}, {file->handle().value(), {}}};
    for (const auto& source : sources) {
        const auto written = geoout(dir.file("wide.grd"), source.igrid, nc, nr, source.g);
        ASSERT_EQ(floats_of(written.bytes, 512), by_rows) << source.igrid;
        EXPECT_EQ(written.maximum, static_cast<float>(nc * nr - 1)) << source.igrid;
    }
}

TEST(GeosoftWriter, TransformsNullsAndTrueExtremes) {
    TempDir dir;
    // Under transform 3, 0.5 stays, 2 becomes e^1 and -3 becomes -e^2, about -7.39, which is also
    // the minimum.
    const auto logs = geoout(dir.file("log.grd"), 0, 3, 1, {0.5f, 2.0f, -3.0f}, 3);
    const auto values = floats_of(logs.bytes, 512);
    EXPECT_EQ(values[0], 0.5f);
    EXPECT_FLOAT_EQ(values[1], 2.7182817f);
    EXPECT_FLOAT_EQ(values[2], -2.7182817f * 2.7182817f);
    EXPECT_FLOAT_EQ(logs.minimum, values[2]);
    EXPECT_EQ(field<float>(logs.bytes, 164), logs.maximum);
    const auto nulls = geoout(dir.file("null.grd"), 0, 2, 1, {7, 7}, 1, 1, 7);
    EXPECT_EQ(floats_of(nulls.bytes, 512), (std::vector<float>{null_value, null_value}));
    // With no valid cell the extremes keep their starting values, a minimum above the maximum,
    // which a caller can test for.
    EXPECT_EQ(nulls.minimum, 1.0e7f);
    EXPECT_EQ(nulls.maximum, -1.0e7f);
    const auto big = geoout(dir.file("big.grd"), 0, 2, 1, {2.0e7f, 3.0e7f});
    // A minimum that started at 1.0E7 and was only ever lowered would stay there, as neither cell
    // is below it.
    EXPECT_EQ(big.minimum, 2.0e7f);  // the true extremes beyond 1.0E7
    EXPECT_EQ(field<float>(big.bytes, 160), 2.0e7f);
    // The count at byte 156 is 0 from this writer although both cells are valid; the export with
    // code 2 has it filled in.
    EXPECT_EQ(field<int32_t>(big.bytes, 156), 0);
}

TEST(GeosoftWriter, SixteenBitGridsHoldTheirExponentials) {
    TempDir dir;
    const std::string name = dir.file("i2.grd");
    const int32_t igrid = 0, nc = 3, nr = 1, iglog = 2, idir = 1;
    // e^11 is about 59874, beyond 32767; e^1 is 2.718; -5 is the marker, so it becomes null and is
    // not transformed.
    const std::vector<int16_t> ig = {11, 1, -5};
    const double xo = 1.0e6, yo = 2.0e6, dx = 0.5, dy = 0.25;
    const int16_t dval = -5;
    float minimum = 0, maximum = 0;
    GEOSOFT_OUTI2(&igrid, name.data(), static_cast<int32_t>(name.size()), &nc, &nr, ig.data(), &xo, &yo, &dx, &dy,
                  &iglog, &idir, &dval, &minimum, &maximum);
    const std::string bytes = TempDir::read(name);
    ASSERT_EQ(bytes.size(), 512u + 6);
    EXPECT_EQ(field<int32_t>(bytes, 0), 2);
    EXPECT_EQ(field<int32_t>(bytes, 4), 1);
    EXPECT_EQ(field<double>(bytes, 36), 1.0e6);
    EXPECT_EQ(field<float>(bytes, 168), -32767.0f);
    EXPECT_EQ(field<int16_t>(bytes, 512), 32767);  // e^11 held, not wrapped
    EXPECT_EQ(field<int16_t>(bytes, 514), 2);      // e truncated
    EXPECT_EQ(field<int16_t>(bytes, 516), -32767);
    EXPECT_EQ(minimum, 2.0f);
    EXPECT_EQ(maximum, 32767.0f);
}

// GEOOUTI2 from an open file that holds the grid column by column (IDIR -1).
std::string geoouti2_from_columns(const TempDir& dir, const std::string& source, int32_t nc, int32_t nr) {
    auto file = platform::File::open(source);
    EXPECT_TRUE(file);
    const std::string name = dir.file("columns.grd");
    const int32_t igrid = file->handle().value(), iglog = 1, idir = -1;
    const float xo = 0, yo = 0, dx = 1, dy = 1;
    // -32768 is not among the values of the files used here, so no held cell is taken for a null.
    const int16_t dval = -32768;
    float minimum = 0, maximum = 0;
    GEOOUTI2(&igrid, name.data(), static_cast<int32_t>(name.size()), &nc, &nr, nullptr, &xo, &yo, &dx, &dy, &iglog,
             &idir, &dval, &minimum, &maximum);
    return TempDir::read(name);
}

TEST(GeosoftWriter, ColumnOrderedFilesGiveRowsInOrder) {
    TempDir dir;
    // 3 columns of 2 rows, the file one value short: that cell is null.
    const std::vector<int16_t> columns = {1, 2, 3, 4, 5};
    const std::string small = dir.write("small.raw", std::string(reinterpret_cast<const char*>(columns.data()), 10));
    const std::string bytes = geoouti2_from_columns(dir, small, 3, 2);
    EXPECT_EQ(field<int32_t>(bytes, 16), 1);
    // By columns the file reads (1, 2), (3, 4), (5, missing), so the gap falls at the end of the
    // second row.
    const std::vector<int16_t> expected = {1, 3, 5, 2, 4, -32767};
    ASSERT_EQ(bytes.size(), 512u + 12);
    EXPECT_EQ(std::memcmp(bytes.data() + 512, expected.data(), 12), 0);

    // A grid too large to hold at once is read in bands of rows.
    constexpr int32_t n = 4097;
    std::vector<int16_t> by_columns(static_cast<std::size_t>(n) * n), by_rows(by_columns.size());
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
            // The value grows by 31 per column and 1 per row, so a transposed or shifted band
            // differs. The remainder keeps it within 0 to 29999, inside int16_t and clear of
            // -32767 and -32768.
            const auto v = static_cast<int16_t>((i * 31 + j) % 30000);
            by_columns[i * n + j] = v;
            by_rows[j * n + i] = v;
        }
    }
    const std::string large =
        dir.write("large.raw", std::string(reinterpret_cast<const char*>(by_columns.data()), by_columns.size() * 2));
    const std::string written = geoouti2_from_columns(dir, large, n, n);
    ASSERT_EQ(written.size(), 512u + by_rows.size() * 2);
    EXPECT_EQ(std::memcmp(written.data() + 512, by_rows.data(), by_rows.size() * 2), 0);
}

TEST(GeosoftWriter, NamesFallBackToOutfileInTheCurrentFolder) {
    EXPECT_EQ(writing::geosoft_file_name("   "), "outfile.grd");
    // One character padded with blanks falls back, while the same character ended by a NUL is
    // taken as it is. The explicit length of 3 below keeps the NUL inside the string; a plain
    // literal would stop at it.
    EXPECT_EQ(writing::geosoft_file_name("a  "), "outfile.grd");
    EXPECT_EQ(writing::geosoft_file_name(std::string("a\0b", 3)), "a");
    EXPECT_EQ(writing::geosoft_file_name(std::string("\0bc", 3)), "outfile.grd");
    EXPECT_EQ(writing::geosoft_file_name("/x/g.grd  "), "/x/g.grd");
    TempDir dir;
    // The current folder belongs to the whole process, so it is put back at the end. The check
    // before that is an EXPECT, which goes on after a failure; an ASSERT would skip the restoring.
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.file(""));
    geoout(std::string(8, ' '), 0, 1, 1, {3});
    EXPECT_TRUE(std::filesystem::exists("outfile.grd"));
    std::filesystem::current_path(before);
}

TEST(GeosoftWriter, AFailedCreationIsReportedByTheInternalForm) {
    const writing::GeosoftGeometry geometry{1, 1, 0, 0, 1, 1};
    const std::vector<float> values = {1};
    writing::GeosoftInput<float> input;
    input.array = values;
    // The folder does not exist, so the file cannot be created, and the caller learns of it
    // through the exception.
    EXPECT_THROW(writing::write_geosoft_grid("/nonexistent-folder/x.grd", geometry, input, {}, null_value), Failure);
}

}  // namespace
}  // namespace zoradid::testing

// Row decoding of the binary layouts: value types, byte orders, nulls and scaling.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "import_support.hpp"

namespace zoradid::testing {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

template <class T>
std::string stored(std::initializer_list<T> values, bool big = false) {
    // Appends the values one after another without padding, least significant byte first unless
    // big is set.
    std::string out;
    for (const T v : values) append(out, v, big);
    return out;
}

struct LayoutCase {
    const char* what;
    int32_t code;
    std::function<void(Descriptor<float>&)> describe;  // layout fields
    std::string data;                                  // the whole data file
    std::vector<float> expected;                       // the northern native row
};

// ER Mapper raster of one row: the data file beside its .ers header.
std::function<void(Descriptor<float>&)> er_mapper(int32_t value_type, int32_t sign_class = 1, float null = 0) {
    // Captures by value, because the returned function is run later, after the parameters are
    // gone.
    return [=](Descriptor<float>& d) {
        d.ints.value_type = value_type;
        d.ints.orientation = rows_from_north;
        d.ints.sign_class = sign_class;
        d.reals.file_null = null;
    };
}

std::function<void(Descriptor<float>&)> general(int32_t value_type, int32_t sign_class, float null,
                                                int32_t orientation = rows_from_north, int32_t offset = 0) {
    return [=](Descriptor<float>& d) {
        // A band count of 0 selects the general layout for Geosoft grids; with 1 the same format
        // code is read as framed rows.
        d.ints.bands = 0;
        d.ints.value_type = value_type;
        d.ints.sign_class = sign_class;
        d.ints.orientation = orientation;
        d.ints.data_offset = offset;
        d.reals.file_null = null;
    };
}

void run_cases(const std::vector<LayoutCase>& cases) {
    TempDir dir;
    for (const auto& c : cases) {
        // The number of expected values is also the column count of the one-row grid, so a case
        // must list every value of its row, nulls included.
        auto d = described(c.code, static_cast<int32_t>(c.expected.size()), 1);
        c.describe(d);
        std::string source = dir.write("s", c.data);
        // Import is given the header's path, and the values come from the file of the same name
        // without ".ers", written just before.
        if (c.code == format_er_mapper) source = dir.write("s.ers", "header");
        // A failed import ends the remaining cases too, since there would be no output row to
        // compare.
        ASSERT_EQ(run_import(source, dir.file("w.grd"), d), 0) << c.what;
        const auto row = NativeFile(dir.file("w.grd")).row(1);
        ASSERT_EQ(row.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // NaN is not equal to itself, so an expected NaN needs its own test.
            if (std::isnan(c.expected[i]))
                EXPECT_TRUE(std::isnan(row[i])) << c.what << " value " << i;
            else
                EXPECT_EQ(row[i], c.expected[i]) << c.what << " value " << i;
        }
    }
}

TEST(BinaryRows, BandInterleavedValueTypes) {
    // Byte order matters for both values: 256 read the wrong way round would be 1, and -32768
    // would be 128 and miss the null.
    std::string bytes_be;
    append<int16_t>(bytes_be, 256, true);
    append<int16_t>(bytes_be, -32768, true);
    // Thousandths are compared with the null after division, hence -9.999 for a stored -9999.
    // 4294967.295 becomes 4294967.5 because floats of that size are 0.5 apart; read as signed, the
    // same bytes would give -0.001. For reals, NaN, infinity and hugely negative values become
    // null along with the null itself.
    run_cases({
        {"thousandths",
         format_er_mapper,
         er_mapper(2, 1, -9999.0f / 1000.0f),
         stored<int32_t>({1500, -9999, -1}),
         {1.5f, null_value, -0.001f}},
        {"unsigned thousandths", format_er_mapper, er_mapper(2, 0), stored<uint32_t>({4294967295u}), {4294967.5f}},
        {"16-bit most significant first", format_er_mapper, er_mapper(-3, 1, -32768), bytes_be, {256, null_value}},
        {"unsigned bytes", format_er_mapper, er_mapper(4, 0, 7), std::string("\xFF\x07\x01", 3), {255, null_value, 1}},
        {"signed bytes", format_er_mapper, er_mapper(4, 1), std::string("\xFF\x02", 2), {-1, 2}},
        {"floats",
         format_er_mapper,
         er_mapper(1, 1, -5),
         stored<float>({nan, -inf, -2e32f, -5, 2.5f}),
         {null_value, null_value, null_value, null_value, 2.5f}},
        {"doubles",
         format_er_mapper,
         er_mapper(5),
         stored<double>({-2e32, 2.5, 1.0 / 3}),
         {null_value, 2.5f, 1.0f / 3}},
        {"big-endian floats", format_esri_float, er_mapper(-1, 0), stored<float>({1.25f, -7}, true), {1.25f, -7}},
    });
}

TEST(BinaryRows, BandInterleavedReadsTheChosenBand) {
    TempDir dir;
    // Two rows of three bands: row J band b holds 10 J + b, stored northern row first.
    std::string data;
    // Six records of one value each: 11, 12, 13, 21, 22, 23. Band 2 is the second of each three,
    // which gives 12 and 22.
    for (int j = 1; j <= 2; ++j)
        for (int b = 1; b <= 3; ++b) data += stored<float>({10.0f * static_cast<float>(j) + static_cast<float>(b)});
    dir.write("s", data);
    dir.write("s.ers", "");
    auto d = described(format_er_mapper, 1, 2);
    er_mapper(1)(d);
    d.ints.bands = 3;
    d.ints.band = 2;
    ASSERT_EQ(run_import(dir.file("s.ers"), dir.file("w.grd"), d), 0);
    const NativeFile out(dir.file("w.grd"));
    EXPECT_EQ(out.value(1, 1), 12);
    EXPECT_EQ(out.value(2, 1), 22);
    d = described(format_er_mapper, 1, 2);
    d.ints.bands = 3;
    d.ints.band = 4;  // no such band
    EXPECT_EQ(run_import(dir.file("s.ers"), dir.file("w.grd"), d), -1);

    // Counts whose record places lie beyond what 64 bits address: the southern row alone is
    // kept, so the first record sought is the last, and it is beyond the file.
    dir.write("b", std::string(4096, '\0'));
    dir.write("b.ers", "");
    d = described(format_er_mapper, 4096, 1 << 19);
    er_mapper(5)(d);  // 8-byte reals: records of 32 KiB
    // Records of 2^15 bytes, 2^30 bands and 2^19 rows multiply to 2^64 bytes, so a place computed
    // in 64-bit arithmetic would wrap round. The call must end with a read failure instead.
    d.ints.bands = 1 << 30;
    d.ints.band = 1;
    Window south;
    south.y_max = 5;
    EXPECT_EQ(run_import(dir.file("b.ers"), dir.file("w.grd"), d, south), -3000);
    // Built afresh so that only the band count differs from the call before.
    d = described(format_er_mapper, 4096, 1 << 19);
    er_mapper(5)(d);
    d.ints.bands = -(1 << 30);  // and a band count below 0 places records before the file
    EXPECT_EQ(run_import(dir.file("b.ers"), dir.file("w.grd"), d, south), -3000);
}

TEST(BinaryRows, FloatRowLayouts) {
    auto framed = [](Descriptor<float>& d) {
        d.ints.bands = 1;
        // The row's values start at byte 40, not 36: the 4-byte marker that opens the record comes
        // first.
        d.ints.data_offset = 36;
        d.ints.value_type = 4;
        d.ints.orientation = rows_from_south;
        d.reals.file_null = -99;
    };
    auto netcdf = [](Descriptor<float>& d) {
        d.ints.data_offset = 8;
        d.ints.value_type = -4;
        d.ints.orientation = rows_from_north;
        d.reals.file_null = -99;
    };
    auto bgd = [](Descriptor<float>& d) {
        d.ints.data_offset = 4;
        d.ints.sign_class = 1;
        d.reals.file_null = -99;
    };
    // Each test value probes one side of the null -1.0E8: equal to it and below it become null,
    // while slightly above it stays data even where single precision rounds it to the same number.
    auto vulcan64 = [](Descriptor<float>& d) {
        d.ints.data_offset = 0;
        d.ints.value_type = 8;
        d.ints.orientation = rows_from_south;
        d.ints.sign_class = -1;
    };
    // The same bytes, NaN and -99 and 3, go through three layouts: framed and BGD rows keep the
    // NaN, and netCDF turns it into the null value.
    run_cases({
        // Framed rows keep a NaN; their record markers lie around each row.
        {"framed",
         format_geosoft,
         framed,
         std::string(40, '\0') + stored<float>({nan, -99, 3}, true),
         {nan, null_value, 3}},
        {"netCDF",
         format_netcdf,
         netcdf,
         std::string(8, '\0') + stored<float>({nan, -99, 3}, true),
         {null_value, null_value, 3}},
        {"Vulcan 32-bit",
         format_vulcan32,
         [](Descriptor<float>& d) { d.ints.data_offset = 0; },
         stored<float>({inf, 3}),
         {null_value, 3}},
        {"BGD", format_bgd, bgd, std::string(4, '\0') + stored<float>({nan, -99, 3}, true), {nan, null_value, 3}},
        // The null is tested before rounding: -99999999.5 is data though it rounds to -1.0E8.
        {"Vulcan 64-bit",
         format_vulcan64,
         vulcan64,
         stored<double>({-1e8, -99999999, -99999999.5, -3e9}),
         {null_value, -1e8f, -1e8f, null_value}},
    });
}

// Data offsets at the ends of the 32-bit range put every row beyond the file: the read fails
// with a negative status, the row's place formed without overflow.
TEST(BinaryRows, DataOffsetsAtTheEndsOfTheRangeFailTheRead) {
    TempDir dir;
    const std::string source = dir.write("s", std::string(256, '\0'));
    struct Layout {
        const char* what;
        int32_t code, bands, value_type;
    };
    const Layout layouts[] = {
        {"framed", format_geosoft, 1, 4},         {"general", format_geosoft, 0, 4},
        {"netCDF", format_netcdf, 1, -4},         {"Vulcan 32-bit", format_vulcan32, 1, 4},
        {"Vulcan 64-bit", format_vulcan64, 1, 8}, {"BGD", format_bgd, 1, 4},
    };
    // Any negative status will do, as the layouts may fail in different ways; what matters is that
    // none reports success for a row outside the 256 bytes.
    for (const Layout& layout : layouts)
        for (const int32_t offset : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
            auto d = described(layout.code, 3, 2);
            d.ints.bands = layout.bands;
            d.ints.value_type = layout.value_type;
            d.ints.data_offset = offset;
            EXPECT_LT(run_import(source, dir.file("w.grd"), d), 0) << layout.what << " " << offset;
        }
}

TEST(BinaryRows, GeneralLayoutValueTypesNullsAndScaling) {
    // Extends the general description with a scaling. The result is the stored value divided by
    // the divisor, plus the offset.
    auto scaled = [](int32_t type, int32_t sign, float null, float offset, float divisor) {
        return [=](Descriptor<float>& d) {
            general(type, sign, null)(d);
            d.reals.offset = offset;
            d.reals.divisor = divisor;
        };
    };
    // Nulls are tested on stored values before scaling: 50 / 2 + 100 = 125, but the stored -1
    // becomes null. An offset of 0.009 with a divisor of 1.009 counts as no scaling, so 50 stays
    // 50 rather than about 49.56. For a null of 0.5 the tolerance is 0.00005, which takes in
    // 0.50001 and leaves 0.5001; for a null of 0 it shrinks to nothing, so 0.001 survives.
    run_cases({
        // Geosoft grids are never reversed; integers are unsigned with sign class 0.
        {"unsigned 16-bit",
         format_geosoft,
         general(2, 0, 65535),
         stored<uint16_t>({65534, 65535}),
         {65534, null_value}},
        {"signed 32-bit", format_geosoft, general(4, 1, -9999), stored<int32_t>({-9999, -9998}), {null_value, -9998}},
        {"eastern column first", format_geosoft, general(4, 2, 0, 3), stored<float>({1, 2, 3}), {3, 2, 1}},
        {"floats are not tested for nulls", format_geosoft, general(4, 2, 5), stored<float>({5, nan}), {5, null_value}},
        {"TOOL floats are", format_tool, general(4, 2, -9999), stored<float>({-9999, 1}), {null_value, 1}},
        // Only values within a ten thousandth of the null's size go, and the null itself.
        {"null of 0",
         format_surfer7,
         general(8, 2, 0),
         stored<double>({0, 0.001, -0.0}),
         {null_value, 0.001f, null_value}},
        {"null of 0.5",
         format_tool,
         general(4, 2, 0.5f),
         stored<float>({0.5f, 0.50001f, 0.5001f}),
         {null_value, null_value, 0.5001f}},
        {"big-endian integers",
         format_trailing_data,
         general(2, 1, -1),
         stored<int16_t>({-2, -1}, true),
         {-2, null_value}},
        {"scaled", format_geosoft, scaled(2, 1, -1, 100, 2), stored<int16_t>({50, -1}), {125, null_value}},
        {"nearly unscaled", format_geosoft, scaled(2, 1, -1, 0.009f, 1.009f), stored<int16_t>({50}), {50}},
        {"Surfer 6 binary",
         format_surfer6,
         general(4, 2, 1.70141e38f),
         stored<float>({1.70141e38f, 2}),
         {null_value, 2}},
    });
}

TEST(BinaryRows, KGridSkipsOneElementBeforeEachBlockOf64) {
    std::vector<float> expected;
    std::string data(130, '\0');
    for (int i = 0; i < 133; ++i) {
        // One extra element and 64 values make a stride of 65, so elements 0, 65 and 130 are left
        // out and 130 of the 133 remain: 64, 64 and a last block of 2.
        const bool skipped = i == 0 || i == 65 || i == 130;
        // The 9999 in a skipped element would come out as 1099.9 if it were decoded, and shift
        // everything after it. The first real value is 51 / 10 + 100 = 105.1.
        append<int16_t>(data, static_cast<int16_t>(skipped ? 9999 : 50 + i), true);
        if (!skipped) expected.push_back(static_cast<float>(50 + i) / 10 + 100);
    }
    auto k_grid = [](Descriptor<float>& d) {
        // The offset of 130 matches the zero bytes put before the elements, so decoding starts
        // exactly at the first skipped one.
        general(2, 1, -32767, rows_from_south, 130)(d);
        d.reals.offset = 100;
        d.reals.divisor = 10;
    };
    run_cases({{"K grid", format_k_grid, k_grid, data, expected}});
}

TEST(BinaryRows, KGridOfAnotherValueWidthIsRefused) {
    // Its values are decoded two or four bytes wide; a descriptor naming one byte would
    // otherwise decode beyond the row.
    TempDir dir;
    const std::string source = dir.write("k", std::string(130, '\0') + std::string(8, '\1'));
    // One width below and one above those that can be decoded; both must be refused with -1.
    for (const int32_t value_type : {1, 8}) {
        auto d = described(format_k_grid, 4, 1);
        general(value_type, 1, -32767, rows_from_south, 130)(d);
        EXPECT_EQ(run_import(source, dir.file("w.grd"), d), -1) << value_type;
    }
}

}  // namespace
}  // namespace zoradid::testing

// What the engine refuses, how it names its files, and where it takes rows and columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "export_fixture.hpp"
#include "writing/output_format.hpp"

namespace zoradid::testing {
namespace {

TEST(OutputNaming, StemEndsAtTheFirstDotOfTheLastPart) {
    using writing::OutputFormat;
    EXPECT_EQ(writing::output_stem("/out/relief.dat"), "/out/relief");
    EXPECT_EQ(writing::output_stem("/maps.old/relief"), "/maps.old/relief");
    EXPECT_EQ(writing::output_stem("/maps.old/relief.a.b"), "/maps.old/relief");
    EXPECT_EQ(writing::completed_name("/maps.old/relief", OutputFormat::geosoft), "/maps.old/relief.grd");
    EXPECT_EQ(writing::completed_name("/out/relief", OutputFormat::vrml), "/out/relief.");
    EXPECT_EQ(writing::completed_name("/out/relief.shd", OutputFormat::encoded_text), "/out/relief.shd");
    EXPECT_EQ(writing::completed_name("/tmp/~QNrelief", OutputFormat::gxf), "/tmp/~QNrelief");
#if defined(_WIN32)
    EXPECT_EQ(writing::output_stem("C:\\maps.old\\relief"), "C:\\maps.old\\relief");
#else
    EXPECT_EQ(writing::output_stem("maps.old\\relief"), "maps");  // a backslash is no separator here
#endif
}

class ExportRules : public ::testing::Test {
protected:
    void SetUp() override {
        grid = make_native_grid(dir, "in.grd", 6, 5, 100, 200, 10,
                                [](int32_t i, int32_t j) { return static_cast<float>(10 * j + i); });
        call.output = dir.file("out");
        call.use(1, grid);
        call.window_of(grid);
    }
    std::size_t files_in_dir() const {
        std::size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(dir.file("")))) {
            (void)entry;
            ++n;
        }
        return n;
    }
    TempDir dir;
    NativeGrid grid;
    ExportCall call;
};

TEST_F(ExportRules, ImpossibleOutputsMakeNoFile) {
    struct Case {
        const char* what;
        int32_t format, zone, nx;
        float dy;
        std::string output;
        int32_t status;
    };
    const std::string out = dir.file("out");
    const std::vector<Case> cases = {
        {"blank name", 2, 33, 6, 10, "   ", -1},
        {"extension only", 2, 33, 6, 10, dir.file(".grd"), -1},
        {"blanks before the extension", 2, 33, 6, 10, dir.file("   .grd"), -1},
        {"code 0", 0, 33, 6, 10, out, -1},
        {"code 13", 13, 33, 6, 10, out, -1},
        {"ER Mapper zone 0", 1, 0, 6, 10, out, -1001},
        {"BIL zone 61", 5, 61, 6, 10, out, -1001},
        {"BMP zone 0", 11, 0, 6, 10, out, -1001},
        {"ArcInfo unequal cells", 9, 33, 6, 10.000001f, out, -1002},
        {"encoded text too wide", 7, 33, 10000, 10, out, -1002},
        {"TIFF too wide", 6, 0, 70000, 10, out, -1002},
        {"rows beyond any grid", 2, 33, 1 << 21, 10, out, -1},
    };
    for (const Case& c : cases) {
        call.format = c.format;
        call.zone = c.zone;
        call.nx = c.nx;
        call.dy = c.dy;
        call.output = c.output;
        EXPECT_EQ(call.run(), c.status) << c.what;
        EXPECT_EQ(files_in_dir(), 1u) << c.what;  // the input alone
        EXPECT_EQ(call.image_handle[1], 0) << c.what;
    }
}

TEST_F(ExportRules, BlanksThatEndTheStemBelongToNoFileName) {
    struct Case {
        int32_t format;
        std::vector<std::string> files;
    };
    const std::vector<Case> cases = {
        {2, {"out.grd"}},
        {1, {"out.ers", "out"}},
        {5, {"out.hdr", "out.tab", "out.bil"}},
#if defined(_WIN32)
        {12, {"out"}},  // Windows drops the dot that ends a file name
#else
        {12, {"out."}},
#endif
    };
    for (const Case& c : cases) {
        TempDir out_dir;
        call.format = c.format;
        call.output = out_dir.file("out  .dat");
        ASSERT_EQ(call.run(), 0) << c.format;
        std::vector<std::string> made;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(out_dir.file(""))))
            made.push_back(entry.path().filename().string());
        std::sort(made.begin(), made.end());
        std::vector<std::string> expected = c.files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(made, expected) << c.format;
    }
    // The .tab names the data file by the same stem.
    TempDir out_dir;
    call.format = 5;
    call.output = out_dir.file("out  .dat");
    ASSERT_EQ(call.run(), 0);
    EXPECT_NE(TempDir::read(out_dir.file("out.tab")).find("  File \"" + out_dir.file("out.bil") + "\"\r\n"),
              std::string::npos);
}

TEST_F(ExportRules, AnOutputThatIsAnInputIsRefused) {
    const std::string before = TempDir::read(grid.name);
    call.output = grid.name;  // in.grd: the Geosoft output would replace it
    EXPECT_EQ(call.run(), -1);
    EXPECT_EQ(TempDir::read(grid.name), before);
}

TEST_F(ExportRules, AMissingGridIsAFailureAndLeavesNoOutput) {
    call.names[0] = dir.file("missing.grd");
    call.grid_names = call.names[0] + "\r\r\r";
    EXPECT_EQ(call.run(), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.grd")));
}

TEST_F(ExportRules, AGridFileThatEndsWithinItsRowsIsAFailure) {
    // Rows are read several at once; the row the file holds only in part (here the last one)
    // still fails, in either direction of reading.
    const auto tall = make_native_grid(dir, "tall.grd", 6, 300, 100, 200, 10,
                                       [](int32_t i, int32_t j) { return static_cast<float>(10 * j + i); });
    std::filesystem::resize_file(tall.name, 512 + 4 * 6 * 299 + 8);
    call.use(1, tall);
    call.window_of(tall);
    for (const int32_t format : {1, 2}) {  // northern rows first, southern rows first
        call.format = format;
        EXPECT_EQ(call.run(), -1) << format;
    }
}

TEST_F(ExportRules, TheFirstUsedSlotWithAValueWins) {
    const auto second = make_native_grid(dir, "second.grd", 6, 5, 100, 200, 10,
                                         [](int32_t i, int32_t j) { return static_cast<float>(-(10 * j + i)); });
    const auto holes = make_native_grid(dir, "holes.grd", 6, 5, 100, 200, 10, [](int32_t i, int32_t j) {
        return i == 2 ? null_value : static_cast<float>(10 * j + i);
    });
    call.use(1, holes);
    call.use(2, second);
    call.base_offset = {1000, 0, 0};
    call.format = 2;
    ASSERT_EQ(call.run(), 0);
    const std::string bytes = TempDir::read(dir.file("out.grd"));
    // Southern row (5) first: column 1 from slot 1 plus its offset, column 2 from slot 2.
    EXPECT_EQ(field<float>(bytes, 512), 1051.0f);
    EXPECT_EQ(field<float>(bytes, 516), -52.0f);
    EXPECT_EQ(field<int32_t>(bytes, 156), 30);
}

TEST_F(ExportRules, DrapeStyleEmptiesCellsWhereTheDrapedGridHasNone) {
    const auto drape = make_native_grid(dir, "drape.grd", 3, 5, 100, 200, 10,
                                        [](int32_t i, int32_t) { return i == 1 ? null_value : 7.0f; });
    call.use(2, drape);
    call.style = 6;
    call.format = 2;
    ASSERT_EQ(call.run(), 0);
    const std::string bytes = TempDir::read(dir.file("out.grd"));
    EXPECT_EQ(field<float>(bytes, 512), null_value);  // the draped grid has no value
    EXPECT_EQ(field<float>(bytes, 516), 52.0f);       // both have values: the primary one's
    EXPECT_EQ(field<float>(bytes, 512 + 20), 56.0f);  // beyond the draped grid: kept
}

TEST_F(ExportRules, ViewAndWindowLimitTheCellsThatGetValues) {
    call.grid_view = {0, 0, 215, 1.0e30f};  // the two southern rows stay empty
    call.xmin = 90;                         // one column west of the grid
    call.format = 2;
    ASSERT_EQ(call.run(), 0);
    const std::string bytes = TempDir::read(dir.file("out.grd"));
    EXPECT_EQ(field<float>(bytes, 512 + 24 * 2 + 4), 31.0f);  // row 3 from the south, cell 2: column 1
    EXPECT_EQ(field<float>(bytes, 512 + 24 * 2), null_value);
    EXPECT_EQ(field<float>(bytes, 512 + 24 + 4), null_value);
}

// A window at 1/1200 degree: positions computed in single precision must still find their
// rows and columns.
TEST(ExportPositions, EveryRowAndColumnOfAFineGridIsFound) {
    TempDir dir;
    constexpr int32_t n = 1201;
    const float cell = 1.0f / 1200.0f;
    const auto grid = make_native_grid(dir, "dem.grd", n, n, 16.0f, 45.0f, cell,
                                       [](int32_t i, int32_t j) { return static_cast<float>(j * 10000 + i); });
    ExportCall call;
    call.output = dir.file("copy");
    call.use(1, grid);
    call.window_of(grid);
    ASSERT_EQ(call.run(), 0);
    const std::string bytes = TempDir::read(dir.file("copy.grd"));
    ASSERT_EQ(bytes.size(), 512u + 4u * n * n);
    int wrong = 0;
    for (int32_t row = 0; row < n; ++row) {
        const int32_t j = n - row;  // southern row first
        for (int32_t i = 1; i <= n; i += 100) {
            wrong += field<float>(bytes, 512 + 4 * static_cast<std::size_t>(row * n + i - 1)) !=
                     static_cast<float>(j * 10000 + i);
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace zoradid::testing

// Output code 2 end to end: native grids in, Geosoft grid out.
#include <gtest/gtest.h>

#include "export_fixture.hpp"

namespace zoradid::testing {
namespace {

// Exports a 4 x 3 native grid with one null and checks the fields the run changes in the call,
// then the bytes of the file: a 512-byte header at fixed offsets and the float rows from the south
// up.
TEST(GeosoftExport, WritesHeaderRowsSouthFirstAndValidCount) {
    TempDir dir;
    const auto grid = make_native_grid(dir, "in.grd", 4, 3, 1000, 2000, 25, [](int32_t i, int32_t j) {
        return i == 2 && j == 2 ? null_value : static_cast<float>(10 * j + i);
    });
    ExportCall call;
    call.output = dir.file("out.dat");
    call.use(1, grid);
    call.window_of(grid);
    call.zmin = -12.5f;
    call.zmax = 812.0f;
    call.znull = 0.0f;
    ASSERT_EQ(call.run(), 0);
    // The caller's 0 gives way to the null that the file uses.
    EXPECT_EQ(call.znull, null_value);
    EXPECT_EQ(call.image_handle[1], 1);
    const std::string bytes = TempDir::read(dir.file("out.grd"));
    ASSERT_EQ(bytes.size(), 512u + 4 * 12);
    EXPECT_EQ(field<int32_t>(bytes, 8), 4);
    EXPECT_EQ(field<int32_t>(bytes, 12), 3);
    EXPECT_EQ(field<int32_t>(bytes, 16), 1);
    EXPECT_EQ(field<double>(bytes, 20), 25.0);
    EXPECT_EQ(field<double>(bytes, 36), 1000.0);
    EXPECT_EQ(field<double>(bytes, 44), 2000.0);
    // Valid cells: 12 less the one null.
    EXPECT_EQ(field<int32_t>(bytes, 156), 11);
    EXPECT_EQ(field<float>(bytes, 160), -12.5f);
    EXPECT_EQ(field<float>(bytes, 164), 812.0f);
    EXPECT_EQ(field<double>(bytes, 176), static_cast<double>(null_value));
    // Southern row (grid row 3) first.
    EXPECT_EQ(field<float>(bytes, 512), 31.0f);
    EXPECT_EQ(field<float>(bytes, 512 + 16 + 4), null_value);
    // A row is 16 bytes, so 32 + 12 is the fourth column of the last, northern row: 10 * 1 + 4 =
    // 14.
    EXPECT_EQ(field<float>(bytes, 512 + 32 + 12), 14.0f);
}

}  // namespace
}  // namespace zoradid::testing

// Number texts of the writers: exact texts replace fixed ones only where those would move a
// node.
#include <gtest/gtest.h>

#include "writing/number_text.hpp"

namespace zoradid::writing {
namespace {

TEST(NumberText, FixedTextsGiveWayOnlyWhereTheyMisplace) {
    // A cell of 1/1200 degree is not 0.00 in a two-decimal field.
    const float cell = 1.0f / 1200.0f;
    EXPECT_EQ(placed_text(cell, 16, 2, spacing_tolerance(cell, 1201)).view(), "   0.00083333335");
    EXPECT_EQ(read_back(placed_text(cell, 16, 2, spacing_tolerance(cell, 1201)).view()), cell);
    // A UTM northing fits six decimals and keeps them.
    EXPECT_EQ(placed_text(7012345.5f, 16, 6, origin_tolerance(25)).view(), "  7012345.500000");
    // Ten columns: the closest text of ten characters.
    EXPECT_EQ(cut_text(7012345.0f, 10, 2, origin_tolerance(25)).view(), "   7012345");
    EXPECT_EQ(cut_text(512.25f, 10, 2, origin_tolerance(25)).view(), "    512.25");
    EXPECT_EQ(closest_text(1234567.875f, 10).view(), " 1234567.9");  // reads back exactly
    // Fixed texts that read back exactly stay; others give way to exact ones, which stand apart
    // from the field before when they fill their own.
    EXPECT_EQ(placed_text(500050.03125f, 12, 2, 0.0, true).view(), "   500050.03");
    EXPECT_EQ(placed_text(50005.0078125f, 12, 2, 0.0, true).view(), "   50005.008");
    EXPECT_EQ(placed_text(-1.0000001e-7f, 12, 2, 0.0, true).view(), " -1.0000001e-07");
}

}  // namespace
}  // namespace zoradid::writing

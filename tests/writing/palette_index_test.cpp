// Colour indexes and cell codes as rows of the display palette.
#include <gtest/gtest.h>

#include "writing/palette_index.hpp"

namespace zoradid::writing {
namespace {

TEST(PaletteIndex, RowsOfEachPaletteKind) {
    struct Case {
        int32_t kind, count, code, row;
    };
    // Expected rows are literals, so the formula is not repeated here. The figures fit mixed
    // radix: 112 is 7 * 15 + 7 and 224 is 14 * 15 + 14, while 198 is 5 * 36 + 3 * 6 and 215 is 5 *
    // 36 + 5 * 6 + 5. A negative code gives row 0.
    for (const Case& c : std::vector<Case>{{4, 227, 256 * 129 + 129, 112},
                                           {4, 227, 256 * 255 + 255, 224},
                                           {5, 227, 64 * 2048 + 32, 112},
                                           {6, 227, 64 * 4095 + 63, 224},
                                           {7, 218, 16744448, 198},
                                           {8, 218, 16777215, 215},
                                           {1, 238, 0, 1},
                                           {1, 238, 2048, 119},
                                           {1, 238, 4095, 237},
                                           {3, 18, 2, 1},
                                           {1, 238, -1, 0}}) {
        EXPECT_EQ(palette_row_of(c.kind, c.count, c.code), c.row) << c.kind << " " << c.code;
    }
}

TEST(PaletteIndex, ColoursAreTheRowOver255AndBlackWithoutARow) {
    std::array<int32_t, primitives::palette_values> palette{};
    palette[0] = 255;  // row 1
    // The channels lie 256 entries apart and rows count from 1, so row 1 has its red at 0 and its
    // green at 256; 128 / 255 is 0.50196.
    palette[0 + 256] = 128;
    EXPECT_FLOAT_EQ(CONVERT_INDEX_TO_RGB(1, 238, palette, 0).red, 1.0f);
    EXPECT_FLOAT_EQ(CONVERT_INDEX_TO_RGB(1, 238, palette, 0).green, 0.50196081f);
    // A non-zero fill makes black provable: any palette entry read for row 0 would give 200 / 255.
    palette.fill(200);
    const Rgb none = CONVERT_INDEX_TO_RGB(3, 18, palette, 1);  // row 0
    EXPECT_EQ(none.red + none.green + none.blue, 0.0f);
    // Unchecked, row 299 would read entry 298, which belongs to green.
    EXPECT_EQ(CONVERT_INDEX_TO_RGB(3, 18, palette, 300).red, 0.0f);  // row 299
}

}  // namespace
}  // namespace zoradid::writing

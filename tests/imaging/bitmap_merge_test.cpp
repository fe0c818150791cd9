#include <gtest/gtest.h>

#include <filesystem>

#include "imaging_fixtures.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

using Colour = std::array<int32_t, 3>;  // red, green, blue
const Colour white{255, 255, 255};

// A 24-bit or 8-bit layout file: `pixels` rows from the south, each of `columns` values
// (colours for 24-bit, entries in the red member for 8-bit). Returns the row stride.
int32_t write_layout(const TempDir& dir, const std::string& leaf, int32_t columns,
                     const std::vector<std::vector<Colour>>& rows, bool indexed) {
    const int32_t stride = (columns * (indexed ? 1 : 3) + 3) / 4 * 4;
    std::vector<unsigned char> bytes(54, 0);
    for (const auto& row : rows) {
        std::vector<unsigned char> line(static_cast<std::size_t>(stride), 0);
        for (int32_t i = 0; i < columns; ++i) {
            const Colour& c = row[static_cast<std::size_t>(i)];
            if (indexed) {
                line[static_cast<std::size_t>(i)] = static_cast<unsigned char>(c[0]);
            } else {
                const auto k = 3 * static_cast<std::size_t>(i);
                line[k] = static_cast<unsigned char>(c[2]);
                line[k + 1] = static_cast<unsigned char>(c[1]);
                line[k + 2] = static_cast<unsigned char>(c[0]);
            }
        }
        bytes.insert(bytes.end(), line.begin(), line.end());
    }
    dir.write(leaf, bytes);
    return stride;
}

TEST(MrgBmp, FirstLayoutWinsAndWhiteIsTransparent) {
    TempDir dir;
    const Colour red{200, 0, 0}, blue{0, 0, 200};
    // Layout 1: 24-bit, 3 x 1 pixels over x 0..3, the middle one white.
    const int32_t s1 = write_layout(dir, "a.bmp", 3, {{red, white, red}}, false);
    // Layout 2: 8-bit, 5 x 1 over x 0..5, every pixel entry 7 (blue in its palette).
    const int32_t s2 = write_layout(dir, "b.bmp", 5, {{{7, 0, 0}, {7, 0, 0}, {7, 0, 0}, {7, 0, 0}, {255, 0, 0}}}, true);
    Merge m(5, 2, dir.file("m.bmp"));
    m.add(dir.file("a.bmp"), 0, 0, 1, 2, 3, 1, s1, false);
    m.add(dir.file("b.bmp"), 0, 0, 1, 2, 5, 1, s2, true);
    m.palette[7 + 257 * (3 + 4 * 2)] = 200;                                         // layout 2, entry 7: blue 200
    for (std::size_t c = 1; c <= 3; ++c) m.palette[255 + 257 * (c + 4 * 2)] = 255;  // entry 255 white
    m.run();
    EXPECT_EQ(m.ierr, 55);  // untouched on success
    const Bitmap b(m.out);
    EXPECT_EQ(b.bits(), 24);
    EXPECT_EQ(b.rgb(0, 0), red);
    EXPECT_EQ(b.rgb(1, 0), blue);  // layout 1 white: layout 2 shows through
    EXPECT_EQ(b.rgb(2, 0), red);
    EXPECT_EQ(b.rgb(3, 0), blue);
    EXPECT_EQ(b.rgb(4, 0), white);  // white in its palette: paints nothing
    EXPECT_EQ(b.rgb(0, 1), red);    // one source row for both output rows
    EXPECT_EQ(m.image_row[1], 1);
    EXPECT_EQ(m.unit[1], 0);
    EXPECT_EQ(m.unit[2], 0);
}

TEST(MrgBmp, ResamplingRowsGreyAndTheWesternEdge) {
    TempDir dir;
    const Colour a{10, 20, 30}, b{40, 50, 60}, c{255, 0, 0}, d{70, 80, 90};
    const int32_t s = write_layout(dir, "l.bmp", 4, {{a, b, c, d}, {d, c, b, a}}, false);
    {
        Merge m(8, 4, dir.file("wide.bmp"));  // source pixels twice as wide, rows twice as high
        m.add(dir.file("l.bmp"), 0, 0, 2, 2, 4, 2, s, false);
        m.run();
        const Bitmap o(m.out);
        const Colour top[] = {d, d, c, c, b, b, a, a};
        for (int32_t x = 0; x < 8; ++x) {
            EXPECT_EQ(o.rgb(x, 0), top[x]) << x;  // the northern source row
            EXPECT_EQ(o.rgb(x, 1), top[x]) << x;
        }
        EXPECT_EQ(o.rgb(0, 3), a);
        EXPECT_EQ(m.xpos, 8);
    }
    {
        Merge m(2, 1, dir.file("narrow.bmp"));  // half as wide: every second source pixel dropped
        m.add(dir.file("l.bmp"), 0, 0, 0.5f, 1, 4, 1, s, false);
        m.colour_display = 0;  // grey
        m.run();
        const Bitmap o(m.out);
        EXPECT_EQ(o.rgb(0, 0), (Colour{50, 50, 50}));
        EXPECT_EQ(o.rgb(1, 0), (Colour{80, 80, 80}));
    }
    {
        Merge m(3, 1, dir.file("west.bmp"));  // two source pixels lie west of the output
        m.add(dir.file("l.bmp"), -2, 0, 1, 1, 4, 1, s, false);
        m.run();
        const Bitmap o(m.out);
        EXPECT_EQ(o.rgb(0, 0), c);
        EXPECT_EQ(o.rgb(1, 0), d);
        EXPECT_EQ(o.rgb(2, 0), white);
    }
    {
        Merge m(1, 1, dir.file("north.bmp"));  // a row centre on the north edge takes the last row
        m.ymax = 2.5f;
        m.dy = 1;
        m.add(dir.file("l.bmp"), 0, 0, 1, 1, 4, 2, s, false);
        m.run();
        EXPECT_EQ(Bitmap(m.out).rgb(0, 0), d);
    }
}

TEST(MrgBmp, FirstRowIsAlwaysBuilt) {
    TempDir dir;
    const Colour a{10, 20, 30};
    const int32_t s = write_layout(dir, "l.bmp", 1, {{a}}, false);
    Merge m(1, 1, dir.file("f.bmp"));
    m.add(dir.file("l.bmp"), 0, 0, 1, 1, 1, 1, s, false);
    m.image_row[1] = 1;  // as if the row had been built by an earlier call
    m.run();
    EXPECT_EQ(Bitmap(m.out).rgb(0, 0), a);
}

TEST(MrgBmp, FailuresAreReportedAndMakeNoFile) {
    TempDir dir;
    const int32_t s = write_layout(dir, "l.bmp", 1, {{white}}, false);
    Merge m(1, 1, dir.file("x.bmp"));
    m.add(dir.file("l.bmp"), 0, 0, 1, 1, 1, 1, s, false);
    m.add(dir.file("l.bmp"), 0, 0, 1, 1, 1, 1, s, false);
    m.names.pop_back();  // the second name lacks its carriage return
    m.run();
    EXPECT_EQ(m.ierr, -1);
    EXPECT_FALSE(std::filesystem::exists(m.out));
    EXPECT_EQ(m.unit[1], 0);

    Merge same(1, 1, dir.file("l.bmp"));
    same.add(dir.file("l.bmp"), 0, 0, 1, 1, 1, 1, s, false);
    same.run();
    EXPECT_EQ(same.ierr, -1);

    Merge missing(1, 1, dir.file("y.bmp"));
    missing.add(dir.file("none.bmp"), 0, 0, 1, 1, 1, 1, s, false);
    missing.run();
    EXPECT_EQ(missing.ierr, -1);
    EXPECT_FALSE(std::filesystem::exists(missing.out));
}

}  // namespace
}  // namespace zoradid::testing

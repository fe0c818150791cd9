// Colour models, colour scales, palettes and the sun's illumination.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "primitives/colour_scale.hpp"
#include "primitives/palette.hpp"
#include "primitives/sun.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

using primitives::Colour;

// About 17 steps of a float near 1, which leaves room for the rounding of a conversion there and
// back.
constexpr float tolerance = 2e-6f;

struct Rgb {
    float r, g, b;
};

// A bound of 0 asks for exact equality. A NaN in any channel fails, since it is near nothing.
void expect_colour(const Rgb& got, const Rgb& want, float within = tolerance) {
    EXPECT_NEAR(got.r, want.r, within);
    EXPECT_NEAR(got.g, want.g, within);
    EXPECT_NEAR(got.b, want.b, within);
}

// A user colour table of 4096 x 3, column by column.
struct ColourTable {
    std::vector<float> values = std::vector<float>(4096 * 3, 0.0f);
    // Rows count from 1 to 4096 and are not checked: row 2 fills the elements 1, 4097 and 8193.
    void set(int row, Rgb c) {
        values[row - 1] = c.r;
        values[4096 + row - 1] = c.g;
        values[2 * 4096 + row - 1] = c.b;
    }
};

// Calls the exported routine, which takes its arguments by address. Without a table it still
// passes a full table of zeros, because a count of 0 does not stop every style from reading it:
// style 3 does so in a test below.
Rgb clcrgb(float value, int32_t style, int32_t rows = 0, const float* table = nullptr, float shade = 0.0f,
           float contrast = 1.0f) {
    static const ColourTable empty;
    Rgb c{};
    CLCRGB(&value, &shade, &contrast, &style, &rows, table ? table : empty.values.data(), &c.r, &c.g, &c.b);
    return c;
}

// --- colour models ---

TEST(ColourModels, RotatedCubeAnglesOfThePrimariesAndSecondaries) {
    // H is in radians with blue at 0, green at 2π/3 and red at 4π/3. It is not brought into 0 to
    // 2π, as magenta at -π/3 shows. S is the distance from the grey diagonal and V the length
    // along it, so white has V = √3 and a pure primary has V = 1/√3 and S = √(2/3).
    struct Case {
        Rgb rgb;
        float H, S, V;
    } cases[] = {
        {{0, 0, 1}, 0.0f, 0.8164966f, 0.5773503f},        {{0, 1, 0}, 2.0943949f, 0.8164966f, 0.5773503f},
        {{1, 0, 0}, 4.1887901f, 0.8164966f, 0.5773503f},  {{1, 1, 0}, 3.1415925f, 0.8164966f, 1.1547005f},
        {{1, 0, 1}, -1.0471976f, 0.8164966f, 1.1547005f}, {{1, 1, 1}, 0.0f, 0.0f, 1.7320508f},
        {{0.5f, 0.5f, 0.5f}, 0.0f, 0.0f, 0.8660254f},
    };
    for (const auto& c : cases) {
        // RGBHSV may write to its colour arguments, so it gets a copy and not the constant case.
        Rgb rgb = c.rgb;
        float H, S, V;
        RGBHSV(&rgb.r, &rgb.g, &rgb.b, &H, &S, &V);
        EXPECT_NEAR(H, c.H, 2e-6f);
        EXPECT_NEAR(S, c.S, 1e-6f);
        EXPECT_NEAR(V, c.V, 1e-6f);
    }
}

TEST(ColourModels, RgbHsvClampsTheCallersColourInPlace) {
    Rgb rgb{1.5f, -0.2f, 0.3f};
    float H, S, V;
    RGBHSV(&rgb.r, &rgb.g, &rgb.b, &H, &S, &V);
    // The bound of 0 also shows that 0.3, already in range, comes back unchanged.
    expect_colour(rgb, {1.0f, 0.0f, 0.3f}, 0.0f);
}

TEST(ColourModels, HsvRoundTripsEveryColourOfTheCube) {
    // Eleven levels a channel give 1331 colours, among them the greys, where S is 0 and the hue
    // has no meaning, and the corners, where rounding could push a result out of range.
    for (int r = 0; r <= 10; ++r)
        for (int g = 0; g <= 10; ++g)
            for (int b = 0; b <= 10; ++b) {
                const Rgb in{static_cast<float>(r) / 10.0f, static_cast<float>(g) / 10.0f,
                             static_cast<float>(b) / 10.0f};
                Rgb copy = in;
                float H, S, V;
                RGBHSV(&copy.r, &copy.g, &copy.b, &H, &S, &V);
                Rgb out{};
                HSVRGB(&H, &S, &V, &out.r, &out.g, &out.b);
                expect_colour(out, in, 2e-6f);
            }
}

TEST(ColourModels, HsvOfAColourWithZeroBlueAxisComponentTakesAPositiveQuarterTurn) {
    Rgb rgb{0.0f, 1.0f, 0.5f};  // B1 is exactly 0
    float H, S, V;
    RGBHSV(&rgb.r, &rgb.g, &rgb.b, &H, &S, &V);
    // The colour lies midway between green at 2π/3 and cyan at π/3, hence π/2. A plain quotient by
    // the blue-axis component would divide by 0 here.
    EXPECT_NEAR(H, 1.5707963f, 1e-6f);
    Rgb back{};
    HSVRGB(&H, &S, &V, &back.r, &back.g, &back.b);
    expect_colour(back, {0.0f, 1.0f, 0.5f}, 1e-6f);
}

TEST(ColourModels, HsvWithoutSaturationIsTheGreyOfV) {
    // V / √3 = 0.8660254 / 1.7320508 = 0.5 in each channel. H is set to 2 to show that it has no
    // effect when S is 0.
    float H = 2.0f, S = 0.0f, V = 0.8660254f;
    Rgb out{};
    HSVRGB(&H, &S, &V, &out.r, &out.g, &out.b);
    expect_colour(out, {0.5f, 0.5f, 0.5f}, 1e-6f);
}

TEST(ColourModels, HslOfKnownColours) {
    // Hue here counts sixths of a turn from red at 0: yellow is 1, green 2, magenta -1. For (0.2,
    // 0.4, 0.2), L = (0.4 + 0.2) / 2 = 0.3 and S = (0.4 - 0.2) / (0.4 + 0.2) = 1/3.
    struct Case {
        Rgb rgb;
        float H, S, L;
    } cases[] = {
        {{1, 0, 0}, 0.0f, 1.0f, 0.5f}, {{0.2f, 0.4f, 0.2f}, 2.0f, 1.0f / 3.0f, 0.3f}, {{1, 0, 1}, -1.0f, 1.0f, 0.5f},
        {{1, 1, 0}, 1.0f, 1.0f, 0.5f}, {{0.7f, 0.7f, 0.7f}, 0.0f, 0.0f, 0.7f},
    };
    for (const auto& c : cases) {
        float H, S, L;
        RGBHSL(&c.rgb.r, &c.rgb.g, &c.rgb.b, &H, &S, &L);
        EXPECT_NEAR(H, c.H, 1e-6f);
        EXPECT_NEAR(S, c.S, 1e-6f);
        EXPECT_NEAR(L, c.L, 1e-6f);
    }
}

TEST(ColourModels, HslRoundTripsAndLeavesItsInputsAlone) {
    // Eighths are exact in binary, so the inputs carry no rounding of their own.
    for (int r = 0; r <= 8; ++r)
        for (int g = 0; g <= 8; ++g)
            for (int b = 0; b <= 8; ++b) {
                const Rgb in{static_cast<float>(r) / 8.0f, static_cast<float>(g) / 8.0f, static_cast<float>(b) / 8.0f};
                Rgb copy = in;
                float H, S, L;
                RGBHSL(&copy.r, &copy.g, &copy.b, &H, &S, &L);
                expect_colour(copy, in, 0.0f);
                Rgb out{};
                HSLRGB(&H, &S, &L, &out.r, &out.g, &out.b);
                expect_colour(out, in, 2e-6f);
            }
    Rgb outside{2.0f, -1.0f, 0.0f};  // clamped copies are converted
    float H, S, L;
    RGBHSL(&outside.r, &outside.g, &outside.b, &H, &S, &L);
    EXPECT_FLOAT_EQ(L, 0.5f);
    // The caller still sees 2, whereas RGBHSV would have stored the clamped 1.
    EXPECT_FLOAT_EQ(outside.r, 2.0f);
}

TEST(ColourModels, HslHueWrapsAtMagentaOnBothEnds) {
    // The two hues are six sixths apart, one full turn, so both must give magenta.
    for (float H : {5.0f, -1.0f}) {
        float S = 1.0f, L = 0.5f;
        Rgb out{};
        HSLRGB(&H, &S, &L, &out.r, &out.g, &out.b);
        expect_colour(out, {1, 0, 1}, 1e-6f);
    }
    // Halfway from red at 0 to yellow at 1, so green stands at a half.
    float H = 0.5f, S = 1.0f, L = 0.5f;
    Rgb out{};
    HSLRGB(&H, &S, &L, &out.r, &out.g, &out.b);
    expect_colour(out, {1.0f, 0.5f, 0.0f}, 1e-6f);
}

// --- colour scales ---

TEST(ColourScale, NegativeValuesAreTheNullColoursOnEveryScale) {
    ColourTable table;
    // Covers grey, banded, table and shaded styles as well as numbers with no scale of their own,
    // such as 12. The null test has to come before any of them.
    for (int32_t style : {1, 2, 3, 5, 6, 7, 9, -2, 0, 12}) {
        // The table is all zeros, so a white result cannot have been read from it, with or without
        // a count.
        for (int32_t rows : {0, 2}) {
            expect_colour(clcrgb(-1.0f, style, rows, table.values.data()), {1, 1, 1}, 0.0f);
            expect_colour(clcrgb(-0.5f, style, rows, table.values.data()), {1, 1, 1}, 0.0f);
            // Both -1 and -0.5 give white and -1.5 gives black, so the change lies below -1. NaN
            // must take the white side.
            expect_colour(clcrgb(-1.5f, style, rows, table.values.data()), {0, 0, 0}, 0.0f);
            expect_colour(clcrgb(std::nanf(""), style, rows, table.values.data()), {1, 1, 1}, 0.0f);
        }
    }
}

TEST(ColourScale, BuiltInScalesAtTheirLandmarks) {
    // The grey styles follow the square root, 0.25 giving 0.5, and a value of 2 is held at white.
    // Styles 10 and -1 give that same grey. Style 9 runs from blue through white to red: 0.25 is
    // halfway to white, (0.5, 0.5, 1). Styles 2, 0, -9 and -3 agree with one another at the
    // landmarks they share, as they fall back on one band scale when there is no table.
    struct Case {
        int32_t style;
        float value;
        Rgb want;
        float within;
    } cases[] = {
        {1, 0.25f, {0.5f, 0.5f, 0.5f}, 1e-7f},
        {4, 2.0f, {1, 1, 1}, 0.0f},
        {10, 0.25f, {0.5f, 0.5f, 0.5f}, 1e-7f},
        {-1, 0.25f, {0.5f, 0.5f, 0.5f}, 1e-7f},
        {7, 0.0f, {0, 0, 0}, 0.0f},
        {8, 1.0f, {1, 1, 1}, 0.0f},
        {7, 0.5f, {0.6f, 0.0f, 0.0f}, 1e-7f},
        {9, 0.0f, {0, 0, 1}, 0.0f},
        {9, 0.25f, {0.5f, 0.5f, 1}, 1e-7f},
        {9, 0.5f, {1, 1, 1}, 0.0f},
        {9, 1.0f, {1, 0, 0}, 0.0f},
        {-2, 0.0f, {0.36f, 0, 1}, 1e-6f},
        {-2, 1.0f, {1, 1, 1}, 1e-6f},
        {2, 0.5f, {0, 1, 0}, 2e-6f},
        {2, 1.0f, {1, 0, 0}, 2e-6f},
        {0, 0.5f, {0, 1, 0}, 2e-6f},
        {-9, 1.0f, {1, 0, 0}, 2e-6f},
        {-3, 0.0f, {0, 0, 1}, 2e-6f},
    };
    for (const auto& c : cases) {
        // The checks fail inside expect_colour, whose line is the same for each case; the trace
        // tells which style and value it was.
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " value " << c.value);
        expect_colour(clcrgb(c.value, c.style), c.want, c.within);
    }
}

TEST(ColourScale, EightColourTableReadsRowsTwoToNineWhateverTheCount) {
    ColourTable table;
    // Red holds the row number over 10, so a result names the row it came from. A value v picks
    // row 2 + NINT(7v): 0 gives row 2, 0.5 gives row 6 and 1 gives row 9. Rows 1 and 10 are filled
    // so that a slip by one shows as 0.1 or 1.0.
    for (int row = 1; row <= 10; ++row) table.set(row, {static_cast<float>(row) / 10.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(clcrgb(0.0f, 3, 0, table.values.data()).r, 0.2f);
    EXPECT_FLOAT_EQ(clcrgb(0.5f, 3, 0, table.values.data()).r, 0.6f);  // NINT(3.5) = 4
    EXPECT_FLOAT_EQ(clcrgb(1.0f, 3, 0, table.values.data()).r, 0.9f);
}

TEST(ColourScale, UserTableInterpolatesBetweenEvenlySpreadRows) {
    ColourTable table;
    table.set(1, {0.0f, 1.0f, 0.2f});
    table.set(2, {1.0f, 0.0f, 0.6f});
    // These styles take the table whenever its count is positive. At 0.25 blue is 0.2 + 0.25 x 0.4
    // = 0.3, while the two ends must return their rows exactly.
    for (int32_t style : {2, -2, 0, -3, -9}) {
        expect_colour(clcrgb(0.25f, style, 2, table.values.data()), {0.25f, 0.75f, 0.3f}, 1e-6f);
        expect_colour(clcrgb(1.0f, style, 2, table.values.data()), {1.0f, 0.0f, 0.6f}, 0.0f);
        expect_colour(clcrgb(0.0f, style, 2, table.values.data()), {0.0f, 1.0f, 0.2f}, 0.0f);
    }
    // A count of 1 is that one colour; a count above the table is the whole table.
    expect_colour(clcrgb(0.7f, 2, 1, table.values.data()), {0.0f, 1.0f, 0.2f}, 0.0f);
    // The count of 100000 has to be cut to 4096 before the last row is looked up; otherwise the
    // read would run past the table.
    table.set(4096, {0.5f, 0.5f, 0.5f});
    expect_colour(clcrgb(1.0f, 2, 100000, table.values.data()), {0.5f, 0.5f, 0.5f}, 0.0f);
    // A negative count is no table: the four-band scale.
    expect_colour(clcrgb(1.0f, 2, -4, table.values.data()), {1, 0, 0}, 2e-6f);
}

TEST(ColourScale, ShadedBandScaleLightensAndDarkens) {
    // v = 0.775 lies in band 4 at its middle: (1, 0.5, 0) unshaded.
    expect_colour(clcrgb(0.775f, 5, 0, nullptr, 1.0f), {1.0f, 0.881f, 0.762f}, 1e-3f);
    // With shade -1 the strength is (√0 - 0.7071) x 1.25 = -0.884, so each channel keeps 0.116 of
    // itself: 0.5 becomes 0.058. With shade 1 it is (1 - 0.7071) x 2.6 = 0.762, the part of the
    // way to white: 0.5 becomes 0.881.
    expect_colour(clcrgb(0.775f, 5, 0, nullptr, -1.0f), {0.116f, 0.058f, 0.0f}, 1e-3f);
    // Shade 0 gives strength 0, so the shaded styles must fall together with the plain scale, at
    // both ends and in between.
    for (float v : {0.0f, 0.1f, 0.3f, 0.45f, 0.6f, 0.775f, 0.9f, 1.0f})
        for (int32_t style : {5, 6, -5, -6}) expect_colour(clcrgb(v, style), clcrgb(v, -2), 1e-6f);
}

TEST(ColourScale, ShadedTableScaleSetsLightnessFromTheShade) {
    ColourTable table;
    // Two equal rows make the colour independent of the value, so only the shade can change the
    // result.
    table.set(1, {0.2f, 0.4f, 0.8f});
    table.set(2, {0.2f, 0.4f, 0.8f});
    const Rgb unshaded = clcrgb(0.5f, 5, 2, table.values.data(), 0.0f);
    // This holds only because the table colour has lightness (0.8 + 0.2) / 2 = 0.5, which is what
    // shade 0 sets. Another colour would come back with its lightness changed.
    expect_colour(unshaded, {0.2f, 0.4f, 0.8f}, 1e-6f);
    for (float shade : {-1.0f, -0.5f, 0.5f, 1.0f}) {
        const Rgb c = clcrgb(0.5f, 6, 2, table.values.data(), shade);
        float H, S, L;
        RGBHSL(&c.r, &c.g, &c.b, &H, &S, &L);
        // Repeats the strength formula on its own. Subtracting √0.5 makes shade 0 neutral, and the
        // two factors keep the result between -1 and 1. For shade -0.5: 0.5 - 0.7071 = -0.2071,
        // times 1.25 = -0.259, so L = 0.371.
        float grey = std::sqrt((shade + 1.0f) / 2.0f) - 0.70710677f;
        grey *= grey > 0 ? 2.6f : 1.25f;
        EXPECT_NEAR(L, (grey + 1.0f) / 2.0f, 1e-5f);
        EXPECT_NEAR(H, 3.6666667f, 1e-4f);  // the table colour's hue is kept
    }
}

TEST(ColourScale, ContrastExponentAppliesOnlyBeyondOnePercent) {
    const Rgb plain = clcrgb(0.775f, 5, 0, nullptr, 0.5f, 1.0f);
    // Within one percent of 1 the exponent is skipped altogether, hence exact equality. Contrasts
    // of 0 and below are ignored in the same way.
    expect_colour(clcrgb(0.775f, 5, 0, nullptr, 0.5f, 1.005f), plain, 0.0f);
    expect_colour(clcrgb(0.775f, 5, 0, nullptr, 0.5f, 0.0f), plain, 0.0f);
    expect_colour(clcrgb(0.775f, 5, 0, nullptr, 0.5f, -2.0f), plain, 0.0f);
    // A contrast above 1 raises the strength (|grey| < 1) towards 1: lighter.
    EXPECT_GT(clcrgb(0.775f, 5, 0, nullptr, 0.5f, 2.0f).g, plain.g);
}

TEST(ColourScale, PreparedScaleMatchesTheRoutine) {
    const primitives::UserColourTable none;
    const primitives::ColourScale scale(5, none);
    for (float v : {0.0f, 0.33f, 0.8f})
        for (float shade : {-0.9f, 0.0f, 0.9f}) {
            const Colour c = scale(v, shade);
            // Exact equality: a scale prepared once and called many times must not differ from the
            // routine by even one rounding.
            expect_colour({c.red, c.green, c.blue}, clcrgb(v, 5, 0, nullptr, shade), 0.0f);
        }
}

// --- palettes ---

struct Palette {
    std::array<int32_t, 768> rgb{};
    int32_t count = 0;
    // Three columns of 256, rows from 1: row 3 is made of the elements 2, 258 and 514. Row 257
    // would silently read the next column.
    std::array<int32_t, 3> row(int r) const { return {rgb[r - 1], rgb[256 + r - 1], rgb[512 + r - 1]}; }
};

Palette colormap(int32_t kind, int32_t count = 0, float theta = 315.0f, float phi = 45.0f,
                 const std::vector<int32_t>& coldef = std::vector<int32_t>(256, 0), int32_t rows = 0,
                 const float* table = nullptr) {
    static const ColourTable empty;
    Palette p;
    // No colour level is negative, so -7 marks the rows that the routine did not write.
    p.rgb.fill(-7);
    // The count goes in and comes out: most kinds here replace it with their own, the others build
    // on the value passed.
    p.count = count;
    COLORMAP(&kind, &theta, &phi, coldef.data(), &rows, table ? table : empty.values.data(), &p.count, p.rgb.data());
    return p;
}

TEST(Palettes, EveryKindHasWhiteAndBlackFirstAndItsCount) {
    struct Case {
        int32_t kind, count;
    } cases[] = {{1, 238}, {2, 238},  {9, 238}, {-2, 238}, {3, 18}, {4, 227},
                 {5, 227}, {-5, 227}, {6, 227}, {7, 218},  {8, 218}};
    for (const auto& c : cases) {
        const Palette p = colormap(c.kind);
        EXPECT_EQ(p.count, c.count) << c.kind;
        EXPECT_EQ(p.row(1), (std::array<int32_t, 3>{255, 255, 255}));
        EXPECT_EQ(p.row(2), (std::array<int32_t, 3>{0, 0, 0}));
        // Together with the next check this pins the count: the last counted row is written and
        // the one after it is not.
        EXPECT_NE(p.row(c.count)[0], -7);
        if (c.count < 256) {
            EXPECT_EQ(p.row(c.count + 1)[0], -7) << "rows beyond are untouched";
        }
    }
}

TEST(Palettes, GreyKindRunsInsideTheEnds) {
    const Palette p = colormap(1);
    // Row r has the value (r - 2) / 237 and its level is 255 times the square root. Row 3:
    // √(1/237) = 0.065 gives 17; row 238: √(236/237) gives 254. Pure black and white stay with
    // rows 1 and 2.
    EXPECT_EQ(p.row(3)[0], 17);
    EXPECT_EQ(p.row(4)[0], 23);
    EXPECT_EQ(p.row(238)[0], 254);
}

TEST(Palettes, PackedColoursAreUnpacked) {
    std::vector<int32_t> coldef(256, 0);
    // The low byte is red, then green, then blue: 65280 is 0x00FF00, green, and 16711680 is
    // 0xFF0000, blue. The sixteen colours follow the two fixed rows, so the last one, coldef[15],
    // lands in row 18.
    coldef[0] = 65280;
    coldef[1] = 16711680;
    coldef[15] = 0x123456;
    const Palette p = colormap(3, 0, 0, 0, coldef);
    EXPECT_EQ(p.row(3), (std::array<int32_t, 3>{0, 255, 0}));
    EXPECT_EQ(p.row(4), (std::array<int32_t, 3>{0, 0, 255}));
    EXPECT_EQ(p.row(18), (std::array<int32_t, 3>{0x56, 0x34, 0x12}));
}

TEST(Palettes, SlopeShadingUnderTheSun) {
    const Palette p = colormap(4, 0, 315.0f, 45.0f);
    EXPECT_EQ(p.row(115)[0], 208);  // the flat pair
    // The 225 slope pairs fill rows 3 to 227. Their upper bound of 244 is also what an overhead
    // sun gives the flat pair.
    for (int r = 3; r <= 227; ++r) {
        EXPECT_GE(p.row(r)[0], 39);
        EXPECT_LE(p.row(r)[0], 244);
        EXPECT_EQ(p.row(r)[0], p.row(r)[2]);
    }
    EXPECT_EQ(colormap(4, 0, 315.0f, 90.0f).row(115)[0], 244);
    // The sun straight down: the divisor is 0, the illumination 0, the grey 0.125.
    EXPECT_EQ(colormap(4, 0, 0.0f, 180.0f).row(115)[0], 32);
}

TEST(Palettes, ShadedKindsPutShadeSlowAndColourFast) {
    for (int32_t kind : {5, 6}) {
        const Palette p = colormap(kind);
        // The row is 3 + 15 x shade + colour, both counted from 0 to 14: 3 + 105 + 7 = 115. The
        // middle shade is 0, which is why the unshaded scale serves as the reference.
        const auto middle = p.row(115);  // shade 7 (none), colour 7 (value 0.5)
        const Rgb c = clcrgb(0.5f, -2);
        EXPECT_EQ(middle, (std::array<int32_t, 3>{static_cast<int32_t>(std::lround(255 * c.r)),
                                                  static_cast<int32_t>(std::lround(255 * c.g)),
                                                  static_cast<int32_t>(std::lround(255 * c.b))}));
        // Row 3 is shade 0 with colour 0, and row 227 is shade 14 with colour 14. The outer shades
        // stop at about 0.9 and do not reach 1.
        const Rgb darkest = clcrgb(0.0f, 5, 0, nullptr, -0.90001f);
        EXPECT_EQ(p.row(3)[2], static_cast<int32_t>(std::lround(255 * darkest.b)));
        const Rgb brightest = clcrgb(1.0f, 5, 0, nullptr, 0.90001f);
        EXPECT_EQ(p.row(227)[0], static_cast<int32_t>(std::lround(255 * brightest.r)));
    }
}

TEST(Palettes, OtherKindsTakeTheCountPassedInUpTo254) {
    for (int32_t kind : {12, 0, 10}) {
        const Palette p = colormap(kind, 100);
        EXPECT_EQ(p.count, 102);
        EXPECT_NE(p.row(102)[0], -7);
        EXPECT_EQ(p.row(103)[0], -7);
    }
    // 1000 is cut to 254, which with the two fixed rows exactly fills the 256 of the palette.
    const Palette full = colormap(12, 1000);
    EXPECT_EQ(full.count, 256);
    EXPECT_NE(full.row(256)[0], -7);
    // -3 + 2 = -1: a negative count is not raised to 0 before the two fixed rows are added.
    EXPECT_EQ(colormap(12, -3).count, -1);
}

TEST(Palettes, UserTableRunsLinearlyBetweenItsRows) {
    ColourTable table;
    table.set(1, {0.0f, 0.0f, 1.0f});
    table.set(2, {1.0f, 1.0f, 0.0f});
    for (int32_t kind : {2, -2}) {
        const Palette p = colormap(kind, 0, 0, 0, std::vector<int32_t>(256, 0), 2, table.values.data());
        // Row 3 lies 1/237 of the way along: 255 / 237 = 1.08 gives 1, and blue, running down,
        // gives 254. As with the greys, the ends of the table are not reached.
        EXPECT_EQ(p.row(3), (std::array<int32_t, 3>{1, 1, 254}));
        EXPECT_EQ(p.row(238), (std::array<int32_t, 3>{254, 254, 1}));
        EXPECT_EQ(p.row(120)[0], 127);  // 255 x 118/237
    }
}

// --- sun ---

TEST(Sun, IlluminationOfAFlatAndOfTiltedSurfaces) {
    // The sun is given by azimuth and elevation in degrees, the surface by the sines of its slopes
    // along x and y; two zeros mean flat.
    const auto sun = primitives::sun_vector(315.0f, 45.0f);
    EXPECT_NEAR(primitives::illumination(sun, 0.0f, 0.0f), 0.8284271f, 1e-6f);
    EXPECT_NEAR(primitives::illumination(primitives::sun_vector(0.0f, 30.0f), 0.0f, 0.0f), 0.7320508f, 1e-6f);
    // A surface facing the sun: the normal along the sun vector, illumination 1.
    const float s = std::sin(45.0f * primitives::degree_factor);
    const auto noon = primitives::sun_vector(90.0f, 45.0f);             // sun in the east
    EXPECT_NEAR(primitives::illumination(noon, s, 0.0f), 1.0f, 1e-5f);  // its normal points east and up
    // A vertical face turned away: 0.
    EXPECT_NEAR(primitives::illumination(noon, -1.0f, 0.0f), 0.0f, 1e-6f);
    // No normal (vertical in both directions) and an overhead-below sun give 0.
    EXPECT_EQ(primitives::illumination(noon, 1.0f, 1.0f), 0.0f);
    // The surface is tilted but has a valid normal, so the 0 comes from the sun's position alone.
    EXPECT_EQ(primitives::illumination(primitives::sun_vector(0.0f, 180.0f), 0.2f, 0.1f), 0.0f);
}

TEST(Sun, NormalIsAUnitVectorAlongTheTangents) {
    for (float a : {-60.0f, -10.0f, 0.0f, 35.0f})
        for (float b : {-45.0f, 5.0f, 70.0f}) {
            const float ra = a * primitives::degree_factor, rb = b * primitives::degree_factor;
            // slope_normal takes the sines of the angles, not the angles. They all stay within 90
            // degrees, so ZS is not 0 and the quotients below are finite.
            const auto n = primitives::slope_normal(std::sin(ra), std::sin(rb));
            EXPECT_NEAR(n.XS * n.XS + n.YS * n.YS + n.ZS * n.ZS, 1.0f, 1e-5f);
            EXPECT_NEAR(n.XS / n.ZS, std::tan(ra), 1e-4f);
            EXPECT_NEAR(n.YS / n.ZS, std::tan(rb), 1e-4f);
        }
}

TEST(Sun, TableHoldsTheIlluminationOfEveryPair) {
    std::array<float, 64> sines{};
    // Slopes run from -80 to 77.5 degrees in steps of 2.5, and index 32 is exactly flat.
    for (int i = 0; i < 64; ++i) sines[i] = std::sin(static_cast<float>(i - 32) * 2.5f * primitives::degree_factor);
    const auto sun = primitives::sun_vector(300.0f, 40.0f);
    const primitives::IlluminationTable table(sun, sines);
    // The x slope is the first index. Exact equality holds the table to the same values as the
    // direct call.
    for (int ix : {0, 17, 32, 63})
        for (int iy : {1, 32, 50}) EXPECT_EQ(table.at(ix, iy), primitives::illumination(sun, sines[ix], sines[iy]));
    EXPECT_EQ(primitives::shade_level(1.0f), 63);
    // 0.5 x 63 = 31.5 gives 31: the fraction is dropped, so only full illumination reaches level
    // 63.
    EXPECT_EQ(primitives::shade_level(0.5f), 31);
    EXPECT_EQ(primitives::shade_level(0.0f), 0);
}

}  // namespace
}  // namespace zoradid::testing

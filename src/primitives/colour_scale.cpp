// The colour scales of the image styles, in single precision.
#include "primitives/colour_scale.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "zoradid32/conversions.hpp"

namespace zoradid::primitives {
namespace {

// NaN fails the comparison and becomes 0.
float clamped(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

Colour clamped(const Colour& c) { return {clamped(c.red), clamped(c.green), clamped(c.blue)}; }

// The chroma of a primary: the saturation that the four-band stretch keeps.
constexpr float full_chroma = 0.81649655f;

// The six bands of the band coordinate x = 4 v + 0.8 (0.8..4.8) and the position in each.
struct BandPosition {
    int band;
    float r;
};

BandPosition six_band_position(float v) {
    // v = 0 starts at x = 0.8, inside band 0 with r = 0.64, so the scale opens at (0.36, 0, 1); v
    // = 1 reaches x = 4.8, where r = 1 gives white.
    const float x = 4.0f * v + 0.8f;
    if (x < 1.0f) return {0, x * x};
    if (x < 2.0f) return {1, x - 1.0f};
    if (x < 3.0f) return {2, x - 2.0f};
    if (x < 3.6f) return {3, (x - 3.0f) / 0.6f};
    if (x < 4.2f) return {4, (x - 3.6f) / 0.6f};
    const float t = (x - 4.0f) / 0.8f;
    return {5, t * t};
}

// Violet, blue, cyan, green, yellow, red, white.
Colour six_band(float v) {
    const auto [band, r] = six_band_position(v);
    switch (band) {
        case 0:
            return {1.0f - r, 0.0f, 1.0f};
        case 1:
            return {0.0f, r * (0.75f + 0.1f * (1.0f - r) * (1.0f - r)), 1.0f};
        case 2:
            return {0.0f, 0.85f + 0.1f * r * r, 1.0f - r};
        case 3:
            return {r, 1.0f, 0.0f};
        case 4:
            return {1.0f, 1.0f - r, 0.0f};
        default:
            return {1.0f, r, r};
    }
}

// The six-band colour darkened (multiplied towards black) or lightened (moved towards white)
// by the shade strength `grey`.
Colour shaded_band(float v, float grey) {
    const auto [band, r] = six_band_position(v);
    // A negative strength darkens through this factor: -0.5 halves a component. Strengths up to
    // 0.001 mostly take the same branch, so components can slightly exceed 1 and the caller has to
    // clamp the result.
    const float dark = 1.0f + grey;
    switch (band) {
        case 0:
            if (grey <= 0.001f) return {(1.0f - r) * dark, 0.0f, dark};
            return {1.0f - (1.0f - grey) * r, grey, 1.0f};
        case 1: {
            const float G1 = 0.75f + 0.1f * (1.0f - r) * (1.0f - r);
            if (grey <= 0.001f) return {0.0f, r * G1 * dark, dark};
            // Lightening mixes each component c with white as grey + (1 - grey) c, so 0 rises to
            // grey and 1 stays 1.
            return {grey, grey + (1.0f - grey) * r * G1, 1.0f};
        }
        case 2: {
            const float G2 = 0.85f + 0.1f * r * r;
            if (grey <= 0.0f) return {0.0f, G2 + grey, (1.0f - r) * dark};
            return {grey, G2, 1.0f - (1.0f - grey) * r};
        }
        case 3:
            if (grey <= 0.001f) return {dark * r, dark, 0.0f};
            return {(1.0f - grey) * r + grey, 1.0f, grey};
        case 4:
            if (grey <= 0.001f) return {dark, (1.0f - r) * dark, 0.0f};
            return {1.0f, 1.0f - (1.0f - grey) * r, grey};
        default: {
            if (grey <= 0.001f) {
                // The red-to-white band darkens at half strength: -0.884 leaves a factor of 0.558
                // instead of 0.116.
                const float f = 1.0f + grey / 2.0f;
                return {f, f * r, f * r};
            }
            const float lifted = (1.0f - grey) * r + grey;
            return {1.0f, lifted, lifted};
        }
    }
}

// Blue, cyan, green, yellow, red, with the chroma stretched away from the grey axis.
Colour four_band(float v) {
    const float q = 4.0f * v;
    // v = 1 gives q = 4; holding the band at 3 makes r = 1 there, which is the pure red end.
    const int band = std::min(truncated(q), 3);
    const float r = clamped(q - static_cast<float>(band));
    Colour c;
    switch (band) {
        case 0:
            c = {0.0f, std::sqrt(r), 1.0f};
            break;
        case 1:
            c = {0.0f, 1.0f, 1.0f - r * r};
            break;
        case 2:
            c = {std::sqrt(r), 1.0f, 0.0f};
            break;
        default:
            c = {1.0f, 1.0f - r * r, 0.0f};
            break;
    }
    Hsv hsv = RGBHSV(c);
    // Primaries and even mixes such as cyan have S = full_chroma and keep it. Between them S is
    // smaller and its shortfall is doubled, with H and V kept: (0, 0.5, 1) goes from S = 0.707 to
    // 0.598.
    hsv.S = 2.0f * hsv.S - full_chroma;
    return HSVRGB(hsv);
}

Colour colour_cube(float v) {
    // The 216 levels 0..215 are three base-6 digits, red first: level 100 has digits 2, 4, 4 and
    // gives (0.4, 0.8, 0.8).
    const int32_t level = rounded(215.0f * v);
    return {CVAL(level / 36), CVAL((level / 6) % 6), CVAL(level % 6)};
}

Colour blue_white_red(float v) {
    // Both halves meet in white at v = 0.5, where t = 1.
    const float t = 2.0f * v;
    if (t < 1.0f) return {t, t, 1.0f};
    return {1.0f, 2.0f - t, 2.0f - t};
}

// Linear interpolation between the table rows spread evenly over 0..1.
Colour table_colour(const UserColourTable& table, float v) {
    const int32_t n = table.rows();
    // A single row has no neighbour to interpolate with. At least one row must be in use, which
    // the constructor of ColourScale ensures by choosing the table kinds only then.
    if (n == 1) return table.row(1);
    const float p = static_cast<float>(n - 1) * v;
    int32_t band = truncated(p);
    // v = 1 lands on the last row, so the band steps back by one and res becomes 1. With 5 rows, v
    // = 0.6 gives p = 2.4: 0.6 of row 3 plus 0.4 of row 4.
    if (band >= n - 1) band = n - 2;
    const float res = clamped(p - static_cast<float>(band));
    const Colour upper = table.row(band + 2);
    const Colour lower = table.row(band + 1);
    return {res * upper.red + (1.0f - res) * lower.red, res * upper.green + (1.0f - res) * lower.green,
            res * upper.blue + (1.0f - res) * lower.blue};
}

// The shade strength of a shade -1..1: about -0.884..0.762, 0 for no shade, with the
// contrast exponent applied.
float shade_strength(float shade, float contrast) {
    // The constant is the square root of one half, so shade 0 comes out at 0. The two factors
    // below scale the lighter and darker sides separately.
    float grey = std::sqrt(clamped((shade + 1.0f) / 2.0f)) - 0.70710677f;
    grey *= grey > 0.0f ? 2.6f : 1.25f;
    // The power is taken of the magnitude and the sign put back, since a negative base with a
    // fractional exponent gives NaN. A contrast of 2 turns -0.25 into -0.5; one that is near 1,
    // zero or negative changes nothing.
    if (std::fabs(contrast - 1.0f) > 0.01f && grey != 0.0f && contrast > 0.0f)
        grey = std::copysign(std::pow(std::fabs(grey), 1.0f / contrast), grey);
    return grey;
}

}  // namespace

UserColourTable::UserColourTable(const float* values, int32_t rows)
    : values_(values), rows_(values == nullptr ? 0 : std::clamp(rows, 0, colour_table_rows)) {}

Colour UserColourTable::row(int32_t row) const {
    if (values_ == nullptr || row < 1 || row > colour_table_rows) return {};
    // Columns lie one after another, so the green of row 2 is at index 1 + 4096 = 4097.
    const float* at = values_ + (row - 1);
    return {at[0], at[colour_table_rows], at[2 * colour_table_rows]};
}

float CVAL(int32_t IRGB) {
    if (IRGB < 0) return 0.0f;
    if (IRGB > 5) return 1.0f;
    return static_cast<float>(IRGB) / 5.0f;
}

ColourScale::ColourScale(int32_t style, const UserColourTable& table, float contrast)
    : kind_(Kind::four_band), table_(table), contrast_(contrast) {
    // Widened first, because the magnitude of the lowest int32_t does not fit in 32 bits.
    const int64_t code = std::llabs(static_cast<int64_t>(style));
    const bool has_table = table.rows() != 0;
    if (code == 7 || code == 8) {
        kind_ = Kind::colour_cube;
    } else if (code == 1 || code == 4 || code >= 10) {
        kind_ = Kind::grey;
    } else if (style == 3) {
        kind_ = Kind::eight_colour;
    } else if (code == 5 || code == 6) {
        kind_ = has_table ? Kind::shaded_table : Kind::shaded_band;
    } else if (style == 9) {
        kind_ = Kind::blue_white_red;
    } else if (has_table) {
        kind_ = Kind::table;
    } else if (style == -2) {
        kind_ = Kind::six_band;
    }
}

Colour ColourScale::operator()(float value, float shade) const {
    // NaN must be caught first: it fails the range test below and would pass through std::min into
    // the scales.
    if (std::isnan(value)) return {1.0f, 1.0f, 1.0f};
    if (value < 0.0f) return value >= -1.0f ? Colour{1.0f, 1.0f, 1.0f} : Colour{};
    const float v = std::min(value, 1.0f);
    switch (kind_) {
        case Kind::colour_cube:
            return clamped(colour_cube(v));
        case Kind::grey: {
            const float g = std::sqrt(v);
            return clamped(Colour{g, g, g});
        }
        case Kind::eight_colour:
            // Picks one of rows 2..9 without interpolation: v = 0 reads row 2 and v = 1 row 9.
            // These rows are read even if fewer are in use.
            return clamped(table_.row(rounded(7.0f * v) + 2));
        case Kind::blue_white_red:
            return clamped(blue_white_red(v));
        case Kind::table:
            return clamped(table_colour(table_, v));
        case Kind::six_band:
            return clamped(six_band(v));
        case Kind::four_band:
            return clamped(four_band(v));
        case Kind::shaded_band:
            return clamped(shaded_band(v, shade_strength(shade, contrast_)));
        case Kind::shaded_table: {
            const float grey = shade_strength(shade, contrast_);
            Colour c = table_colour(table_, v);
            if (std::fabs(grey) > 0.001f) {
                Hsl hsl = RGBHSL(c);
                // The shade replaces the lightness of the table colour, while hue and saturation
                // stay: a strength of 0.762 gives L = 0.881. Weaker shades than the threshold keep
                // the table colour as it is.
                hsl.L = (grey + 1.0f) / 2.0f;
                c = HSLRGB(hsl);
            }
            return clamped(c);
        }
    }
    return {};
}

Colour CLCRGB(float RVAL, float GREYSC, float CONTR, int32_t ICOLGR, const UserColourTable& table) {
    // Each call makes the choice of scale again; to colour many values with one style, keep a
    // ColourScale and call that.
    return ColourScale(ICOLGR, table, CONTR)(RVAL, GREYSC);
}

}  // namespace zoradid::primitives

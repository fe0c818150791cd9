// Colour-model conversions, in single precision throughout.
#include "primitives/colour_models.hpp"

#include <algorithm>
#include <cmath>

namespace zoradid::primitives {
namespace {

// Axes of the rotated cube: V along (1, 1, 1)/sqrt 3, B1 along (-1, -1, 2)/sqrt 6,
// X1 along (-1, 1, 0)/sqrt 2.
constexpr float HSVK2 = 0.70710677f;  // 1/sqrt 2
constexpr float HSVK3 = 0.57735026f;  // 1/sqrt 3
constexpr float HSVK6 = 0.40824828f;  // 1/sqrt 6
constexpr float HSVK7 = 0.81649655f;  // sqrt(2/3)
constexpr float half_turn = 3.1415925f;

// NaN counts as 0, so that a clamped component is always a number in 0..1.
float clamped(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

}  // namespace

Hsv RGBHSV(Colour& rgb) {
    rgb = {clamped(rgb.red), clamped(rgb.green), clamped(rgb.blue)};
    const float B1 = HSVK7 * rgb.blue - HSVK6 * (rgb.red + rgb.green);
    const float X1 = HSVK2 * (rgb.green - rgb.red);
    Hsv hsv;
    // atan alone covers -pi/2..pi/2, so a negative B1 adds half a turn. Pure red has B1 = -0.408
    // and X1 = -0.707, so H = atan(1.732) + pi = 4.19.
    if (B1 > 0.0f) {
        hsv.H = std::atan(X1 / B1);
    } else if (B1 < 0.0f) {
        hsv.H = std::atan(X1 / B1) + half_turn;
    } else if (X1 > 0.0f) {
        // With B1 zero there is no ratio to take, so the sign of X1 picks the quarter turn; when
        // both are zero H keeps its default 0.
        hsv.H = half_turn / 2.0f;
    } else if (X1 < 0.0f) {
        hsv.H = -half_turn / 2.0f;
    }
    hsv.S = std::sqrt(X1 * X1 + B1 * B1);
    hsv.V = HSVK3 * (rgb.blue + rgb.green + rgb.red);
    return hsv;
}

Colour HSVRGB(const Hsv& hsv) {
    const float B1 = std::cos(hsv.H) * hsv.S;
    const float X1 = std::sin(hsv.H) * hsv.S;
    const float grey = HSVK3 * hsv.V;
    // The axes are orthonormal, so the inverse uses the same factors transposed. Blue has no X1
    // term because that axis has no blue part.
    return {clamped(grey - HSVK2 * X1 - HSVK6 * B1), clamped(grey + HSVK2 * X1 - HSVK6 * B1),
            clamped(grey + HSVK7 * B1)};
}

Hsl RGBHSL(const Colour& rgb) {
    const float r = clamped(rgb.red);
    const float g = clamped(rgb.green);
    const float b = clamped(rgb.blue);
    const float CMIN = std::min({r, g, b});
    const float CMAX = std::max({r, g, b});
    Hsl hsl;
    hsl.L = (CMAX + CMIN) / 2.0f;
    // Greys leave before the divisions. Past this point CMAX > CMIN within 0..1, so neither
    // divisor of S can be zero.
    if (CMAX == CMIN) return hsl;
    const float DELTA = CMAX - CMIN;
    hsl.S = hsl.L <= 0.5f ? DELTA / (CMAX + CMIN) : DELTA / (2.0f - CMAX - CMIN);
    // Red is tested first and wins ties: yellow (1, 1, 0) gives 1 and magenta (1, 0, 1) gives -1,
    // not 5.
    if (r == CMAX) {
        hsl.H = (g - b) / DELTA;
    } else if (g == CMAX) {
        hsl.H = 2.0f + (b - r) / DELTA;
    } else {
        hsl.H = 4.0f + (r - g) / DELTA;
    }
    return hsl;
}

Colour HSLRGB(const Hsl& hsl) {
    const float L = hsl.L;
    if (hsl.S == 0.0f) return {L, L, L};
    // Solves the S formula of RGBHSL for CMIN, using CMAX + CMIN = 2 L: L = 0.25 with S = 1 gives
    // CMIN = 0 and CMAX = 0.5.
    const float CMIN = L <= 0.5f ? (1.0f - hsl.S) * L : L - (1.0f - L) * hsl.S;
    const float CMAX = 2.0f * L - CMIN;
    const float D = CMAX - CMIN;
    const float H = hsl.H;
    if (H < 0.0f) return {CMAX, CMIN, CMIN - H * D};
    if (H < 1.0f) return {CMAX, CMIN + H * D, CMIN};
    if (H < 2.0f) return {CMIN - (H - 2.0f) * D, CMAX, CMIN};
    if (H < 3.0f) return {CMIN, CMAX, CMIN + (H - 2.0f) * D};
    if (H < 4.0f) return {CMIN, CMIN - (H - 4.0f) * D, CMAX};
    return {CMIN + (H - 4.0f) * D, CMIN, CMAX};
}

}  // namespace zoradid::primitives

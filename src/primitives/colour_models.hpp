// Colours and the conversions between red-green-blue and two other colour models.
#pragma once

namespace zoradid::primitives {

// A colour: red, green and blue, each 0..1 where a routine says it is clamped.
struct Colour {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
};

// Rotated-cube model: V along the grey diagonal (0..sqrt 3), H the polar angle in radians
// measured from the blue axis (-pi/2..3pi/2), S the distance from the grey diagonal.
struct Hsv {
    float H = 0.0f;
    float S = 0.0f;
    float V = 0.0f;
};

// Hue in sextants (-1..5, red 0, yellow 1, green 2, cyan 3, blue 4, magenta 5 = -1),
// saturation and lightness 0..1.
struct Hsl {
    float H = 0.0f;
    float S = 0.0f;
    float L = 0.0f;
};

// Clamps `rgb` to 0..1 in place (the caller sees the clamped colour) and returns its
// rotated-cube coordinates.
Hsv RGBHSV(Colour& rgb);

// The colour of rotated-cube coordinates, each component clamped to 0..1; the exact inverse
// of RGBHSV inside the cube. A negative S gives the colour of hue H + pi.
Colour HSVRGB(const Hsv& hsv);

// Hue, saturation and lightness of a copy of `rgb` clamped to 0..1. Greys have H = S = 0.
Hsl RGBHSL(const Colour& rgb);

// The colour of hue, saturation and lightness; not clamped (a hue outside -1..5 extends the
// end sextants linearly).
Colour HSLRGB(const Hsl& hsl);

}  // namespace zoradid::primitives

// The sun vector and the illumination of a slope pair, shared by every shading routine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "zoradid32/conversions.hpp"

namespace zoradid::primitives {

inline constexpr float degree_factor = 0.017453292f;  // RADFAC, radians per degree

// The direction to the sun, (T1, T2, T3) east, north and up, with the illuminations CMIN and
// CMAX that map to 0 and 1. All single precision.
struct SunVector {
    float T1 = 0.0f;
    float T2 = 0.0f;
    float T3 = 1.0f;
    float CMIN = -1.0f;
    float CMAX = 1.0f;
};

// The sun vector of an azimuth and an inclination above the horizon, both in degrees:
// T1 = sin az cos inc, T2 = cos az cos inc, T3 = sin inc, CMIN = cos(180 - inc), CMAX = 1.
SunVector sun_vector(float azimuth, float inclination);

// Unit normal of a surface tilted by the angles whose sines are SX (towards x) and SY
// (towards y): the unit vector along (tan a, tan b, 1). Components stored in single precision.
struct SurfaceNormal {
    float XS = 0.0f;
    float YS = 0.0f;
    float ZS = 1.0f;
};

// The normal of a slope pair. A pair with no normal (|SX| = |SY| = 1) gives NaN components,
// which illumination() turns into 0.
SurfaceNormal slope_normal(float SX, float SY);

// (XS T1 + YS T2 + ZS T3 - CMIN) / (CMAX - CMIN), clamped to 0..1: 1 facing the sun, 0 for a
// vertical face turned away. A result that is not a number, and a zero divisor, give 0.
float illumination(const SunVector& sun, const SurfaceNormal& normal);
float illumination(const SunVector& sun, float SX, float SY);

// Shade level 0..63 of an illumination 0..1: INT(63.99 L). Inline, as is at() below: renderers
// ask per cell, and a called function returns its float through the x87 unit on 32-bit targets.
inline int32_t shade_level(float illumination) { return truncated(63.99f * illumination); }

// The illumination of every pair of entries of a 64-entry slope-sine table (SUN_SX), made
// once per call so that a renderer looks it up per cell instead of computing it.
class IlluminationTable {
public:
    static constexpr int32_t entries = 64;
    IlluminationTable(const SunVector& sun, std::span<const float, entries> slope_sines);
    // Illumination of the slope pair (SUN_SX(ix), SUN_SX(iy)), ix and iy 0..63 (clamped).
    float at(int32_t ix, int32_t iy) const {
        return values_[std::clamp(ix, 0, entries - 1) * entries + std::clamp(iy, 0, entries - 1)];
    }

private:
    float values_[entries * entries];
};

}  // namespace zoradid::primitives

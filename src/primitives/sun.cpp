// The sun vector and the illumination of a slope pair, in single precision.
#include "primitives/sun.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "zoradid32/conversions.hpp"

namespace zoradid::primitives {

SunVector sun_vector(float azimuth, float inclination) {
    const float az = azimuth * degree_factor;
    const float inc = inclination * degree_factor;
    SunVector sun;
    sun.T1 = std::sin(az) * std::cos(inc);
    sun.T2 = std::cos(az) * std::cos(inc);
    sun.T3 = std::sin(inc);
    // Equals -cos(inc), the dot product of the sun with a horizontal normal pointing directly away
    // from it, so that face maps to 0. At 45 degrees CMIN is about -0.707, and flat ground gets
    // (0.707 + 0.707) / 1.707, about 0.83.
    sun.CMIN = std::cos((180.0f - inclination) * degree_factor);
    sun.CMAX = 1.0f;
    return sun;
}

SurfaceNormal slope_normal(float SX, float SY) {
    const float D = 1.0f - SX * SX * SY * SY;
    // Written as a negation so that a NaN slope also ends here.
    if (!(D > 0.0f)) {
        const float none = std::numeric_limits<float>::quiet_NaN();
        return {none, none, none};
    }
    SurfaceNormal normal;
    // The tangents are multiplied out of the formula, so a vertical face (SX = 1, SY = 0) gives XS
    // = 1 without an infinite tan a. SX = 0.6, SY = 0 gives (0.6, 0, 0.8).
    normal.XS = SX * std::sqrt((1.0f - SY * SY) / D);
    normal.YS = SY * std::sqrt((1.0f - SX * SX) / D);
    // Rounding can push the squares past 1; the clamp keeps the root real.
    normal.ZS = std::sqrt(std::max(0.0f, 1.0f - normal.XS * normal.XS - normal.YS * normal.YS));
    return normal;
}

float illumination(const SunVector& sun, const SurfaceNormal& normal) {
    const float divisor = sun.CMAX - sun.CMIN;
    // Reached when CMIN is 1, as at an inclination of 180 degrees.
    if (divisor == 0.0f) return 0.0f;
    const float L = (normal.XS * sun.T1 + normal.YS * sun.T2 + normal.ZS * sun.T3 - sun.CMIN) / divisor;
    if (!(L > 0.0f)) return 0.0f;  // NaN too
    return std::min(L, 1.0f);
}

float illumination(const SunVector& sun, float SX, float SY) { return illumination(sun, slope_normal(SX, SY)); }

IlluminationTable::IlluminationTable(const SunVector& sun, std::span<const float, entries> slope_sines) {
    for (int32_t ix = 0; ix < entries; ++ix)
        for (int32_t iy = 0; iy < entries; ++iy)
            values_[ix * entries + iy] = illumination(sun, slope_sines[ix], slope_sines[iy]);
}

}  // namespace zoradid::primitives

// The one way a real becomes an integer: defined for NaN and for values out of range.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace zoradid {

// Clamps to the range of Integer after dropping the fraction; NaN gives 0.
template <class Integer = int32_t>
constexpr Integer truncated(double value) {
    constexpr double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<Integer>::max());
    if (!(value == value)) return 0;
    if (value <= lowest) return std::numeric_limits<Integer>::min();
    if (value >= highest) return std::numeric_limits<Integer>::max();
    return static_cast<Integer>(value);
}

// Nearest integer, halves away from zero; clamped like truncated().
template <class Integer = int32_t>
inline Integer rounded(double value) {
    return truncated<Integer>(std::round(value));
}

// Largest integer not above value, clamped like truncated().
template <class Integer = int32_t>
inline Integer floored(double value) {
    return truncated<Integer>(std::floor(value));
}

// A number narrowed to single precision; values beyond its range become infinities.
constexpr float to_single(double value) { return static_cast<float>(value); }

}  // namespace zoradid

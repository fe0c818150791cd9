// The one way a real becomes an integer: defined for NaN and for values out of range.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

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

// Nearest integer, halves away from zero; clamped like truncated(). For signed integers of
// 32 bits or fewer the rounding is done here, from the dropped fraction, which is exact in
// that range: the C library's round() is a call on both targets.
template <class Integer = int32_t>
inline Integer rounded(double value) {
    if constexpr (std::is_signed_v<Integer> && sizeof(Integer) <= sizeof(int32_t)) {
        constexpr double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
        constexpr double highest = static_cast<double>(std::numeric_limits<Integer>::max());
        if (!(value > lowest && value < highest)) return truncated<Integer>(value);
        const auto whole = static_cast<int32_t>(value);
        const double fraction = value - static_cast<double>(whole);
        return static_cast<Integer>(whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0));
    } else {
        return truncated<Integer>(std::round(value));
    }
}

// Largest integer not above value, clamped like truncated(); done here like rounded().
template <class Integer = int32_t>
inline Integer floored(double value) {
    if constexpr (std::is_signed_v<Integer> && sizeof(Integer) <= sizeof(int32_t)) {
        constexpr double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
        constexpr double highest = static_cast<double>(std::numeric_limits<Integer>::max());
        if (!(value > lowest && value < highest)) return truncated<Integer>(value);
        const auto whole = static_cast<int32_t>(value);
        return static_cast<Integer>(whole - (value < static_cast<double>(whole) ? 1 : 0));
    } else {
        return truncated<Integer>(std::floor(value));
    }
}

// A number narrowed to single precision; values beyond its range become infinities.
constexpr float to_single(double value) { return static_cast<float>(value); }

}  // namespace zoradid

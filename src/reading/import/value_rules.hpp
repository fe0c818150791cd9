// How decoded source values become stored ones: the source's nulls and the offset and divisor.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "zoradid32/descriptor.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::reading::import {

// A value within `tolerance` of the source's null value, or equal to it, is null.
struct NullMatch {
    double null;
    double tolerance;

    // std::abs: on the 32-bit Windows target std::fabs of a double goes through the x87 unit.
    bool matches(float value) const {
        const double v = value;
        return v == null || std::abs(v - null) < tolerance;
    }
    void apply(std::span<float> values) const {
        for (float& v : values)
            if (matches(v)) v = null_value;
    }
};

// The tolerance of the integer and text layouts: at most 0.1, and no wider than a ten
// thousandth of the null itself, so that data near a null of 0 or 1 survive.
inline NullMatch loose_null_match(float null) {
    const float tolerance = std::min(0.1f, 1.0e-4f * std::fabs(null));
    return {null, tolerance};
}

// The tolerance of the floating-point layouts: in practice only an exact match.
inline NullMatch tight_null_match(float null) { return {null, 1.0e-8f}; }

// Not-a-number and infinite values become null.
inline void null_non_finite(std::span<float> values) {
    for (float& v : values)
        if (!std::isfinite(v)) v = null_value;
}

// true value = stored / divisor + offset, applied only when the pair differs from 0 and 1
// by more than a hundredth; nulls are never scaled.
struct Scaling {
    bool active = false;
    float divisor = 1;
    float offset = 0;

    static Scaling of(const GridReals<float>& reals) {
        Scaling s;
        s.active = std::fabs(reals.offset) > 0.01f || std::fabs(reals.divisor - 1.0f) > 0.01f;
        s.divisor = reals.divisor;
        s.offset = reals.offset;
        // A divisor of 0 would turn every value into an infinity.
        if (s.active && !(s.divisor != 0)) fail(status::failed);
        return s;
    }
    void apply(std::span<float> values) const {
        if (!active) return;
        for (float& v : values)
            if (v > null_threshold) v = v / divisor + offset;
    }
};

// Reverses a row east to west (sources that store each row from the eastern column).
inline void reverse_row(std::span<float> values) { std::reverse(values.begin(), values.end()); }

}  // namespace zoradid::reading::import

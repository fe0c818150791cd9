// 3x3 interpolation kernels: sums in double precision, one rounding at the end.
#include "primitives/kernels.hpp"

namespace zoradid::primitives {
namespace {

// Value i (from 1) of buffer row j (1..3).
double at(std::span<const float> buffer, int64_t NX, int64_t i, int64_t j) {
    return buffer[static_cast<std::size_t>((j - 1) * NX + (i - 1))];
}

bool holds(std::span<const float> buffer, int64_t NX) {
    return NX >= 2 && static_cast<uint64_t>(buffer.size()) >= static_cast<uint64_t>(3 * NX);
}

}  // namespace

float BILIN(std::span<const float> buffer, int32_t NX, int32_t I, int32_t J, float X, float Y) {
    if (!holds(buffer, NX) || I < 1 || I > NX - 1 || J < 1 || J > 2) return 0.0f;
    const double x = X;
    const double y = Y;
    const double SUM1 = (1.0 - x) * at(buffer, NX, I, J) + x * at(buffer, NX, I + 1, J);
    const double SUM2 = (1.0 - x) * at(buffer, NX, I, J + 1) + x * at(buffer, NX, I + 1, J + 1);
    return static_cast<float>((1.0 - y) * SUM1 + y * SUM2);
}

std::array<float, 3> quadratic_weights(float s) { return {(s - 1.0f) * s / 2.0f, 1.0f - s * s, (s + 1.0f) * s / 2.0f}; }

}  // namespace zoradid::primitives

// 3x3 interpolation kernels on a buffer of three grid rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zoradid::primitives {

// The row buffer: three rows of NX values one after another (value i of row j at
// (j - 1) NX + i - 1). The kernels only read it and know nothing of null values.

// BILIN: bilinear value in the cell of columns I, I + 1 (1..NX - 1) and buffer rows J, J + 1
// (J 1 or 2), at fractions X (from column I) and Y (from row J); sums in double precision,
// rounded once. Indices outside the buffer give 0.
float BILIN(std::span<const float> buffer, int32_t NX, int32_t I, int32_t J, float X, float Y);

// The weighted 3x3 sum of BIQUAD over three rows given apart, from value `column` of each: sum
// over rows j of BQ(j) times the sum over columns k of AQ(k) rows[j][column + k], in double
// precision, rounded once. The caller sees that the nine values exist.
inline float biquadratic_sum(const std::array<const float*, 3>& rows, int64_t column, const std::array<float, 3>& AQ,
                             const std::array<float, 3>& BQ) {
    double SUM1 = 0.0;
    for (std::size_t jj = 0; jj < 3; ++jj) {
        const float* row = rows[jj] + column;
        double SUM2 = 0.0;
        SUM2 += static_cast<double>(row[0]) * static_cast<double>(AQ[0]);
        SUM2 += static_cast<double>(row[1]) * static_cast<double>(AQ[1]);
        SUM2 += static_cast<double>(row[2]) * static_cast<double>(AQ[2]);
        SUM1 += SUM2 * static_cast<double>(BQ[jj]);
    }
    return static_cast<float>(SUM1);
}

// BIQUAD: the weighted 3x3 sum around (I, 2), I 2..NX - 1: biquadratic_sum over the buffer's
// three rows from value I - 2. Not normalised. Indices outside the buffer give 0.
// Defined here so that the point interpolators, which call it once per point, can inline it.
inline float BIQUAD(std::span<const float> buffer, int32_t NX, int32_t I, const std::array<float, 3>& AQ,
                    const std::array<float, 3>& BQ) {
    const int64_t nx = NX;
    if (nx < 3 || static_cast<uint64_t>(buffer.size()) < static_cast<uint64_t>(3 * nx) || I < 2 || I > NX - 1)
        return 0.0f;
    const float* first = buffer.data();
    return biquadratic_sum({first, first + nx, first + 2 * nx}, I - 2, AQ, BQ);
}

// Quadratic Lagrange weights of the nodes at -1, 0, +1 for an offset s, each in single
// precision: ((s - 1) s / 2, 1 - s s, (s + 1) s / 2). With them BIQUAD is biquadratic
// interpolation.
std::array<float, 3> quadratic_weights(float s);

}  // namespace zoradid::primitives

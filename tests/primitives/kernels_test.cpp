// 3x3 interpolation kernels on three-row buffers.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "primitives/kernels.hpp"

namespace zoradid::testing {
namespace {

using primitives::BILIN;
using primitives::BIQUAD;
using primitives::quadratic_weights;

// A buffer of three rows of nx values, value i of row j = f(i, j), both from 1.
template <class F>
std::vector<float> buffer(int nx, F f) {
    // Row j starts at (j - 1) x nx, so value (i, j) sits at (j - 1) x nx + i - 1.
    std::vector<float> b(3 * nx);
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= nx; ++i) b[(j - 1) * nx + i - 1] = static_cast<float>(f(i, j));
    return b;
}

TEST(Kernels, BilinearCornersCentreAndRows) {
    const int nx = 6;
    // Squaring j makes the two row steps unequal, 3 and 5, so a wrong row cannot give the right
    // value. Corner (3, 1) is 31 and (4, 2) is 44.
    const auto b = buffer(nx, [](int i, int j) { return i * 10 + j * j; });
    EXPECT_EQ(BILIN(b, nx, 3, 1, 0.0f, 0.0f), 31.0f);
    EXPECT_EQ(BILIN(b, nx, 3, 1, 1.0f, 1.0f), 44.0f);
    EXPECT_FLOAT_EQ(BILIN(b, nx, 3, 1, 0.5f, 0.5f), (31.0f + 41.0f + 34.0f + 44.0f) / 4);
    // J = 2 reads rows 2 and 3 only.
    auto garbage = b;
    // With 1e30 in row 1, even a tiny weight on it would spoil the result.
    for (int i = 0; i < nx; ++i) garbage[i] = 1e30f;
    EXPECT_EQ(BILIN(garbage, nx, 2, 2, 0.25f, 0.75f), BILIN(b, nx, 2, 2, 0.25f, 0.75f));
    // Bilinear data are reproduced anywhere in the cell.
    const auto plane = buffer(nx, [](int i, int j) { return 2.0 * i - 3.0 * j + 0.5 * i * j; });
    const float x = 0.3f, y = 0.6f;
    EXPECT_NEAR(BILIN(plane, nx, 4, 1, x, y), 2.0 * (4 + x) - 3.0 * (1 + y) + 0.5 * (4 + x) * (1 + y), 1e-5);
}

TEST(Kernels, BiquadraticReproducesQuadraticFields) {
    const int nx = 5;
    // Powers up to 2 in each variable, the product of squares included, are what three weights a
    // direction can reproduce.
    auto f = [](double i, double j) { return 1.5 + 2 * i - j + 0.25 * i * i - 0.5 * j * j + 0.125 * i * i * j * j; };
    const auto b = buffer(nx, f);
    for (float s : {-1.0f, -0.4f, 0.0f, 0.3f, 1.0f})
        for (float t : {-1.0f, -0.2f, 0.0f, 0.7f}) {
            const auto aq = quadratic_weights(s);
            const auto bq = quadratic_weights(t);
            EXPECT_NEAR(BIQUAD(b, nx, 3, aq, bq), f(3 + s, 2 + t), 2e-5) << s << ", " << t;
        }
    // The weights 0, 1, 0 pick the centre, column 3 of row 2, at index nx + 2.
    EXPECT_EQ(BIQUAD(b, nx, 3, {0, 1, 0}, {0, 1, 0}), b[nx + 2]);
}

TEST(Kernels, BiquadIsThePlainWeightedSum) {
    const auto b = buffer(3, [](int i, int j) { return i + 3 * (j - 1); });  // 1..9
    EXPECT_EQ(BIQUAD(b, 3, 2, {1, 1, 1}, {1, 1, 1}), 45.0f);
    // Twice the value 7 at column 1, row 3: the weights are used as given, not scaled to a sum of
    // 1.
    EXPECT_EQ(BIQUAD(b, 3, 2, {2, 0, 0}, {0, 0, 1}), 14.0f);
}

TEST(Kernels, IndicesOutsideTheBufferGiveZero) {
    const auto b = buffer(4, [](int i, int j) { return i + j; });
    // I = 4 would need column 5, and J = 3 below a fourth row. BIQUAD at I = 1 would need column
    // 0, and a span of 5 values is shorter than three rows.
    EXPECT_EQ(BILIN(b, 4, 4, 1, 0.5f, 0.5f), 0.0f);
    EXPECT_EQ(BILIN(b, 4, 1, 3, 0.5f, 0.5f), 0.0f);
    EXPECT_EQ(BIQUAD(b, 4, 1, {0, 1, 0}, {0, 1, 0}), 0.0f);
    EXPECT_EQ(BIQUAD(std::span<const float>(b).first(5), 4, 2, {0, 1, 0}, {0, 1, 0}), 0.0f);
}

}  // namespace
}  // namespace zoradid::testing

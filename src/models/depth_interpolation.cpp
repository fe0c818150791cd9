// Biquadratic interpolation of a cell-centred grid through the 3 x 3 cells around the point.
#include "models/depth_interpolation.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "models/block_model.hpp"
#include "primitives/kernels.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::models {
namespace {

// The cell along one axis (1..cells) and the offset from its centre in cells, with the
// stencil centre moved one cell inward at the edges.
int32_t cell_of(float s, float edge, float size, int32_t cells) {
    const double q = static_cast<double>((s - edge) / size);
    const int64_t n = truncated<int64_t>(std::clamp(q, -2.0, cells + 2.0)) + 1;  // NaN: cell 1
    return static_cast<int32_t>(std::clamp<int64_t>(n, 1, cells));
}

struct Axis {
    int32_t cell;
    float offset;
};

Axis axis_cell(float s, float edge, float size, int32_t cells) {
    const int32_t n = cell_of(s, edge, size, cells);
    float h = (s - ((static_cast<float>(n) - 0.5f) * size + edge)) / size;
    int32_t centre = n;
    if (cells >= 3) {
        if (n == 1) {
            centre = 2;
            h -= 1.0f;
        } else if (n == cells) {
            centre = cells - 1;
            h += 1.0f;
        }
    }
    return {centre, h};
}

}  // namespace

float INTERP_DEPTH(float XS, float YS, float XMIN, float DX, float YMIN, float DY, int32_t NX, int32_t NY,
                   std::span<const float> ZARR) {
    const auto size = element_count({int64_t{NX} + 1, int64_t{NY} + 1});
    if (NX < 1 || NY < 1 || !size || ZARR.size() < *size) return null_value;
    auto z = [&](int32_t i, int32_t j) {
        return ZARR[static_cast<std::size_t>(std::clamp(i, 1, NX)) +
                    (static_cast<std::size_t>(NX) + 1) * static_cast<std::size_t>(std::clamp(j, 1, NY))];
    };
    const bool inside = YS >= YMIN && XS >= XMIN && XS <= XMIN + static_cast<float>(NX) * DX &&
                        YS <= YMIN + static_cast<float>(NY) * DY;
    const Axis ax = axis_cell(XS, XMIN, DX, NX);
    const Axis ay = axis_cell(YS, YMIN, DY, NY);
    if (!inside) {
        // The clamped edge cell itself, before the stencil moved inward.
        return z(cell_of(XS, XMIN, DX, NX), cell_of(YS, YMIN, DY, NY));
    }
    const std::array<float, 3> AQ = primitives::quadratic_weights(ax.offset);
    const std::array<float, 3> BQ = primitives::quadratic_weights(ay.offset);
    float value = 0.0f;
    for (std::size_t b = 0; b < 3; ++b) {
        float sum = 0.0f;
        for (std::size_t a = 0; a < 3; ++a)
            sum += AQ[a] * z(ax.cell + static_cast<int32_t>(a) - 1, ay.cell + static_cast<int32_t>(b) - 1);
        value += BQ[b] * sum;
    }
    return value;
}

}  // namespace zoradid::models

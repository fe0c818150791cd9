// Values of a block model at a point between cell centres: trilinear with a mean-gradient
// fallback where corners are empty, and tricubic convolution over 4 x 4 x 4 cells.
#pragma once

#include <array>
#include <cstdint>

#include "models/block_model.hpp"
#include "primitives/interval_search.hpp"

namespace zoradid::models {

// Method codes: the containing cell's value, the values as they are, or their logarithms.
namespace cell_method {
enum : int32_t { cell_value = 0, linear = 1 };  // any other value: logarithmic domain
}

// Where the cell searches of one caller start (they only change how long a search takes).
struct CellSearch {
    primitives::SearchHint x, y, z, x_centres, y_centres, z_centres;
};

// The cell indices that the interpolators report (IXPOS, IYPOS, IZPOS).
struct CellIndices {
    int32_t IXPOS = 1, IYPOS = 1, IZPOS = 1;
};

struct ModelPoint {
    double X = 0, Y = 0, Z = 0;
};

// The 4 x 4 x 4 values of one tricubic stencil after filling and transforming, kept while
// successive points share the stencil and the containing cell.
struct TricubicBlock {
    bool valid = false;
    bool logarithmic = false;
    std::array<int32_t, 6> key{};  // i0, j0, k0 and the containing cell
    std::array<float, 64> C{};     // row (q, r) at 4 (4 (q + 1) + r + 1), offsets p along it
};

// BILINEAR_CELL_INTERPOLATION: the model at the point, or the null value. `ICLIP` above 0
// keeps the point within the model core. The indices are written as the interface states.
float trilinear_value(const BlockModel& model, int32_t IMETH, int32_t ICLIP, const ModelPoint& point, CellIndices& cell,
                      CellSearch& search);

// BICUBIC_CELL_INTERPOLATION: as above, by cubic convolution (Keys, a = -0.75) after null
// neighbours are filled from their row. `block`, when given, keeps the last stencil.
float tricubic_value(const BlockModel& model, int32_t IMETH, int32_t ICLIP, const ModelPoint& point, CellIndices& cell,
                     CellSearch& search, TricubicBlock* block);

}  // namespace zoradid::models

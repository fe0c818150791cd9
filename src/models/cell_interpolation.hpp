// Values of a block model at a point between cell centres: trilinear with a mean-gradient
// fallback where corners are empty, and tricubic convolution over 4 x 4 x 4 cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "models/block_model.hpp"
#include "primitives/interval_search.hpp"

namespace zoradid::models {

// Method codes: the containing cell's value, the values as they are, or their logarithms.
namespace cell_method {
enum : int32_t { cell_value = 0, linear = 1 };  // any other value: logarithmic domain
}

// What one trilinear axis found for the coordinate it saw last (compared bit for bit): the
// containing cell, the lower centre of the pair around the coordinate and the fractions, and
// on z whether the point lies above the top layer's centre. A section holds two coordinates
// constant over many points; their searches and divisions are then done once. A search on the
// axis clears it until the pair is found again, so that every search starts where it would
// without it. The centres are those of one model: a caller that keeps it across models clears
// it first.
struct AxisMemo {
    uint64_t coordinate = 0;
    bool valid = false;
    bool upper_half_of_top = false;
    int32_t cell = 0, n = 0, n1 = 0;
    float dist = 0, left = 0, right = 0;
};

// What one caller keeps between interpolations: where the cell searches start and what each
// trilinear axis found last. Neither changes a result, only how long it takes.
struct CellSearch {
    primitives::SearchHint x, y, z, x_centres, y_centres, z_centres;
    std::array<AxisMemo, 3> axes;  // x, y, z
};

// The cell indices that the interpolators report (IXPOS, IYPOS, IZPOS).
struct CellIndices {
    int32_t IXPOS = 1, IYPOS = 1, IZPOS = 1;
};

struct ModelPoint {
    double X = 0, Y = 0, Z = 0;
};

// The natural logarithms of cell values taken so far, by position in SUS: a direct-mapped
// table, made on first use. Nearby stencils share most of their cells, so a section takes
// the logarithm of each cell about once rather than once per stencil it lies in.
class CellLogarithms {
public:
    float of(std::span<const float> SUS, std::size_t cell) {
        if (!entries_.empty()) {
            const Entry& entry = entries_[slot(cell)];
            if (entry.cell == cell) return entry.value;
        }
        return taken(SUS, cell);
    }

private:
    struct Entry {
        std::size_t cell;
        float value;
    };
    // Fibonacci hashing: the top bits of the scrambled position.
    std::size_t slot(std::size_t cell) const { return (static_cast<uint32_t>(cell) * 0x9E3779B1u) >> shift_; }
    float taken(std::span<const float> SUS, std::size_t cell);  // takes the logarithm and keeps it

    std::vector<Entry> entries_;
    int32_t shift_ = 0;
};

// The 4 x 4 x 4 values of one tricubic stencil after filling and transforming, kept while
// successive points share the stencil and the containing cell.
struct TricubicBlock {
    bool valid = false;
    bool logarithmic = false;
    std::array<int32_t, 6> key{};  // i0, j0, k0 and the containing cell
    std::array<float, 64> C{};     // row (q, r) at 4 (4 (q + 1) + r + 1), offsets p along it
    CellLogarithms logarithms;     // of the model the stencils come from
};

// BILINEAR_CELL_INTERPOLATION: the model at the point, or the null value. `ICLIP` above 0
// keeps the point within the model core. The indices are written as the interface states.
float trilinear_value(const BlockModel& model, int32_t IMETH, int32_t ICLIP, const ModelPoint& point, CellIndices& cell,
                      CellSearch& search);

// trilinear_value at each of `points` in turn, into `values` (as many); `cell` is left as the
// last point leaves it.
void trilinear_values(const BlockModel& model, int32_t IMETH, int32_t ICLIP, std::span<const ModelPoint> points,
                      std::span<float> values, CellIndices& cell, CellSearch& search);

// BICUBIC_CELL_INTERPOLATION: as above, by cubic convolution (Keys, a = -0.75) after null
// neighbours are filled from their row. `block`, when given, keeps the last stencil.
float tricubic_value(const BlockModel& model, int32_t IMETH, int32_t ICLIP, const ModelPoint& point, CellIndices& cell,
                     CellSearch& search, TricubicBlock* block);

// tricubic_value at each of `points` in turn, into `values`, keeping the stencil in `block`;
// `cell` is left as the last point leaves it.
void tricubic_values(const BlockModel& model, int32_t IMETH, int32_t ICLIP, std::span<const ModelPoint> points,
                     std::span<float> values, CellIndices& cell, CellSearch& search, TricubicBlock& block);

}  // namespace zoradid::models

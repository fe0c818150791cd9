// Rows sampled from a native grid at any spacing and origin: biquadratic inside complete 3x3
// neighbourhoods, lower-order fallbacks around missing nodes (explained in docs/).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "writing/row_generator.hpp"

namespace zoradid::writing {

class ResampledRows {
public:
    explicit ResampledRows(const GridSlot& slot);

    // Fills `out` with the samples at x_min + i dx (i from 0) on the row at height y;
    // cells without a value get `z_null`. Throws Failure{-1} when a row read fails.
    void row(float y, float x_min, float dx, float z_null, std::span<float> out);

    // Centre row of the window (-999 while it holds nothing).
    int32_t centre_row() const { return centre_; }
    // Rows read since construction.
    int64_t rows_read() const { return rows_read_; }

private:
    void load(int32_t centre);
    float sample(int32_t column, float s, float t, const std::array<float, 3>& aq,
                 const std::array<float, 3>& bq) const;
    float at(int32_t window_row, int32_t column) const {
        return window_[static_cast<std::size_t>(window_row - 1) * static_cast<std::size_t>(stride_) +
                       static_cast<std::size_t>(column)];
    }

    GridSlot slot_;
    int32_t columns_;  // stored row length
    int32_t rows_;
    int32_t stride_;  // columns 0..columns + 1: a missing node on each side
    int32_t centre_ = -999;
    int64_t rows_read_ = 0;
    std::vector<float> window_;   // three rows, north first
    std::vector<int32_t> codes_;  // which of the nine nodes around each column are present
};

}  // namespace zoradid::writing

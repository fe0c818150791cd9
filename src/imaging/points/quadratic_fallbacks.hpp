// The lower-order values of a 3 x 3 block that lacks some nodes: a node value, a line through
// two or three nodes, a plane through three nodes, or a bilinear surface through four.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zoradid::imaging {

// A 3 x 3 block of nodes around its centre C, value of column k (0 west .. 2 east) and row j
// (0 south .. 2 north) at z[3 j + k]; bit 3 j + k of `valid` is set where the node has data.
struct QuadraticBlock {
    std::array<float, 9> z{};
    uint16_t valid = 0;
    static constexpr uint16_t all_valid = 0x1FF;
};

// The first fallback of the fixed list whose point condition holds at the offsets (x, y) from
// the block centre and whose nodes all hold data; nothing when none applies. `aq` and `bq` are
// the quadratic weights of x and y.
std::optional<float> quadratic_fallback(const QuadraticBlock& block, float x, float y, const std::array<float, 3>& aq,
                                        const std::array<float, 3>& bq);

}  // namespace zoradid::imaging

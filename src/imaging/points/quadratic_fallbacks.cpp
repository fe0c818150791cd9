/*
 * Finds a lower-order value for a 3 x 3 block that lacks nodes. The point's offsets become a set
 * of condition bits, and the table is scanned from the top for the first entry whose condition
 * bits and node bits are all present. That entry's formula then runs on a double-precision copy of
 * the block. Several entries can match one point, so their order decides the result and moving one
 * changes values.
 */
#include "imaging/points/quadratic_fallbacks.hpp"

#include <cmath>

namespace zoradid::imaging {
namespace {

// Block nodes, named by their place around the centre C.
enum Node : uint16_t {
    // Each constant is bit 3 j + k of `valid`, so a mask can be tested against it directly: C is
    // column 1 of row 1, bit 4, 0x010.
    SW = 0x001,
    S = 0x002,
    SE = 0x004,
    W = 0x008,
    C = 0x010,
    E = 0x020,
    NW = 0x040,
    N = 0x080,
    NE = 0x100,
};

// Conditions on the offsets, one bit each; an entry holds when all of its bits hold.
enum Condition : uint32_t {
    // No bits to hold, so the condition test passes at every point and only the nodes decide.
    any = 0,
    near_x = 1u << 0,      // |x| <= 0.01
    near_y = 1u << 1,      // |y| <= 0.01
    east = 1u << 2,        // x >= 0
    west = 1u << 3,        // x < 0
    north = 1u << 4,       // y >= 0
    south = 1u << 5,       // y < 0
    sum_le_1 = 1u << 6,    // x + y <= 1
    sum_gt_1 = 1u << 7,    // x + y > 1
    x_le_y = 1u << 8,      // x <= y
    x_gt_y = 1u << 9,      // x > y
    sum_le_0 = 1u << 10,   // x + y <= 0
    sum_gt_0 = 1u << 11,   // x + y > 0
    diff_le_1 = 1u << 12,  // x - y <= 1
    diff_gt_1 = 1u << 13,  // x - y > 1
    rise_ge_1 = 1u << 14,  // y - x >= 1
    rise_lt_1 = 1u << 15,  // y - x < 1
    sum_le_m1 = 1u << 16,  // x + y <= -1
    sum_gt_m1 = 1u << 17,  // x + y > -1
};

// Apart from the two near bits, the conditions come in opposite pairs and one of each pair is set.
// At (0.3, -0.2) the bits are east, south, sum_le_1, x_gt_y, sum_gt_0, diff_le_1, rise_lt_1 and
// sum_gt_m1.
uint32_t conditions_at(double x, double y) {
    const double sum = x + y, diff = x - y;
    uint32_t held = 0;
    // The near bits come on top of the side bits: x = 0.005 sets both near_x and east.
    if (std::fabs(x) <= 0.01) held |= near_x;
    if (std::fabs(y) <= 0.01) held |= near_y;
    held |= x >= 0 ? east : west;
    held |= y >= 0 ? north : south;
    held |= sum <= 1 ? sum_le_1 : sum_gt_1;
    held |= x <= y ? x_le_y : x_gt_y;
    held |= sum <= 0 ? sum_le_0 : sum_gt_0;
    held |= diff <= 1 ? diff_le_1 : diff_gt_1;
    held |= -diff >= 1 ? rise_ge_1 : rise_lt_1;
    held |= sum <= -1 ? sum_le_m1 : sum_gt_m1;
    return held;
}

// The block's values in double precision with the offsets and weights of the point.
struct At {
    // Same order as `z`, south row first and west to east, because `quadratic_fallback` fills this
    // struct by position.
    double sw, s, se, w, c, e, nw, n, ne;
    double x, y;
    std::array<double, 3> aq, bq;
};

using Formula = double (*)(const At&);

// Bilinear surfaces of the four quadrant cells and of the outer cells; entries 35 to 40 reuse them.
double quadrant_ne(const At& p) {
    // Linear in x along the middle and north rows, then linear in y between them. With C = 10, E =
    // 20, N = 30, NE = 40 at (0.5, 0.25): 0.75 * 15 + 0.25 * 35 = 20.
    return (1 - p.y) * ((1 - p.x) * p.c + p.x * p.e) + p.y * ((1 - p.x) * p.n + p.x * p.ne);
}
double quadrant_se(const At& p) {
    // y is negative here, so -y is the weight of the south row: at y = -0.25 the middle row gets
    // 0.75 and the south row 0.25.
    return (1 + p.y) * ((1 - p.x) * p.c + p.x * p.e) - p.y * ((1 - p.x) * p.s + p.x * p.se);
}
double columns_east(const At& p) {
    // Bridges the middle row. The south and north rows lie two cells apart, so their weights are
    // (1 - y) / 2 and (1 + y) / 2.
    return ((1 - p.y) * ((1 - p.x) * p.s + p.x * p.se) + (1 + p.y) * ((1 - p.x) * p.n + p.x * p.ne)) / 2;
}
double quadrant_nw(const At& p) {
    // x is negative here, so W and NW take the weight -x, and C and N take 1 + x.
    return (1 - p.y) * ((1 + p.x) * p.c - p.x * p.w) + p.y * ((1 + p.x) * p.n - p.x * p.nw);
}
double quadrant_sw(const At& p) {
    // Both signs are turned: at (-0.5, -0.5) each of the four nodes weighs 0.25.
    return (1 + p.y) * ((1 + p.x) * p.c - p.x * p.w) - p.y * ((1 + p.x) * p.s - p.x * p.sw);
}
double columns_west(const At& p) {
    return ((1 - p.y) * ((1 + p.x) * p.s - p.x * p.sw) + (1 + p.y) * ((1 + p.x) * p.n - p.x * p.nw)) / 2;
}

// A formula may read only the nodes in its own mask; another node could hold a no-data value,
// which would leak into the result.
struct Fallback {
    uint32_t conditions;
    uint16_t nodes;
    Formula value;
};

// Tried in this order; the first that holds gives the value.
constexpr std::array<Fallback, 40> fallbacks{{
    // On the block's middle row or column.
    {near_x | near_y, C, [](const At& p) { return p.c; }},
    {near_y, W | C | E, [](const At& p) { return p.aq[0] * p.w + p.aq[1] * p.c + p.aq[2] * p.e; }},
    {near_y | east, C | E, [](const At& p) { return (1 - p.x) * p.c + p.x * p.e; }},
    {near_y | west, W | C, [](const At& p) { return (1 + p.x) * p.c - p.x * p.w; }},
    {near_y, W | E, [](const At& p) { return ((1 - p.x) * p.w + (1 + p.x) * p.e) / 2; }},
    {near_x, S | C | N, [](const At& p) { return p.bq[0] * p.s + p.bq[1] * p.c + p.bq[2] * p.n; }},
    {near_x | north, C | N, [](const At& p) { return (1 - p.y) * p.c + p.y * p.n; }},
    {near_x | south, S | C, [](const At& p) { return (1 + p.y) * p.c - p.y * p.s; }},
    {near_x, S | N, [](const At& p) { return ((1 - p.y) * p.s + (1 + p.y) * p.n) / 2; }},
    // Bilinear surfaces of the point's quadrant.
    {east | north, C | E | N | NE, quadrant_ne},
    {east | south, S | SE | C | E, quadrant_se},
    {east, S | SE | N | NE, columns_east},
    {west | north, W | C | NW | N, quadrant_nw},
    {west | south, SW | S | W | C, quadrant_sw},
    {west, SW | S | NW | N, columns_west},
    // Planes through three nodes, two pairs of triangles per quadrant.
    {east | north | sum_le_1, C | E | N, [](const At& p) { return p.c + (p.e - p.c) * p.x + (p.n - p.c) * p.y; }},
    {east | north | sum_gt_1, E | N | NE,
     [](const At& p) { return (p.e + p.n - p.ne) + (p.ne - p.n) * p.x + (p.ne - p.e) * p.y; }},
    {east | north | x_le_y, C | N | NE, [](const At& p) { return p.c + (p.ne - p.n) * p.x + (p.n - p.c) * p.y; }},
    {east | north | x_gt_y, C | E | NE, [](const At& p) { return p.c + (p.e - p.c) * p.x + (p.ne - p.e) * p.y; }},
    {east | south | sum_le_0, S | SE | C, [](const At& p) { return p.c + (p.se - p.s) * p.x + (p.c - p.s) * p.y; }},
    {east | south | sum_gt_0, SE | C | E, [](const At& p) { return p.c + (p.e - p.c) * p.x + (p.e - p.se) * p.y; }},
    {east | south | diff_le_1, S | C | E, [](const At& p) { return p.c + (p.e - p.c) * p.x + (p.c - p.s) * p.y; }},
    {east | south | diff_gt_1, S | SE | E,
     [](const At& p) { return (p.e + p.s - p.se) + (p.se - p.s) * p.x + (p.e - p.se) * p.y; }},
    {west | north | sum_le_0, W | C | NW, [](const At& p) { return p.c + (p.c - p.w) * p.x + (p.nw - p.w) * p.y; }},
    {west | north | sum_gt_0, C | NW | N, [](const At& p) { return p.c + (p.n - p.nw) * p.x + (p.n - p.c) * p.y; }},
    {west | north | rise_ge_1, W | NW | N,
     [](const At& p) { return (p.w + p.n - p.nw) + (p.n - p.nw) * p.x + (p.nw - p.w) * p.y; }},
    {west | north | rise_lt_1, W | C | N, [](const At& p) { return p.c + (p.c - p.w) * p.x + (p.n - p.c) * p.y; }},
    {west | south | sum_le_m1, SW | S | W,
     [](const At& p) { return (p.w + p.s - p.sw) + (p.s - p.sw) * p.x + (p.w - p.sw) * p.y; }},
    {west | south | sum_gt_m1, S | W | C, [](const At& p) { return p.c + (p.c - p.w) * p.x + (p.c - p.s) * p.y; }},
    {west | south | x_le_y, SW | W | C, [](const At& p) { return p.c + (p.c - p.w) * p.x + (p.w - p.sw) * p.y; }},
    {west | south | x_gt_y, SW | S | C, [](const At& p) { return p.c + (p.s - p.sw) * p.x + (p.c - p.s) * p.y; }},
    // Bilinear surfaces through the outer nodes.
    {north, W | E | NW | NE,
     [](const At& p) {
         // W and E lie two cells apart, hence the halving, while y runs over one cell. With W =
         // 10, E = 20, NW = 30, NE = 40 at (0, 0.5): (0.5 * 30 + 0.5 * 70) / 2 = 25.
         return ((1 - p.y) * ((1 - p.x) * p.w + (1 + p.x) * p.e) + p.y * ((1 - p.x) * p.nw + (1 + p.x) * p.ne)) / 2;
     }},
    {south, SW | SE | W | E,
     [](const At& p) {
         return ((1 + p.y) * ((1 - p.x) * p.w + (1 + p.x) * p.e) - p.y * ((1 - p.x) * p.sw + (1 + p.x) * p.se)) / 2;
     }},
    {any, SW | SE | NW | NE,
     [](const At& p) {
         // The corners lie two cells apart on both axes, hence the division by 4; at the block
         // centre this is their plain mean.
         return ((1 - p.y) * ((1 - p.x) * p.sw + (1 + p.x) * p.se) +
                 (1 + p.y) * ((1 - p.x) * p.nw + (1 + p.x) * p.ne)) /
                4;
     }},
    // The quadrant surfaces again, now wherever the point lies.
    {any, C | E | N | NE, quadrant_ne},
    {any, S | SE | C | E, quadrant_se},
    {any, S | SE | N | NE, columns_east},
    {any, W | C | NW | N, quadrant_nw},
    {any, SW | S | W | C, quadrant_sw},
    {any, SW | S | NW | N, columns_west},
}};

}  // namespace

// The offsets are not limited to one cell. Where the block was moved inwards at a grid edge they
// reach 1.5 in size, and the formulas then extrapolate.
std::optional<float> quadratic_fallback(const QuadraticBlock& block, float x, float y, const std::array<float, 3>& aq,
                                        const std::array<float, 3>& bq) {
    const auto& z = block.z;
    const At at{
        z[0], z[1], z[2], z[3], z[4], z[5], z[6], z[7], z[8], x, y, {aq[0], aq[1], aq[2]}, {bq[0], bq[1], bq[2]}};
    const uint32_t held = conditions_at(x, y);
    // For (0.3, 0.2) with only C, E and N valid, the quadrant surface fails for want of NE, and
    // the plane under sum_le_1 gives c + 0.3 (e - c) + 0.2 (n - c).
    for (const Fallback& entry : fallbacks)
        if ((held & entry.conditions) == entry.conditions && (block.valid & entry.nodes) == entry.nodes)
            return static_cast<float>(entry.value(at));
    // Reached, for example, when only C is valid and the point is not near both axes;
    // `QuadraticPoints` turns this into the null value.
    return std::nullopt;
}

}  // namespace zoradid::imaging

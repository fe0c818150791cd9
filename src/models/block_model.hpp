// The block model that every block-model section routine reads: cell boundaries and centres
// along x, y and z, cell values, topography at the plan nodes, and padding cells around a core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

namespace zoradid::models {

inline constexpr float null_value = -1.0E32f;
inline constexpr float null_threshold = -1.0E30f;

// Cells counted from 1. x and y nodes ascend, z nodes descend (ZNODE(1) is the top); centre
// arrays have one entry per cell (the hosts pass one more, which is not read).
struct BlockModel {
    int32_t MX = 0, MY = 0, MZ = 0;
    std::span<const double> XNODE, YNODE, ZNODE;     // MX+1, MY+1, MZ+1
    std::span<const double> XMIDPT, YMIDPT, ZMIDPT;  // MX, MY, MZ
    std::span<const float> SUS;                      // MX x MY x MZ, x fastest
    std::span<const float> TOPO;                     // (MX+1) x (MY+1), x fastest
    int32_t MXMIN = 0, MXMAX = 0, MYMIN = 0, MYMAX = 0, MZMIN = 0, MZMAX = 0;

    // The position of cell (i, j, k) in SUS.
    std::size_t cell(int32_t i, int32_t j, int32_t k) const {
        return static_cast<std::size_t>(i - 1) +
               static_cast<std::size_t>(MX) *
                   (static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(MY) * static_cast<std::size_t>(k - 1));
    }
    float sus(int32_t i, int32_t j, int32_t k) const { return SUS[cell(i, j, k)]; }
    float topo(int32_t i, int32_t j) const {
        return TOPO[static_cast<std::size_t>(i - 1) +
                    (static_cast<std::size_t>(MX) + 1) * static_cast<std::size_t>(j - 1)];
    }
    double x(int32_t i) const { return XNODE[static_cast<std::size_t>(i - 1)]; }
    double y(int32_t j) const { return YNODE[static_cast<std::size_t>(j - 1)]; }
    double z(int32_t k) const { return ZNODE[static_cast<std::size_t>(k - 1)]; }
    double xmid(int32_t i) const { return XMIDPT[static_cast<std::size_t>(i - 1)]; }
    double ymid(int32_t j) const { return YMIDPT[static_cast<std::size_t>(j - 1)]; }
    double zmid(int32_t k) const { return ZMIDPT[static_cast<std::size_t>(k - 1)]; }

    // The core, inside the padding cells.
    double core_west() const { return x(MXMIN + 1); }
    double core_east() const { return x(MX - MXMAX + 1); }
    double core_south() const { return y(MYMIN + 1); }
    double core_north() const { return y(MY - MYMAX + 1); }
    double core_top() const { return z(MZMIN + 1); }
    double core_bottom() const { return z(MZ - MZMAX + 1); }

    // At least one cell along each axis and the arrays sized for them.
    bool has_cells() const {
        return MX >= 1 && MY >= 1 && MZ >= 1 && XNODE.size() >= static_cast<std::size_t>(MX) + 1 &&
               YNODE.size() >= static_cast<std::size_t>(MY) + 1 && ZNODE.size() >= static_cast<std::size_t>(MZ) + 1 &&
               XMIDPT.size() >= static_cast<std::size_t>(MX) && YMIDPT.size() >= static_cast<std::size_t>(MY) &&
               ZMIDPT.size() >= static_cast<std::size_t>(MZ) && !SUS.empty();
    }
    // Padding counts that are not negative and leave a core (possibly of no width).
    bool padding_fits() const {
        auto fits = [](int32_t low, int32_t high, int32_t cells) {
            return low >= 0 && high >= 0 && high <= cells && low <= cells - high;
        };
        return fits(MXMIN, MXMAX, MX) && fits(MYMIN, MYMAX, MY) && fits(MZMIN, MZMAX, MZ);
    }
};

// The number of elements of an array of the given extents, or nothing when it cannot be
// addressed (a negative extent, or a size beyond what the host's address space holds).
inline std::optional<std::size_t> element_count(std::initializer_list<int64_t> extents) {
    constexpr int64_t limit = int64_t{1} << 31;  // elements of 4 bytes or more in a 32-bit host
    int64_t total = 1;
    for (const int64_t e : extents) {
        if (e < 0) return std::nullopt;
        if (e == 0) return std::size_t{0};
    }
    for (const int64_t e : extents) {
        if (e > limit || total > limit / e) return std::nullopt;
        total *= e;
    }
    return static_cast<std::size_t>(total);
}

}  // namespace zoradid::models

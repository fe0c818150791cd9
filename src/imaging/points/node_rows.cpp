/*
 * Loads grid rows into reusable slots and orders points by row with a counting sort.
 */
#include "imaging/points/node_rows.hpp"

#include <algorithm>

namespace zoradid::imaging {

CachedFileRows::CachedFileRows(std::string_view name, int32_t columns, int32_t rows) : file_(name, columns, rows) {
    for (Slot& slot : slots_) slot.values.resize(static_cast<std::size_t>(columns));
}

const float* CachedFileRows::load(int32_t p) {
    Slot& slot = *std::min_element(slots_.begin(), slots_.end(),
                                   [](const Slot& a, const Slot& b) { return a.used < b.used; });
    // Cleared before reading, so a read that throws cannot leave the slot labelled with its former
    // row.
    slot.row = -1;
    file_.read_stored(p + 1, slot.values);
    slot.row = p;
    slot.used = ++clock_;
    return slot.values.data();
}

std::vector<int32_t> row_order(std::span<const int32_t> point_rows, int32_t rows) {
    // Rows must be below `rows`; negative ones are left out. Rows {2, -1, 0, 2} of 3 give starts
    // {0, 1, 1, 3} and order {2, 0, 3}, equal rows keeping their input order.
    std::vector<int32_t> start(static_cast<std::size_t>(rows) + 1, 0);
    for (const int32_t r : point_rows)
        if (r >= 0) ++start[static_cast<std::size_t>(r) + 1];
    for (std::size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
    std::vector<int32_t> order(static_cast<std::size_t>(start.back()));
    for (std::size_t i = 0; i < point_rows.size(); ++i)
        if (point_rows[i] >= 0) order[static_cast<std::size_t>(start[static_cast<std::size_t>(point_rows[i])]++)] = static_cast<int32_t>(i);
    return order;
}

}  // namespace zoradid::imaging

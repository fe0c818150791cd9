// Fragments: the pieces that end inside the grid, kept with the edge tags of their two ends
// until they are chained into lines. Two ends with one nonzero tag meet at one crossing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "contour/contour_file.hpp"
#include "contour/line_writer.hpp"

namespace zoradid::contour {

inline constexpr int32_t fragments_per_pass = 16383;  // a joining pass runs when this many wait
inline constexpr std::size_t chain_limit = 960;       // a line stops growing beyond this

class FragmentTable {
public:
    // ADDTAG: keeps a fragment and its start and end tags (0 on the data boundary). Returns
    // true when the table is full and must be joined now.
    bool add(std::span<const Point> points, int64_t start_tag, int64_t end_tag);
    // UNFRAG: chains the fragments into lines, writes them with LASTD and empties the table.
    void join(const Label& label, int32_t counter, RecordBytes& out);

    int32_t count() const { return static_cast<int32_t>(starts_.size()); }
    std::size_t bytes() const;

private:
    std::size_t points_of(int32_t fragment) const {
        return ends_[static_cast<std::size_t>(fragment)] - starts_[static_cast<std::size_t>(fragment)];
    }
    void append(int32_t fragment, bool forward, bool first, std::vector<Point>& line) const;
    // order_: the entries (2k start, 2k + 1 end of fragment k) in the order of their tags.
    void sort_entries();

    std::vector<Point> points_;
    std::vector<std::size_t> starts_, ends_;
    std::vector<int64_t> tags_;  // entry 2k: start of fragment k; entry 2k + 1: its end
    // Work storage of a joining pass, kept for the next one.
    std::vector<int32_t> order_, position_, spare_, buckets_;
    std::vector<char> used_;
    LineBuffer lines_;
};

}  // namespace zoradid::contour

// The cell-row tracer: follows a contour from a crossing on the edge of a strip cell by cell
// along the cell row, until it leaves the row through its top or bottom line or leaves the
// strip at one of its ends.
#include "contour/cell_tracer.hpp"

#include <cmath>

#include "contour/level_sweep.hpp"

namespace zoradid::contour {
namespace {

inline bool below(float v) { return v < 0.0f; }
// Whether two window values lie on opposite sides of the level (signs, not a product).
inline bool apart(float a, float b) { return below(a) != below(b); }

enum Exit { exit_right, exit_left, exit_bottom, exit_top };

// Which edge the contour leaves by, given the edge it came in by. In a saddle cell (all four
// edges cut) the centre value decides; a centre of exactly 0 counts as above the level, so
// that both branches pair the four crossings the same way whichever edge they come in by.
Exit exit_of(int edge, const CellCorners& c) {
    const float tl = c.top_left, tr = c.top_right, bl = c.bottom_left, br = c.bottom_right;
    auto centre_above = [&] {
        const double sum = static_cast<double>(tl) + tr + bl + br;
        return !(static_cast<float>(sum / 4.0) < 0.0f);
    };
    switch (edge) {
        case edge_top:
            if (apart(bl, tr)) return apart(bl, br) ? exit_bottom : exit_right;
            if (apart(tl, br)) return exit_left;
            return centre_above() == !below(tl) ? exit_right : exit_left;
        case edge_bottom:
            if (apart(tl, br)) return apart(tl, tr) ? exit_top : exit_right;
            if (apart(bl, tr)) return exit_left;
            return centre_above() == !below(bl) ? exit_right : exit_left;
        case edge_left:
            if (apart(tl, br)) return apart(tl, tr) ? exit_top : exit_right;
            if (apart(bl, tr)) return exit_bottom;
            return centre_above() == !below(bl) ? exit_top : exit_bottom;
        default:  // edge_right
            if (apart(tl, br)) return apart(bl, br) ? exit_bottom : exit_left;
            if (apart(bl, tr)) return exit_top;
            return centre_above() == !below(tr) ? exit_bottom : exit_top;
    }
}

}  // namespace

// The crossing placers are inlined into the tracer: called, they would return their float
// through the x87 unit on the 32-bit targets.
[[gnu::always_inline]] inline float LevelSweep::place_vertical(int32_t node, int32_t iy) const {
    const float c = crossing_fraction(window_.at(1, node), window_.at(2, node), window_.at(3, node),
                                      window_.at(4, node), 0.0f, window_.tolerance());
    return static_cast<float>(iy) + c;
}

// The crossing on the grid line in window row `row` between nodes ix and ix + 1. A crossing
// placed by a trace of the cell row above is taken as it stands, so that the two pieces that
// meet there share the point.
[[gnu::always_inline]] inline float LevelSweep::place_horizontal(int32_t ix, int row, bool start) {
    const int line = row == 2 ? top_line : bottom_line;
    if (crossings_.state(line, ix) == placed) {
        const float x = crossings_.position(line, ix);
        if (!start && line == top_line) crossings_.set_state(top_line, ix, traced);
        return x;
    }
    const float c = crossing_fraction(window_.at(row, ix - 1), window_.at(row, ix), window_.at(row, ix + 1),
                                      window_.at(row, ix + 2), 0.0f, window_.tolerance());
    const float x = static_cast<float>(ix) + c;
    crossings_.set(line, ix, line == top_line ? traced : placed, x);
    return x;
}

// Edge tags order by grid row, then node column, vertical edges before horizontal ones. Row,
// column and width are non-negative and below 2^32, so that the row's offset is one 32 x 32-bit
// multiplication on 32-bit targets too.
int64_t LevelSweep::edge_tag(int edge, int32_t ix, int32_t iy) const {
    const uint64_t width = static_cast<uint32_t>(scan_.columns) + 2u;
    const auto column = static_cast<uint32_t>(ix);
    if (edge == edge_left || edge == edge_right) {
        const uint64_t row_start = static_cast<uint32_t>(iy) * width;
        return static_cast<int64_t>((row_start + column + static_cast<uint32_t>(edge - edge_left) / 2) * 2);
    }
    const uint64_t row_start = static_cast<uint32_t>(iy + (edge - edge_top) / 2) * width;
    return static_cast<int64_t>((row_start + column) * 2 + 1);
}

[[gnu::always_inline]] inline GridPoint LevelSweep::crossing_on(int edge, int32_t ix, int32_t iy, int row, bool start) {
    if (edge == edge_left || edge == edge_right) {
        const int32_t node = ix + (edge == edge_right ? 1 : 0);  // the edge's node column
        return {static_cast<float>(node), place_vertical(node, iy)};
    }
    const int32_t line = iy + (edge == edge_bottom ? 1 : 0);  // the edge's grid row
    return {place_horizontal(ix, row, start), static_cast<float>(line)};
}

void LevelSweep::DRLINE(int32_t ix, int32_t J, int edge) {
    const int32_t first = strip_->first, last = strip_->last;
    int32_t iy = J;
    int row = edge == edge_bottom ? 3 : 2;
    piece_.clear();

    const bool start_on_boundary = (edge == edge_left && ix == first) || (edge == edge_right && ix == last) ||
                                   (edge == edge_top && GridScan::covers(tops_, ix)) ||
                                   (edge == edge_bottom && GridScan::covers(bottoms_, ix));
    const int64_t start_tag = start_on_boundary ? 0 : edge_tag(edge, ix, iy);

    const GridPoint entry = crossing_on(edge, ix, iy, row, true);
    float X = entry.X, Y = entry.Y;
    piece_.points.push_back(map_point(X, Y, 0.0f));
    float kept_x = X, kept_y = Y;

    for (;;) {
        const float old_x = X, old_y = Y;
        const int32_t old_ix = ix;
        const CellCorners cell{window_.at(2, ix), window_.at(2, ix + 1), window_.at(3, ix), window_.at(3, ix + 1)};
        // The next cell, and the edge it is entered by.
        switch (exit_of(edge, cell)) {
            case exit_right:
                ++ix;
                edge = edge_left;
                break;
            case exit_left:
                --ix;
                edge = edge_right;
                break;
            case exit_bottom:
                ++iy;
                edge = edge_top;
                row = 3;
                break;
            case exit_top:
                --iy;
                edge = edge_bottom;
                row = 2;
                break;
        }
        const GridPoint next = crossing_on(edge, ix, iy, row, false);
        X = next.X;
        Y = next.Y;
        // Crossings closer than 0.01 grid units to the last point kept are left out.
        if (std::fabs(X - kept_x) + std::fabs(Y - kept_y) > 0.01f) {
            const float g = ZGRAD(cell, old_ix, J, old_x, old_y, X, Y, per_map_unit_);
            piece_.points.push_back(map_point(X, Y, g));
            kept_x = X;
            kept_y = Y;
        }
        if (edge == edge_top || edge == edge_bottom) break;  // it left the cell row
        if (edge == edge_right && ix < first) break;         // it left the strip
        if (edge == edge_left && ix > last) break;
        // Once a trace has moved right inside the strip, none starts at its right end.
        if (edge == edge_left) crossings_.set_state(top_line, last + 1, traced);
    }
    if (piece_.points.size() == 1) return;

    const bool end_on_boundary = (edge == edge_right && ix <= first) || (edge == edge_left && ix >= last) ||
                                 (edge == edge_top && GridScan::covers(bottoms_, ix)) ||
                                 (edge == edge_bottom && GridScan::covers(tops_, ix));
    const int64_t end_tag = end_on_boundary ? 0 : edge_tag(edge, ix, iy);
    if (end_tag != start_tag) {
        ++counter_;
        if (fragments_.add(piece_.points, start_tag, end_tag)) fragments_.join(label_, counter_, out_);
    } else if (start_tag == 0) {
        piece_.close_piece();
        LASTD(piece_, label_, counter_, out_);
    }
}

}  // namespace zoradid::contour

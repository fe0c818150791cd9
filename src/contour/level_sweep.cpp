#include "contour/level_sweep.hpp"

#include <algorithm>
#include <cmath>

namespace zoradid::contour {

LevelSweep::LevelSweep(const GridScan& scan, const MapFrame& frame, float marker, float level, const Label& label)
    : scan_(scan),
      frame_(frame),
      per_map_unit_(std::sqrt(
          2.0 / (static_cast<double>(frame.cell_x) * frame.cell_x + static_cast<double>(frame.cell_y) * frame.cell_y))),
      level_(level),
      label_(label),
      window_(scan.columns, level, scan.tolerance, marker),
      crossings_(scan.columns) {
    if (!scan.strips().empty()) window_row_ = scan.strips().front().row;
}

void LevelSweep::sweep_row(int32_t J, const RowRing& ring) {
    const std::span<const Strip> strips = scan_.strips_of(J);
    for (const Strip& strip : strips) {
        // A level at the strip's least value has no node below it there.
        if (!(strip.low < level_ && level_ <= strip.high + scan_.tolerance)) continue;
        if (row_ready_ != J) advance_to(J, ring);
        strip_ = &strip;
        start_traces(strip, J, ring.row(J, 2), ring.row(J, 3));
    }
}

void LevelSweep::advance_to(int32_t J, const RowRing& ring) {
    const int32_t d = J - window_row_;
    window_.advance(d);
    if (d == 1)
        crossings_.shift();
    else if (d > 1)
        crossings_.clear();
    window_row_ = J;
    row_ready_ = J;
    window_.attach(ring, J);
    tops_ = scan_.run_tops(J);
    bottoms_ = scan_.run_bottoms(J);
    GRDEXT(J);
}

// Straight-line continuations into the null places beside the cell row, so that every
// four-node stencil of a crossing finds values: beyond the ends of the row's strips in its
// two node rows, and above (below) every vertical run that begins (ends) here.
void LevelSweep::GRDEXT(int32_t J) {
    auto& w = window_;
    for (const Strip& s : scan_.strips_of(J)) {
        const int32_t a = s.first, b = s.last;
        for (int k = 2; k <= 3; ++k) w.fill(k, a - 1, 2.0 * w.at(k, a) - w.at(k, a + 1));
        for (int k = 2; k <= 3; ++k) w.fill(k, b + 2, 2.0 * w.at(k, b + 1) - w.at(k, b));
    }
    for (const CellSpan& span : tops_)
        for (int32_t c = span.first; c <= span.last + 1; ++c) w.fill(1, c, 2.0 * w.at(2, c) - w.at(3, c));
    // Runs one cell high are filled below as well, so that no null enters a stencil.
    for (const CellSpan& span : bottoms_)
        for (int32_t c = span.first; c <= span.last + 1; ++c) w.fill(4, c, 2.0 * w.at(3, c) - w.at(2, c));
}

// The start tests of a strip, in order: its left end edge, its right end edge, the top edges
// of its cells from the left, their bottom edges from the left. Stretches of cells whose
// stored range does not hold the level have no crossing and are passed over.
void LevelSweep::start_traces(const Strip& strip, int32_t J, const float* top, const float* bottom) {
    const float v = level_;
    auto apart = [v](float p, float q) { return (p < v) != (q < v); };
    const int32_t a = strip.first, b = strip.last;
    if (apart(top[a], bottom[a])) DRLINE(a, J, edge_left);
    // A trace that moved right inside the strip marks its right end on the top line.
    if (crossings_.state(top_line, b + 1) != traced && apart(top[b + 1], bottom[b + 1])) DRLINE(b, J, edge_right);

    for (int line = top_line; line <= bottom_line; ++line) {
        const float* nodes = line == top_line ? top : bottom;
        const int32_t g = line == top_line ? J : J + 1;
        const std::span<const float> lows = scan_.block_lows(g), highs = scan_.block_highs(g);
        for (int32_t block = (a - 1) / block_cells; block <= (b - 1) / block_cells; ++block) {
            const auto k = static_cast<std::size_t>(block);
            if (!(lows[k] < v && v <= highs[k])) continue;
            const int32_t from = std::max(a, block * block_cells + 1);
            const int32_t to = std::min(b, block * block_cells + block_cells);
            for (int32_t i = from; i <= to; ++i) {
                if (!apart(nodes[i], nodes[i + 1])) continue;
                const int8_t state = crossings_.state(line, i);
                if (line == top_line ? state != traced : state == untraced)
                    DRLINE(i, J, line == top_line ? edge_top : edge_bottom);
            }
        }
    }
}

void LevelSweep::finish() {
    if (counter_ > 0) fragments_.join(label_, counter_, out_);
}

std::size_t LevelSweep::bytes() const {
    return window_.bytes() + crossings_.bytes() + fragments_.bytes() + out_.capacity() +
           piece_.points.capacity() * sizeof(Point);
}

}  // namespace zoradid::contour

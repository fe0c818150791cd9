// The level sweep: the contour lines of one level, traced cell row by cell row over the data
// strips, the pieces that end inside the grid joined into lines at the end.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "contour/contour_file.hpp"
#include "contour/fragment_joining.hpp"
#include "contour/grid_prescan.hpp"
#include "contour/level_window.hpp"
#include "contour/line_writer.hpp"

namespace zoradid::contour {

// The edges of a cell, numbered as their edge tags need them.
enum CellEdge : int { edge_left = 1, edge_top = 2, edge_right = 3, edge_bottom = 4 };

// A point in grid units: X the column, Y the row, both from 1.
struct GridPoint {
    float X, Y;
};

// Where the points go: node extents and cell sizes of the grid.
struct MapFrame {
    std::array<float, 4> view;  // x of the first and last column, y of the southern and northern row
    float cell_x, cell_y;
};

class LevelSweep {
public:
    LevelSweep(const GridScan& scan, const MapFrame& frame, float marker, float level, const Label& label);

    // STLINE for the strips of cell row J; the ring holds its four window rows.
    void sweep_row(int32_t J, const RowRing& ring);
    // The level's last joining pass.
    void finish();

    RecordBytes& output() { return out_; }
    std::size_t bytes() const;

private:
    void advance_to(int32_t J, const RowRing& ring);
    void GRDEXT(int32_t J);
    void start_traces(const Strip& strip, int32_t J, const float* top, const float* bottom);
    // DRLINE: traces one piece from cell (ix, J) entered through `edge`, and stores it.
    void DRLINE(int32_t ix, int32_t J, int edge);
    // The crossing on `edge` of cell (ix, iy), whose horizontal edges lie in window row `row`.
    GridPoint crossing_on(int edge, int32_t ix, int32_t iy, int row, bool start);
    float place_vertical(int32_t node, int32_t iy) const;
    float place_horizontal(int32_t ix, int row, bool start);
    int64_t edge_tag(int edge, int32_t ix, int32_t iy) const;
    Point map_point(float X, float Y, float g) const {
        return {frame_.view[0] + (X - 1.0f) * frame_.cell_x, frame_.view[3] - (Y - 1.0f) * frame_.cell_y, g};
    }

    const GridScan& scan_;
    MapFrame frame_;
    double per_map_unit_;
    float level_;
    Label label_;
    int32_t window_row_ = 0;  // JCON: the cell row the window serves
    int32_t row_ready_ = 0;   // cell row whose window has been moved and filled
    LevelWindow window_;
    CrossingLines crossings_;
    const Strip* strip_ = nullptr;  // the strip in hand
    std::span<const CellSpan> tops_, bottoms_;
    LineBuffer piece_;
    FragmentTable fragments_;
    int32_t counter_ = 0;  // LBL: fragments set aside in this level
    RecordBytes out_;
};

}  // namespace zoradid::contour

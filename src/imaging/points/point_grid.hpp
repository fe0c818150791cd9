// The grid as the point interpolators see it: the file geometry of the descriptor, and the
// nearest node of a point.
#pragma once

#include <cmath>
#include <cstdint>

#include "zoradid32/conversions.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::imaging {

// A node value below -1.0E30 has no data; -1.0E30 itself counts as data.
inline bool node_has_data(float value) { return !(value < null_threshold); }

struct PointGrid {
    int32_t columns;   // IGR(14)
    int32_t rows;      // IGR(15)
    bool north_first;  // IGR(6) = -2: the first stored row is the northern one
    double x_first;    // RGR(17), x of the western column
    double x_last;     // RGR(18)
    double y_south;    // RGR(19), y of the southern row
    double y_north;    // RGR(20)
    double cell_x;     // RGR(21)
    double cell_y;     // RGR(22)

    static PointGrid of(const GridIntegers& igr, const GridReals<float>& rgr) {
        return {igr.file_columns, igr.file_rows,   igr.orientation == rows_from_north,
                rgr.file_x_min,   rgr.file_x_max,  rgr.file_y_min,
                rgr.file_y_max,   rgr.file_cell_x, rgr.file_cell_y};
    }

    // Stored position (from 0) of row r counted from the south.
    int32_t stored(int32_t r) const { return north_first ? rows - 1 - r : r; }

    // Inside means at most half a cell beyond the outermost nodes; a coordinate that is not a
    // number is outside.
    bool inside(float x, float y) const { return inside_y(y) && inside_x(x); }
    bool inside_x(float x) const {
        const double p = x;
        return p >= x_first - cell_x / 2 && p <= x_last + cell_x / 2;
    }
    bool inside_y(float y) const {
        const double p = y;
        return p <= y_north + cell_y / 2 && p >= y_south - cell_y / 2;
    }

    // The row (from the south) of the nearest node of a point inside, or -1 for a point outside.
    int32_t nearest_row(float x, float y) const;
};

// The nearest node of a point on one axis and the point's offset from it in cells.
struct NearestNode {
    int32_t index;
    float offset;
};

// Nearest integer to the position in cells (halves away from zero), limited to 0..count - 1.
inline NearestNode nearest_node(float coordinate, double first, double cell, int32_t count) {
    const double p = coordinate;
    int32_t i = rounded((p - first) / cell);
    if (i > count - 1) i = count - 1;
    if (i < 0) i = 0;
    return {i, static_cast<float>((p - (first + i * cell)) / cell)};
}

// A point inside the grid as the row sort of many points hands it to the interpolators: its
// coordinates, until the interpolator replaces x by the point's value.
struct RowPoint {
    union {
        float x;
        float value;
    };
    float y;
};

inline int32_t PointGrid::nearest_row(float x, float y) const {
    return inside(x, y) ? nearest_node(y, y_south, cell_y, rows).index : -1;
}

}  // namespace zoradid::imaging

// The line buffer and the line writer: finished pieces become line records of the contour
// file, long ones cut into records of 860 points and a last one of 101 to 960.
#pragma once

#include <cstdint>
#include <vector>

#include "contour/contour_file.hpp"

namespace zoradid::contour {

inline constexpr std::size_t record_points = 960;  // most points in one line record
inline constexpr std::size_t cut_points = 860;     // points of a record that is not the last
inline constexpr std::size_t smallest_loop = 5;    // closed pieces with fewer points are dropped

// Pieces of finished points, one after the other.
struct LineBuffer {
    std::vector<Point> points;
    std::vector<std::size_t> ends;  // piece i holds points [ends[i-1], ends[i])

    void close_piece() { ends.push_back(points.size()); }
    void clear() {
        points.clear();
        ends.clear();
    }
};

// LASTD: writes every piece of `buffer` as lines under `label` with counter `counter`, then
// empties the buffer. A blank label writes nothing and keeps the buffer.
void LASTD(LineBuffer& buffer, const Label& label, int32_t counter, RecordBytes& out);

}  // namespace zoradid::contour

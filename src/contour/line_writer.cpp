/*
 * Turns finished pieces into line records, each a header followed by its points, then empties the
 * buffer. Empty pieces and closed ones of fewer than five points are skipped.
 */
#include "contour/line_writer.hpp"

#include <span>

namespace zoradid::contour {

void LASTD(LineBuffer& buffer, const Label& label, int32_t counter, RecordBytes& out) {
    const int32_t size = label_length(label);
    if (size == 0) return;
    std::size_t first = 0;
    for (const std::size_t end : buffer.ends) {
        const std::size_t n = end > first ? end - first : 0;
        if (n == 0) {
            first = end > first ? end : first;
            continue;
        }
        const Point& a = buffer.points[first];
        const Point& z = buffer.points[end - 1];
        // A single point is its own end, so it counts as closed and is dropped, which keeps first
        // + 1 below inside the piece.
        if (!(n < smallest_loop && a.x == z.x && a.y == z.y)) {
            // A piece's first point has no segment of its own: it takes its neighbour's value.
            buffer.points[first].g = buffer.points[first + 1].g;
            std::size_t at = first;
            while (at < end) {
                std::size_t count = end - at < record_points ? end - at : record_points;
                // 1000 points become records of 860 and 140; 960 points fit in one.
                if (end - at > count) count = cut_points;
                out.put_line_header({counter, static_cast<int32_t>(count), size, label});
                out.put_point_record(std::span<const Point>(buffer.points.data() + at, count));
                at += count;
            }
        }
        first = end;
    }
    buffer.clear();
}

}  // namespace zoradid::contour

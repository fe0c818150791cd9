/*
 * Makes two passes over one open input: the first walks the records with empty callbacks, so a
 * truncated file fails before any output exists, and the second tests the points and writes. Both
 * go through walk, which refills one shared points vector for each line; the callbacks read the
 * points there, not from an argument. Output records collect in a RecordBytes block, which goes to
 * the buffered writer when it passes a limit and once more at the end.
 */
#include "contour/contour_mask.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "contour/contour_file.hpp"
#include "platform/file.hpp"
#include "primitives/polygon.hpp"
#include "zoradid32/descriptor.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::contour {
namespace {

// Applies only to lines that lost a point; an untouched line of 3 points is still copied whole.
constexpr std::size_t smallest_run = 5;
constexpr float removed = null_value;  // the g of a point that goes

// Sequential reading of a whole file through a buffer.
class RecordReader {
public:
    explicit RecordReader(const platform::File& file) : file_(file), size_(file.size()), buffer_(1 << 16) {}
    int64_t left() const { return size_ - position_; }
    // Reads exactly out.size() bytes; throws Failure{-1} when the file ends first.
    void read(std::span<std::byte> out) {
        require(static_cast<int64_t>(out.size()) <= left());
        while (!out.empty()) {
            if (at_ == held_) refill();
            const std::size_t n = std::min(out.size(), held_ - at_);
            std::memcpy(out.data(), buffer_.data() + at_, n);
            at_ += n;
            position_ += static_cast<int64_t>(n);
            out = out.subspan(n);
        }
    }
    template <class T>
    T value() {
        T v;
        read(std::as_writable_bytes(std::span<T, 1>(&v, 1)));
        return v;
    }

private:
    void refill() {
        // position_ counts the bytes handed out, so it is the file offset of the next one only
        // when the buffer is used up, which is when read calls this.
        held_ = file_.read_some(position_, buffer_);
        at_ = 0;
        // An empty read would leave the loop in read spinning without progress.
        require(held_ > 0);
    }
    const platform::File& file_;
    int64_t size_;
    int64_t position_ = 0;
    std::vector<std::byte> buffer_;
    std::size_t at_ = 0, held_ = 0;
};

struct HeaderRecord {
    LineHeader fields;
    int32_t length;  // the trailing length, copied where the record is copied
};

HeaderRecord read_header(RecordReader& in) {
    HeaderRecord h{};
    (void)in.value<int32_t>();
    // Read field by field because the 22-byte payload is packed, while LineHeader in memory may
    // carry padding after the label.
    h.fields.counter = in.value<int32_t>();
    h.fields.count = in.value<int32_t>();
    h.fields.label_size = in.value<int32_t>();
    in.read(std::as_writable_bytes(std::span<char>(h.fields.label)));
    h.length = in.value<int32_t>();
    return h;
}

// Walks the records of the input; `line` gets each line's header and points, `other` each
// header or end record (with the view record after a header).
template <class Line, class Other>
void walk(RecordReader& in, std::vector<Point>& points, Line&& line, Other&& other) {
    while (in.left() > 0) {
        const HeaderRecord h = read_header(in);
        if (h.fields.count <= 0) {
            // A negative count brings no view record, so view and view_size stay zero. The walk
            // does not stop at an end record but goes on until the bytes run out.
            std::array<float, 4> view{};
            int32_t view_size = 0;
            if (h.fields.count == 0) {
                (void)in.value<int32_t>();
                in.read(std::as_writable_bytes(std::span<float>(view)));
                view_size = in.value<int32_t>();
            }
            other(h, view, view_size);
            continue;
        }
        // The count is checked against what the file still holds before anything is sized by it.
        require(8 + 12 * static_cast<int64_t>(h.fields.count) <= in.left());
        (void)in.value<int32_t>();
        points.resize(static_cast<std::size_t>(h.fields.count));
        in.read(std::as_writable_bytes(std::span<Point>(points)));
        const int32_t length = in.value<int32_t>();
        line(h, length);
    }
}

}  // namespace

void CONTMSK(std::string_view input_name, std::string_view output_name, int32_t mode, const MaskPolygon& polygon) {
    require(!input_name.empty() && !output_name.empty());
    const platform::File input = platform::File::open_or_fail(input_name);
    require(!platform::same_file(input_name, output_name));
    std::vector<Point> points;
    {
        RecordReader check(input);
        walk(
            check, points, [](const HeaderRecord&, int32_t) {}, [](const HeaderRecord&, const auto&, int32_t) {});
    }

    const primitives::PolygonTable table(polygon.corners, polygon.table);
    // INPOLY's answer as an integer (true -1, false 0) that removes a point; wide, so that
    // every mode has one and a mode other than 1 and 2 removes nothing.
    const int64_t removed_answer = 1 - static_cast<int64_t>(mode);
    platform::File output = platform::File::create_or_fail(output_name);
    platform::BufferedWriter writer(output.handle());
    RecordBytes out;
    auto flush = [&] {
        writer.write(out.bytes());
        out.clear();
    };

    RecordReader in(input);
    walk(
        in, points,
        [&](const HeaderRecord& h, int32_t length) {
            std::size_t gone = 0;
            for (Point& p : points) {
                const int64_t answer = primitives::INPOLY<float>(p.x, p.y, table, polygon.tolerance) ? -1 : 0;
                // Mode 1 gives 0 and matches points outside, mode 2 gives -1 and matches those
                // inside, mode 3 gives -2 and matches none.
                if (answer == removed_answer) {
                    p.g = removed;
                    ++gone;
                }
            }
            // When all points are gone neither branch runs, and the line leaves no record.
            if (gone == 0) {
                out.put_line_header(h.fields);
                out.put_point_record(points, length);
            } else if (gone < points.size()) {
                std::size_t k = 0;
                while (k < points.size()) {
                    while (k < points.size() && points[k].g < null_threshold) ++k;
                    if (k == points.size()) break;
                    // k++ takes this point without a second test, so the scan advances even when g
                    // equals the threshold or is NaN.
                    const std::size_t first = k++;
                    while (k < points.size() && points[k].g > null_threshold) ++k;
                    const std::size_t n = k - first;
                    // With 12 points and only index 4 removed, the run 0..3 has n = 4 and is
                    // dropped, while 5..11 has n = 7 and is written under the line's own counter
                    // and label.
                    if (n < smallest_run) continue;
                    LineHeader cut = h.fields;
                    cut.count = static_cast<int32_t>(n);
                    out.put_line_header(cut);
                    out.put_point_record(std::span<const Point>(points.data() + first, n));
                }
            }
            // Checked after a whole line, so the block may exceed 1 MiB by that line's records.
            if (out.size() > (1u << 20)) flush();
        },
        [&](const HeaderRecord& h, const std::array<float, 4>& view, int32_t view_size) {
            out.put_line_header(h.fields, h.length);
            if (h.fields.count == 0) {
                out.put_int(view_size);
                out.put_reals(view);
                out.put_int(view_size);
            }
        });
    flush();
    writer.finish();
    require(output.close());
}

}  // namespace zoradid::contour

// The contour file: framed little-endian records (length, payload, same length). A file is a
// header record with its view record, the lines (a line header record and its point record
// each), and an end record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace zoradid::contour {

inline constexpr int32_t line_header_length = 22;  // payload of a line header record
inline constexpr int32_t view_length = 16;         // payload of the view record
inline constexpr std::size_t label_size = 10;
inline constexpr std::size_t file_start_size = 54;  // header and view records
inline constexpr int32_t end_count = -1;            // NWR of the end record

using Label = std::array<char, label_size>;

// One point of a contour line: map coordinates and the gradient value.
struct Point {
    float x, y, g;
};
static_assert(sizeof(Point) == 12);

// Fields of a line header record.
struct LineHeader {
    int32_t counter;  // LBL
    int32_t count;    // NWR: points that follow; 0 header (a view follows); -1 end
    int32_t label_size;
    Label label;
};

// Characters of `label` up to its last non-blank one.
int32_t label_length(const Label& label);

// Raw little-endian moves into a growing byte block: the record writers of the library.
class RecordBytes {
public:
    void put_int(int32_t value) { put(value); }
    void put_real(float value) { put(value); }
    void put_reals(std::span<const float> values);
    void put_points(std::span<const Point> points);
    void put_text(std::string_view text);

    // A line header record with both lengths `length`.
    void put_line_header(const LineHeader& header, int32_t length = line_header_length);
    // A point record with both lengths `length` (12 x points unless copied).
    void put_point_record(std::span<const Point> points, int32_t length);
    void put_point_record(std::span<const Point> points) {
        put_point_record(points, static_cast<int32_t>(12 * points.size()));
    }

    std::span<const std::byte> bytes() const { return {storage_.get(), size_}; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    void clear() { size_ = 0; }
    void release() {
        storage_.reset();
        size_ = capacity_ = 0;
    }

private:
    template <class T>
    void put(T value) {
        std::memcpy(extend(sizeof value), &value, sizeof value);  // little-endian hosts only
    }
    // The next `n` bytes, left unset for the caller to fill (every byte is written at once, so
    // zeroing them first would only write them twice).
    std::byte* extend(std::size_t n) {
        if (capacity_ - size_ < n) grow(n);
        std::byte* at = storage_.get() + size_;
        size_ += n;
        return at;
    }
    // Room for `n` more bytes, growing as a vector grows.
    void grow(std::size_t n);
    std::unique_ptr<std::byte[]> storage_;
    std::size_t size_ = 0, capacity_ = 0;
};

// The opening records of a contour file: header (counter 0, count 0, no label) and view.
void put_file_start(RecordBytes& out, const std::array<float, 4>& view);
// The end record.
void put_file_end(RecordBytes& out);

}  // namespace zoradid::contour

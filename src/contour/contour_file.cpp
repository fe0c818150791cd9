/*
 * Builds contour-file records in a growable byte buffer, each framed by the same length value
 * before and after its payload. The put functions append in call order, so a record is complete
 * only after its closing length; the file opens with a blank-label header and the view, and ends
 * with a header whose count is end_count.
 */
#include "contour/contour_file.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace zoradid::contour {

static_assert(std::endian::native == std::endian::little, "contour records are written as stored in memory");

// Scans back from the end, so inner blanks count: "1 5" padded with blanks gives 3, an all-blank
// label 0.
int32_t label_length(const Label& label) {
    for (std::size_t n = label.size(); n > 0; --n)
        if (label[n - 1] != ' ') return static_cast<int32_t>(n);
    return 0;
}

void RecordBytes::grow(std::size_t n) {
    // Keeps size_ + n within half the range, so the sum below cannot wrap.
    if (n > std::numeric_limits<std::size_t>::max() / 2 - size_) throw std::length_error("record bytes");
    // At least doubles: with 100 bytes held, n = 10 gives 200 and n = 300 gives 400.
    const std::size_t wanted = size_ + std::max(size_, n);
    auto fresh = std::make_unique_for_overwrite<std::byte[]>(wanted);
    if (size_ > 0) std::memcpy(fresh.get(), storage_.get(), size_);
    // Replaced only after allocation and copy, so a failed allocation leaves the old bytes intact;
    // earlier pointers into the buffer die here.
    storage_ = std::move(fresh);
    capacity_ = wanted;
}

void RecordBytes::put_reals(std::span<const float> values) {
    std::byte* at = extend(values.size_bytes());
    // An empty span may hold a null pointer, which memcpy must not receive even for zero bytes.
    if (!values.empty()) std::memcpy(at, values.data(), values.size_bytes());
}

void RecordBytes::put_points(std::span<const Point> points) {
    std::byte* at = extend(points.size_bytes());
    if (!points.empty()) std::memcpy(at, points.data(), points.size_bytes());
}

void RecordBytes::put_text(std::string_view text) {
    std::byte* at = extend(text.size());
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
}

void RecordBytes::put_line_header(const LineHeader& header, int32_t length) {
    put_int(length);
    put_int(header.counter);
    put_int(header.count);
    put_int(header.label_size);
    put_text(std::string_view(header.label.data(), header.label.size()));
    put_int(length);
}

// The length is written as given, unchecked against the points, so the caller must pass their size
// in bytes.
void RecordBytes::put_point_record(std::span<const Point> points, int32_t length) {
    put_int(length);
    put_points(points);
    put_int(length);
}

void put_file_start(RecordBytes& out, const std::array<float, 4>& view) {
    Label blank;
    blank.fill(' ');
    out.put_line_header({0, 0, 0, blank});
    out.put_int(view_length);
    out.put_reals(view);
    out.put_int(view_length);
}

void put_file_end(RecordBytes& out) {
    Label blank;
    blank.fill(' ');
    out.put_line_header({0, end_count, 0, blank});
}

}  // namespace zoradid::contour

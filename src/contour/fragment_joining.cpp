#include "contour/fragment_joining.hpp"

#include <numeric>
#include <utility>

namespace zoradid::contour {

bool FragmentTable::add(std::span<const Point> points, int64_t start_tag, int64_t end_tag) {
    starts_.push_back(points_.size());
    // Most pieces hold a few points: copied one by one, they need no library copy each.
    for (const Point& p : points) points_.push_back(p);
    ends_.push_back(points_.size());
    tags_.push_back(start_tag);
    tags_.push_back(end_tag);
    return count() >= fragments_per_pass;
}

void FragmentTable::append(int32_t fragment, bool forward, bool first, std::vector<Point>& line) const {
    const Point* p = points_.data() + starts_[static_cast<std::size_t>(fragment)];
    const std::size_t n = points_of(fragment);
    if (forward) {
        // A continuing fragment gives up its first point: the junction is already stored.
        for (std::size_t i = first ? 0 : 1; i < n; ++i) line.push_back(p[i]);
        if (first && n > 1) line[line.size() - n].g = line[line.size() - n + 1].g;
        return;
    }
    // Read backwards, a segment ends at the point that was before it: each point takes the
    // gradient value of its successor in the stored order.
    if (first) line.push_back({p[n - 1].x, p[n - 1].y, p[n - 1].g});
    for (std::size_t i = n - 1; i-- > 0;) line.push_back({p[i].x, p[i].y, p[i + 1].g});
}

// Ascending tags, equal tags in the order they were registered: a least-significant-digit
// radix sort, stable by its nature, over the digits that some tag has (tags are never negative).
// It moves each entry a few times in plain loops, where a merge sort compares far more often
// and copies its runs through the C library.
void FragmentTable::sort_entries() {
    const std::size_t n = tags_.size();
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0);
    spare_.resize(n);
    uint64_t digits_used = 0;
    for (const int64_t tag : tags_) digits_used |= static_cast<uint64_t>(tag);
    constexpr int digit_bits = 11;
    constexpr uint64_t digit_mask = (uint64_t{1} << digit_bits) - 1;
    for (int shift = 0; shift < 64 && (digits_used >> shift) != 0; shift += digit_bits) {
        const auto digit = [&](int32_t e) {
            return static_cast<std::size_t>((static_cast<uint64_t>(tags_[static_cast<std::size_t>(e)]) >> shift) &
                                            digit_mask);
        };
        buckets_.assign(std::size_t{1} << digit_bits, 0);
        for (const int32_t e : order_) ++buckets_[digit(e)];
        int32_t start = 0;
        for (int32_t& b : buckets_) start += std::exchange(b, start);
        for (const int32_t e : order_) spare_[static_cast<std::size_t>(buckets_[digit(e)]++)] = e;
        order_.swap(spare_);
    }
}

void FragmentTable::join(const Label& label, int32_t counter, RecordBytes& out) {
    const auto entries = static_cast<int32_t>(tags_.size());
    sort_entries();
    position_.resize(tags_.size());
    for (int32_t p = 0; p < entries; ++p) position_[order_[p]] = p;
    used_.assign(tags_.size(), 0);
    lines_.clear();

    for (int32_t p = 0; p < entries; ++p) {
        int32_t e = order_[p];
        if (used_[e]) continue;
        std::size_t line_points = 0;
        bool first = true;
        for (;;) {
            const int32_t fragment = e / 2;
            const std::size_t n = points_of(fragment);
            line_points += first ? n : n - 1;
            const int32_t far = e ^ 1;
            used_[e] = 1;
            used_[far] = 1;
            append(fragment, e % 2 == 0, first, lines_.points);
            first = false;
            if (n + line_points > chain_limit) break;
            const int64_t far_tag = tags_[far];
            if (far_tag == 0) break;
            const int32_t at = position_[far];
            int32_t next = -1;
            if (at > 0 && tags_[order_[at - 1]] == far_tag)
                next = order_[at - 1];
            else if (at + 1 < entries && tags_[order_[at + 1]] == far_tag)
                next = order_[at + 1];
            if (next < 0 || used_[next]) break;
            e = next;
        }
        lines_.close_piece();
        LASTD(lines_, label, counter, out);
    }

    points_.clear();
    starts_.clear();
    ends_.clear();
    tags_.clear();
}

std::size_t FragmentTable::bytes() const {
    return points_.capacity() * sizeof(Point) + (starts_.capacity() + ends_.capacity()) * sizeof(std::size_t) +
           tags_.capacity() * sizeof(int64_t) +
           (order_.capacity() + position_.capacity() + spare_.capacity() + buckets_.capacity()) * sizeof(int32_t) +
           used_.capacity() + lines_.points.capacity() * sizeof(Point) + lines_.ends.capacity() * sizeof(std::size_t);
}

}  // namespace zoradid::contour

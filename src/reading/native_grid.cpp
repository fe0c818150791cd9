#include "reading/native_grid.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "zoradid32/byte_view.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::reading {
namespace {

// Header field offsets of the native grid file.
enum HeaderField : std::size_t {
    element_size = 0,
    storage_type = 4,
    values_per_row = 8,
    row_count = 12,
    orientation = 16,
    spacing_x = 20,
    spacing_y = 28,
    origin_x = 36,
    origin_y = 44,
    rotation = 52,
    value_base = 60,
    value_multiplier = 68,
    label = 76,
    map_number = 124,
    valid_count = 156,
    valid_minimum = 160,
    valid_maximum = 164,
    median = 168,
    mean = 172,
    variance = 176,
    user_area = 188,
};

constexpr int32_t float_storage = 2;
constexpr std::size_t statistics_size = 28;

// The sums and squares of the valid values in four lanes, value i going to lane i % 4, in two
// pairs of doubles: the same additions in the same order as four scalar sums.
struct LaneSums {
    __m128d sums01 = _mm_setzero_pd();
    __m128d sums23 = _mm_setzero_pd();
    __m128d squares01 = _mm_setzero_pd();
    __m128d squares23 = _mm_setzero_pd();

    void add(__m128 x, __m128 threshold) {
        const __m128 w = _mm_and_ps(x, _mm_cmpgt_ps(x, threshold));  // +0 where not valid (NaN too)
        const __m128d w01 = _mm_cvtps_pd(w);
        const __m128d w23 = _mm_cvtps_pd(_mm_movehl_ps(w, w));
        sums01 = _mm_add_pd(sums01, w01);
        sums23 = _mm_add_pd(sums23, w23);
        squares01 = _mm_add_pd(squares01, _mm_mul_pd(w01, w01));
        squares23 = _mm_add_pd(squares23, _mm_mul_pd(w23, w23));
    }
};

// The count and extremes of the valid values in four lanes. The lanes count in 32 bits.
struct LaneExtremes {
    __m128 low;
    __m128 high;
    __m128i counts = _mm_setzero_si128();

    void add(__m128 x, __m128 threshold) {
        const __m128 valid = _mm_cmpgt_ps(x, threshold);  // false for NaN
        counts = _mm_sub_epi32(counts, _mm_castps_si128(valid));
        const __m128 lower = _mm_and_ps(valid, _mm_cmplt_ps(x, low));
        low = _mm_or_ps(_mm_and_ps(lower, x), _mm_andnot_ps(lower, low));
        const __m128 higher = _mm_and_ps(valid, _mm_cmpgt_ps(x, high));
        high = _mm_or_ps(_mm_and_ps(higher, x), _mm_andnot_ps(higher, high));
    }
};

// Adds the groups of four in [start, end) to both sets of lanes. x86-64 has the sixteen vector
// registers that both sets need at once. i686 has eight, and the sums would go through memory
// in every group, so there the groups are passed twice, sums first: a row is still in the
// processor's cache for the second pass.
void add_groups(const float* v, std::size_t start, std::size_t end, LaneSums& sums, LaneExtremes& extremes) {
    const __m128 threshold = _mm_set1_ps(null_threshold);
#if defined(__x86_64__)
    for (std::size_t i = start; i < end; i += 4) {
        const __m128 x = _mm_loadu_ps(v + i);
        sums.add(x, threshold);
        extremes.add(x, threshold);
    }
#else
    LaneSums s = sums;
    for (std::size_t i = start; i < end; i += 4) s.add(_mm_loadu_ps(v + i), threshold);
    sums = s;
    LaneExtremes e = extremes;
    for (std::size_t i = start; i < end; i += 4) e.add(_mm_loadu_ps(v + i), threshold);
    extremes = e;
#endif
}

}  // namespace

// Extremes are kept per lane and then joined; since the scalar form keeps the first of equal
// extremes, a joined extreme of zero is looked up again, as the only equal floats with
// different bits are the two zeros.
void GridStatistics::add(std::span<const float> values) {
    const std::size_t n = values.size();
    const std::size_t whole = n - n % 4;
    const float* v = values.data();
    LaneSums sums;
    LaneExtremes extremes{_mm_set1_ps(minimum_), _mm_set1_ps(maximum_)};
    int64_t count = 0;
    // The lane counts are emptied at least every 2^28 groups.
    constexpr std::size_t counted_groups = std::size_t{1} << 28;
    for (std::size_t start = 0; start < whole; start += 4 * counted_groups) {
        const std::size_t end = whole - start > 4 * counted_groups ? start + 4 * counted_groups : whole;
        extremes.counts = _mm_setzero_si128();
        add_groups(v, start, end, sums, extremes);
        std::array<int32_t, 4> lane_counts{};
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lane_counts.data()), extremes.counts);
        for (const int32_t c : lane_counts) count += c;
    }
    std::array<double, 4> lane_sums{};
    std::array<double, 4> squares{};
    _mm_storeu_pd(lane_sums.data(), sums.sums01);
    _mm_storeu_pd(lane_sums.data() + 2, sums.sums23);
    _mm_storeu_pd(squares.data(), sums.squares01);
    _mm_storeu_pd(squares.data() + 2, sums.squares23);
    std::array<float, 4> lows{};
    std::array<float, 4> highs{};
    _mm_storeu_ps(lows.data(), extremes.low);
    _mm_storeu_ps(highs.data(), extremes.high);
    // The first zero of the grouped values: the scalar form keeps that one of the two zeros.
    const auto first_zero = [&] {
        std::size_t i = 0;
        while (i < whole && v[i] != 0.0f) ++i;
        return i < whole ? v[i] : 0.0f;
    };
    const float least = *std::min_element(lows.begin(), lows.end());
    const float most = *std::max_element(highs.begin(), highs.end());
    if (least < minimum_) minimum_ = least == 0.0f ? first_zero() : least;
    if (most > maximum_) maximum_ = most == 0.0f ? first_zero() : most;
    count_ += count;
    sum_ += (lane_sums[0] + lane_sums[1]) + (lane_sums[2] + lane_sums[3]);
    sum_of_squares_ += (squares[0] + squares[1]) + (squares[2] + squares[3]);
    for (std::size_t i = whole; i < n; ++i) add(values[i]);
}

double GridStatistics::variance() const {
    if (count_ == 0) return 0.0;
    const double m = mean();
    if (std::fabs(m) >= 1.0e18) return 0.0;
    const double v = sum_of_squares_ / static_cast<double>(count_) - m * m;
    return v > 0 ? v : 0.0;
}

NativeGridWriter::NativeGridWriter(std::string_view name, const NativeGeometry& geometry, int32_t orientation_code)
    : file_(platform::File::create_or_fail(name)), geometry_(geometry) {
    ByteRecord header(native_header_size);
    header.little<int32_t>(element_size, 4);
    header.little<int32_t>(storage_type, float_storage);
    header.little<int32_t>(values_per_row, geometry.columns);
    header.little<int32_t>(row_count, geometry.rows);
    header.little<int32_t>(orientation, orientation_code);
    header.little<double>(spacing_x, geometry.cell_x);
    header.little<double>(spacing_y, geometry.cell_y);
    header.little<double>(origin_x, geometry.x_origin);
    header.little<double>(origin_y, geometry.y_origin);
    header.little<double>(rotation, 0.0);
    header.little<double>(value_base, 0.0);
    header.little<double>(value_multiplier, 1.0);
    header.text(label, std::string(48, ' '));
    header.text(map_number, std::string(16, ' '));
    header.little<int32_t>(valid_count, 0);
    header.little<float>(valid_minimum, null_value);
    header.little<float>(valid_maximum, null_value);
    header.little<float>(median, null_value);
    header.little<float>(mean, null_value);
    header.little<double>(variance, static_cast<double>(null_value));
    header.text(user_area, std::string(native_header_size - user_area, ' '));
    file_.write_all(0, header.bytes());
}

void NativeGridWriter::write_rows(int32_t first_row, std::span<const float> values) {
    file_.write_all(native_row_offset(first_row, geometry_.columns), std::as_bytes(values));
}

void NativeGridWriter::finish(const GridStatistics& statistics) {
    if (statistics.count() > 0) {
        ByteRecord patch(statistics_size);
        const auto m = static_cast<float>(statistics.mean());
        patch.little<int32_t>(0, truncated(static_cast<double>(statistics.count())));
        patch.little<float>(4, statistics.minimum());
        patch.little<float>(8, statistics.maximum());
        patch.little<float>(12, m);
        patch.little<float>(16, m);
        patch.little<double>(20, statistics.variance());
        file_.write_all(valid_count, patch.bytes());
    }
    require(file_.close());
}

void NativeGridWriter::finish_extremes(int32_t count, float minimum, float maximum) {
    ByteRecord patch(12);
    patch.little<int32_t>(0, count);
    patch.little<float>(4, minimum);
    patch.little<float>(8, maximum);
    file_.write_all(valid_count, patch.bytes());
    finish();
}

void NativeGridWriter::finish() { require(file_.close()); }

void NativeGridReader::read_row(int32_t row, std::span<float> values) const {
    const auto bytes = std::as_writable_bytes(values);
    const int64_t got = handle_.read_at(native_row_offset(row, columns_), bytes);
    require(got == static_cast<int64_t>(bytes.size()));
}

}  // namespace zoradid::reading

#include "reading/native_grid.hpp"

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

}  // namespace

void GridStatistics::add(std::span<const float> values) {
    std::array<double, 4> sums{};
    std::array<double, 4> squares{};
    int64_t count = 0;
    float low = minimum_;
    float high = maximum_;
    const std::size_t n = values.size();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            const float v = values[i + k];
            const bool valid = v > null_threshold;  // false for NaN
            const double w = valid ? static_cast<double>(v) : 0.0;
            sums[k] += w;
            squares[k] += w * w;
            count += valid ? 1 : 0;
            low = valid && v < low ? v : low;
            high = valid && v > high ? v : high;
        }
    }
    minimum_ = low;
    maximum_ = high;
    count_ += count;
    sum_ += (sums[0] + sums[1]) + (sums[2] + sums[3]);
    sum_of_squares_ += (squares[0] + squares[1]) + (squares[2] + squares[3]);
    for (; i < n; ++i) add(values[i]);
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

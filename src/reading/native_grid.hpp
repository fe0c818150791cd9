// The native grid file: the library's working grid. A 512-byte header in the Geosoft binary
// layout, then NY rows of NX little-endian 32-bit floats, northern row first.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "platform/file.hpp"
#include "zoradid32/descriptor.hpp"
#include "zoradid32/sizes.hpp"

namespace zoradid::reading {

inline constexpr int64_t native_header_size = 512;

// Byte offset of row `row` (from 1, northern first) in a grid of `columns` values per row;
// beyond any file when it does not fit in 64 bits, -1 when it lies before the file.
constexpr int64_t native_row_offset(int64_t row, int64_t columns) {
    return signed_record_offset(native_header_size, row - 1, columns < 0 ? -1 : 4 * columns);
}

// Count, extremes, mean and variance of the valid values (above -1.0E30, NaN excluded),
// with sums kept in double precision.
class GridStatistics {
public:
    void add(float value) {
        if (!(value > null_threshold)) return;
        if (value < minimum_) minimum_ = value;
        if (value > maximum_) maximum_ = value;
        ++count_;
        const double v = value;
        sum_ += v;
        sum_of_squares_ += v * v;
    }
    // The same for many values, with four partial sums so that the additions overlap.
    void add(std::span<const float> values);

    int64_t count() const { return count_; }
    float minimum() const { return minimum_; }  // 1.0E32 when there is no valid value
    float maximum() const { return maximum_; }  // -1.0E32 when there is no valid value
    double mean() const { return count_ > 0 ? sum_ / static_cast<double>(count_) : 0.0; }
    // Mean of the squares less the square of the mean, not below 0; 0 for |mean| >= 1.0E18.
    double variance() const;

private:
    int64_t count_ = 0;
    float minimum_ = -null_value;
    float maximum_ = null_value;
    double sum_ = 0;
    double sum_of_squares_ = 0;
};

// Geometry of a native grid file as its header records it.
struct NativeGeometry {
    int32_t columns;
    int32_t rows;
    double cell_x;
    double cell_y;
    double x_origin;  // x of the western column
    double y_origin;  // y of the southern row (the last stored)
};

// Writes a native grid file: header first, rows at their places, statistics patched last.
class NativeGridWriter {
public:
    // Creates (or empties) the file and writes its header with unpatched statistics.
    NativeGridWriter(std::string_view name, const NativeGeometry& geometry)
        : NativeGridWriter(name, geometry, rows_from_north) {}
    // The same with the orientation code KX of its rows (-2 northern row first, 1 southern).
    NativeGridWriter(std::string_view name, const NativeGeometry& geometry, int32_t orientation);

    // Writes row `row` (from 1, northern first) of exactly `columns` values.
    void write_row(int32_t row, std::span<const float> values) { write_rows(row, values); }
    // Writes rows first_row, first_row + 1, ... from `values`, a whole number of rows.
    void write_rows(int32_t first_row, std::span<const float> values);
    // Patches the header statistics when there is a valid value, then closes; throws on any
    // failure since the file was created.
    void finish(const GridStatistics& statistics);
    // Patches only the count and the extremes (NVPTS, IZMIN, IZMAX), leaving the median, mean
    // and variance unset, then closes; throws on any failure since the file was created.
    void finish_extremes(int32_t count, float minimum, float maximum);
    // Closes with the statistics unset; throws on any failure since the file was created.
    void finish();

    const NativeGeometry& geometry() const { return geometry_; }

private:
    platform::File file_;
    NativeGeometry geometry_;
};

// Reads rows of a native grid file of known width, 64-bit offsets throughout.
class NativeGridReader {
public:
    NativeGridReader(platform::Handle handle, int32_t columns) : handle_(handle), columns_(columns) {}
    // Reads row `row` into `values` (columns values); throws when the file does not hold it.
    void read_row(int32_t row, std::span<float> values) const;

private:
    platform::Handle handle_;
    int32_t columns_;
};

}  // namespace zoradid::reading

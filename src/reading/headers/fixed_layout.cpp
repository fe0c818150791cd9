// Grids whose headers are a few fields at fixed places: the 4096-byte header grid (code 10),
// the TOOL grid (11), the K grid (12) and the trailing-data grid (19).
#include <limits>

#include "reading/headers/binary_fields.hpp"
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr float fixed_null = -1.0e30f;  // the null of the formats whose headers give none

// A little-endian float field as RGR holds it.
template <class Real>
Real real_at(const ByteView& header, std::size_t offset) {
    return static_cast<Real>(header.little<float>(offset));
}

// A count stored as a float: its fraction dropped.
int32_t count_at(const ByteView& header, std::size_t offset) { return truncated(header.little<float>(offset)); }

template <class Real>
void nothing_but_null_statistics(GridReals<Real>& r) {
    range_null(r);
    mean_and_deviation_null(r);
}

template <class Real>
const platform::File& source_of(const HeaderContext<Real>& context) {
    require(context.source != nullptr);
    return *context.source;
}

// Cell size, columns, rows, x and y of the origin, then 0; the values, stored by columns
// from the west, begin at byte 4096.
template <class Real>
void header_4096(HeaderContext<Real>& context) {
    const Bytes header = source_of(context).read_bytes(0, 24, header_status::short_header);
    auto& ints = context.descriptor.ints;
    auto& r = context.descriptor.reals;
    ints.data_offset = 4096;
    ints.value_type = 4;
    ints.orientation = columns_from_west;
    ints.sign_class = floating;
    r.cell_x = r.cell_y = real_at<Real>(header, 0);
    ints.columns = count_at(header, 4);
    ints.rows = count_at(header, 8);
    r.x_min = real_at<Real>(header, 12);
    r.y_min = real_at<Real>(header, 16);
    extents_from_cells(context.descriptor);
    r.file_null = constant<Real>(fixed_null);
    nothing_but_null_statistics(r);
}

// A 240-byte header beginning "TOOL"; floats by rows from the north follow.
template <class Real>
void tool(HeaderContext<Real>& context) {
    const Bytes header = source_of(context).read_bytes(0, 232, header_status::short_header);
    auto& ints = context.descriptor.ints;
    auto& r = context.descriptor.reals;
    ints.data_offset = 240;
    ints.value_type = 4;
    ints.orientation = rows_from_north;
    ints.sign_class = floating;
    r.file_null = real_at<Real>(header, 180);
    ints.rows = count_at(header, 188);
    ints.columns = count_at(header, 196);
    r.x_min = real_at<Real>(header, 204);
    r.y_min = real_at<Real>(header, 212);
    r.cell_x = real_at<Real>(header, 220);
    r.cell_y = real_at<Real>(header, 228);
    extents_from_cells(context.descriptor);
    nothing_but_null_statistics(r);
}

// "K", a byte not read, then 128 bytes of fields; 16-bit integers by rows from the south follow.
template <class Real>
void k_grid(HeaderContext<Real>& context) {
    const Bytes header = source_of(context).read_bytes(0, 106, header_status::short_header);
    auto& ints = context.descriptor.ints;
    auto& r = context.descriptor.reals;
    ints.data_offset = 130;
    ints.value_type = 2;
    ints.orientation = rows_from_south;
    ints.sign_class = signed_integer;
    ints.rows = count_at(header, 2);
    ints.columns = count_at(header, 6);
    r.divisor = real_at<Real>(header, 10);
    r.offset = real_at<Real>(header, 14);
    r.y_min = real_at<Real>(header, 18);
    r.x_min = real_at<Real>(header, 22);
    r.cell_y = real_at<Real>(header, 38);
    r.cell_x = real_at<Real>(header, 42);
    r.file_null = real_at<Real>(header, 102);
    extents_from_cells(context.descriptor);
    nothing_but_null_statistics(r);
    // Every stored value is divided by it: without one the grid has no values.
    if (r.divisor == 0) fail(header_status::not_identified);
}

// Fields from byte 5; the values, floats by columns from the west, fill the end of the file.
template <class Real>
void trailing_data(HeaderContext<Real>& context) {
    const platform::File& file = source_of(context);
    const Bytes header = file.read_bytes(0, 25, header_status::short_header);
    auto& ints = context.descriptor.ints;
    auto& r = context.descriptor.reals;
    ints.value_type = 4;
    ints.orientation = columns_from_west;
    ints.sign_class = floating;
    r.cell_x = real_at<Real>(header, 5);
    r.cell_y = real_at<Real>(header, 9);
    ints.rows = header.little<int16_t>(13);
    ints.columns = header.little<int16_t>(15);
    r.x_min = real_at<Real>(header, 17);
    r.y_min = real_at<Real>(header, 21);
    extents_from_cells(context.descriptor);
    r.file_null = constant<Real>(fixed_null);
    nothing_but_null_statistics(r);
    const int64_t data_offset = file.size() - 4 * static_cast<int64_t>(ints.columns) * ints.rows;
    // A file too short for the values its header counts.
    if (data_offset < 0) fail(header_status::short_header);
    if (data_offset > std::numeric_limits<int32_t>::max()) fail(status::failed);
    ints.data_offset = static_cast<int32_t>(data_offset);
}

}  // namespace

void parse_header_4096(HeaderContext<float>& context) { header_4096(context); }
void parse_header_4096(HeaderContext<double>& context) { header_4096(context); }
void parse_tool(HeaderContext<float>& context) { tool(context); }
void parse_tool(HeaderContext<double>& context) { tool(context); }
void parse_k_grid(HeaderContext<float>& context) { k_grid(context); }
void parse_k_grid(HeaderContext<double>& context) { k_grid(context); }
void parse_trailing_data(HeaderContext<float>& context) { trailing_data(context); }
void parse_trailing_data(HeaderContext<double>& context) { trailing_data(context); }

}  // namespace zoradid::reading::headers

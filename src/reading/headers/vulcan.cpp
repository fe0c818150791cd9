// Vulcan grids: the 64-bit grid (code 20), ten 8-byte reals then rows from the south at byte
// 592, and the 32-bit grid (code 22), whose geometry the identification has read.
#include <array>

#include "reading/headers/binary_fields.hpp"
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr float vulcan64_null = -1.0e8f;  // any value at or below it is null
constexpr int32_t vulcan32_test = 12;     // the content test that reads the 32-bit geometry

template <class Real>
void vulcan64(HeaderContext<Real>& context) {
    require(context.source != nullptr);
    const Bytes header = context.source->read_bytes(0, 80, header_status::short_header);
    auto& ints = context.descriptor.ints;
    auto& r = context.descriptor.reals;
    ints.data_offset = 592;
    ints.value_type = 8;
    ints.orientation = rows_from_south;
    ints.sign_class = least_significant_first;  // the byte order the import decodes the values in
    ints.columns = truncated(double_at(header, 0));
    ints.rows = truncated(double_at(header, 8));
    const std::array<Real*, 8> fields{&r.cell_x, &r.cell_y, &r.x_min,    &r.x_max,
                                      &r.y_min,  &r.y_max,  &r.data_min, &r.data_max};
    for (std::size_t k = 0; k < fields.size(); ++k) *fields[k] = stored<Real>(double_at(header, 16 + 8 * k));
    r.file_null = constant<Real>(vulcan64_null);
}

template <class Real>
void vulcan32(HeaderContext<Real>& context) {
    // Without the identification's geometry there is nothing to describe the grid.
    if (context.content_test != vulcan32_test) fail(header_status::not_identified);
    auto& ints = context.descriptor.ints;
    ints.data_offset = 892;
    ints.value_type = 4;
    ints.orientation = rows_from_north;
    ints.sign_class = floating;
    context.descriptor.reals.file_null = constant<Real>(null_value);
}

}  // namespace

void parse_vulcan64(HeaderContext<float>& context) { vulcan64(context); }
void parse_vulcan64(HeaderContext<double>& context) { vulcan64(context); }
void parse_vulcan32(HeaderContext<float>& context) { vulcan32(context); }
void parse_vulcan32(HeaderContext<double>& context) { vulcan32(context); }

}  // namespace zoradid::reading::headers

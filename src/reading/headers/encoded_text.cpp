// Encoded text grid header: three lines of fields in fixed columns, with free lines between
// the second and the third.
#include <string_view>

#include "platform/number_syntax.hpp"
#include "reading/headers/header_fields.hpp"
#include "reading/headers/header_lines.hpp"
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr int32_t first_line_missing = -2023;
constexpr int32_t second_line_missing = -2024;
constexpr int32_t free_line_missing = -2025;
constexpr int32_t third_line_missing = -2026;
constexpr int32_t bad_code_length = -2027;
constexpr float encoded_null = -1.0e31f;  // the file null of this format
constexpr double edge_tolerance = 0.001;  // of a cell, in the test for cell edges

template <class Real>
void parse(HeaderContext<Real>& context) {
    auto& ints = context.descriptor.ints;
    auto& reals = context.descriptor.reals;
    const platform::Handle handle = context.source->handle();
    handle.seek(0);
    HeaderLine<512> line;
    const auto integer = [&](std::size_t first, std::size_t last) {
        return platform::parse_c_integer(columns(line.padded(), first, last));
    };
    const auto real = [&](std::size_t first, std::size_t last) {
        return static_cast<Real>(platform::parse_c_real(columns(line.padded(), first, last)));
    };

    if (!line.read(handle)) fail(first_line_missing);
    ints.columns = integer(9, 12);
    ints.rows = integer(13, 16);
    ints.data_offset = integer(29, 32);

    if (!line.read(handle)) fail(second_line_missing);
    ints.value_type = integer(15, 18);
    ints.orientation = integer(19, 22);  // free lines that follow, not an orientation
    reals.x_min = real(41, 50);
    reals.y_max = real(51, 60);
    reals.x_max = real(71, 80);
    reals.y_min = real(81, 90);

    for (int32_t i = 0; i < ints.orientation; ++i)
        if (!line.read(handle)) fail(free_line_missing);

    if (!line.read(handle)) fail(third_line_missing);
    reals.cell_x = real(1, 10);
    reals.cell_y = real(11, 20);
    reals.rotation = real(31, 35);
    reals.data_min = real(41, 50);
    reals.data_max = real(51, 60);

    // Extents one cell size per column apart are the outer cell edges; the nodes lie half a
    // cell inside. The test looks at x only, and allows a thousandth of a cell, so that an
    // extent written in decimals reads alike at 32 and 64 bits.
    const Real cells_across = (reals.x_max - reals.x_min) / reals.cell_x + static_cast<Real>(edge_tolerance);
    if (truncated<int32_t>(cells_across) == ints.columns) {
        reals.x_min = reals.x_min + reals.cell_x / 2;
        reals.x_max = reals.x_max - reals.cell_x / 2;
        reals.y_min = reals.y_min + reals.cell_y / 2;
        reals.y_max = reals.y_max - reals.cell_y / 2;
    }
    reals.file_null = static_cast<Real>(encoded_null);
    switch (ints.value_type) {
        case 1:
            reals.divisor = 63;
            break;
        case 2:
            reals.divisor = 4000;
            break;
        case 3:
            reals.divisor = 250000;
            break;
        default:
            fail(bad_code_length);
    }
    reals.mean = reals.deviation = reals.file_null;
    if (reals.cell_x == 0 || reals.cell_y == 0) fail(header_status::not_identified);  // no spacing of nodes
}

}  // namespace

void parse_encoded_text(HeaderContext<float>& context) { parse(context); }
void parse_encoded_text(HeaderContext<double>& context) { parse(context); }

}  // namespace zoradid::reading::headers

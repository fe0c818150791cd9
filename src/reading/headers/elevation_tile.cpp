// One-degree elevation tiles, codes 16 (1201 posts) and 17 (3601 posts): SRTM tiles, whose
// corner is in their name, and DTED tiles, whose corner and post counts are in their header.
#include <cmath>
#include <limits>
#include <optional>

#include "platform/number_syntax.hpp"
#include "reading/headers/binary_fields.hpp"
#include "reading/headers/format_table.hpp"
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr int32_t srtm_value_type = -3;  // 16-bit integers, most significant byte first
constexpr int32_t dted_value_type = 2;
constexpr int32_t dted_bytes_before_column = 8;
constexpr int32_t dted_bytes_after_column = 4;
constexpr std::size_t dted_fields_end = 56;

// The first blank- or comma-separated token of `text` as a number, when it is one.
std::optional<double> first_number(std::string_view text) {
    const auto begin = text.find_first_not_of(" ,");
    if (begin == std::string_view::npos) return std::nullopt;
    text.remove_prefix(begin);
    const auto number = platform::parse_real_token(text.substr(0, text.find_first_of(" ,")));
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

struct Corner {
    double x;  // longitude of the south-western post
    double y;  // latitude
};

// From a name such as N45E006 or S12W077, after any folders and before the first ".".
std::optional<Corner> corner_from_name(std::string_view name) {
    if (const auto folder = name.find_last_of("\\/"); folder != std::string_view::npos) name.remove_prefix(folder + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty()) return std::nullopt;
    const bool south = name.front() == 'S';
    name.remove_prefix(1);
    auto letter = name.find('E');
    if (letter == std::string_view::npos) letter = name.find('W');
    if (letter == std::string_view::npos) return std::nullopt;
    const auto latitude = first_number(name.substr(0, letter));
    const auto longitude = first_number(name.substr(letter + 1));
    if (!latitude || !longitude) return std::nullopt;
    return Corner{name[letter] == 'W' ? -*longitude : *longitude, south ? -*latitude : *latitude};
}

// A DDDMMSS text field in degrees; whole degrees are the field divided by 10000.
std::optional<double> degrees(std::string_view field) {
    const auto number = first_number(field);
    if (!number || *number < 0 || *number != std::trunc(*number)) return std::nullopt;
    const double whole = std::trunc(*number / 10000);
    const double minutes = std::trunc(*number / 100) - 100 * whole;
    const double seconds = *number - 100 * std::trunc(*number / 100);
    return whole + minutes / 60 + seconds / 3600;
}

std::optional<int32_t> post_count(std::string_view field) {
    const auto number = first_number(field);
    // An exponent can make a four-character field name more posts than any count holds.
    if (!number || *number != std::trunc(*number) || *number < 2 || *number > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*number);
}

// One degree from the corner, posts spread evenly over it.
template <class Real>
void one_degree(Descriptor<Real>& descriptor, Corner corner) {
    auto& r = descriptor.reals;
    r.x_min = stored<Real>(corner.x);
    r.y_min = stored<Real>(corner.y);
    r.x_max = r.x_min + 1;
    r.y_max = r.y_min + 1;
    r.offset = 0;
    r.divisor = 1;
    if (!cells_from_extents(descriptor)) fail(header_status::bad_tile);
}

template <class Real>
void srtm(HeaderContext<Real>& context) {
    auto& ints = context.descriptor.ints;
    ints.bands = 1;
    ints.band = 1;
    ints.data_offset = 0;
    ints.value_type = srtm_value_type;
    ints.orientation = rows_from_north;
    ints.sign_class = signed_integer;
    ints.columns = ints.rows = ints.format_code == format_elevation_tile_alt ? 3601 : 1201;
    const auto corner = corner_from_name(context.file_name);
    if (!corner) fail(header_status::bad_tile);
    one_degree(context.descriptor, *corner);
    context.descriptor.reals.file_null = -32768;
}

template <class Real>
void dted(HeaderContext<Real>& context) {
    require(context.source != nullptr);
    const Bytes header = context.source->read_bytes(0, dted_fields_end, header_status::short_header);
    auto& ints = context.descriptor.ints;
    ints.bands = 1;
    ints.band = 1;
    ints.value_type = dted_value_type;
    ints.orientation = columns_from_west;
    ints.sign_class = signed_integer;
    ints.red_band = dted_bytes_before_column;
    ints.green_band = dted_bytes_after_column;
    context.descriptor.reals.file_null = -1;
    const auto longitude = degrees(header.text(4, 7));
    const auto latitude = degrees(header.text(12, 7));
    const auto columns = post_count(header.text(47, 4));
    const auto rows = post_count(header.text(51, 4));
    if (!longitude || !latitude || !columns || !rows) fail(header_status::bad_tile);
    ints.columns = *columns;
    ints.rows = *rows;
    const double x = header.text(11, 1) == "W" ? -*longitude : *longitude;
    const double y = header.text(19, 1) == "S" ? -*latitude : *latitude;
    one_degree(context.descriptor, Corner{x, y});
}

template <class Real>
void parse(HeaderContext<Real>& context) {
    if (context.descriptor.ints.data_offset == dted_data_offset)
        dted(context);
    else
        srtm(context);
}

}  // namespace

void parse_elevation_tile(HeaderContext<float>& context) { parse(context); }
void parse_elevation_tile(HeaderContext<double>& context) { parse(context); }

}  // namespace zoradid::reading::headers

// GXF grid header: "#KEYWORD" lines each followed by a value line, up to the "#GRID" line.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "platform/number_syntax.hpp"
#include "reading/headers/gxf_rows.hpp"
#include "reading/headers/header_fields.hpp"
#include "reading/headers/header_lines.hpp"
#include "reading/headers/header_parser.hpp"
#include "reading/headers/header_status.hpp"
#include "reading/text/toolkit.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr int32_t header_ended = -2006;  // a keyword line missing, or the TRANSFORM value or scale bad

enum class Keyword {
    points,
    rows,
    pt_separation,
    rw_separation,
    rotation,
    sense,
    gtype,
    x_origin,
    y_origin,
    z_minimum,
    z_maximum,
    transform,
    dummy,
    grid,
    none
};

struct KeywordEntry {
    std::string_view text;  // sought right after the "#" and any blanks
    Keyword keyword;
    int32_t missing_value;  // status when its value line is missing
};

// Tried in this order; the first whose text begins the keyword decides.
constexpr std::array<KeywordEntry, 14> keywords{{
    {"POINTS", Keyword::points, -2701},
    {"ROWS", Keyword::rows, -2702},
    {"PTSEP", Keyword::pt_separation, -2703},
    {"RWSEP", Keyword::rw_separation, -2704},
    {"ROT", Keyword::rotation, -2705},
    {"SENSE", Keyword::sense, -2706},
    {"GTYPE", Keyword::gtype, -2707},
    {"XOR", Keyword::x_origin, -2708},
    {"YOR", Keyword::y_origin, -2709},
    {"ZMIN", Keyword::z_minimum, -2710},
    {"ZMAX", Keyword::z_maximum, -2713},
    {"TRANSF", Keyword::transform, header_ended},
    {"DUMMY", Keyword::dummy, -2714},
    {"GRID", Keyword::grid, 0},
}};

// A keyword line is "#", optional blanks, then the keyword; any other line is not one.
const KeywordEntry* keyword_of(std::string_view line) {
    if (line.empty() || line.front() != '#') return nullptr;
    const auto start = line.find_first_not_of(' ', 1);
    if (start == std::string_view::npos) return nullptr;
    const std::string_view word = line.substr(start);
    for (const auto& entry : keywords)
        if (word.starts_with(entry.text)) return &entry;
    return nullptr;
}

}  // namespace

GxfLine gxf_line_kind(std::string_view line) {
    // Cleaned as the header reader cleans its lines: left-justified and upper-cased.
    std::array<char, gxf_header_line_width> text{};
    std::ranges::fill(text, ' ');
    std::ranges::copy(line.substr(0, text.size()), text.begin());
    const int32_t length = FTRIM(text);
    FUPPER(text, length);
    const KeywordEntry* entry = keyword_of(std::string_view(text.data(), static_cast<std::size_t>(length)));
    if (entry == nullptr) return GxfLine::other;
    return entry->keyword == Keyword::grid ? GxfLine::grid : GxfLine::keyword;
}

namespace {

// The scale and offset of the TRANSFORM value line, separated by blanks or a comma.
template <class Real>
void read_transform(std::string_view line, GridReals<Real>& reals) {
    constexpr std::string_view separators = " ,\t";
    const auto scale_start = line.find_first_not_of(separators);
    if (scale_start == std::string_view::npos) fail(header_ended);
    const auto scale_end = std::min(line.find_first_of(separators, scale_start), line.size());
    const auto scale = static_cast<Real>(platform::parse_c_real(line.substr(scale_start, scale_end - scale_start)));
    if (scale == 0 || !std::isfinite(scale)) fail(header_ended);  // no usable divisor
    reals.divisor = Real(1) / scale;
    const auto offset_start = line.find_first_not_of(separators, scale_end);
    reals.offset = offset_start == std::string_view::npos
                       ? Real(0)
                       : static_cast<Real>(platform::parse_c_real(line.substr(offset_start)));
}

// Stores the value line of a keyword into the descriptor.
template <class Real>
void store_value(Keyword keyword, std::string_view value, Descriptor<Real>& descriptor) {
    auto& ints = descriptor.ints;
    auto& reals = descriptor.reals;
    const auto integer = [&] { return platform::parse_c_integer(value); };
    const auto real = [&] { return static_cast<Real>(platform::parse_c_real(value)); };
    switch (keyword) {
        case Keyword::points:
            ints.columns = integer();
            break;
        case Keyword::rows:
            ints.rows = integer();
            break;
        case Keyword::pt_separation:
            reals.cell_x = real();
            break;
        case Keyword::rw_separation:
            reals.cell_y = real();
            break;
        case Keyword::rotation:
            reals.rotation = real();
            break;
        case Keyword::sense:
            ints.orientation = integer();
            break;
        case Keyword::gtype:
            ints.value_type = integer();
            break;
        case Keyword::x_origin:
            reals.x_min = real();
            break;
        case Keyword::y_origin:
            reals.y_min = real();
            break;
        case Keyword::z_minimum:
            reals.data_min = real();
            break;
        case Keyword::z_maximum:
            reals.data_max = real();
            break;
        case Keyword::transform:
            read_transform(value, reals);
            break;
        case Keyword::dummy:
            reals.file_null = real();
            break;
        case Keyword::grid:
        case Keyword::none:
            break;
    }
}

template <class Real>
void parse(HeaderContext<Real>& context) {
    auto& ints = context.descriptor.ints;
    auto& reals = context.descriptor.reals;
    reals.x_min = 0;
    reals.y_min = 0;
    reals.cell_x = 1;
    reals.cell_y = 1;
    reals.file_null = static_cast<Real>(null_value);
    reals.offset = 0;
    reals.divisor = 1;
    ints.value_type = 0;
    ints.orientation = rows_from_south;

    const platform::Handle handle = context.source->handle();
    handle.seek(0);
    HeaderLine<gxf_header_line_width> line;
    for (;;) {
        if (!line.read(handle)) fail(header_ended);
        line.clean();
        const KeywordEntry* entry = keyword_of(line.text());
        if (entry == nullptr) continue;
        if (entry->keyword == Keyword::grid) break;
        if (!line.read(handle)) fail(entry->missing_value);
        std::string_view value = line.text();
        value = without_trailing_blanks(value);
        store_value(entry->keyword, value, context.descriptor);
    }

    // Stored by columns: the counts and spacings name the stored lines.
    if (ints.orientation == columns_from_west || ints.orientation == 2) {
        std::swap(ints.columns, ints.rows);
        std::swap(reals.cell_x, reals.cell_y);
    }
    reals.x_max = nodes_span(ints.columns, reals.cell_x) + reals.x_min;
    reals.y_max = nodes_span(ints.rows, reals.cell_y) + reals.y_min;
    // The z range is given in stored units; one that is not available stays so.
    if (!is_null(reals.data_min)) reals.data_min = reals.data_min / reals.divisor + reals.offset;
    if (!is_null(reals.data_max)) reals.data_max = reals.data_max / reals.divisor + reals.offset;
    reals.mean = reals.file_null;
    reals.deviation = reals.file_null;
    if (reals.cell_x == 0 || reals.cell_y == 0) fail(header_status::not_identified);  // no spacing of nodes
}

}  // namespace

void parse_gxf(HeaderContext<float>& context) { parse(context); }
void parse_gxf(HeaderContext<double>& context) { parse(context); }

}  // namespace zoradid::reading::headers

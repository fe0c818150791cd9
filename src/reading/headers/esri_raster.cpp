// Companion header (.hdr) of the ESRI BIL and BIP rasters: one "KEYWORD value" per line.
#include <array>
#include <string_view>
#include <utility>

#include "platform/number_syntax.hpp"
#include "reading/headers/header_fields.hpp"
#include "reading/headers/header_lines.hpp"
#include "reading/headers/header_parser.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr int32_t bad_size = -2019;
constexpr int32_t bad_cell_size = -2020;
constexpr int32_t bad_bands = -2021;
constexpr int32_t bad_skip = -2022;
constexpr int32_t bad_layout = -2028;    // a layout other than BIL and BIP, such as BSQ
constexpr std::size_t value_width = 80;  // characters after the keyword that hold the value

enum class Key {
    columns,
    rows,
    bands,
    bits,
    skip_bytes,
    cell_size,
    x_size,
    y_size,
    upper_left_x,
    upper_left_y,
    layout
};

struct KeyEntry {
    std::string_view text;
    Key key;
};

// Tried in this order; the first that begins the line's first word takes its value.
constexpr std::array<KeyEntry, 11> keys{{
    {"NCOLS", Key::columns},
    {"NROWS", Key::rows},
    {"NBANDS", Key::bands},
    {"NBITS", Key::bits},
    {"SKIPBYTES", Key::skip_bytes},
    {"CELLSIZE", Key::cell_size},
    {"XDIM", Key::x_size},
    {"YDIM", Key::y_size},
    {"ULXMAP", Key::upper_left_x},
    {"ULYMAP", Key::upper_left_y},
    {"LAYOUT", Key::layout},
}};

// The grid format code that a LAYOUT value names; 0 for a layout these codes cannot read.
int32_t layout_code(std::string_view value) {
    if (value == "BIL") return format_esri_bil;
    if (value == "BIP") return format_esri_bip;
    return format_unknown;
}

// The first word of a cleaned line, and the first word of the value characters after it.
std::pair<std::string_view, std::string_view> keyword_and_value(std::string_view text) {
    const auto blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    std::string_view value;
    if (blank != std::string_view::npos) {
        value = text.substr(blank + 1).substr(0, value_width);
        const auto start = value.find_first_not_of(' ');
        value = start == std::string_view::npos ? std::string_view{} : value.substr(start);
        value = value.substr(0, value.find(' '));
    }
    return {word, value};
}

template <class Real>
void store_value(Key key, std::string_view value, Descriptor<Real>& descriptor) {
    auto& ints = descriptor.ints;
    auto& reals = descriptor.reals;
    const auto integer = [&] { return platform::parse_c_integer(value); };
    const auto real = [&] { return static_cast<Real>(platform::parse_c_real(value)); };
    switch (key) {
        case Key::columns:
            ints.columns = integer();
            break;
        case Key::rows:
            ints.rows = integer();
            break;
        case Key::bands:
            ints.bands = integer();
            break;
        case Key::bits:
            ints.value_type = integer();
            break;
        case Key::skip_bytes:
            ints.data_offset = integer();
            break;
        case Key::cell_size:
            reals.cell_x = reals.cell_y = real();
            break;
        case Key::x_size:
            reals.cell_x = real();
            break;
        case Key::y_size:
            reals.cell_y = real();
            break;
        case Key::upper_left_x:
            reals.x_min = real();
            break;
        case Key::upper_left_y:
            reals.y_max = real();
            break;
        case Key::layout:
            // Where it contradicts the extension, the header's own word decides.
            ints.format_code = layout_code(value);
            break;
    }
}

template <class Real>
void parse(HeaderContext<Real>& context) {
    auto& ints = context.descriptor.ints;
    auto& reals = context.descriptor.reals;
    ints.bands = 0;
    ints.data_offset = 0;
    ints.value_type = 8;
    ints.columns = 0;
    ints.rows = 0;
    reals.y_min = 1;
    reals.cell_x = 0;
    reals.cell_y = 0;
    reals.file_null = 0;
    bool upper_left_y_seen = false;

    const platform::Handle handle = context.source->handle();
    handle.seek(0);
    HeaderLine<256> line;
    // An empty line is no end: headers are written with them between keyword groups.
    while (line.read_any(handle)) {
        const std::string_view raw = line.text();
        if (raw.empty() || raw.front() == '#' || raw.front() == ';' ||
            raw.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        line.clean(true);  // a TAB separates keyword and value as a blank does
        const auto [word, value] = keyword_and_value(line.text());
        for (const auto& entry : keys) {
            if (!word.starts_with(entry.text)) continue;
            store_value(entry.key, value, context.descriptor);
            if (entry.key == Key::upper_left_y) upper_left_y_seen = true;
            break;
        }
    }

    if (ints.columns <= 0 || ints.rows <= 0) fail(bad_size);
    if (!(reals.cell_x > 0) || !(reals.cell_y > 0)) fail(bad_cell_size);
    if (ints.bands <= 0) fail(bad_bands);
    if (ints.data_offset < 0) fail(bad_skip);
    if (ints.format_code == format_unknown) fail(bad_layout);

    // The upper-left keywords name the centre of the upper-left pixel: a node.
    reals.x_max = reals.x_min + nodes_span(ints.columns, reals.cell_x);
    if (upper_left_y_seen)
        reals.y_min = reals.y_max - nodes_span(ints.rows, reals.cell_y);
    else
        reals.y_max = reals.y_min + nodes_span(ints.rows, reals.cell_y);
    reals.data_min = reals.data_max = reals.mean = reals.deviation = reals.file_null;
}

}  // namespace

void parse_esri_raster(HeaderContext<float>& context) { parse(context); }
void parse_esri_raster(HeaderContext<double>& context) { parse(context); }

}  // namespace zoradid::reading::headers

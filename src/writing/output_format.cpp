#include "writing/output_format.hpp"

#include <array>

namespace zoradid::writing {
namespace {

constexpr std::array<FormatTraits, 12> format_table = {{
    {"ers", RowOrder::north_first, false},  // 1 ER Mapper raster
    {"grd", RowOrder::south_first, false},  // 2 Geosoft binary grid
    {"gxf", RowOrder::south_first, false},  // 3 GXF grid
    {"grd", RowOrder::south_first, false},  // 4 one-line header text grid
    {"", RowOrder::none, true},             // 5 ESRI BIL raster
    {"", RowOrder::none, true},             // 6 RGB TIFF image
    {"grd", RowOrder::north_first, false},  // 7 encoded text grid
    {"gdd", RowOrder::north_first, false},  // 8 record binary grid
    {"asc", RowOrder::north_first, false},  // 9 ArcInfo ASCII grid
    {"xyz", RowOrder::south_first, false},  // 10 XYZ point file
    {"", RowOrder::none, true},             // 11 BMP image
    {"", RowOrder::south_first, false},     // 12 VRML scene (its body sweeps from the south)
}};

}  // namespace

std::optional<OutputFormat> output_format(int32_t code) {
    if (code < 1 || code > 12) return std::nullopt;
    return static_cast<OutputFormat>(code);
}

const FormatTraits& traits(OutputFormat format) {
    return format_table[static_cast<std::size_t>(static_cast<int32_t>(format) - 1)];
}

std::size_t leaf_start(std::string_view name) {
    const auto last = name.find_last_of(path_separators);
    return last == std::string_view::npos ? 0 : last + 1;
}

std::string_view output_stem(std::string_view name) {
    const auto dot = name.find('.', leaf_start(name));
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

bool has_extension(std::string_view name) { return name.find('.', leaf_start(name)) != std::string_view::npos; }

std::string completed_name(std::string_view name, OutputFormat format) {
    std::string out(name);
    if (name.find(temporary_marker) != std::string_view::npos || has_extension(name)) return out;
    out += '.';
    out += traits(format).extension;
    return out;
}

}  // namespace zoradid::writing

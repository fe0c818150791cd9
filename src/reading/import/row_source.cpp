/*
 * Turns a grid's format and orientation codes into three decisions: how its stored rows run, which
 * file holds its values, and which reader opens that file. The functions share no state and read
 * only the descriptor's integers. The path from data_file_name is what open_row_source expects,
 * since the latter opens the name as given. A format is either sent straight to a binary or text
 * reader, or leaves the switch to be split by orientation into rows and columns.
 */
#include "reading/import/row_source.hpp"

#include <array>

#include "platform/file.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::reading::import {
namespace {

bool is_elevation_tile(int32_t code) { return code == format_elevation_tile || code == format_elevation_tile_alt; }

}  // namespace

StoredOrder stored_order(const GridIntegers& igr) {
    const int32_t code = igr.format_code;
    const int32_t o = igr.orientation;
    // Widened before negating, because the negative of INT32_MIN does not fit in 32 bits.
    const int64_t magnitude = o < 0 ? -int64_t{o} : o;  // any code a caller may pass
    if (code == format_encoded_text || code == format_bgd || code == format_arcinfo_ascii) return {true, false};
    // Band-interleaved records: only the row order is coded.
    if (code == format_er_mapper || code == format_esri_float || (is_elevation_tile(code) && o != columns_from_west))
        return {o == rows_from_north, false};
    // The sign plays no part here: -2 and 2 both give northern row first, western column first,
    // while 3 gives northern and eastern first.
    const bool row_down = magnitude == 2 || magnitude == 3;
    const bool east_first = magnitude == 3 || magnitude == 4;
    // Surfer grids store their southern row first whatever their orientation code says.
    const bool surfer = code == format_surfer6 || code == format_surfer7;
    return {row_down && !surfer, east_first};
}

std::string data_file_name(std::string_view name, const GridIntegers& igr) {
    if (igr.format_code != format_er_mapper) return std::string(name);
    std::string base(name);
    // Without this guard a shorter name would wrap the unsigned subtraction, and substr would
    // throw.
    if (base.size() >= 4) {
        const std::string_view tail = std::string_view(base).substr(base.size() - 4);
        if (tail == ".ers" || tail == ".ERS") base.resize(base.size() - 4);
    }
    // The upper-case spelling as well, so that a case-sensitive file system finds what
    // Windows would.
    const std::array<std::string, 3> candidates{base, base + ".erm", base + ".ERM"};
    // The first existing candidate wins, so "dem.ers" tries "dem", then "dem.erm", then "dem.ERM".
    for (const auto& candidate : candidates)
        if (platform::file_exists(candidate)) return candidate;
    fail(status::failed);
}

std::unique_ptr<RowSource> open_row_source(const std::string& data_name, const Descriptor<float>& descriptor) {
    const GridIntegers& igr = descriptor.ints;
    switch (igr.format_code) {
        case format_er_mapper:
        case format_esri_float:
        case format_bgd:
        case format_netcdf:
        case format_vulcan32:
        case format_vulcan64:
            return open_binary_rows(data_name, descriptor);
        case format_geosoft:
            if (igr.value_type < 0) fail(import_status::refused_format);  // compressed
            if (igr.bands != 0) return open_binary_rows(data_name, descriptor);
            break;
        case format_elevation_tile:
        case format_elevation_tile_alt:
            // The same split as in stored_order; the two must agree, or rows would be placed by
            // the wrong rule.
            if (igr.orientation != columns_from_west) return open_binary_rows(data_name, descriptor);
            break;
        case format_header_4096:
        case format_tool:
        case format_k_grid:
        case format_surfer7:
        case format_trailing_data:
            break;
        case format_surfer6:
            if (igr.value_type == 1) return open_text_rows(data_name, descriptor);
            // Type 1 has already gone to the text reader, so only types above 1 reach the general
            // layout.
            if (igr.value_type < 1) fail(import_status::refused_format);
            break;
        case format_gxf:
        case format_encoded_text:
        case format_arcinfo_ascii:
            return open_text_rows(data_name, descriptor);
        default:
            fail(import_status::refused_format);
    }
    // The general binary layout, by rows or by columns.
    if (stores_rows(igr.orientation)) return open_binary_rows(data_name, descriptor);
    // Any orientation that stores_rows does not list lands here, including codes outside 1 to 4
    // such as 0.
    return open_column_rows(data_name, descriptor);
}

}  // namespace zoradid::reading::import

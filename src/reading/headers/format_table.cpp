/*
 * Maps a grid format code to its header parser and to the place the header is read from. The table
 * exists once per precision; a lookup scans it in order and returns a pointer into it, valid for
 * the whole run. Codes may share a parser, as the two elevation tile codes do.
 */
#include "reading/headers/format_table.hpp"

#include <array>

namespace zoradid::reading::headers {
namespace {

// Real selects the float or double overload of each parser. Raise the 21 with each new row: too
// many rows do not compile, while too few leave entries with code 0 and a null parser.
template <class Real>
constexpr std::array<FormatEntry<Real>, 21> formats{{
    {format_er_mapper, HeaderSource::file, parse_er_mapper},
    {format_geosoft, HeaderSource::file, parse_geosoft},
    {format_gxf, HeaderSource::file, parse_gxf},
    {format_pcidsk, HeaderSource::file, parse_pcidsk},
    {format_esri_bil, HeaderSource::companion, parse_esri_raster},
    {format_esri_bip, HeaderSource::companion, parse_esri_raster},
    {format_encoded_text, HeaderSource::file, parse_encoded_text},
    {format_bgd, HeaderSource::file, parse_bgd},
    {format_arcinfo_ascii, HeaderSource::file, parse_arcinfo},
    {format_esri_float, HeaderSource::companion, parse_arcinfo},
    {format_header_4096, HeaderSource::file, parse_header_4096},
    {format_tool, HeaderSource::file, parse_tool},
    {format_k_grid, HeaderSource::file, parse_k_grid},
    {format_surfer6, HeaderSource::file, parse_surfer6},
    {format_surfer7, HeaderSource::file, parse_surfer7},
    {format_elevation_tile, HeaderSource::tile, parse_elevation_tile},
    {format_elevation_tile_alt, HeaderSource::tile, parse_elevation_tile},
    {format_trailing_data, HeaderSource::file, parse_trailing_data},
    {format_vulcan64, HeaderSource::file, parse_vulcan64},
    {format_netcdf, HeaderSource::file, parse_netcdf},
    {format_vulcan32, HeaderSource::file, parse_vulcan32},
}};

}  // namespace

template <class Real>
const FormatEntry<Real>* find_format(int32_t code) {
    for (const auto& entry : formats<Real>)
        if (entry.code == code) return &entry;
    return nullptr;
}

template const FormatEntry<float>* find_format<float>(int32_t);
template const FormatEntry<double>* find_format<double>(int32_t);

}  // namespace zoradid::reading::headers

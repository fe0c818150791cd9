// What a format's header parser works on inside the header reader frame, and the parsers.
// Each parser fills the descriptor from its header and throws Failure{code} for its own
// failure codes; the frame applies the exit rules either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/file.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::reading::headers {

inline constexpr std::size_t identification_size = 120;

template <class Real>
struct HeaderContext {
    std::string_view file_name;                 // the grid file's name as the frame took it
    std::string_view source_name;               // the header source (the file or its ".hdr")
    const platform::File* source;               // open at its first byte; null for an SRTM tile
    std::span<const std::byte> identification;  // the bytes the content tests read; empty by extension
    std::string_view surfer_tag;                // "DSAA" or "DSBB" for code 13, else empty
    Descriptor<Real>& descriptor;               // copied in from the host, copied back by the frame
    std::span<char> band_texts;                 // PIXSTR: 16 texts of 512 characters
    int32_t content_test = 0;                   // number of the content test that held; 0 otherwise
};

// Every parser exists for both real widths (GRDRDH: float, READ_GRID_HEADER: double).
#define ZORADID_HEADER_PARSER(name)           \
    void name(HeaderContext<float>& context); \
    void name(HeaderContext<double>& context)

ZORADID_HEADER_PARSER(parse_er_mapper);       // code 1
ZORADID_HEADER_PARSER(parse_geosoft);         // code 2: Geosoft binary and big-endian framed grids
ZORADID_HEADER_PARSER(parse_gxf);             // code 3
ZORADID_HEADER_PARSER(parse_pcidsk);          // code 4
ZORADID_HEADER_PARSER(parse_esri_raster);     // codes 5, 6: BIL and BIP companion headers
ZORADID_HEADER_PARSER(parse_encoded_text);    // code 7
ZORADID_HEADER_PARSER(parse_bgd);             // code 8
ZORADID_HEADER_PARSER(parse_arcinfo);         // codes 9, 18: ArcInfo ASCII and ESRI float grids
ZORADID_HEADER_PARSER(parse_header_4096);     // code 10
ZORADID_HEADER_PARSER(parse_tool);            // code 11
ZORADID_HEADER_PARSER(parse_k_grid);          // code 12
ZORADID_HEADER_PARSER(parse_surfer6);         // code 13
ZORADID_HEADER_PARSER(parse_surfer7);         // code 14
ZORADID_HEADER_PARSER(parse_elevation_tile);  // codes 16, 17: SRTM and DTED tiles
ZORADID_HEADER_PARSER(parse_trailing_data);   // code 19
ZORADID_HEADER_PARSER(parse_vulcan64);        // code 20
ZORADID_HEADER_PARSER(parse_netcdf);          // code 21
ZORADID_HEADER_PARSER(parse_vulcan32);        // code 22

#undef ZORADID_HEADER_PARSER

}  // namespace zoradid::reading::headers

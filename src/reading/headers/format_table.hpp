// The grid formats the header reader knows: which parser reads each code and from where.
#pragma once

#include <cstdint>

#include "reading/headers/header_parser.hpp"

namespace zoradid::reading::headers {

// Bytes before the posts of a DTED tile; an elevation tile with another data offset is SRTM.
inline constexpr int32_t dted_data_offset = 3428;

enum class HeaderSource {
    file,       // the grid file itself
    companion,  // the grid file's name with ".hdr" in place of its last four characters
    tile,       // the file for a DTED tile; none for an SRTM tile, whose header is its name
};

template <class Real>
struct FormatEntry {
    int32_t code;
    HeaderSource source;
    void (*parse)(HeaderContext<Real>&);
};

// The entry of grid format code `code`, or null for a code without a parser.
template <class Real>
const FormatEntry<Real>* find_format(int32_t code);

extern template const FormatEntry<float>* find_format<float>(int32_t);
extern template const FormatEntry<double>* find_format<double>(int32_t);

}  // namespace zoradid::reading::headers

// Statuses of the header readers that the frame and several parsers share.
#pragma once

#include <cstdint>

namespace zoradid::reading::headers::header_status {

inline constexpr int32_t blank_name = -1;         // GRID blank or beginning with a NUL
inline constexpr int32_t bad_name = -1001;        // a name of one character, or longer than 256
inline constexpr int32_t no_file = -1002;         // no such file, or it cannot be opened
inline constexpr int32_t not_identified = -1005;  // no format, a tile of the wrong size, or no usable scale
inline constexpr int32_t short_header = -1006;    // the file ends within its identification or header
inline constexpr int32_t no_companion = -2001;    // the companion ".hdr" is missing
inline constexpr int32_t bad_surfer = -2019;      // a Surfer header that cannot be read
inline constexpr int32_t bad_tile = -2020;        // an elevation tile whose name or fields give no corner
inline constexpr int32_t bad_arcinfo = -2030;     // an ArcInfo keyword header that ends early or lacks geometry

}  // namespace zoradid::reading::headers::header_status

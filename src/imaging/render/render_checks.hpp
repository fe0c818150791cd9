// Checks shared by the imaging routines before they make any file.
#pragma once

#include <initializer_list>
#include <string_view>

#include "imaging/rows/names.hpp"
#include "platform/file.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::imaging {

// Byte rasters (PCIDSK, ESRI BIL and BIP) are not grids: -1.
inline void require_grid_not_raster(const GridIntegers& igr) {
    const int32_t code = igr.format_code;
    require(code != format_pcidsk && code != format_esri_bil && code != format_esri_bip);
}

// An output that is one of the call's inputs (by identity) is refused with -1.
inline void require_distinct_output(std::string_view output_text, std::initializer_list<std::string_view> inputs) {
    const std::string_view output = trimmed_name(output_text);
    for (const std::string_view input : inputs) require(!platform::same_file(output, input));
}

}  // namespace zoradid::imaging

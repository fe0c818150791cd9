// GRDVAL: grid values at points, from a native grid file or from the caller's array.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "zoradid32/descriptor.hpp"

namespace zoradid::imaging {

// Where the nodes come from: the named native grid file, or `values` (the grid's columns x
// rows values in stored row order) when `name` is not used.
struct NodeSource {
    bool from_file;
    std::string_view name;
    std::span<const float> values;
};

// Fills `z` with the value at each point (x, y), or the null value; `logarithmic`
// interpolates the base-10 logarithms. `z` is first set to the null value throughout; then a
// byte raster descriptor, a grid without nodes, or a file that cannot be opened or does not
// hold the grid throws -1.
void GRDVAL(const NodeSource& source, const GridIntegers& igr, const GridReals<float>& rgr, bool logarithmic,
            std::span<const float> x, std::span<const float> y, std::span<float> z);

// Whether a grid format code names a byte raster (PCIDSK, BIL, BIP), which has no values to
// interpolate.
constexpr bool is_byte_raster(int32_t format_code) {
    return format_code == format_pcidsk || format_code == format_esri_bil || format_code == format_esri_bip;
}

}  // namespace zoradid::imaging

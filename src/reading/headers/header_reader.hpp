// The header reader of GRDRDH (32-bit reals) and READ_GRID_HEADER (64-bit reals).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "zoradid32/descriptor.hpp"

namespace zoradid::reading::headers {

// Longest file name, and longest header source name, that the reader takes.
inline constexpr std::size_t longest_name = 256;

// Identifies the grid or raster file that `grid` names (blank padded, or ending at its first
// NUL), puts the common defaults into the descriptor and runs the format's parser. Returns the
// status; whatever it is, the file geometry has been copied from the current geometry and the
// statistics the header did not give carry the file's own null value.
template <class Real>
int32_t read_grid_header(std::string_view grid, Descriptor<Real>& descriptor, std::span<char> band_texts);

extern template int32_t read_grid_header<float>(std::string_view, Descriptor<float>&, std::span<char>);
extern template int32_t read_grid_header<double>(std::string_view, Descriptor<double>&, std::span<char>);

}  // namespace zoradid::reading::headers

// RASHST: how often each byte value occurs in each selected band of a raster window, from a
// sample of at most 513 x 513 pixels.
#include <algorithm>
#include <array>

#include "imaging/analysis/grid_analysis.hpp"
#include "imaging/rasters/byte_raster.hpp"
#include "imaging/rasters/byte_rasters.hpp"
#include "imaging/rows/names.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::imaging {

void RASHST(std::string_view name_text, const GridIntegers& igr, const GridReals<float>& rgr, std::string_view pixstr,
            std::span<int32_t> cell, float xmin, float xmax, float ymin, float ymax) {
    const std::string_view name = required_name(name_text);
    const int32_t code = igr.format_code;
    require((code == format_pcidsk || code == format_esri_bil || code == format_esri_bip || code == format_er_mapper) &&
            byte_raster_accepted(igr));
    const int32_t nx = igr.columns;
    const int32_t ny = igr.rows;
    // The window in 64 bits: an edge far beyond the raster truncates to an end of the 32-bit
    // range, and the raster's size then cuts it.
    int64_t first_column = 1, last_column = nx, first_row = 1, last_row = ny;  // rows from the north
    if (xmax > xmin && ymax > ymin) {
        const auto t = [&](float x) { return int64_t{truncated((static_cast<double>(x) - rgr.x_min) / rgr.cell_x)}; };
        const auto u = [&](float y) { return int64_t{truncated((static_cast<double>(y) - rgr.y_min) / rgr.cell_y)}; };
        first_column = std::max<int64_t>(1, t(xmin) + 1);
        last_column = std::min<int64_t>(nx, t(xmax) + 1);
        first_row = std::max<int64_t>(1, ny - u(ymax));
        last_row = std::min<int64_t>(ny, ny - u(ymin));
    }
    require(last_column > first_column && last_row > first_row, histogram_status::too_small);
    const int64_t step_x = (last_column - first_column) / 513 + 1;
    const int64_t step_y = (last_row - first_row) / 513 + 1;

    std::array<int32_t, 4> selected{igr.red_band, igr.green_band, igr.blue_band, igr.fourth_band};
    if (igr.red_band <= 0) selected = {1, 2, 3, 0};
    if (igr.bands == 1) selected = {1, 1, 1, 0};  // one band counts in all three channels
    const std::size_t channels = selected[3] > 0 && code != format_pcidsk ? 4 : 3;
    ByteRaster raster(igr, name, pixstr, std::span<const int32_t>(selected.data(), channels),
                      static_cast<int32_t>(first_row), static_cast<int32_t>(last_row));

    constexpr std::size_t column = 4096;
    std::array<std::array<int32_t, 256>, 4> counts{};
    for (int64_t j = first_row; j <= last_row; j += step_y) {
        raster.read(static_cast<int32_t>(j));
        for (int64_t i = first_column; i <= last_column; i += step_x) {
            for (std::size_t k = 0; k < channels; ++k) ++counts[k][raster.at(k, static_cast<int32_t>(i))];
        }
    }
    for (std::size_t k = 0; k < channels; ++k) {
        counts[k][0] = counts[k][255] = 0;
        std::copy(counts[k].begin(), counts[k].end(), cell.begin() + static_cast<std::ptrdiff_t>(k * column));
    }
}

}  // namespace zoradid::imaging

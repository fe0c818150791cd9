// RAS2BMP: a window of an 8-bit raster as a BMP file or as headerless band lines.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "imaging/bmp/bmp_file.hpp"
#include "imaging/rasters/byte_raster.hpp"
#include "imaging/rasters/byte_rasters.hpp"
#include "imaging/rows/names.hpp"
#include "platform/file.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::imaging {
namespace {

// A name of RAS2BMP: the text up to its first NUL, or up to its last non-blank character.
std::string_view raster_name(std::string_view text) {
    const auto nul = text.find('\0');
    return nul != std::string_view::npos ? text.substr(0, nul) : trimmed_name(text);
}

// The raster's name: as raster_name, but a text without NUL must be at least 2 characters.
std::string_view input_name(std::string_view text) {
    require(text.find('\0') != std::string_view::npos || text.size() >= 2);
    return raster_name(text);
}

// First and last cell (from 1) of the window along one axis, lowered so that the step fits.
struct Span {
    int32_t first, last;
};

Span window_span(double low, double high, double origin, double end, double cell, int32_t count, int32_t step) {
    const double margin = 0.001 * cell;
    Span s{1, count};
    if (!(low <= origin + margin)) s.first = std::clamp(truncated((low - origin) / cell + 1.0), 1, count);
    if (!(high >= end - margin)) s.last = std::clamp(truncated((high - origin) / cell + 1.0), 1, count);
    require(s.first <= s.last);
    if (step > 1) s.last -= (s.last - s.first) % step;
    return s;
}

// Cube palette index of a three-band pixel: 6 levels a channel, 0 for black.
uint8_t cube_index(int32_t r, int32_t g, int32_t b) {
    if (r + g + b == 0) return 0;
    const auto level = [](int32_t v) {
        const float t = static_cast<float>(v) / 255.0f;
        return std::clamp(truncated((static_cast<double>(t) + 0.1) / 0.2), 0, 5);
    };
    return static_cast<uint8_t>((6 * level(r) + level(g)) * 6 + level(b) + 1);
}

}  // namespace

void RAS2BMP(std::string_view input_text, std::string_view output_text, const GridIntegers& igr,
             const GridReals<float>& rgr, std::string_view pixstr, const RasterWindow& window,
             const RasterStyle& style) {
    required_name(input_text);
    require(byte_raster_accepted(igr));
    const int32_t w = igr.columns;
    const int32_t h = igr.rows;
    window.skip_x = std::max(std::min(std::max(window.skip_x, 1), w / 5), 1);
    window.skip_y = std::max(std::min(std::max(window.skip_y, 1), h / 5), 1);
    require(!(window.xmin >= rgr.x_max || window.xmax <= rgr.x_min || window.ymin >= rgr.y_max ||
              window.ymax <= rgr.y_min));
    require(window.xmin <= window.xmax && window.ymin <= window.ymax && w > 0 && h > 0);
    const Span cols = window_span(window.xmin, window.xmax, rgr.x_min, rgr.x_max, rgr.cell_x, w, window.skip_x);
    const Span rows = window_span(window.ymin, window.ymax, rgr.y_min, rgr.y_max, rgr.cell_y, h, window.skip_y);
    const int32_t nx = (cols.last - cols.first) / window.skip_x + 1;
    const int32_t ny = (rows.last - rows.first) / window.skip_y + 1;
    const int32_t top = h - rows.last + 1;  // stored rows, from the north
    const int32_t bottom = h - rows.first + 1;

    std::array<int32_t, 4> selected{1, 2, 3, 0};
    if (igr.red_band > 0) selected = {igr.red_band, igr.green_band, igr.blue_band, igr.fourth_band};
    const bool er_mapper = igr.format_code == format_er_mapper;
    const bool one_band = style.bands == 1;
    const int32_t channels =
        one_band ? 1 : (igr.format_code != format_pcidsk && style.bands > 3 && selected[3] > 0 ? 4 : 3);
    if (!one_band) require(style.depth == 8 || style.depth == 24);
    const bool bitmap = style.output_type == 0;
    const bool indexed = one_band || style.depth == 8;
    if (bitmap && indexed) require(style.palette_entries >= 1 && style.palette_entries <= 256);

    const std::string_view output = raster_name(output_text);
    require(!output.empty() && output.front() != '\0' && output.find_first_not_of(' ') != std::string_view::npos);
    const std::string_view input = input_name(input_text);
    ByteRaster raster(igr, input, pixstr, std::span<const int32_t>(selected.data(), static_cast<std::size_t>(channels)),
                      top, bottom);
    require(!raster.reads(output));

    // Per-call tables: each channel's lookup, then the fourth band's dimming and the reversal.
    const auto table = [&](std::span<const int32_t> t, std::size_t v, std::size_t c) {
        return std::clamp(t[v + byte_table_rows * c], 0, 255);
    };
    std::array<std::array<uint8_t, 256>, 4> lookup{};
    for (std::size_t c = 0; c < 4; ++c) {
        for (std::size_t v = 0; v < 256; ++v) {
            lookup[c][v] =
                static_cast<uint8_t>(style.equalise == 2 ? table(style.lookup, v, c + 1) : static_cast<int32_t>(v));
        }
    }
    const bool dim = channels == 4 && !(er_mapper && !bitmap && style.depth == 24);
    const bool reverse = style.reverse == 2 && !(er_mapper && style.output_type == 1 && channels == 4);
    const bool fourth_line = er_mapper && style.output_type == 1 && channels == 4;

    std::optional<BmpWriter> bmp;
    std::optional<platform::File> plain;
    std::optional<platform::BufferedWriter> lines;
    std::size_t row_bytes = 0;
    if (bitmap) {
        std::vector<Rgb> palette;
        if (indexed) {
            const auto source = one_band ? style.lookup : style.colours;
            for (std::size_t e = 0; e < static_cast<std::size_t>(style.palette_entries); ++e) {
                palette.push_back(
                    {source[e + byte_table_rows], source[e + 2 * byte_table_rows], source[e + 3 * byte_table_rows]});
            }
        }
        const auto layout = indexed ? BmpLayout::indexed(nx, ny, style.palette_entries) : BmpLayout::rgb(nx, ny);
        bmp.emplace(output, layout, palette);
        row_bytes = layout.row_stride();
    } else {
        row_bytes = static_cast<std::size_t>(nx) * (channels == 4 && er_mapper ? 4 : 3);
        plain.emplace(platform::File::create_or_fail(output));
        lines.emplace(plain->handle(), 0, std::size_t{1} << 18);
    }

    std::vector<uint8_t> row(row_bytes);
    const auto n = static_cast<std::size_t>(nx);
    const auto produce = [&](int32_t stored) {
        raster.read(stored);
        std::fill(row.begin(), row.end(), uint8_t{0});
        std::size_t k = 0;
        for (int32_t i = cols.first; i <= cols.last; i += window.skip_x, ++k) {
            if (one_band) {
                row[k] = raster.at(0, i);
                continue;
            }
            int32_t v[3] = {lookup[0][raster.at(0, i)], lookup[1][raster.at(1, i)], lookup[2][raster.at(2, i)]};
            const int32_t c = channels == 4 ? lookup[3][raster.at(3, i)] : 0;
            for (int32_t& x : v) {
                if (dim) x = truncated(x * (c / 255.0));
                if (reverse) x = 255 - x;
            }
            if (style.depth != 24) {
                row[k] = cube_index(v[0], v[1], v[2]);
            } else if (bitmap) {
                row[3 * k] = static_cast<uint8_t>(v[2]);
                row[3 * k + 1] = static_cast<uint8_t>(v[1]);
                row[3 * k + 2] = static_cast<uint8_t>(v[0]);
            } else {
                row[k] = static_cast<uint8_t>(v[0]);
                row[n + k] = static_cast<uint8_t>(v[1]);
                row[2 * n + k] = static_cast<uint8_t>(v[2]);
                if (fourth_line) row[3 * n + k] = static_cast<uint8_t>(c);
            }
        }
        const auto bytes = std::as_bytes(std::span(row));
        if (bitmap) {
            bmp->write_row(bytes);
        } else {
            lines->write(bytes);
        }
    };
    if (bitmap) {
        for (int32_t stored = bottom; stored >= top; stored -= window.skip_y) produce(stored);
        bmp->finish();
    } else {
        for (int32_t stored = top; stored <= bottom; stored += window.skip_y) produce(stored);
        lines->finish();
        require(plain->close());
    }
}

}  // namespace zoradid::imaging

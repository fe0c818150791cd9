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
#include "zoradid32/sizes.hpp"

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

// The window in raster cells: columns and stored rows (from the north), every skip-th one,
// and the size of the image they make. Adjusts the window's skips as the caller sees them.
struct RasterCells {
    Span columns;
    int32_t top, bottom;  // stored rows of the window's northern and southern rows
    int32_t nx, ny;
};

RasterCells window_cells(const GridIntegers& igr, const GridReals<float>& rgr, const RasterWindow& window) {
    const int32_t w = igr.columns;
    const int32_t h = igr.rows;
    window.skip_x = std::max(std::min(std::max(window.skip_x, 1), w / 5), 1);
    window.skip_y = std::max(std::min(std::max(window.skip_y, 1), h / 5), 1);
    require(!(window.xmin >= rgr.x_max || window.xmax <= rgr.x_min || window.ymin >= rgr.y_max ||
              window.ymax <= rgr.y_min));
    require(window.xmin <= window.xmax && window.ymin <= window.ymax && w > 0 && h > 0);
    const Span cols = window_span(window.xmin, window.xmax, rgr.x_min, rgr.x_max, rgr.cell_x, w, window.skip_x);
    const Span rows = window_span(window.ymin, window.ymax, rgr.y_min, rgr.y_max, rgr.cell_y, h, window.skip_y);
    return {cols, h - rows.last + 1, h - rows.first + 1, (cols.last - cols.first) / window.skip_x + 1,
            (rows.last - rows.first) / window.skip_y + 1};
}

// How the samples of a three-band pixel become its colour: each channel through its lookup,
// red, green and blue dimmed by the fourth band, then reversed. The choices are made once.
class PixelColours {
public:
    PixelColours(const GridIntegers& igr, const RasterStyle& style, int32_t channels) : channels_(channels) {
        const bool er_mapper = igr.format_code == format_er_mapper;
        const bool bitmap = style.output_type == 0;
        for (std::size_t c = 0; c < 4; ++c) {
            for (std::size_t v = 0; v < 256; ++v) {
                lookup_[c][v] = static_cast<uint8_t>(
                    style.equalise == 2 ? std::clamp(style.lookup[v + byte_table_rows * (c + 1)], 0, 255)
                                        : static_cast<int32_t>(v));
            }
        }
        dim_ = channels == 4 && !(er_mapper && !bitmap && style.depth == 24);
        reverse_ = style.reverse == 2 && !(er_mapper && style.output_type == 1 && channels == 4);
    }

    // Red, green, blue and the fourth band's value at column `i` of the row last read.
    std::array<int32_t, 4> at(const ByteRaster& raster, int32_t i) const {
        std::array<int32_t, 4> v{lookup_[0][raster.at(0, i)], lookup_[1][raster.at(1, i)], lookup_[2][raster.at(2, i)],
                                 channels_ == 4 ? lookup_[3][raster.at(3, i)] : 0};
        for (std::size_t k = 0; k < 3; ++k) {
            // The exact quotient v c / 255, truncated: no level is lost to rounding.
            if (dim_) v[k] = v[k] * v[3] / 255;
            if (reverse_) v[k] = 255 - v[k];
        }
        return v;
    }

private:
    int32_t channels_;
    std::array<std::array<uint8_t, 256>, 4> lookup_{};
    bool dim_ = false;
    bool reverse_ = false;
};

// Where the rows go: a BMP file, rows bottom first, or headerless band lines, rows top first.
class RasterOutput {
public:
    RasterOutput(std::string_view name, const RasterStyle& style, bool indexed, int32_t nx, int32_t ny,
                 std::size_t band_lines) {
        if (style.output_type == 0) {
            std::vector<Rgb> palette;
            if (indexed) {
                const auto source = style.bands == 1 ? style.lookup : style.colours;
                for (std::size_t e = 0; e < static_cast<std::size_t>(style.palette_entries); ++e) {
                    palette.push_back({source[e + byte_table_rows], source[e + 2 * byte_table_rows],
                                       source[e + 3 * byte_table_rows]});
                }
            }
            const auto layout = indexed ? BmpLayout::indexed(nx, ny, style.palette_entries) : BmpLayout::rgb(nx, ny);
            bmp_.emplace(name, layout, palette);
            row_bytes_ = layout.row_stride();
        } else {
            row_bytes_ = buffer_length<std::byte>(size_product(nx, static_cast<int64_t>(band_lines)));
            plain_.emplace(platform::File::create_or_fail(name));
            lines_.emplace(plain_->handle(), 0, std::size_t{1} << 18);
        }
    }

    bool bitmap() const { return bmp_.has_value(); }
    std::size_t row_bytes() const { return row_bytes_; }
    void write(std::span<const std::byte> row) {
        if (bmp_) {
            bmp_->write_row(row);
        } else {
            lines_->write(row);
        }
    }
    void finish() {
        if (bmp_) {
            bmp_->finish();
        } else {
            lines_->finish();
            require(plain_->close());
        }
    }

private:
    std::optional<BmpWriter> bmp_;
    std::optional<platform::File> plain_;
    std::optional<platform::BufferedWriter> lines_;
    std::size_t row_bytes_ = 0;
};

}  // namespace

void RAS2BMP(std::string_view input_text, std::string_view output_text, const GridIntegers& igr,
             const GridReals<float>& rgr, std::string_view pixstr, const RasterWindow& window,
             const RasterStyle& style) {
    required_name(input_text);
    require(byte_raster_accepted(igr));
    const RasterCells cells = window_cells(igr, rgr, window);

    std::array<int32_t, 4> selected{1, 2, 3, 0};
    if (igr.red_band > 0) selected = {igr.red_band, igr.green_band, igr.blue_band, igr.fourth_band};
    const bool er_mapper = igr.format_code == format_er_mapper;
    const bool one_band = style.bands == 1;
    const int32_t channels =
        one_band ? 1 : (igr.format_code != format_pcidsk && style.bands > 3 && selected[3] > 0 ? 4 : 3);
    if (!one_band) require(style.depth == 8 || style.depth == 24);
    const bool indexed = one_band || style.depth == 8;
    if (style.output_type == 0 && indexed) require(style.palette_entries >= 1 && style.palette_entries <= 256);
    const bool fourth_line = er_mapper && style.output_type == 1 && channels == 4;

    const std::string_view output = raster_name(output_text);
    require(!output.empty() && output.front() != '\0' && output.find_first_not_of(' ') != std::string_view::npos);
    const std::string_view input = input_name(input_text);
    ByteRaster raster(igr, input, pixstr, std::span<const int32_t>(selected.data(), static_cast<std::size_t>(channels)),
                      cells.top, cells.bottom);
    require(!raster.reads(output));

    const PixelColours colours(igr, style, channels);
    RasterOutput out(output, style, indexed, cells.nx, cells.ny, fourth_line ? 4 : 3);
    std::vector<uint8_t> row(out.row_bytes());
    const auto n = static_cast<std::size_t>(cells.nx);
    const int32_t step = window.skip_x;
    const auto produce = [&](int32_t stored) {
        raster.read(stored);
        std::fill(row.begin(), row.end(), uint8_t{0});
        std::size_t k = 0;
        for (int32_t i = cells.columns.first; i <= cells.columns.last; i += step, ++k) {
            if (one_band) {
                row[k] = raster.at(0, i);
                continue;
            }
            const auto v = colours.at(raster, i);
            if (style.depth != 24) {
                row[k] = cube_index(v[0], v[1], v[2]);
            } else if (out.bitmap()) {
                row[3 * k] = static_cast<uint8_t>(v[2]);
                row[3 * k + 1] = static_cast<uint8_t>(v[1]);
                row[3 * k + 2] = static_cast<uint8_t>(v[0]);
            } else {
                row[k] = static_cast<uint8_t>(v[0]);
                row[n + k] = static_cast<uint8_t>(v[1]);
                row[2 * n + k] = static_cast<uint8_t>(v[2]);
                if (fourth_line) row[3 * n + k] = static_cast<uint8_t>(v[3]);
            }
        }
        out.write(std::as_bytes(std::span(row)));
    };
    if (out.bitmap()) {
        for (int32_t stored = cells.bottom; stored >= cells.top; stored -= window.skip_y) produce(stored);
    } else {
        for (int32_t stored = cells.top; stored <= cells.bottom; stored += window.skip_y) produce(stored);
    }
    out.finish();
}

}  // namespace zoradid::imaging

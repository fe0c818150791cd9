// MRGBMP: layout bitmaps placed at their map positions and resampled onto one output raster,
// the first listed winning where several paint a pixel and white counting as transparent.
// A row is rebuilt only when some layout's source row changes.
#include "imaging/bmp/bitmap_merge.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "imaging/bmp/bmp_file.hpp"
#include "imaging/rows/names.hpp"
#include "platform/file.hpp"
#include "zoradid32/conversions.hpp"
#include "zoradid32/sizes.hpp"

namespace zoradid::imaging {
namespace {

constexpr std::size_t table_rows = 257;

// One layout bitmap, its geometry as the host gives it, and its open file.
struct Layout {
    int32_t number;  // k, 1..64
    double west, south, north, pixel_width, pixel_height;
    int32_t columns, rows;
    int64_t first_row, stride;
    bool indexed;
    platform::File file;
    std::vector<uint8_t> row;
};

// The names of the layouts: each up to its carriage return, then up to its last non-blank
// character; a name without its carriage return is blank, and so are all after it.
std::vector<std::string> layout_names(std::string_view list, int32_t count) {
    std::vector<std::string> names;
    for (int32_t k = 0; k < count; ++k) {
        const auto end = list.find('\r');
        if (end == std::string_view::npos) {
            names.emplace_back();
            list = {};
            continue;
        }
        names.emplace_back(trimmed_name(list.substr(0, end)));
        list.remove_prefix(end + 1);
    }
    return names;
}

// The layouts named in the list, each opened and its row buffer sized once the file is known
// to be at least one row long.
std::vector<Layout> open_layouts(const MergeLayouts& layouts, std::string_view output_name) {
    const int32_t count = layouts.count;
    const auto names = layout_names(layouts.names, count);
    std::vector<Layout> open;
    for (int32_t k = 1; k <= count; ++k) {
        const auto at = [&](std::span<const float> a, int32_t e, int32_t n) {
            return static_cast<double>(
                a[static_cast<std::size_t>(e) + static_cast<std::size_t>(n) * static_cast<std::size_t>(k)]);
        };
        const std::string& file_name = names[static_cast<std::size_t>(k - 1)];
        require(!file_name.empty() && !platform::same_file(file_name, output_name));
        Layout l{k,
                 at(layouts.limits, 1, 7),
                 at(layouts.limits, 3, 7),
                 at(layouts.limits, 4, 7),
                 at(layouts.limits, 5, 7),
                 at(layouts.limits, 6, 7),
                 layouts.sizes[1 + 3 * static_cast<std::size_t>(k)],
                 layouts.sizes[2 + 3 * static_cast<std::size_t>(k)],
                 layouts.offsets[static_cast<std::size_t>(k)],
                 layouts.strides[static_cast<std::size_t>(k)],
                 layouts.bands[static_cast<std::size_t>(k)] == 1,
                 platform::File::open_or_fail(file_name),
                 {}};
        require(l.columns >= 0 && l.rows >= 0 && l.first_row >= 0);
        const int64_t bytes = size_product(l.columns, l.indexed ? 1 : 3);
        require(bytes <= l.file.size());
        l.row.resize(buffer_length<uint8_t>(bytes));
        open.push_back(std::move(l));
    }
    return open;
}

// Source row of layout l for a row centred at y, or 0 when it does not cover it; a row
// beyond the layout's last (a centre at its north edge, or rows too fine to count) is the last.
int32_t source_row(const Layout& l, double y) {
    if (!(l.south <= y && y <= l.north) || l.rows < 1) return 0;
    return std::min(truncated((y - l.south) / l.pixel_height), l.rows - 1) + 1;
}

// Whether the row centred at y must be built afresh: some layout, the first that decides,
// covers it with a source row other than the one in the row buffer, or has left it.
bool needs_rebuild(const std::vector<Layout>& open, std::span<const int32_t> image_row, double y) {
    for (const Layout& l : open) {
        const int32_t r = source_row(l, y);
        const int32_t last = image_row[static_cast<std::size_t>(l.number)];
        if (r > 0 ? r != last : last > 0) return true;
    }
    return false;
}

// Source row r of layout l, resampled onto the output pixels and laid into `row` where it
// is still white. Each output pixel takes the source pixel whose east edge first reaches its
// own east boundary; positions west of the origin are dropped.
void paint_layout(Layout& l, int32_t r, const MergeOutput& output, const MergeLayouts& layouts,
                  const MergeColours& colours, int32_t& position, std::vector<uint8_t>& row) {
    const auto bytes = std::as_writable_bytes(std::span(l.row));
    require(l.file.handle().read_at(l.first_row + int64_t{r - 1} * l.stride, bytes) ==
            static_cast<int64_t>(bytes.size()));
    const auto row_size = static_cast<int64_t>(row.size());
    const auto grey = [&](std::size_t v) { return colours.grey[v + table_rows]; };
    const bool grey_bytes = colours.raster_format >= 4 && colours.raster_format <= 6;
    position = std::max(0, truncated((l.west - output.origin) / output.pixel_width));
    const int64_t place = std::max(0, truncated((l.west - output.west) / output.pixel_width));
    int64_t m = 0;  // run pixels appended so far
    for (int32_t i = 1; i <= l.columns; ++i) {
        const int32_t p = truncated((l.west + i * l.pixel_width - output.origin) / output.pixel_width);
        if (p <= position) continue;
        std::array<int32_t, 3> bgr;
        if (l.indexed) {
            const auto v = static_cast<std::size_t>(l.row[static_cast<std::size_t>(i - 1)]);
            if (grey_bytes) {
                bgr = {grey(v), grey(v), grey(v)};
            } else {
                const auto entry = [&](std::size_t c) {
                    return layouts.palettes[v + table_rows * (c + 4 * static_cast<std::size_t>(l.number))];
                };
                bgr = {entry(3), entry(2), entry(1)};
            }
        } else {
            const std::size_t b = 3 * static_cast<std::size_t>(i - 1);
            bgr = {l.row[b], l.row[b + 1], l.row[b + 2]};
            if (colours.colour_display == 0) bgr.fill((bgr[0] + bgr[1] + bgr[2]) / 3);
        }
        const bool white = (bgr[0] & 0xFF) == 255 && (bgr[1] & 0xFF) == 255 && (bgr[2] & 0xFF) == 255;
        const int64_t start = m;
        m += int64_t{p} - position;
        for (int64_t q = start; !white && q < m && 3 * (place + q) < row_size; ++q) {
            const int64_t at = 3 * (place + q);
            const int64_t end = std::min(at + 3, row_size);
            bool free = true;
            for (int64_t b = at; b < end; ++b) free = free && row[static_cast<std::size_t>(b)] == 255;
            if (!free) continue;
            for (int64_t b = at; b < end; ++b) {
                row[static_cast<std::size_t>(b)] = static_cast<uint8_t>(bgr[static_cast<std::size_t>(b - at)] & 0xFF);
            }
        }
        position = p;
    }
}

}  // namespace

void MRGBMP(const MergeOutput& output, const MergeLayouts& layouts, const MergeColours& colours, int32_t& position,
            std::string_view name) {
    const int32_t count = layouts.count;
    require(count >= 0 && count <= max_layouts && output.columns >= 0 && output.rows >= 0 && output.row_bytes >= 0);
    // Rows without a pixel or a byte make no bitmap, however many there are.
    require(output.rows == 0 || (output.columns > 0 && output.row_bytes > 0));
    // The header's 32-bit fields hold the file's size, and a row fits a work buffer.
    const auto bmp_layout = BmpLayout::rgb_with_stride(output.columns, output.rows, output.row_bytes);
    const std::string_view output_name = trimmed_name(name);
    std::vector<Layout> open = open_layouts(layouts, output_name);

    BmpWriter bmp(output_name, bmp_layout);
    std::vector<uint8_t> row(bmp_layout.row_stride(), 255);
    const auto& image_row = layouts.rows;
    for (int64_t j = 1; j <= output.rows; ++j) {
        const double y = static_cast<double>(output.north) -
                         (static_cast<double>(output.rows - j) + 0.5) * static_cast<double>(output.row_height);
        if (j == 1 || needs_rebuild(open, image_row, y)) {
            std::fill(row.begin(), row.end(), uint8_t{255});
            for (Layout& l : open) {
                const int32_t r = source_row(l, y);
                image_row[static_cast<std::size_t>(l.number)] = r;
                if (r != 0) paint_layout(l, r, output, layouts, colours, position, row);
            }
        }
        bmp.write_row(std::as_bytes(std::span(row)));
    }
    bmp.finish();
}

}  // namespace zoradid::imaging

// PCIDSK raster header: number fields at fixed character positions of the first block, the
// channel headers, and the georeferencing segment found through the segment pointer table.
#include <algorithm>
#include <string_view>

#include "platform/number_syntax.hpp"
#include "reading/headers/header_fields.hpp"
#include "reading/headers/header_lines.hpp"
#include "reading/headers/header_parser.hpp"

namespace zoradid::reading::headers {
namespace {

constexpr int64_t block_size = 512;
constexpr int32_t cut_short = -1006;  // the file ends inside a header structure
constexpr int32_t no_geo_segment = -2008;
constexpr int32_t not_polynomial = -2009;
constexpr int32_t wide_channels = -2010;  // channels of more than 8 bits: not a byte raster
constexpr std::size_t channel_header_size = 1024;
constexpr std::size_t slot_size = 32;  // segment pointer slots, 16 to a block
constexpr std::size_t coefficient_width = 26;
constexpr std::size_t x_coefficients_at = 212;  // in the GEO segment's data
constexpr std::size_t y_coefficients_at = 1642;
constexpr std::size_t coefficient_count = 55;

enum Interleave : int32_t { by_pixel = 0, by_line = 1, by_band = 2, band_files = 3 };

bool blank(std::string_view field) { return field.find_first_not_of(' ') == std::string_view::npos; }

// A number field read on its own: writers right-justify numbers, so the number may stand
// anywhere in it, its last column included. A blank field leaves `target` as it was.
void integer_field(std::string_view field, int32_t& target) {
    if (!blank(field)) target = platform::parse_c_integer(field);
}

// A block number field: 0 when blank.
int32_t block_field(std::string_view field) {
    int32_t value = 0;
    integer_field(field, value);
    return value;
}

// Channels of 16-bit integers or 32-bit reals: the counts after the 8-bit channels' count.
bool has_wide_channels(std::string_view text) {
    for (const std::size_t first : {469, 473, 477})
        if (block_field(columns(text, first, first + 3)) > 0) return true;
    return false;
}

int64_t block_start(int64_t block) { return (block - 1) * block_size; }

Interleave interleave_of(std::string_view field) {
    if (field.starts_with("FILE")) return band_files;
    if (field.starts_with("BAND")) return by_band;
    if (field.starts_with("LINE")) return by_line;
    if (field.starts_with("PIXEL")) return by_pixel;
    return by_band;
}

// Start block and block count of the GEO segment from the pointer table; none gives (0, 0).
std::pair<int32_t, int32_t> find_geo_segment(const platform::File& file, int32_t table_block, int32_t blocks) {
    for (int64_t b = 0; b < blocks; ++b) {
        const Bytes block = file.read_bytes(block_start(table_block + b), block_size, cut_short);
        for (std::size_t at = 0; at < block_size; at += slot_size) {
            const std::string_view slot = block.text(at, slot_size);
            if (slot.starts_with("L150"))
                return {platform::parse_c_integer(columns(slot, 13, 23)),
                        platform::parse_c_integer(columns(slot, 24, 32))};
        }
    }
    return {0, 0};
}

template <class Real>
Real coefficient(std::string_view field) {
    return blank(field) ? Real(0) : static_cast<Real>(platform::parse_c_real(field));
}

template <class Real>
void parse(HeaderContext<Real>& context) {
    auto& ints = context.descriptor.ints;
    auto& reals = context.descriptor.reals;
    ints.bands = 1;
    ints.band = 1;
    ints.data_offset = 0;
    ints.value_type = by_band;
    ints.orientation = rows_from_south;
    ints.sign_class = signed_integer;
    reals.file_null = 0;

    const platform::File& file = *context.source;
    const Bytes header = file.read_bytes(0, block_size, cut_short);
    const std::string_view text = header.text(0, block_size);
    const int32_t image_block = block_field(columns(text, 305, 320));
    const int32_t channel_header_block = block_field(columns(text, 337, 352));
    const int32_t pointer_block = block_field(columns(text, 441, 456));
    const int32_t pointer_blocks = block_field(columns(text, 457, 464));
    ints.value_type = interleave_of(columns(text, 361, 368));
    integer_field(columns(text, 377, 384), ints.bands);
    integer_field(columns(text, 385, 392), ints.columns);
    integer_field(columns(text, 393, 400), ints.rows);
    first_real(columns(text, 409, 424), reals.cell_x);
    first_real(columns(text, 425, 440), reals.cell_y);

    // The image data begin at their start block; band files hold nothing else.
    if (ints.value_type != band_files) {
        const int64_t offset = block_start(std::max(image_block, 1));
        require(offset <= INT32_MAX, cut_short);
        ints.data_offset = static_cast<int32_t>(offset);
    }

    const auto band_text = [&](int b) { return context.band_texts.subspan(b * band_text_length, band_text_length); };
    if (channel_header_block > 0) {
        const int channels = std::clamp(ints.bands, 0, band_texts);
        for (int b = 0; b < channels; ++b) {
            const Bytes channel = file.read_bytes(block_start(channel_header_block) + b * int64_t{channel_header_size},
                                                  band_text_length, cut_short);
            const auto bytes = channel.bytes();
            std::transform(bytes.begin(), bytes.end(), band_text(b).begin(),
                           [](std::byte c) { return static_cast<char>(c); });
        }
    } else {
        std::ranges::fill(band_text(0), ' ');
    }

    // The descriptor has no room for a sample width: a raster of wider samples is refused
    // here, with everything read so far in place, rather than read as bytes.
    if (has_wide_channels(text)) fail(wide_channels);
    if (pointer_block <= 0) return;
    const auto [geo_block, geo_blocks] = find_geo_segment(file, pointer_block, pointer_blocks);
    if (geo_block <= 0 || geo_blocks <= 0) fail(no_geo_segment);
    const int64_t geo_data = int64_t{geo_block} * block_size + block_size;
    const Bytes kind = file.read_bytes(geo_data, x_coefficients_at, not_polynomial);
    if (kind.text(0, 4) != "POLY" || kind.text(16, 3) != "PIX") fail(not_polynomial);
    const Bytes geo = file.read_bytes(geo_data, y_coefficients_at + coefficient_count * coefficient_width, cut_short);
    reals.x_min = coefficient<Real>(geo.text(x_coefficients_at, coefficient_width));
    reals.x_max = reals.x_min + nodes_span(ints.columns, reals.cell_x);
    reals.y_max = coefficient<Real>(geo.text(y_coefficients_at, coefficient_width));
    reals.y_min = reals.y_max - nodes_span(ints.rows, reals.cell_y);
    reals.data_min = reals.data_max = reals.mean = reals.deviation = reals.file_null;
}

}  // namespace

void parse_pcidsk(HeaderContext<float>& context) { parse(context); }
void parse_pcidsk(HeaderContext<double>& context) { parse(context); }

}  // namespace zoradid::reading::headers

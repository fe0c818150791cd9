/*
 * Turns the cell codes of a composed row into bitmap bytes. The constructor picks one of five
 * paths from style and colour depth, and colour() runs it for each row: three paths give one byte
 * a cell, the other two give three bytes through colour_of() and the colour scale. Those two use
 * the cache known_, which fills as codes turn up and lasts from row to row, so one object pays off
 * over a whole image.
 */
#include "imaging/composition/row_colouring.hpp"

#include <algorithm>

#include "imaging/composition/composition.hpp"
#include "primitives/palette.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::imaging {
namespace {

// Must equal the factor 64 with which the shaded codes are composed.
constexpr int32_t shade_levels = 64;
// Black packs to 0, so a bit above the 24 colour bits is needed to tell a computed black from an
// unused slot.
constexpr uint32_t known_bit = 1u << 24;

std::byte low_byte(int64_t value) { return static_cast<std::byte>(value & 0xFF); }

}  // namespace

Levels clear_of_white_by_red(Levels levels) {
    if (levels.red == 255 && levels.green == 255 && levels.blue == 255) levels.red = 254;
    return levels;
}

Levels levels_of(const primitives::Colour& colour) {
    // Truncation gives 127 for 0.5, and 255 is reached only at 1.0.
    const auto level = [](float c) { return truncated(255.0 * static_cast<double>(c)); };
    return {level(colour.red), level(colour.green), level(colour.blue)};
}

RowColouring::RowColouring(int32_t style, int32_t colour_depth, int32_t palette_entries,
                           const primitives::UserColourTable& table, std::array<std::byte, 3> no_value)
    : palette_entries_(palette_entries), scale_(style, table, 1.0f), no_value_(no_value) {
    namespace is = primitives::image_style;
    // The order of the tests matters: slope shading keeps its own palette at every depth, and a
    // depth of 8 takes precedence over the class, shaded and plain colour paths.
    if (style == is::slope_shading)
        path_ = Path::slope_palette;
    else if (style == is::grey || colour_depth == 8)
        path_ = Path::spread;
    else if (style == is::index)
        path_ = Path::palette_entry;
    else if (style == is::sun_shaded || style == is::drape || style == is::shaded_grey)
        path_ = Path::shaded_colour;
    else
        path_ = Path::colour;
    // One slot for each pair of colour index and shade step, so the composed code serves directly
    // as the position.
    if (path_ == Path::shaded_colour) known_.assign(std::size_t{composition_levels} * shade_levels, 0);
    if (path_ == Path::colour) known_.assign(std::size_t{composition_levels}, 0);
}

Levels RowColouring::colour_of(int32_t code) {
    if (path_ == Path::shaded_colour) {
        // Code 131104 splits into index 2048 and shade step 32. The steps 0..63 are centred on
        // 31.5, so the shade runs from -0.9 to 0.9, and step 32 gives about 0.014.
        const int32_t index = code / shade_levels;  // the colour index of the shaded colour code
        const auto value = static_cast<float>(static_cast<double>(index) / 4095.0);
        const auto shade = static_cast<float>((static_cast<double>(code % shade_levels) - 31.5) / 35.0);
        return clear_of_white_by_red(levels_of(scale_(value, shade)));
    }
    return clear_of_white_by_red(levels_of(scale_(static_cast<float>(static_cast<double>(code) / 4095.0), 0.0f)));
}

void RowColouring::colour(std::span<const int32_t> cells, std::span<std::byte> row) {
    // The one-byte paths skip cells without value, so their 0 comes from this fill, as do the
    // alignment bytes. `row` must hold one byte a cell, or three on the colour paths.
    std::fill(row.begin(), row.end(), std::byte{0});
    const std::size_t n = cells.size();
    switch (path_) {
        case Path::slope_palette:
            // Undoes 256 * x + y: 32832 gives 128 and 64, which is entry 109.
            for (std::size_t k = 0; k < n; ++k)
                if (const int32_t c = cells[k]; c >= 0) row[k] = low_byte(palette_15x15(c / 256, 256, c % 256, 256));
            return;
        case Path::spread: {
            // The factor (NUMCOL - 1) / 4096 and its product with the code are single precision
            // (exact for colour indices; class codes beyond 65536 round).
            const float factor = static_cast<float>(palette_entries_ - 1) / 4096.0f;
            // With 256 entries code 2048 gives 127.5, cut to 127, plus 1 = 128. The + 1 keeps code
            // 0 apart from a cell without value.
            for (std::size_t k = 0; k < n; ++k)
                if (const int32_t c = cells[k]; c >= 0)
                    row[k] = low_byte(truncated<int64_t>(static_cast<double>(static_cast<float>(c) * factor)) + 1);
            return;
        }
        case Path::palette_entry:
            // The code is itself the palette entry, reduced to its low byte: 300 becomes 44.
            for (std::size_t k = 0; k < n; ++k)
                if (const int32_t c = cells[k]; c >= 0) row[k] = low_byte(c % 256);
            return;
        case Path::shaded_colour:
        case Path::colour:
            for (std::size_t k = 0; k < n; ++k) {
                std::byte* pixel = row.data() + 3 * k;
                const int32_t c = cells[k];
                if (c < 0) {
                    std::copy(no_value_.begin(), no_value_.end(), pixel);
                    continue;
                }
                uint32_t packed;
                // A code past the end of the cache is computed afresh each time instead of being
                // used as a position.
                if (static_cast<std::size_t>(c) < known_.size()) {
                    uint32_t& slot = known_[static_cast<std::size_t>(c)];
                    if (slot == 0) {
                        const Levels l = colour_of(c);
                        slot = known_bit | static_cast<uint32_t>(l.red & 0xFF) |
                               static_cast<uint32_t>(l.green & 0xFF) << 8 | static_cast<uint32_t>(l.blue & 0xFF) << 16;
                    }
                    packed = slot;
                } else {
                    const Levels l = colour_of(c);
                    packed = static_cast<uint32_t>(l.red & 0xFF) | static_cast<uint32_t>(l.green & 0xFF) << 8 |
                             static_cast<uint32_t>(l.blue & 0xFF) << 16;
                }
                // `packed` has red in its lowest byte, while a bitmap pixel begins with blue, so
                // the bytes are taken from the top down.
                pixel[0] = static_cast<std::byte>((packed >> 16) & 0xFF);
                pixel[1] = static_cast<std::byte>((packed >> 8) & 0xFF);
                pixel[2] = static_cast<std::byte>(packed & 0xFF);
            }
            return;
    }
}

}  // namespace zoradid::imaging

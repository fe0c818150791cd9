// The colouring of a composed row from its cell codes: one-byte cells (palette entries) or
// three-byte cells (blue, green, red), by image style and colour depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "primitives/colour_scale.hpp"

namespace zoradid::imaging {

// Entry 1..225 of a 15 x 15 palette: `slow` of `slow_levels` picks the block of 15 entries,
// `fast` of `fast_levels` the entry within it (slope, shaded and drape palettes).
constexpr int32_t palette_15x15(int32_t slow, int32_t slow_levels, int32_t fast, int32_t fast_levels) {
    return 15 * ((15 * slow) / slow_levels) + (15 * fast) / fast_levels + 1;
}

// Pure white marks a cell without value: a data colour of pure white has its red lowered.
struct Levels {
    int32_t red, green, blue;
};
Levels clear_of_white_by_red(Levels levels);
// Levels 0..255 of a colour 0..1 (truncated).
Levels levels_of(const primitives::Colour& colour);

class RowColouring {
public:
    // `no_value` is the three-byte colour of a cell without value (white or black).
    RowColouring(int32_t style, int32_t colour_depth, int32_t palette_entries, const primitives::UserColourTable& table,
                 std::array<std::byte, 3> no_value);

    // Turns the codes of `cells` (negative: no value) into the bytes of `row`; bytes after
    // the last cell are 0.
    void colour(std::span<const int32_t> cells, std::span<std::byte> row);

private:
    enum class Path { slope_palette, spread, palette_entry, shaded_colour, colour };
    Levels colour_of(int32_t code);

    Path path_;
    int32_t palette_entries_;
    primitives::ColourScale scale_;
    std::array<std::byte, 3> no_value_;
    // Colours already computed, by code; 0 when not yet (a computed colour has bit 24 set).
    std::vector<uint32_t> known_;
};

}  // namespace zoradid::imaging

/*
 * Tabulates the colour index of every slot when a scale is built, so that mapping a grid value
 * later takes one quotient and one lookup.
 */
#include "imaging/render/colour_index.hpp"

#include <algorithm>
#include <cmath>

#include "zoradid32/failure.hpp"

namespace zoradid::imaging {

ColourIndexScale::ColourIndexScale(const StretchRule& rule, float zmin, float zmax, StretchMode mode, bool reversed,
                                   std::span<const int32_t> table)
    : ends_by_value_(rule.ends_by_value),
      zmin_(zmin),
      zmax_(zmax),
      dz_(to_single((static_cast<double>(zmax) - zmin) / (colour_levels - 1))) {
    if (mode == StretchMode::equalised) require(table.size() >= static_cast<std::size_t>(colour_levels));
    const int32_t low = rule.lowest;
    const int32_t high = rule.highest();
    const auto reverse = [&](int32_t i) { return reversed ? low + high - i : i; };
    index_.front() = reverse(low);
    index_.back() = reverse(high);
    // By value, a cell just under zmax can still land in slot 4096; by quotient the inner slots
    // stop at 4095.
    const int32_t inner_last = rule.ends_by_value ? colour_levels : colour_levels - 1;
    for (int32_t i = 1; i <= inner_last; ++i) {
        int32_t k = i;
        if (mode == StretchMode::equalised) {
            k = std::clamp(table[static_cast<std::size_t>(i - 1)], 1, colour_levels) + rule.table_shift;
        } else if (mode == StretchMode::logarithmic) {
            // On the palette scale slot 64 gives 1.806 / 3.612 * 4095 + 1, truncated to 2048.
            k = truncated(std::log10(static_cast<double>(i + rule.log_shift)) / log_top * rule.log_span +
                          rule.log_offset);
        }
        // Clamping comes before reversal, so a reversed index also stays within low..high.
        index_[static_cast<std::size_t>(i)] = reverse(std::clamp(k, low, high));
    }
}

}  // namespace zoradid::imaging

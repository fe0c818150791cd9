// The stretch of grid values onto the colour index scale, shared by the grid renderers.
// They differ in small ways, each a field of StretchRule: where the scale starts, how its
// ends are found, and the shifts of the equalised and logarithmic indices.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "zoradid32/conversions.hpp"

namespace zoradid::imaging {

inline constexpr int32_t colour_levels = 4096;  // indices on the scale
inline constexpr double log_top = 3.61236f;     // just above log10(4096), in single precision

enum class StretchMode { linear, equalised, logarithmic };

struct StretchRule {
    bool by_magnitude;    // |HSTEQU| selects the mode (2 equalised, 3 logarithmic), else HSTEQU = 2 and |HSTEQU| = 3
    int32_t lowest;       // index of the low end: 1 (scale 1..4096) or 0 (scale 0..4095)
    bool ends_by_value;   // ends found by comparing the value with the range, else the quotient
    int32_t table_shift;  // added to an equalisation table entry
    int32_t log_shift;    // added to the index before its logarithm
    double log_span;      // the logarithm, divided by log_top, is scaled to this
    int32_t log_offset;   // and this is added before truncation
    int32_t highest() const { return lowest + colour_levels - 1; }
    // The mode of the stretch code HSTEQU; any other value is linear.
    StretchMode mode(int32_t hstequ) const {
        const int64_t magnitude = hstequ < 0 ? -int64_t{hstequ} : hstequ;
        if (by_magnitude ? magnitude == 2 : hstequ == 2) return StretchMode::equalised;
        return magnitude == 3 ? StretchMode::logarithmic : StretchMode::linear;
    }
};

// Scale 1..4096: the index of a value inside the range is the truncated quotient plus one.
inline constexpr StretchRule palette_stretch{true, 1, true, 0, 0, 4095.0, 1};
// The same with the logarithm reaching 4096.
inline constexpr StretchRule colour_table_stretch{true, 1, true, 0, 0, 4096.0, 1};
// Scale 0..4095: the truncated quotient itself; the table entry of that index less one;
// only HSTEQU = 2 equalises.
inline constexpr StretchRule shaded_stretch{false, 0, false, -1, 1, 4096.0, 0};

// Maps a value with data to its colour index. Everything but the quotient is tabulated
// once per call: slot 0 is the low end, slot colour_levels + 1 the high end (both bypass
// equalisation and logarithm), the slots between are quotient indices.
class ColourIndexScale {
public:
    // `table` is the equalisation table (4096 entries), read in StretchMode::equalised only;
    // its entries are clamped to 1..4096.
    ColourIndexScale(const StretchRule& rule, float zmin, float zmax, StretchMode mode, bool reversed,
                     std::span<const int32_t> table);

    static constexpr int32_t slots = colour_levels + 2;

    // The slot of a value with data (not NaN). The quotient is formed in double precision;
    // a range so narrow or so wide that it is not finite falls to the ends.
    int32_t slot(float z) const { return ends_by_value_ ? slot_by_value(z) : slot_by_quotient(z); }
    // Ends where the value reaches the range's ends (scale 1..4096).
    int32_t slot_by_value(float z) const {
        if (z <= zmin_) return 0;
        if (z >= zmax_) return slots - 1;
        const double q = (static_cast<double>(z) - zmin_) / dz_;
        return q >= 0.0 && q < colour_levels - 1 ? static_cast<int32_t>(q) + 1 : (q >= 0.0 ? colour_levels : 1);
    }
    // Ends where the quotient leaves 1..4096 (scale 0..4095); a NaN quotient gives slot 1. The
    // choices are made between reals and the one truncation comes last, so that a loop over
    // a row vectorises.
    int32_t slot_by_quotient(float z) const {
        const double q = (static_cast<double>(z) - zmin_) / dz_;
        const double inner = q < colour_levels - 1 ? q : colour_levels - 1;
        const double slot = q < 1.0 ? 0.0 : (q >= colour_levels ? slots - 1.0 : (q == q ? inner : 1.0));
        return static_cast<int32_t>(slot);
    }
    // The colour index of a slot.
    int32_t index_of_slot(int32_t slot) const { return index_[static_cast<std::size_t>(slot)]; }
    int32_t index(float z) const { return index_of_slot(slot(z)); }

private:
    bool ends_by_value_;
    double zmin_;
    double zmax_;
    double dz_;
    std::array<int32_t, slots> index_{};
};

}  // namespace zoradid::imaging

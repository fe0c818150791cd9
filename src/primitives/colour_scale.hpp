// Colour scales: a value on 0..1 becomes a colour, on a built-in scale or through the
// host's colour table.
#pragma once

#include <cstdint>

#include "primitives/colour_models.hpp"

namespace zoradid::primitives {

inline constexpr int32_t colour_table_rows = 4096;  // rows of the host's COLTAB

// The host's user colour table: COLTAB, 4096 rows by red, green, blue (0..1) stored column by
// column, with NCOLTAB rows in use spread evenly over the values 0..1. Only read.
class UserColourTable {
public:
    constexpr UserColourTable() = default;  // no table: the built-in scales apply
    // `values` holds 4096 x 3 reals or is null; `rows` is NCOLTAB. Below 1 means no table,
    // above 4096 counts as 4096.
    UserColourTable(const float* values, int32_t rows);

    // Rows in use: 0 (no table) or 1..4096.
    int32_t rows() const { return rows_; }
    // Row `row` (1..4096) as stored, whatever `rows()` holds; black when there is no storage
    // or the row lies outside 1..4096.
    Colour row(int32_t row) const;

private:
    const float* values_ = nullptr;
    int32_t rows_ = 0;
};

// One colour scale chosen by an image style code, ready to colour any number of values.
// The choice of scale is made here, once; calling it only computes.
class ColourScale {
public:
    // `style` is ICOLGR, `contrast` the exponent CONTR applied to the shade (1 = none).
    ColourScale(int32_t style, const UserColourTable& table, float contrast = 1.0f);

    // The colour of `value` (0..1 on the scale, above 1 counts as 1; -1 up to 0 is white,
    // below -1 black, NaN white) under `shade` (-1..1, 0 unshaded; read by the shaded scales
    // of styles 5, -5, 6 and -6 only). Every component is clamped to 0..1.
    Colour operator()(float value, float shade = 0.0f) const;

    enum class Kind {
        colour_cube,
        grey,
        eight_colour,
        shaded_band,
        shaded_table,
        blue_white_red,
        table,
        six_band,
        four_band
    };
    Kind kind() const { return kind_; }

private:
    Kind kind_;
    UserColourTable table_;
    float contrast_;
};

// CLCRGB: the colour of one value, as ColourScale(ICOLGR, table, CONTR)(RVAL, GREYSC).
Colour CLCRGB(float RVAL, float GREYSC, float CONTR, int32_t ICOLGR, const UserColourTable& table);

// Cube level digit: 0 below 0, 1 above 5, else IRGB/5.
float CVAL(int32_t IRGB);

}  // namespace zoradid::primitives

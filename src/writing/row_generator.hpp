// The row generator: one output row built from up to three native grids (their values) or
// from their derivative files (sun-shading intensities 0..1).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/file.hpp"
#include "primitives/sun.hpp"
#include "zoradid32/descriptor.hpp"

namespace zoradid::writing {

class ResampledRows;

// One input position: a native grid, its derivative file and its descriptor.
struct GridSlot {
    bool used = false;
    platform::Handle grid;        // open native grid file (value pass)
    platform::Handle derivative;  // open derivative file (intensity pass)
    Descriptor<float> descriptor;
    float base_offset = 0;  // added to every value taken from the grid
};

struct RowGeneratorSetup {
    int32_t style = 0;       // image style; 6 drapes the other grids over the primary one
    int32_t first_grid = 1;  // slot of the primary grid of style 6
    float z_null = null_value;
    std::array<GridSlot, 3> slots;
    float view_south = 0, view_north = 0;  // rows outside stay empty
    primitives::SunVector sun;
    std::array<float, 64> slope_sines{};  // sine of the slope of each slope index 0..63
    bool resample = false;                // values sampled at the output spacing from the first used grid
};

// One output row: values (S_WORK), drape values of style 6 (T_WORK), cell states.
struct OutputRow {
    std::vector<float> values;
    std::vector<float> drape;
    std::vector<int32_t> cells;  // 0 the cell has a value, -1 it has none
    explicit OutputRow(int32_t nx)
        : values(static_cast<std::size_t>(nx)), drape(values.size()), cells(values.size(), -1) {}
};

// Rows of one native grid, read several at once while the rows asked for follow each other
// (northwards or southwards): a read per row costs more than the row's bytes. Any other row,
// and a row the file holds only in part, is read alone by GRDRDL, with its statuses.
class NativeRowBlock {
public:
    // Puts row `line` of the grid into `row`, as GRDRDL does; throws Failure{-1} when it fails.
    void read(platform::Handle grid, const GridIntegers& igr, int32_t line, std::span<float> row);

private:
    std::unique_ptr<float[]> rows_;
    std::size_t capacity_ = 0;  // rows the block can hold
    int32_t first_ = 0;         // first row held
    int32_t held_ = 0;          // rows held whole
    int32_t last_ = 0;          // row asked for last
};

// Tolerance, in cells, within which a grid position counts as the whole cell number.
double position_tolerance(const Descriptor<float>& grid, double spacing);

class RowGenerator {
public:
    RowGenerator(const RowGeneratorSetup& setup, float x_min, float dx, int32_t nx);
    ~RowGenerator();
    RowGenerator(const RowGenerator&) = delete;
    RowGenerator& operator=(const RowGenerator&) = delete;

    // Fills `row` for the output row at height `y`; throws Failure{-1} when a read fails.
    void values(float y, OutputRow& row);
    void intensities(float y, OutputRow& row);

private:
    struct SlotPlan {
        int32_t column_offset = 0;  // input column of output cell 0
        double tolerance_y = 0;     // cells
        bool usable = false;
    };
    // The output cells first..last - 1 that take input column column_offset + K + 1.
    struct SlotCells {
        int64_t first, last;
        int32_t column_offset;
    };
    // Calls each(k, slot, line, cells) for every used slot k (in order) with a row for y.
    template <class EachSlot>
    void for_each_slot_row(float y, EachSlot&& each) const;
    bool in_view(float y) const;
    int32_t input_row(const GridSlot& slot, const SlotPlan& plan, float y) const;
    // Cells from..to - 1 without a value; clear() empties the whole row.
    void empty(OutputRow& row, std::size_t from, std::size_t to) const;
    void clear(OutputRow& row) const;

    RowGeneratorSetup setup_;
    float x_min_;
    float dx_;
    int32_t nx_;
    std::array<SlotPlan, 3> plans_{};
    double view_margin_ = 0;
    std::vector<float> input_;
    std::array<NativeRowBlock, 3> blocks_;  // one per slot
    std::vector<int16_t> slopes_x_, slopes_y_;
    std::unique_ptr<primitives::IlluminationTable> illumination_;
    std::unique_ptr<ResampledRows> resampler_;
};

}  // namespace zoradid::writing

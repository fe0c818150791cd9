/*
 * Builds output rows one at a time, either from the native grids of up to three slots or from
 * their derivative files. The constructor finds for each slot the input column under the first
 * output cell; every row then goes through for_each_slot_row, which finds the input row and the
 * cells it covers. Slots are visited in order and a cell keeps the first value it gets, but under
 * the drape style the other grids set the drape of cells that have a value, or empty them.
 * Resampled values take a path of their own through ResampledRows.
 */
#include "writing/row_generator.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <span>

#include "primitives/palette.hpp"
#include "reading/native_grid.hpp"
#include "reading/rows/row_access.hpp"
#include "writing/resampled_rows.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::writing {
namespace {

// A quotient within `tolerance` of a whole number is taken as that number, so that
// positions computed in single precision do not fall into the cell before.
double snapped(double quotient, double tolerance) {
    // With a tolerance of 0.001, 6.9996 becomes 7, while 6.99 stays as it is and is later
    // truncated to 6.
    const double whole = std::round(quotient);
    return std::fabs(quotient - whole) <= tolerance ? whole : quotient;
}

bool usable_spacing(float spacing) { return std::isfinite(spacing) && spacing != 0.0f; }

// The first grid over a row sets each of its cells: the grid's value plus `offset` where the
// grid has one, else the null value (what take_values gives over cells that have none yet,
// without emptying them first). A bit mask rather than a branch, as below.
void assign_values(std::span<const float> input, float offset, float z_null, std::span<float> values,
                   std::span<int32_t> states) {
    const auto null = std::bit_cast<int32_t>(z_null);
    for (std::size_t c = 0; c < input.size(); ++c) {
        const float v = input[c];
        // The comparison is false for NaN too, so such a cell counts as one without a value. As a
        // mask, -1 has all bits set and 0 has none.
        const int32_t take = v > null_threshold ? -1 : 0;
        const auto taken = std::bit_cast<int32_t>(v + offset);
        values[c] = std::bit_cast<float>((taken & take) | (null & ~take));
        states[c] = ~take;
    }
}

// Cells without a value take the grid's value plus `offset` where the grid has one. The choice
// is a bit mask rather than a branch, so that the loop runs in vector registers.
void take_values(std::span<const float> input, float offset, std::span<float> values, std::span<int32_t> states) {
    for (std::size_t c = 0; c < input.size(); ++c) {
        const float v = input[c];
        const int32_t state = states[c];
        const int32_t take = (v > null_threshold ? -1 : 0) & (state == -1 ? -1 : 0);
        const auto taken = std::bit_cast<int32_t>(v + offset);
        const auto kept = std::bit_cast<int32_t>(values[c]);
        values[c] = std::bit_cast<float>((taken & take) | (kept & ~take));
        states[c] = state & ~take;
    }
}

// A draped grid over cells that have a value: its value plus `offset` as the drape where it
// has one; where it has none, the cell loses its value.
void drape_over(std::span<const float> input, float offset, std::span<float> values, std::span<float> drape,
                std::span<int32_t> states, float z_null) {
    for (std::size_t c = 0; c < input.size(); ++c) {
        // A cell without a value is passed over, so its drape stays as it was.
        if (states[c] != 0) continue;
        const float v = input[c];
        if (v > null_threshold) {
            drape[c] = v + offset;
        } else {
            values[c] = z_null;
            states[c] = -1;
        }
    }
}

}  // namespace

// Serves the row from the block held if it can, else reads a new block when the requests run in
// sequence, else leaves the single row to GRDRDL. Held rows are known by line number alone, so one
// block must stay with one grid.
void NativeRowBlock::read(platform::Handle grid, const GridIntegers& igr, int32_t line, std::span<float> row) {
    // Bytes of one block: a few hundred kilobytes, so that its rows stay in the caches.
    constexpr int64_t block_bytes = int64_t{1} << 18;
    // last_ moves on even when the row comes from the block, so that a run of rows is still
    // recognised when the block is used up.
    const int32_t previous = last_;
    last_ = line;
    const int64_t n = igr.file_columns;
    const auto width = static_cast<std::size_t>(n);
    const auto served = [&] {
        if (line < first_ || line >= first_ + held_) return false;
        std::copy_n(rows_.get() + static_cast<std::size_t>(line - first_) * width, width, row.begin());
        return true;
    };
    const bool fits = n > 0 && n <= static_cast<int64_t>(row.size()) && line >= 1 && line <= igr.file_rows;
    if (fits && served()) return;
    // A grid of 1000 columns gets 262144 / 4000 = 65 rows a block. Without fits, n may be 0, so
    // the division is skipped and the request goes to GRDRDL.
    const int64_t per_block = fits ? block_bytes / (4 * n) : 0;
    const bool follows = previous != 0 && (line == previous + 1 || line == previous - 1);
    if (follows && per_block >= 2) {
        // The block reaches ahead in the direction of travel: at 65 rows a block, row 100 loads
        // 36..100 when asked for after 101, and 100..164 after 99, within the limits of the grid.
        const bool northwards = line == previous - 1;
        const int64_t from = northwards ? std::max<int64_t>(1, line - per_block + 1) : line;
        const int64_t to = northwards ? line : std::min<int64_t>(igr.file_rows, line + per_block - 1);
        if (capacity_ < static_cast<std::size_t>(per_block)) {
            capacity_ = static_cast<std::size_t>(per_block);
            rows_ = std::make_unique_for_overwrite<float[]>(capacity_ * width);
        }
        const auto count = static_cast<std::size_t>(to - from + 1);
        const auto bytes = std::as_writable_bytes(std::span(rows_.get(), count * width));
        const int64_t got = grid.read_at(reading::native_row_offset(from, n), bytes);
        require(got >= 0);
        first_ = static_cast<int32_t>(from);
        // After a short read only whole rows count: 10000 bytes at 1000 columns hold 2. If the
        // wanted row is not among them, control goes on to GRDRDL.
        held_ = static_cast<int32_t>(static_cast<std::size_t>(got) / (4 * width));
        if (served()) return;
    }
    int32_t status = 0;
    reading::GRDRDL(grid, igr, line, row, status);
    require(status == 0);
}

double position_tolerance(const Descriptor<float>& grid, double spacing) {
    const auto& r = grid.reals;
    float largest = 0;
    for (const float v : {r.file_x_min, r.file_x_max, r.file_y_min, r.file_y_max}) {
        if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
    }
    // The distance between neighbouring floats at the largest coordinate, 0.03125 near 500000.
    // With a spacing of 50, twice that makes a tolerance of 0.00125 cells.
    const double gap = static_cast<double>(std::nextafter(largest, std::numeric_limits<float>::infinity()) - largest);
    const double t = spacing != 0 ? 2.0 * gap / std::fabs(spacing) : 0.4;
    // The upper limit stays below 0.5, so a position midway between two cells is not snapped to
    // either.
    return std::clamp(t, 0.001, 0.4);
}

RowGenerator::RowGenerator(const RowGeneratorSetup& setup, float x_min, float dx, int32_t nx)
    : setup_(setup), x_min_(x_min), dx_(dx), nx_(std::max(nx, 0)) {
    int32_t widest = 0;
    for (std::size_t k = 0; k < setup_.slots.size(); ++k) {
        const GridSlot& slot = setup_.slots[k];
        if (!slot.used) continue;
        const auto& r = slot.descriptor.reals;
        SlotPlan& plan = plans_[k];
        // The spacings are divisors and the corner is the origin of every position, so
        // for_each_slot_row passes over a slot where one of them cannot be used.
        plan.usable = usable_spacing(r.file_cell_x) && usable_spacing(r.file_cell_y) && std::isfinite(r.file_x_min) &&
                      std::isfinite(r.file_y_max);
        if (!plan.usable) continue;
        const double tx = position_tolerance(slot.descriptor, r.file_cell_x);
        plan.tolerance_y = position_tolerance(slot.descriptor, r.file_cell_y);
        // With x_min 1150, a grid starting at 1000 and cells of 50, the offset is 3 and output
        // cell 0 takes input column 4. From there the columns go one to one; dx_ serves the
        // resampler only.
        const double columns = (static_cast<double>(x_min) - r.file_x_min) / r.file_cell_x;
        plan.column_offset = truncated(snapped(columns, tx));
        // The tolerance in cells times the cell size is a distance. in_view allows the largest
        // one, so that rounding does not drop a row on the edge of the view.
        view_margin_ = std::max(view_margin_, plan.tolerance_y * std::fabs(static_cast<double>(r.file_cell_y)));
        widest = std::max(widest, slot.descriptor.ints.file_columns);
    }
    // All slots read into this one buffer, so it has the width of the widest usable grid.
    input_.resize(static_cast<std::size_t>(widest));
    if (setup_.resample) {
        const auto first =
            std::find_if(setup_.slots.begin(), setup_.slots.end(), [](const GridSlot& s) { return s.used; });
        if (first != setup_.slots.end()) resampler_ = std::make_unique<ResampledRows>(*first);
    }
}

// Defined here, where ResampledRows is complete, as unique_ptr needs to delete it; the header only
// declares the name.
RowGenerator::~RowGenerator() = default;

bool RowGenerator::in_view(float y) const {
    const double v = y;
    return v >= setup_.view_south - view_margin_ && v <= setup_.view_north + view_margin_;
}

int32_t RowGenerator::input_row(const GridSlot& slot, const SlotPlan& plan, float y) const {
    const auto& r = slot.descriptor.reals;
    // Row 1 lies at file_y_max: with a maximum of 5000 and cells of 50, y 4900 gives row 3. Rows
    // count from 1, which leaves 0 free to mean that the grid has no row there.
    const double rows = (static_cast<double>(r.file_y_max) - y) / r.file_cell_y + 1.0;
    const int32_t line = truncated(snapped(rows, plan.tolerance_y));
    return line >= 1 && line <= slot.descriptor.ints.file_rows ? line : 0;
}

void RowGenerator::empty(OutputRow& row, std::size_t from, std::size_t to) const {
    std::fill(row.cells.begin() + static_cast<std::ptrdiff_t>(from),
              row.cells.begin() + static_cast<std::ptrdiff_t>(to), -1);
    std::fill(row.values.begin() + static_cast<std::ptrdiff_t>(from),
              row.values.begin() + static_cast<std::ptrdiff_t>(to), setup_.z_null);
}

void RowGenerator::clear(OutputRow& row) const {
    empty(row, 0, row.values.size());
    // Only the drape style reads the drape values.
    if (setup_.style == primitives::image_style::drape) std::fill(row.drape.begin(), row.drape.end(), setup_.z_null);
}

template <class EachSlot>
void RowGenerator::for_each_slot_row(float y, EachSlot&& each) const {
    for (std::size_t k = 0; k < setup_.slots.size(); ++k) {
        const GridSlot& slot = setup_.slots[k];
        const SlotPlan& plan = plans_[k];
        if (!slot.used || !plan.usable) continue;
        const int32_t line = input_row(slot, plan, y);
        if (line == 0) continue;
        // Output cell K (from 0) takes input column column_offset + K + 1 where it exists.
        const int64_t columns = slot.descriptor.ints.file_columns;
        // With 10 columns and 20 output cells, an offset of 3 covers cells 0..6 and an offset of
        // -2 covers cells 2..11. A grid beside the window gives last <= first, which callers must
        // expect.
        const SlotCells cells{std::max<int64_t>(0, -int64_t{plan.column_offset}),
                              std::min<int64_t>(nx_, columns - plan.column_offset), plan.column_offset};
        each(k, slot, line, cells);
    }
}

void RowGenerator::values(float y, OutputRow& row) {
    if (resampler_) {
        resampler_->row(y, x_min_, dx_, setup_.z_null, row.values);
        return;
    }
    if (!in_view(y)) {
        clear(row);
        return;
    }
    const bool drape_style = setup_.style == primitives::image_style::drape;
    if (drape_style) std::fill(row.drape.begin(), row.drape.end(), setup_.z_null);
    bool filled = false;  // whether every cell of the row holds a value or is emptied
    for_each_slot_row(y, [&](std::size_t k, const GridSlot& slot, int32_t line, const SlotCells& cells) {
        blocks_[k].read(slot.grid, slot.descriptor.ints, line, input_);
        // Slots count from 0 here but first_grid counts from 1.
        const bool drapes = drape_style && static_cast<int32_t>(k) + 1 != setup_.first_grid;
        if (cells.last <= cells.first) return;
        const auto first = static_cast<std::size_t>(cells.first);
        const auto count = static_cast<std::size_t>(cells.last - cells.first);
        const auto input =
            std::span<const float>(input_).subspan(static_cast<std::size_t>(cells.first + cells.column_offset), count);
        const auto values = std::span(row.values).subspan(first, count);
        const auto states = std::span(row.cells).subspan(first, count);
        if (!filled && !drapes) {
            // The first grid sets its cells; only those beyond its columns are emptied.
            empty(row, 0, first);
            empty(row, first + count, row.values.size());
            assign_values(input, slot.base_offset, setup_.z_null, values, states);
            filled = true;
            return;
        }
        // Reached unfilled when a draping slot comes before any other. The caller may reuse the
        // row, so old values and states must go before drape_over tests them.
        if (!filled) empty(row, 0, row.values.size());
        filled = true;
        if (drapes) {
            drape_over(input, slot.base_offset, values, std::span(row.drape).subspan(first, count), states,
                       setup_.z_null);
        } else {
            take_values(input, slot.base_offset, values, states);
        }
    });
    // No slot covered a cell at this height, so the row is emptied here instead of keeping what it
    // held before.
    if (!filled) empty(row, 0, row.values.size());
}

void RowGenerator::intensities(float y, OutputRow& row) {
    clear(row);
    if (!in_view(y)) return;
    // Made on the first call, so a generator used for values alone does not build the table or the
    // slope buffers.
    if (!illumination_) {
        illumination_ = std::make_unique<primitives::IlluminationTable>(setup_.sun, setup_.slope_sines);
        slopes_x_.resize(input_.size());
        slopes_y_.resize(input_.size());
    }
    for_each_slot_row(y, [&](std::size_t, const GridSlot& slot, int32_t line, const SlotCells& cells) {
        int32_t status = 0;
        reading::DRVRDL(slot.derivative, slot.descriptor.ints, line, slopes_x_, slopes_y_, status);
        require(status == 0);
        for (int64_t K = cells.first; K < cells.last; ++K) {
            const auto c = static_cast<std::size_t>(K);
            const auto at = static_cast<std::size_t>(K + cells.column_offset);
            // An earlier slot keeps its cell, and a slope code of 0 or less leaves the cell empty
            // for a later one.
            if (row.cells[c] != -1 || slopes_x_[at] <= 0) continue;
            // Slope codes 1..255 stand for slope indices 0..63.
            row.values[c] = illumination_->at(slopes_x_[at] / 4, slopes_y_[at] / 4);
            row.cells[c] = 0;
        }
    });
}

}  // namespace zoradid::writing

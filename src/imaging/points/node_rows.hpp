// The stored rows of a grid for the point interpolators: from the caller's array, or from a
// native grid file through a small cache of whole rows, so that points along a row (or points
// visited in row order) read each grid row once instead of seeking per node.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "imaging/points/point_grid.hpp"
#include "imaging/points/point_values.hpp"
#include "imaging/rows/grid_rows.hpp"

namespace zoradid::imaging {

// The least recently used of a few cached rows makes room for the next: points visited by
// rows touch their rows at random columns, which is quicker on a copy of the row at hand
// than on the whole grid. Rows come from `Source::read(p, values)`.
template <class Source>
class CachedRows {
public:
    CachedRows(Source source, int32_t columns) : source_(std::move(source)) {
        for (Slot& slot : slots_) slot.values.resize(buffer_length<float>(columns));
    }
    // Stored row p (0..rows - 1); valid until `slots - 4` further distinct rows are asked for.
    const float* row(int32_t p) {
        for (Slot& slot : slots_)
            if (slot.row == p) {
                slot.used = ++clock_;
                return slot.values.data();
            }
        Slot& slot = *std::min_element(slots_.begin(), slots_.end(),
                                       [](const Slot& a, const Slot& b) { return a.used < b.used; });
        slot.row = -1;
        source_.read(p, slot.values);
        slot.row = p;
        slot.used = ++clock_;
        return slot.values.data();
    }

private:
    static constexpr int slots = 8;
    struct Slot {
        int32_t row = -1;
        uint64_t used = 0;
        std::vector<float> values;
    };
    Source source_;
    std::array<Slot, slots> slots_;
    uint64_t clock_ = 0;
};

// Rows of the caller's array of `columns` x `rows` values, stored row p (from 0) at
// values + p * columns.
struct ArraySource {
    const float* values;
    void read(int32_t p, std::span<float> row) const {
        const float* first = values + static_cast<std::size_t>(p) * row.size();
        std::copy(first, first + row.size(), row.begin());
    }
};

// Rows of a native grid file; opening checks that the file holds every row (throws -1
// otherwise), and a row that cannot be read throws -1.
class FileSource {
public:
    FileSource(std::string_view name, int32_t columns, int32_t rows) : file_(name, columns, rows) {}
    void read(int32_t p, std::span<float> row) const { file_.read_stored(p + 1, row); }

private:
    GridRows file_;
};

class ArrayRows : public CachedRows<ArraySource> {
public:
    ArrayRows(const float* values, int32_t columns) : CachedRows({values}, columns) {}
};

class CachedFileRows : public CachedRows<FileSource> {
public:
    CachedFileRows(std::string_view name, int32_t columns, int32_t rows)
        : CachedRows(FileSource(name, columns, rows), columns) {}
};

// Calls `use(rows)` with the stored rows of the grid as the source gives them: the caller's
// array, or the named native grid file (checked to hold the grid, else -1 is thrown).
template <class Use>
void with_rows(const NodeSource& source, const PointGrid& grid, Use use) {
    if (source.from_file) {
        CachedFileRows rows(source.name, grid.columns, grid.rows);
        use(rows);
    } else {
        ArrayRows rows(source.values.data(), grid.columns);
        use(rows);
    }
}

// Values at many points, visited by the row each falls in (a counting sort over the grid's
// rows, a chunk of points at a time) so that the rows a point needs are at hand: in the row
// cache of a file, in the processor's caches for an array. The points of a chunk are copied
// in that order, so that the interpolation reads them one after another, and each takes its
// value in its copy; a last pass in the caller's order collects the values. Until then the
// caller's z holds each point's row: fresh pages are slow to obtain on 32-bit hosts, whose
// heaps return large blocks to the system, so the copies are all that is allocated. A point
// outside the grid is not visited (its z is set to the null value);
// `points.row_values(r, points)` gives the values of the points whose nearest node lies on
// row r (from the south).
template <class Points>
void values_by_rows(const PointGrid& grid, std::span<const float> x, std::span<const float> y, std::span<float> z,
                    Points& points) {
    const auto rows = static_cast<std::size_t>(grid.rows);
    constexpr std::size_t chunk = std::size_t{1} << 20;
    // next[r + 2] counts row r's points; summed, next[r + 1] is where the next of them is
    // copied, and once all are, next[r] is where they start and then where the next value is.
    std::vector<int32_t> next(rows + 2);
    // Cleared first, in order: a 32-bit host's fresh pages then arrive one after another rather
    // than at the scattered places the copies go to.
    const auto sorted = std::make_unique<RowPoint[]>(std::min(chunk, z.size()));
    for (std::size_t first = 0; first < z.size(); first += chunk) {
        const std::size_t n = std::min(chunk, z.size() - first);
        const std::span<float> row_of = z.subspan(first, n);
        // The rows are kept as bytes: a float copy need not keep a NaN's bits.
        const auto put_row = [&](std::size_t i, int32_t r) { std::memcpy(&row_of[i], &r, sizeof r); };
        const auto row = [&](std::size_t i) {
            int32_t r = 0;
            std::memcpy(&r, &row_of[i], sizeof r);
            return r;
        };
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t i = 0; i < n; ++i) {
            const int32_t r = grid.nearest_row(x[first + i], y[first + i]);
            put_row(i, r);
            if (r >= 0) ++next[static_cast<std::size_t>(r) + 2];
        }
        for (std::size_t r = 2; r < next.size(); ++r) next[r] += next[r - 1];
        for (std::size_t i = 0; i < n; ++i)
            if (const int32_t r = row(i); r >= 0)
                sorted[static_cast<std::size_t>(next[static_cast<std::size_t>(r) + 1]++)] = {{x[first + i]},
                                                                                             y[first + i]};
        try {
            // Row r's points now lie from next[r] to next[r + 1].
            for (std::size_t r = 0; r < rows; ++r)
                if (const auto from = static_cast<std::size_t>(next[r]), to = static_cast<std::size_t>(next[r + 1]);
                    from < to)
                    points.row_values(static_cast<int32_t>(r), std::span(sorted.get() + from, to - from));
        } catch (...) {
            std::fill(row_of.begin(), row_of.end(), null_value);
            throw;
        }
        for (std::size_t i = 0; i < n; ++i) {
            const int32_t r = row(i);
            row_of[i] =
                r >= 0 ? sorted[static_cast<std::size_t>(next[static_cast<std::size_t>(r)]++)].value : null_value;
        }
    }
}

}  // namespace zoradid::imaging

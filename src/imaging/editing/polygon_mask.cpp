#include "imaging/editing/polygon_mask.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/rows/record_band.hpp"
#include "imaging/vector_width.hpp"
#include "platform/file.hpp"
#include "primitives/polygon.hpp"
#include "reading/native_grid.hpp"

namespace zoradid::imaging {
namespace {

// The point test's answers along one grid row, all at once. Along a row the height t is
// fixed and x rises (or falls) with the node index, and every part of the test is monotone
// in x: the box sides, each edge's signed distance a x + b t + c (computed as the test
// computes it), the ends of each edge's range. Each part is thus a run of nodes found by
// bisection, and the answers follow from counts over those runs: the cost per row is the
// edges times the logarithm of the row length, not the edges times the nodes.
class RowClassifier {
public:
    RowClassifier(int32_t corners, std::span<const double> table, float tolerance, std::span<const float> xs)
        : polygon_(corners, table), eps_(tolerance), xs_(xs), on_(xs.size() + 1), positive_(xs.size() + 1) {}

    // inside[i] = INPOLY(xs[i], t).
    void classify(float t, std::vector<uint8_t>& inside) {
        const std::size_t n = xs_.size();
        std::fill(inside.begin(), inside.end(), uint8_t{0});
        if (polygon_.empty() || n == 0) return;
        const auto complement = static_cast<uint8_t>(polygon_.complement());
        const double tt = t;
        const primitives::PolygonBox box = polygon_.box();
        if (tt < box.y_min - eps_ || tt > box.y_max + eps_) {  // outside the widened box
            std::fill(inside.begin(), inside.end(), complement);
            return;
        }
        // Nodes inside the widened box across.
        const Run box_run = both(where([&](double s) { return !(s < box.x_min - eps_); }),
                                 where([&](double s) { return !(s > box.x_max + eps_); }));

        // The boundary band: nodes within eps of an edge, inside the strict box.
        std::fill(on_.begin(), on_.end(), 0);
        if (!(tt < box.y_min || tt > box.y_max)) {
            const Run strict = both(where([&](double s) { return !(s < box.x_min); }),
                                    where([&](double s) { return !(s > box.x_max); }));
            for (int32_t k = 0; k < polygon_.edge_count(); ++k) {
                const primitives::PolygonEdge e = polygon_.edge(k);
                if (!e.flattened() && !(e.low <= tt && tt <= e.high)) continue;
                const auto distance = [&](double s) { return e.a * s + e.b * tt + e.c; };
                Run band = both(where([&](double s) { return distance(s) >= -eps_; }),
                                where([&](double s) { return distance(s) <= eps_; }));
                if (e.flattened() && band.first < band.last)
                    band = both(band, both(where([&](double s) { return e.low <= s; }),
                                           where([&](double s) { return s <= e.high; })));
                add(on_, both(band, strict));
            }
        }

        // Winding counts: at t, or just above it when a level edge makes the count odd there.
        int32_t counted = count_crossings(tt);
        if (counted % 2 != 0) counted = count_crossings(tt + eps_);

        // A node off the band is inside when its winding 2 positive - counted is even and not
        // zero: even exactly when `counted` is, and zero where positive is half of it.
        const bool even = counted % 2 == 0;
        const int32_t half = counted / 2;
        int32_t on = 0, positive = 0;
        for (std::size_t i = 0; i < n; ++i) {
            on += on_[i];
            positive += positive_[i];
            const bool in = i >= box_run.first && i < box_run.last && (on > 0 || (even && positive != half));
            inside[i] = static_cast<uint8_t>(in) ^ complement;
        }
    }

private:
    struct Run {
        std::size_t first, last;  // nodes first..last - 1
    };
    static Run both(Run a, Run b) {
        const Run r{std::max(a.first, b.first), std::min(a.last, b.last)};
        return r.first < r.last ? r : Run{0, 0};
    }
    static void add(std::vector<int32_t>& counts, Run r) {
        if (r.first >= r.last) return;
        ++counts[r.first];
        --counts[r.last];
    }

    // The nodes where a predicate of x holds that is monotone along the row (false then true,
    // or true then false): a run at one end, found by bisection.
    template <class Predicate>
    Run where(Predicate holds) const {
        const std::size_t n = xs_.size();
        const bool first = holds(static_cast<double>(xs_[0]));
        if (first == holds(static_cast<double>(xs_[n - 1]))) return first ? Run{0, n} : Run{0, 0};
        std::size_t low = 0, high = n - 1;  // holds(low) == first, holds(high) != first
        while (high - low > 1) {
            const std::size_t middle = low + (high - low) / 2;
            (holds(static_cast<double>(xs_[middle])) == first ? low : high) = middle;
        }
        return first ? Run{0, high} : Run{high, n};
    }

    // Counts the regular edges whose half-open y-range holds `height`, and for each node how
    // many of them lie more than eps to its left (a positive distance).
    int32_t count_crossings(double height) {
        std::fill(positive_.begin(), positive_.end(), 0);
        int32_t counted = 0;
        for (int32_t k = 0; k < polygon_.edge_count(); ++k) {
            const primitives::PolygonEdge e = polygon_.edge(k);
            if (e.flattened() || !(e.low <= height && height < e.high)) continue;
            ++counted;
            add(positive_, where([&](double s) { return e.a * s + e.b * height + e.c > eps_; }));
        }
        return counted;
    }

    primitives::PolygonTable polygon_;
    double eps_;
    std::span<const float> xs_;
    std::vector<int32_t> on_;        // changes of the band count along the row
    std::vector<int32_t> positive_;  // changes of the positive crossing count
};

// Sets to `null` the nodes of a row above it whose answer is `masked`; returns whether any
// changed. Nodes at or below the null value are neither tested nor changed.
ZORADID_VECTOR_LOOP bool mask_row(std::span<float> row, std::span<const uint8_t> inside, float null, bool masked) {
    const auto answer = static_cast<uint8_t>(masked);  // the answers are 0 and 1
    uint8_t changed = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Without a branch, so that the loop vectorises.
        const auto hit =
            static_cast<uint8_t>(static_cast<uint8_t>(row[i] > null) & static_cast<uint8_t>(inside[i] == answer));
        row[i] = hit != 0 ? null : row[i];
        changed |= hit;
    }
    return changed != 0;
}

// Writes back the changed rows of a band that starts at row `first`, a run of neighbours at
// a time; unchanged rows are not written.
void write_changed_runs(const platform::File& file, int64_t first, int32_t nx, std::span<const float> rows,
                        std::span<const uint8_t> changed) {
    const std::size_t row_length = rows.size() / changed.size();
    for (std::size_t k = 0; k < changed.size();) {
        if (changed[k] == 0) {
            ++k;
            continue;
        }
        std::size_t end = k + 1;
        while (end < changed.size() && changed[end] != 0) ++end;
        const auto run = rows.subspan(k * row_length, (end - k) * row_length);
        file.write_all(reading::native_row_offset(first + static_cast<int64_t>(k), nx), std::as_bytes(run));
        k = end;
    }
}

}  // namespace

void GRDMSK(std::string_view name, const GridIntegers& igr, const GridReals<float>& rgr, int32_t mode,
            const MaskPolygon& polygon) {
    require(!name.empty());
    const int32_t nx = igr.columns, ny = igr.rows;
    const std::size_t row_length = buffer_length<float>(nx);
    require(ny >= 0);
    auto file = platform::File::open_or_fail(name, status::failed, platform::Access::read_write);
    require(file.size() >= reading::native_row_offset(int64_t{ny} + 1, nx));
    // Only -1 (inside) or 0 (outside) can equal 1 - mode: other modes mask nothing.
    if ((mode != mask_outside && mode != mask_inside) || nx == 0) {
        require(file.close());
        return;
    }
    const bool mask_when_inside = mode == mask_inside;
    const float null = rgr.file_null;

    std::vector<float> xs(row_length);
    for (int32_t i = 0; i < nx; ++i)
        xs[static_cast<std::size_t>(i)] =
            static_cast<float>(static_cast<double>(rgr.x_min) + static_cast<double>(i) * rgr.cell_x);
    RowClassifier shape(polygon.corners, polygon.table, polygon.tolerance, xs);
    std::vector<uint8_t> inside(row_length);

    // The rows are read a band at a time, and each run of changed rows goes back in one write.
    const int64_t band_rows =
        std::clamp<int64_t>(static_cast<int64_t>(record_band_bytes) / (int64_t{4} * nx), 1, std::max(ny, 1));
    std::vector<float> band(buffer_length<float>(band_rows * nx));
    std::vector<uint8_t> changed(static_cast<std::size_t>(band_rows));
    for (int64_t first = 1; first <= ny; first += band_rows) {
        const int64_t count = std::min<int64_t>(band_rows, ny - first + 1);
        const auto rows = std::span<float>(band).first(static_cast<std::size_t>(count) * row_length);
        require(file.handle().read_at(reading::native_row_offset(first, nx), rows) ==
                static_cast<int64_t>(rows.size_bytes()));
        for (int64_t k = 0; k < count; ++k) {
            const int64_t r = first + k;
            const int64_t from_south = igr.orientation == rows_from_south ? r - 1 : ny - r;
            const auto t =
                static_cast<float>(static_cast<double>(rgr.y_min) + static_cast<double>(from_south) * rgr.cell_y);
            shape.classify(t, inside);
            const auto row = rows.subspan(static_cast<std::size_t>(k) * row_length, row_length);
            changed[static_cast<std::size_t>(k)] =
                vectorised([&]() ZORADID_INLINE_LAMBDA { return mask_row(row, inside, null, mask_when_inside); });
        }
        write_changed_runs(file, first, nx, rows, std::span(changed).first(static_cast<std::size_t>(count)));
    }
    require(file.close());
}

}  // namespace zoradid::imaging

#include "imaging/editing/polygon_mask.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/file.hpp"
#include "primitives/polygon.hpp"
#include "reading/native_grid.hpp"
#include "zoradid32/byte_view.hpp"

namespace zoradid::imaging {
namespace {

// The polygon cut down, per grid row, to the edges that can decide a point at that row's
// height: the point test then costs a few edges per node, not all of them, and gives the
// answers it gives on the whole table (the other edges never pass its range tests).
class RowPolygon {
public:
    RowPolygon(int32_t corners, std::span<const double> table, float tolerance)
        : whole_(corners, table), tolerance_(tolerance) {
        columns_.reserve(static_cast<std::size_t>(primitives::polygon_table_size(whole_.edge_count())));
    }

    // Keeps the edges that matter at height `t`.
    void cut_at(float t) {
        columns_.clear();
        const double tt = t, eps = tolerance_, raised = tt + eps;
        int32_t kept = 0;
        for (int32_t k = 0; k < whole_.edge_count(); ++k) {
            const primitives::PolygonEdge e = whole_.edge(k);
            // A level edge matters only on the boundary band, whose distance is the same for
            // every point of the row; another edge only where its y-range holds t or t + eps.
            const bool matters = e.flattened() ? std::fabs(e.b * tt + e.c) <= eps
                                               : (e.low <= tt && tt <= e.high) || (e.low <= raised && raised <= e.high);
            if (!matters) continue;
            columns_.insert(columns_.end(), {e.a, e.b, e.c, e.low, e.high});
            ++kept;
        }
        const primitives::PolygonBox box = whole_.box();
        columns_.insert(columns_.end(), {box.x_min, box.x_max, box.y_min, box.y_max, 0.0});
        kept_ = kept;
        row_ = primitives::PolygonTable(whole_.complement() ? -kept : kept, columns_);
    }

    // INPOLY at (s, t) on the whole table, t being the height of the last cut.
    bool inside(float s, float t) const {
        if (kept_ == 0) return !whole_.empty() && whole_.complement();  // no edge near: box or outside
        return primitives::INPOLY(s, t, row_, tolerance_);
    }

private:
    primitives::PolygonTable whole_;
    float tolerance_;
    std::vector<double> columns_;
    int32_t kept_ = 0;
    primitives::PolygonTable row_{0, {}};
};

}  // namespace

void GRDMSK(std::string_view name, const GridIntegers& igr, const GridReals<float>& rgr, int32_t mode,
            const MaskPolygon& polygon) {
    require(!name.empty());
    const int32_t nx = igr.columns, ny = igr.rows;
    require(nx >= 0 && ny >= 0);
    auto file = platform::File::open_or_fail(name, status::failed, platform::Access::read_write);
    require(file.size() >= reading::native_row_offset(int64_t{ny} + 1, nx));
    // Only -1 (inside) or 0 (outside) can equal 1 - mode: other modes mask nothing.
    if ((mode != mask_outside && mode != mask_inside) || nx == 0) {
        require(file.close());
        return;
    }
    const bool mask_when_inside = mode == mask_inside;
    const float null = rgr.file_null;

    RowPolygon shape(polygon.corners, polygon.table, polygon.tolerance);
    const reading::NativeGridReader reader(file.handle(), nx);
    std::vector<float> row(static_cast<std::size_t>(nx));
    std::vector<float> xs(static_cast<std::size_t>(nx));
    for (int32_t i = 0; i < nx; ++i)
        xs[static_cast<std::size_t>(i)] =
            static_cast<float>(static_cast<double>(rgr.x_min) + static_cast<double>(i) * rgr.cell_x);
    for (int32_t r = 1; r <= ny; ++r) {
        reader.read_row(r, row);
        const int32_t from_south = igr.orientation == rows_from_south ? r - 1 : ny - r;
        const auto t = static_cast<float>(static_cast<double>(rgr.y_min) + static_cast<double>(from_south) * rgr.cell_y);
        shape.cut_at(t);
        bool changed = false;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (!(row[i] > null)) continue;  // at or below the null value: neither tested nor changed
            if (shape.inside(xs[i], t) == mask_when_inside) {
                row[i] = null;
                changed = true;
            }
        }
        if (changed) file.write_all(reading::native_row_offset(r, nx), std::as_bytes(std::span<const float>(row)));
    }
    require(file.close());
}

void GRDMODIFY(std::string_view name, double x_min, double cell_x, double y_min, double cell_y) {
    require(!name.empty());
    auto file = platform::File::open_or_fail(name, status::failed, platform::Access::read_write);
    require(file.size() >= reading::native_header_size);
    // The header's order: both cell sizes, then both origins.
    ByteRecord fields(32);
    fields.little<double>(0, cell_x);
    fields.little<double>(8, cell_y);
    fields.little<double>(16, x_min);
    fields.little<double>(24, y_min);
    file.write_all(20, fields.bytes());
    require(file.close());
}

}  // namespace zoradid::imaging

// Polygon coefficient table and the point tests on it. The routines are templates over the
// precision of the vertices and points (float and double); the table is double in both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zoradid::primitives {

inline constexpr int32_t polygon_rows = 5;  // values per column of POLCOF

// Values needed by the table of a polygon of `vertices` vertices: 5 x (vertices + 1).
constexpr int64_t polygon_table_size(int64_t vertices) { return polygon_rows * (vertices + 1); }

// One edge column of POLCOF. A regular edge has the normalised line a x + b y + c = 0 with
// (a, b) the unit normal to the right of its direction, and its y-range in low..high. A
// flattened (level) edge has a = 0, b = 1, c = -(its height), and its x-range in low..high.
struct PolygonEdge {
    double a, b, c, low, high;
    bool flattened() const { return a == 0.0; }
};

// The bounding box column: smallest and largest x and y over the vertices.
struct PolygonBox {
    double x_min, x_max, y_min, y_max;
};

// A read-only view of a coefficient table made by CNVPOL, with its signed edge count NCORN:
// positive, the inside is the polygon's interior; negative, its complement. A table shorter
// than its count says, or NCORN 0, is an empty polygon (no point inside, nothing read).
class PolygonTable {
public:
    PolygonTable(int32_t NCORN, std::span<const double> POLCOF);

    int32_t edge_count() const { return edges_; }    // |NCORN|
    bool complement() const { return complement_; }  // NCORN < 0
    bool empty() const { return edges_ == 0; }
    // k = 0 .. edge_count() - 1; inline, since the point tests and the row masks ask for
    // every edge at every point or row.
    PolygonEdge edge(int32_t k) const {
        const double* column = table_ + static_cast<std::ptrdiff_t>(k) * polygon_rows;
        return {column[0], column[1], column[2], column[3], column[4]};
    }
    PolygonBox box() const;

private:
    const double* table_ = nullptr;
    int32_t edges_ = 0;
    bool complement_ = false;
};

// LOGTST: true when I >= 0.
constexpr bool LOGTST(int32_t I) { return I >= 0; }

// CNVPOL: builds the table of the polygon of |NCORN| vertices (X(i), Y(i)), closed
// implicitly, into POLCOF (room for 5 x (|NCORN| + 1)); returns the new NCORN: the number of
// edges of non-zero length kept, with the sign of NCORN, or 0 when fewer than three remain.
// An edge is flattened when the sine of its angle with the x axis is at most EPS and its ends
// differ in y by at most EPS; it keeps its own height (the start's y). Vertices beyond the
// shorter of X and Y are not read.
template <class Real>
int32_t CNVPOL(int32_t NCORN, std::span<const Real> X, std::span<const Real> Y, Real EPS, std::span<double> POLCOF);

// INPOLY: is (S, T) inside? The box widened by EPS rejects first; a point on the boundary
// band (ONPOLY) is inside; else the nonzero winding rule, counted over the regular edges
// whose half-open y-range holds T (an odd count, from a level edge spanning T, is counted
// again at T + EPS). Inverted for a complement polygon; an empty polygon holds no point.
template <class Real>
bool INPOLY(Real S, Real T, const PolygonTable& polygon, Real EPS);

// ONPOLY: is (S, T) within EPS of an edge's line, inside the strict box and within that
// edge's y-range (x-range for a level edge), ends included? The sign of NCORN is ignored.
template <class Real>
bool ONPOLY(Real S, Real T, const PolygonTable& polygon, Real EPS);

}  // namespace zoradid::primitives

// Trapezoid plan mesh. A cell is the intersection of the inner half-planes of its four edges;
// the search tests the cached cell, then the cells whose node columns and rows can reach the
// point in the rotated frame of the mesh.
#include "models/trapezoid_mesh.hpp"

#include <algorithm>
#include <cmath>

namespace zoradid::models {

bool TrapezoidMesh::has_table() const {
    // Sizes are compared only with arrays that exist, so that no product of counts can wrap.
    return MX >= 1 && MY >= 1 && EPS != nullptr && !coefficients.empty() && coefficients.size() >= 6 * node_count();
}

bool TrapezoidMesh::sized() const { return has_table() && !nodes.empty() && nodes.size() >= 2 * node_count(); }

bool TrapezoidMesh::searchable() const {
    return sized() && !x_range.empty() && !y_range.empty() &&
           x_range.size() >= 4 * (static_cast<std::size_t>(MX) + 1) &&
           y_range.size() >= 4 * (static_cast<std::size_t>(MY) + 1);
}

bool TrapezoidMesh::needs_table() const {
    return !(*EPS > 0.0) || (line(1, 1, 1, 1) == 0.0 && line(1, 1, 1, 2) == 0.0);
}

namespace {

// An edge from node (i, j) to node (i+1, j) (row edge, `edge` 1) or (i, j+1) (column edge):
// A = y2 - y1, B = x1 - x2, its length L, and its first node.
struct Edge {
    double A, B, L, x1, y1;
};

Edge edge_of(const TrapezoidMesh& mesh, int32_t i, int32_t j, int32_t edge) {
    const int32_t i2 = edge == 1 ? i + 1 : i, j2 = edge == 1 ? j : j + 1;
    const double x1 = mesh.node(i, j, 1), y1 = mesh.node(i, j, 2);
    const double A = mesh.node(i2, j2, 2) - y1;
    const double B = x1 - mesh.node(i2, j2, 1);
    return {A, B, std::sqrt(A * A + B * B), x1, y1};
}

}  // namespace

bool TrapezoidMesh::has_line(int32_t i, int32_t j, int32_t edge) const { return edge_of(*this, i, j, edge).L > 0.0; }

void CNVTRAPEZOID(const TrapezoidMesh& mesh) {
    const int32_t MX = mesh.MX, MY = mesh.MY;
    const double D = std::max({std::fabs(mesh.node(1, 1, 1)), std::fabs(mesh.node(1, 1, 2)),
                               std::fabs(mesh.node(MX + 1, MY + 1, 1)), std::fabs(mesh.node(MX + 1, MY + 1, 2))});
    // The coarsest power of ten whose tenth no longer changes the largest corner coordinate.
    double eps = 1000.0;
    while (D + eps / 10.0 > D) eps /= 10.0;
    *mesh.EPS = eps;

    auto store = [&](int32_t i, int32_t j, int32_t edge) {
        const Edge e = edge_of(mesh, i, j, edge);
        // An edge of no length has no line: its entries are left as the caller had them.
        if (!(e.L > 0.0)) return;
        mesh.line(i, j, edge, 1) = e.A / e.L;
        mesh.line(i, j, edge, 2) = e.B / e.L;
        mesh.line(i, j, edge, 3) = -(e.x1 * e.A + e.y1 * e.B) / e.L;
    };
    for (int32_t j = 1; j <= MY + 1; ++j)
        for (int32_t i = 1; i <= MX; ++i) store(i, j, 1);
    for (int32_t i = 1; i <= MX + 1; ++i)
        for (int32_t j = 1; j <= MY; ++j) store(i, j, 2);
}

namespace {

// The inside test, inlined into the search, which makes it for every node of a section.
[[gnu::always_inline]] inline bool inside_cell(const TrapezoidMesh& mesh, double S, double T, int32_t IX, int32_t IY) {
    if (IX < 1 || IX > mesh.MX || IY < 1 || IY > mesh.MY) return false;
    const double eps = *mesh.EPS;
    auto distance = [&](int32_t i, int32_t j, int32_t edge) {
        return mesh.line(i, j, edge, 1) * S + mesh.line(i, j, edge, 2) * T + mesh.line(i, j, edge, 3);
    };
    // Each distance is positive outside the cell; a NaN does not count as outside.
    if (distance(IX, IY, 1) > eps) return false;
    if (distance(IX + 1, IY, 2) > eps) return false;
    if (-distance(IX, IY + 1, 1) > eps) return false;
    if (-distance(IX, IY, 2) > eps) return false;
    return true;
}

}  // namespace

bool INTRAPEZOID(const TrapezoidMesh& mesh, double S, double T, int32_t IX, int32_t IY) {
    return inside_cell(mesh, S, T, IX, IY);
}

namespace {

// The first and last cell index whose bounding node lines can reach the coordinate w along
// one axis: `low(n)` and `high(n)` are the bounds of node line n (1..cells+1).
template <class Low, class High>
void bracket(double w, int32_t cached, int32_t cells, Low low, High high, int32_t& first, int32_t& last) {
    if (cached < 1) {
        first = 1;
        while (first < cells && high(first + 1) < w) ++first;
        last = cells;
        while (last > 1 && w < low(last)) --last;
        return;
    }
    first = cached;
    if (w > high(first + 1)) {
        while (first < cells && w > high(first + 1)) ++first;
    } else {
        while (first > 1 && w <= high(first)) --first;
    }
    last = cached;
    if (w < low(last)) {
        while (last > 1 && w < low(last)) --last;
    } else {
        while (last < cells && low(last + 1) <= w) ++last;
    }
}

}  // namespace

void find_trapezoid(const TrapezoidMesh& mesh, double S, double T, int32_t& IX, int32_t& IY) {
    const double ds = S - mesh.node(1, 1, 1);
    const double dt = T - mesh.node(1, 1, 2);
    const double U = ds * mesh.CROT - dt * mesh.SROT;
    const double V = ds * mesh.SROT + dt * mesh.CROT;
    if (std::isnan(U) || U < mesh.xr(1, 3) || U > mesh.xr(mesh.MX + 1, 4)) {
        IX = -1;
        return;
    }
    if (std::isnan(V) || V < mesh.yr(1, 3) || V > mesh.yr(mesh.MY + 1, 4)) {
        IY = -1;
        return;
    }
    // A cached index beyond the mesh is no cached index.
    const int32_t cx = IX > mesh.MX ? 0 : IX;
    const int32_t cy = IY > mesh.MY ? 0 : IY;
    if (cx > 0 && cy > 0 && inside_cell(mesh, S, T, cx, cy)) return;

    int32_t ix1 = 1, ix2 = 0, iy1 = 1, iy2 = 0;
    bracket(
        U, cx, mesh.MX, [&](int32_t n) { return mesh.xr(n, 3); }, [&](int32_t n) { return mesh.xr(n, 4); }, ix1, ix2);
    bracket(
        V, cy, mesh.MY, [&](int32_t n) { return mesh.yr(n, 3); }, [&](int32_t n) { return mesh.yr(n, 4); }, iy1, iy2);
    IX = -1;
    IY = -1;
    for (int32_t i = ix1; i <= ix2; ++i) {
        for (int32_t j = iy1; j <= iy2; ++j) {
            if (inside_cell(mesh, S, T, i, j)) {
                IX = i;
                IY = j;
                return;
            }
        }
    }
}

void FINDTRAPEZOID(const TrapezoidMesh& mesh, double S, double T, int32_t& IX, int32_t& IY) {
    if (mesh.needs_table()) CNVTRAPEZOID(mesh);
    find_trapezoid(mesh, S, T, IX, IY);
}

}  // namespace zoradid::models

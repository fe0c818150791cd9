// A plan mesh of general quadrilaterals laid over the block model's plan cells: the edge-line
// table and its tolerance, the inside test of one cell and the search for the cell of a point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zoradid::models {

// The caller's mesh arrays, all counted from 1 (x index fastest):
//   nodes (MX+1, MY+1, 2): x in plane 1, y in plane 2;
//   coefficients (MX+1, MY+1, 2, 3): the line a, b, c of row edge (i, j) in (i, j, 1, 1..3)
//     and of column edge (i, j) in (i, j, 2, 1..3), a x + b y + c the signed distance,
//     positive to the right of the edge's direction;
//   x_range (MX+1, 4), y_range (MY+1, 4): columns 3 and 4 bound the rotated coordinates U and
//     V of the nodes of each node column and node row.
struct TrapezoidMesh {
    int32_t MX = 0, MY = 0;
    std::span<const double> nodes;
    std::span<double> coefficients;
    std::span<const double> x_range, y_range;
    double SROT = 0, CROT = 1;
    double* EPS = nullptr;  // the inside tolerance; 0 or less: the table is not built

    double node(int32_t i, int32_t j, int32_t plane) const {
        return nodes[index(i, j) + node_count() * static_cast<std::size_t>(plane - 1)];
    }
    double& line(int32_t i, int32_t j, int32_t edge, int32_t term) const {
        return coefficients[index(i, j) + node_count() * (static_cast<std::size_t>(edge - 1) +
                                                          2 * static_cast<std::size_t>(term - 1))];
    }
    double xr(int32_t i, int32_t column) const {
        return x_range[static_cast<std::size_t>(i - 1) +
                       (static_cast<std::size_t>(MX) + 1) * static_cast<std::size_t>(column - 1)];
    }
    double yr(int32_t j, int32_t column) const {
        return y_range[static_cast<std::size_t>(j - 1) +
                       (static_cast<std::size_t>(MY) + 1) * static_cast<std::size_t>(column - 1)];
    }
    std::size_t node_count() const { return (static_cast<std::size_t>(MX) + 1) * (static_cast<std::size_t>(MY) + 1); }
    std::size_t index(int32_t i, int32_t j) const {
        return static_cast<std::size_t>(i - 1) + (static_cast<std::size_t>(MX) + 1) * static_cast<std::size_t>(j - 1);
    }
    // Whether the arrays hold what MX and MY promise: the table and EPS; with the nodes; with
    // the bracketing tables too.
    bool has_table() const;
    bool sized() const;
    bool searchable() const;
    // Whether the table must be built before use.
    bool needs_table() const;
    // Whether row edge (`edge` 1) or column edge (`edge` 2) (i, j) has a line in the table;
    // an edge of no length has none.
    bool has_line(int32_t i, int32_t j, int32_t edge) const;
};

// CNVTRAPEZOID: the edge-line table and EPS. The entries of an edge of no length are left as
// they were.
void CNVTRAPEZOID(const TrapezoidMesh& mesh);

// INTRAPEZOID: whether (S, T) lies in cell (IX, IY) within EPS; false for a cell outside the mesh.
bool INTRAPEZOID(const TrapezoidMesh& mesh, double S, double T, int32_t IX, int32_t IY);

// The cell search of FINDTRAPEZOID on a built table: IX, IY in, the cached cell (none when 0
// or less or beyond the mesh); out, the cell that holds (S, T), or -1 as the interface states.
void find_trapezoid(const TrapezoidMesh& mesh, double S, double T, int32_t& IX, int32_t& IY);

// FINDTRAPEZOID: builds the table first when it is not built.
void FINDTRAPEZOID(const TrapezoidMesh& mesh, double S, double T, int32_t& IX, int32_t& IY);

}  // namespace zoradid::models

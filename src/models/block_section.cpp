// The block-model section driver. Nodes are scanned column by column from the left and each
// column from the top down; every node is placed in the model by its section mode (locate),
// then takes its cell's value or an interpolated one (sample). The mode is chosen once per
// call: each family of modes is a locate function handed to one scan loop.
#include "models/block_section.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "models/cell_interpolation.hpp"
#include "models/interval_lookup.hpp"
#include "writing/geosoft_writer.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::models {
namespace {

namespace sm = section_mode;

constexpr double edge_tolerance = static_cast<double>(0.01f);

// Which elevations count as inside the model along z.
enum class ZRange {
    standard,     // core, open at both ends, widened by the tolerance
    vertical,     // as standard but closed at the top
    oblique,      // core without tolerance, closed at the top
    whole_model,  // the padding layers too, widened by the tolerance
};

// How an elevation at a plan point becomes a model z.
enum class ZFrame { model, hung, stretched };

// The families of section modes: each has one locate step.
enum class Family {
    topography,  // the topography itself
    along_y,     // vertical, through a fixed x cell
    along_x,     // vertical, through a fixed y cell
    plan,        // a surface over the plan
    oblique,     // the oblique plane
    unlisted,    // no section: nulls
};

struct ModeTraits {
    int32_t ISECT;
    Family family;
    ZFrame frame;
};

constexpr ModeTraits mode_table[] = {
    {sm::topography, Family::topography, ZFrame::model},
    {sm::along_y, Family::along_y, ZFrame::model},
    {sm::along_x, Family::along_x, ZFrame::model},
    {sm::layer_slice, Family::plan, ZFrame::model},
    {sm::above_topography, Family::plan, ZFrame::model},
    {sm::oblique, Family::oblique, ZFrame::model},
    {sm::hung_along_y, Family::along_y, ZFrame::hung},
    {sm::hung_along_x, Family::along_x, ZFrame::hung},
    {sm::hung_plan, Family::plan, ZFrame::hung},
    {sm::below_top, Family::plan, ZFrame::model},
    {sm::hung_oblique, Family::oblique, ZFrame::hung},
    {sm::stretched_along_y, Family::along_y, ZFrame::stretched},
    {sm::stretched_along_x, Family::along_x, ZFrame::stretched},
    {sm::stretched_plan, Family::plan, ZFrame::stretched},
    {sm::below_top_again, Family::plan, ZFrame::model},
    {sm::stretched_oblique, Family::oblique, ZFrame::stretched},
};

ModeTraits traits_of(int32_t ISECT) {
    for (const ModeTraits& t : mode_table)
        if (t.ISECT == ISECT) return t;
    return {ISECT, Family::unlisted, ZFrame::model};
}

// The plan modes and the oblique ones place their nodes through the mesh when there is one.
bool uses_mesh(Family f) { return f == Family::topography || f == Family::plan || f == Family::oblique; }

bool in_range(int32_t v, int32_t high) { return v >= 1 && v <= high; }

// A fixed cell index of a vertical section: 1..cells in the model's own frame; in the hung
// and stretched frames 0 and beyond the model are refused too, and a negative one gives nulls.
bool fixed_cell_fits(ZFrame frame, int32_t index, int32_t cells) {
    return frame == ZFrame::model ? in_range(index, cells) : index != 0 && index <= cells;
}

// The entry checks: -1 and nothing written.
void check(const SectionGrid& grid, const BlockModel& model, const SectionMode& mode, const ModeTraits& traits,
           bool with_mesh) {
    require(grid.NX >= 1 && grid.NY >= 1 && model.has_cells() && model.padding_fits() && !model.TOPO.empty() &&
            model.TOPO.size() >= (static_cast<std::size_t>(model.MX) + 1) * (static_cast<std::size_t>(model.MY) + 1));
    if (traits.family == Family::along_y) require(fixed_cell_fits(traits.frame, mode.IXPOS, model.MX));
    if (traits.family == Family::along_x) require(fixed_cell_fits(traits.frame, mode.IYPOS, model.MY));
    const int32_t s = mode.ISECT;
    // On the mesh, modes 3, 13 and 23 slice a fixed layer as mode 2 does.
    const bool fixed_layer =
        s == sm::layer_slice ||
        (with_mesh && (s == sm::above_topography || s == sm::below_top || s == sm::below_top_again));
    if (fixed_layer) require(in_range(mode.IZPOS, model.MZ));
}

// The values of a few neighbouring columns, kept until they fill a row of the tile: the grid is
// stored row by row while its nodes are visited column by column, so one float per row per
// column would touch a new cache line (and page) at every node.
class ColumnTile {
public:
    explicit ColumnTile(std::size_t rows) : width_(rows <= max_rows ? columns : 1), values_(width_ * rows) {}
    std::size_t width() const { return width_; }
    // Where column I0 (from 0) of the grid starts in the tile: its rows are `width()` apart.
    float* column(std::size_t I0) { return values_.data() + I0 % width_; }
    bool full(std::size_t I0) const { return I0 % width_ == width_ - 1; }
    // Copies the tile's columns up to I0 into the grid of NX columns.
    void store(std::span<float> GVAL, std::size_t NX, std::size_t I0) const {
        const std::size_t first = I0 - I0 % width_, count = I0 % width_ + 1;
        for (std::size_t row = 0; width_ * row < values_.size(); ++row)
            std::copy_n(values_.data() + width_ * row, count, GVAL.data() + first + NX * row);
    }

private:
    static constexpr std::size_t columns = 16;
    static constexpr std::size_t max_rows = std::size_t{1} << 16;
    std::size_t width_;
    std::vector<float> values_;
};

class Sampler {
public:
    Sampler(const SectionGrid& grid, const BlockModel& model, const SectionMode& mode, const ModeTraits& traits,
            const TrapezoidMesh* mesh, const ObliquePlane& plane, bool itrap, int32_t ixpos, int32_t iypos)
        : g_(grid),
          m_(model),
          mode_(mode),
          traits_(traits),
          mesh_(mesh),
          plane_(plane),
          itrap_(itrap),
          ixpos_(ixpos),
          iypos_(iypos) {}

    void run(std::span<float> GVAL, float& VMIN, float& VMAX);
    int32_t ixpos() const { return ixpos_; }
    int32_t iypos() const { return iypos_; }

private:
    // The node: its plan cell and layer, the point where it is interpolated, and its value
    // before the sample step (null, or the topography in mode -1).
    struct Node {
        float value = null_value;
        ModelPoint point;
    };

    template <class Column, class Locate>
    void scan(std::span<float> GVAL, float& VMIN, float& VMAX, Column column, Locate locate);

    int32_t x_location(double x) {
        if (!(x >= m_.core_west() - edge_tolerance && x < m_.core_east() + edge_tolerance)) return -1;
        const int32_t i = ascending_interval(m_.XNODE.first(static_cast<std::size_t>(m_.MX) + 1), x, x_hint_).LEFT;
        return i > m_.MX ? m_.MX : i;
    }
    int32_t y_location(double y) {
        if (!(y >= m_.core_south() - edge_tolerance && y < m_.core_north() + edge_tolerance)) return -1;
        const int32_t j = ascending_interval(m_.YNODE.first(static_cast<std::size_t>(m_.MY) + 1), y, y_hint_).LEFT;
        return j > m_.MY ? m_.MY : j;
    }
    int32_t layer_location(double z, ZRange range) {
        const double t = edge_tolerance;
        bool inside = false;
        switch (range) {
            case ZRange::standard:
                inside = z > m_.core_bottom() - t && z < m_.core_top() + t;
                break;
            case ZRange::vertical:
                inside = z > m_.core_bottom() - t && z <= m_.core_top() + t;
                break;
            case ZRange::oblique:
                inside = z > m_.core_bottom() && z <= m_.core_top();
                break;
            case ZRange::whole_model:
                inside = z > m_.z(m_.MZ + 1) - t && z < m_.z(1) + t;
                break;
        }
        if (!inside) return -1;
        const auto found = descending_interval(m_.ZNODE.first(static_cast<std::size_t>(m_.MZ) + 1), z, z_hint_);
        return found.MFLAG > 0 ? found.LEFT - 1 : found.LEFT;
    }

    // Fractions of (x, y) across the rectilinear plan cell (i, j).
    void rectilinear_fractions(double x, double y, int32_t i, int32_t j) {
        dx_ = static_cast<float>((x - m_.x(i)) / (m_.x(i + 1) - m_.x(i)));
        dy_ = static_cast<float>((y - m_.y(j)) / (m_.y(j + 1) - m_.y(j)));
    }
    // Fractions of (x, y) across mesh cell (i, j): distances from its left and bottom edges
    // over the lengths of its bottom and left edges; 0 over an edge of no length. An edge of
    // no length has no line in the table, so no distance from it is taken.
    void mesh_fractions(double x, double y, int32_t i, int32_t j) {
        const TrapezoidMesh& t = *mesh_;
        const EdgeLengths& edges = edge_lengths(i, j);
        const auto distance = [&](int32_t edge) {
            if (!edges.lines[static_cast<std::size_t>(edge - 1)]) return 0.0f;
            return static_cast<float>(x * t.line(i, j, edge, 1) + y * t.line(i, j, edge, 2) + t.line(i, j, edge, 3));
        };
        const float L1 = distance(1);
        const float L2 = distance(2);
        const double bottom = edges.bottom, left = edges.left;
        dx_ = bottom > 0.0 ? static_cast<float>(static_cast<double>(L2) / bottom) : 0.0f;
        dy_ = left > 0.0 ? static_cast<float>(-static_cast<double>(L1) / left) : 0.0f;
    }
    // The bilinear topography at the current fractions in plan cell (i, j).
    double bilinear_topography(int32_t i, int32_t j) const {
        const float sum1 = (1.0f - dx_) * m_.topo(i, j) + dx_ * m_.topo(i + 1, j);
        const float sum2 = (1.0f - dx_) * m_.topo(i, j + 1) + dx_ * m_.topo(i + 1, j + 1);
        return static_cast<double>((1.0f - dy_) * sum1 + dy_ * sum2);
    }
    double cell_mean_topography(int32_t i, int32_t j) const {
        return static_cast<double>((m_.topo(i, j) + m_.topo(i + 1, j) + m_.topo(i, j + 1) + m_.topo(i + 1, j + 1)) /
                                   4.0f);
    }
    // The model z of elevation e over topography T.
    double to_model_z(ZFrame frame, double e, double T) const {
        switch (frame) {
            case ZFrame::hung:
                return e - T + static_cast<double>(mode_.TOPOBASE);
            case ZFrame::stretched: {
                const auto depth = static_cast<float>(T - e);
                const float scale = mode_.TOPOSTRETCHRANGE > 0.0f
                                        ? static_cast<float>((T - static_cast<double>(mode_.TOPOSTRETCHBOTTOM)) /
                                                             static_cast<double>(mode_.TOPOSTRETCHRANGE))
                                        : 1.0f;
                return m_.z(1) - static_cast<double>(depth / scale);
            }
            case ZFrame::model:
                break;
        }
        return e;
    }
    // The topography under a vertical section, along the middle of its fixed cell row or
    // column: linear between the means of the two node lines that bound the fixed cell.
    double section_line_topography(bool along_y, double s) const {
        const int32_t i = ixpos_, j = iypos_;
        if (along_y) {
            const float z1 = (m_.topo(i, j) + m_.topo(i + 1, j)) / 2.0f;
            const float z2 = (m_.topo(i, j + 1) + m_.topo(i + 1, j + 1)) / 2.0f;
            return static_cast<double>(z1) + static_cast<double>(z2 - z1) * (s - m_.y(j)) / (m_.y(j + 1) - m_.y(j));
        }
        const float z1 = (m_.topo(i, j) + m_.topo(i, j + 1)) / 2.0f;
        const float z2 = (m_.topo(i + 1, j) + m_.topo(i + 1, j + 1)) / 2.0f;
        return static_cast<double>(z1) + static_cast<double>(z2 - z1) * (s - m_.x(i)) / (m_.x(i + 1) - m_.x(i));
    }
    // The point carried from mesh cell (i, j) into the model's rectilinear cell.
    ModelPoint carried(int32_t i, int32_t j, double z) const {
        return {m_.x(i) + static_cast<double>(dx_) * (m_.x(i + 1) - m_.x(i)),
                m_.y(j) + static_cast<double>(dy_) * (m_.y(j + 1) - m_.y(j)), z};
    }

    Node locate_topography(double xs, double ys);
    Node locate_vertical(bool along_y, double xs, double ys);
    Node locate_plan(double xs, double ys);
    Node locate_plan_on_mesh(double xs, double ys);
    Node locate_oblique(double xs, double ys);

    // Puts the node's value at `slot` of the batch, or its cell's value there and the node
    // among those to interpolate.
    void sample(const Node& node, std::size_t slot);
    // Interpolates the nodes of the batch that wait for it.
    void interpolate();

    // Copies, not references: the stores of the scan cannot change them, so their sizes and
    // arrays need not be fetched again after each store.
    const SectionGrid g_;
    const BlockModel m_;
    const SectionMode mode_;
    const ModeTraits traits_;
    const TrapezoidMesh* mesh_;
    const ObliquePlane& plane_;
    bool itrap_;  // plan positions go through the mesh: no mode runs the x location per column
    int32_t ixpos_, iypos_;
    int32_t izloc_ = -1;
    float dx_ = 0.0f, dy_ = 0.0f;
    // The lengths of the bottom and left edges of a mesh cell, and whether they have lines.
    struct EdgeLengths {
        int32_t i = 0, j = 0;  // the cell; 0 for none
        double bottom = 0, left = 0;
        std::array<bool, 2> lines{};  // whether the bottom and the left edge have lines in the table
    };
    // Those of the cells met so far, in a direct-mapped table made on first use: the mesh does
    // not change within a call, and the next column of nodes crosses mostly the same cells.
    const EdgeLengths& edge_lengths(int32_t i, int32_t j) {
        constexpr int32_t bits = 12;
        if (edges_.empty()) edges_.resize(std::size_t{1} << bits);
        const auto position =
            static_cast<uint32_t>(i) + static_cast<uint32_t>(mesh_->MX + 1) * static_cast<uint32_t>(j);
        EdgeLengths& e = edges_[(position * 0x9E3779B1u) >> (32 - bits)];  // Fibonacci hashing
        if (e.i != i || e.j != j) {
            const TrapezoidMesh& t = *mesh_;
            e = {i,
                 j,
                 std::hypot(t.node(i + 1, j, 1) - t.node(i, j, 1), t.node(i + 1, j, 2) - t.node(i, j, 2)),
                 std::hypot(t.node(i, j + 1, 1) - t.node(i, j, 1), t.node(i, j + 1, 2) - t.node(i, j, 2)),
                 {t.has_line(i, j, 1), t.has_line(i, j, 2)}};
        }
        return e;
    }
    std::vector<EdgeLengths> edges_;
    primitives::SearchHint x_hint_, y_hint_, z_hint_;
    CellSearch interpolation_search_;
    TricubicBlock tricubic_block_;
    // A run of nodes of one column: their values, and the points of those to interpolate. The
    // interpolator takes them together, in the order of the nodes, so that its loop keeps the
    // model in registers rather than taking one call per node.
    struct Batch {
        static constexpr std::size_t size = 128;
        std::array<float, size> values{}, results{};
        std::array<ModelPoint, size> points{};
        std::array<std::size_t, size> slots{};
        std::size_t deferred = 0;
        void defer(const ModelPoint& point, std::size_t slot) {
            points[deferred] = point;
            slots[deferred] = slot;
            ++deferred;
        }
    };
    Batch batch_;
};

Sampler::Node Sampler::locate_topography(double xs, double ys) {
    Node node;
    if (mesh_ != nullptr) {
        find_trapezoid(*mesh_, xs, ys, ixpos_, iypos_);
        if (ixpos_ < 0 || iypos_ < 0) return node;
        mesh_fractions(xs, ys, ixpos_, iypos_);
    } else {
        if (ixpos_ < 0) {
            iypos_ = -1;
            return node;
        }
        iypos_ = y_location(ys);
        if (iypos_ < 0) return node;
        rectilinear_fractions(xs, ys, ixpos_, iypos_);
    }
    node.value = static_cast<float>(bilinear_topography(ixpos_, iypos_));
    izloc_ = 1;
    return node;
}

Sampler::Node Sampler::locate_vertical(bool along_y, double xs, double ys) {
    Node node;
    if (ixpos_ < 0 || iypos_ < 0) {
        izloc_ = -1;
        return node;
    }
    const ZFrame frame = traits_.frame;
    double z = ys;
    if (frame == ZFrame::model) {
        izloc_ = layer_location(z, ZRange::vertical);
    } else {
        z = to_model_z(frame, ys, section_line_topography(along_y, xs));
        izloc_ = layer_location(z, ZRange::standard);
    }
    node.point = along_y ? ModelPoint{m_.xmid(ixpos_), xs, z} : ModelPoint{xs, m_.ymid(iypos_), z};
    return node;
}

Sampler::Node Sampler::locate_plan(double xs, double ys) {
    Node node;
    if (ixpos_ < 0) {
        iypos_ = -1;
        return node;
    }
    iypos_ = y_location(ys);
    const int32_t s = mode_.ISECT;
    if (s == sm::layer_slice) {
        izloc_ = mode_.IZPOS;
        node.point = {xs, ys, m_.zmid(mode_.IZPOS)};
        return node;
    }
    if (iypos_ < 0) return node;
    double z = 0.0;
    if (s == sm::above_topography) {
        rectilinear_fractions(xs, ys, ixpos_, iypos_);
        z = bilinear_topography(ixpos_, iypos_) + static_cast<double>(mode_.TOPODIST);
    } else if (s == sm::below_top || s == sm::below_top_again) {
        z = m_.z(1) + static_cast<double>(mode_.TOPODIST);
    } else {
        double T = 0.0;
        if (mode_.smooth) {
            rectilinear_fractions(xs, ys, ixpos_, iypos_);
            T = bilinear_topography(ixpos_, iypos_);
        } else {
            T = cell_mean_topography(ixpos_, iypos_);
        }
        z = to_model_z(traits_.frame, static_cast<double>(mode_.TOPODIST), T);
    }
    izloc_ = layer_location(z, ZRange::standard);
    if (s == sm::above_topography && izloc_ > 0) {
        // Down past empty top layers, at most two.
        for (int32_t step = 0; step < 2; ++step)
            if (izloc_ < m_.MZ && m_.sus(ixpos_, iypos_, izloc_) <= null_threshold) ++izloc_;
    }
    node.point = {xs, ys, z};
    return node;
}

Sampler::Node Sampler::locate_plan_on_mesh(double xs, double ys) {
    Node node;
    find_trapezoid(*mesh_, xs, ys, ixpos_, iypos_);
    if (ixpos_ < 0 || iypos_ < 0) return node;
    const int32_t i = ixpos_, j = iypos_;
    if (mode_.smooth) mesh_fractions(xs, ys, i, j);
    const int32_t s = mode_.ISECT;
    double z = 0.0;
    if (s == sm::layer_slice || s == sm::below_top || s == sm::below_top_again) {
        // Slices through layer IZPOS.
        izloc_ = mode_.IZPOS;
        z = m_.zmid(mode_.IZPOS);
    } else {
        const double T = mode_.smooth ? bilinear_topography(i, j) : cell_mean_topography(i, j);
        if (s == sm::above_topography) {
            z = T - (m_.z(1) - m_.zmid(mode_.IZPOS));
            izloc_ = layer_location(z, ZRange::standard);
        } else {
            z = to_model_z(traits_.frame, static_cast<double>(mode_.TOPODIST), T);
            izloc_ = layer_location(z, ZRange::whole_model);
        }
    }
    if (mode_.smooth) node.point = carried(i, j, z);
    return node;
}

Sampler::Node Sampler::locate_oblique(double xs, double ys) {
    Node node;
    Point3 p{xs, static_cast<double>(mode_.TOPODIST), ys};
    TRANSFORM_OBLIQUE_COORD_POINT(-1, p, plane_);
    if (mesh_ != nullptr) {
        find_trapezoid(*mesh_, p.x, p.y, ixpos_, iypos_);
    } else {
        ixpos_ = x_location(p.x);
        iypos_ = ixpos_ > 0 ? y_location(p.y) : -1;
    }
    if (ixpos_ < 0 || iypos_ < 0) return node;
    const int32_t i = ixpos_, j = iypos_;
    if (mode_.smooth) {
        if (mesh_ != nullptr)
            mesh_fractions(p.x, p.y, i, j);
        else
            rectilinear_fractions(p.x, p.y, i, j);
    }
    const ZFrame frame = traits_.frame;
    double z = p.z;
    if (frame != ZFrame::model)
        z = to_model_z(frame, p.z, mode_.smooth ? bilinear_topography(i, j) : cell_mean_topography(i, j));
    izloc_ = layer_location(z, ZRange::oblique);
    // On a mesh the point is carried into the rectilinear cell, where the interpolators work.
    node.point = mesh_ != nullptr && mode_.smooth ? carried(i, j, z) : ModelPoint{p.x, p.y, z};
    return node;
}

void Sampler::sample(const Node& node, std::size_t slot) {
    float& value = batch_.values[slot];
    value = node.value;
    if (izloc_ <= 0 || iypos_ <= 0 || mode_.ISECT < 0 || ixpos_ <= 0) return;
    const float own = m_.sus(ixpos_, iypos_, izloc_);
    if (own < null_threshold) return;
    value = own;
    if (mode_.smooth) batch_.defer(node.point, slot);
}

void Sampler::interpolate() {
    const std::size_t count = batch_.deferred;
    const auto points = std::span(batch_.points).first(count);
    const auto results = std::span(batch_.results).first(count);
    CellIndices found;
    if (mode_.tricubic) {
        tricubic_values(m_, mode_.INTMETH, 1, points, results, found, interpolation_search_, tricubic_block_);
    } else {
        trilinear_values(m_, mode_.INTMETH, 1, points, results, found, interpolation_search_);
    }
    for (std::size_t k = 0; k < count; ++k) batch_.values[batch_.slots[k]] = results[k];
    batch_.deferred = 0;
}

template <class Column, class Locate>
void Sampler::scan(std::span<float> GVAL, float& VMIN, float& VMAX, Column column, Locate locate) {
    const auto NX = static_cast<std::size_t>(g_.NX);
    const auto NY = static_cast<std::size_t>(g_.NY);
    ColumnTile tile(NY);
    for (int32_t I = 1; I <= g_.NX; ++I) {
        const double xs = static_cast<double>(g_.XMIN) + (I - 0.5) * static_cast<double>(g_.XCELL);
        column(xs);
        float* const values = tile.column(static_cast<std::size_t>(I - 1));
        for (std::size_t first = 0; first < NY; first += Batch::size) {
            const std::size_t count = std::min(Batch::size, NY - first);
            for (std::size_t k = 0; k < count; ++k) {
                const auto J = static_cast<int32_t>(first + k + 1);
                const double ys = static_cast<double>(g_.YMAX) - (J - 0.5) * static_cast<double>(g_.YCELL);
                sample(locate(xs, ys), k);
            }
            interpolate();
            for (std::size_t k = 0; k < count; ++k) {
                const float value = batch_.values[k];
                if (value > null_threshold) {
                    if (VMAX < null_threshold || VMAX < value) VMAX = value;
                    if (VMIN < null_threshold || VMIN > value) VMIN = value;
                }
                values[tile.width() * (NY - 1 - first - k)] = value;
            }
        }
        if (tile.full(static_cast<std::size_t>(I - 1)) || I == g_.NX)
            tile.store(GVAL, NX, static_cast<std::size_t>(I - 1));
    }
}

void Sampler::run(std::span<float> GVAL, float& VMIN, float& VMAX) {
    VMIN = null_value;
    VMAX = null_value;
    auto no_column = [](double) {};
    auto x_column = [&](double xs) { ixpos_ = x_location(xs); };
    auto y_column = [&](double xs) { iypos_ = y_location(xs); };
    const bool on_mesh = mesh_ != nullptr;
    switch (traits_.family) {
        case Family::along_y:
            return scan(GVAL, VMIN, VMAX, y_column,
                        [&](double xs, double ys) { return locate_vertical(true, xs, ys); });
        case Family::along_x:
            return scan(GVAL, VMIN, VMAX, x_column,
                        [&](double xs, double ys) { return locate_vertical(false, xs, ys); });
        case Family::oblique:
            return scan(GVAL, VMIN, VMAX, no_column, [&](double xs, double ys) { return locate_oblique(xs, ys); });
        case Family::topography: {
            auto locate = [&](double xs, double ys) { return locate_topography(xs, ys); };
            return on_mesh ? scan(GVAL, VMIN, VMAX, no_column, locate) : scan(GVAL, VMIN, VMAX, x_column, locate);
        }
        case Family::plan:
            if (on_mesh)
                return scan(GVAL, VMIN, VMAX, no_column,
                            [&](double xs, double ys) { return locate_plan_on_mesh(xs, ys); });
            return scan(GVAL, VMIN, VMAX, x_column, [&](double xs, double ys) { return locate_plan(xs, ys); });
        case Family::unlisted: {
            // Modes that are not listed give nulls; without the mesh they still locate the
            // column, as the other modes do.
            auto nothing = [](double, double) { return Node{}; };
            return itrap_ ? scan(GVAL, VMIN, VMAX, no_column, nothing) : scan(GVAL, VMIN, VMAX, x_column, nothing);
        }
    }
}

}  // namespace

void MOD2GRD(const SectionGrid& grid, const BlockModel& model, const SectionMode& mode, const TrapezoidMesh* mesh,
             const ObliquePlane& plane, std::string_view grid_name, const SectionOutput& out) {
    const ModeTraits traits = traits_of(mode.ISECT);
    const bool mesh_mode = mesh != nullptr && uses_mesh(traits.family);
    check(grid, model, mode, traits, mesh != nullptr);
    const auto cells = element_count({grid.NX, grid.NY});
    require(cells.has_value() && out.GVAL.size() >= *cells);
    if (mesh_mode) require(mesh->searchable());

    int32_t ixpos = mode.IXPOS, iypos = mode.IYPOS;
    if (mesh_mode) {
        // The first search starts without a guess; the table is built once for the call.
        ixpos = -1;
        iypos = -1;
        if (mesh->needs_table()) CNVTRAPEZOID(*mesh);
    }
    Sampler sampler(grid, model, mode, traits, mesh_mode ? mesh : nullptr, plane, mesh != nullptr, ixpos, iypos);
    sampler.run(out.GVAL.first(*cells), out.VMIN, out.VMAX);
    out.IXPOS = sampler.ixpos();
    out.IYPOS = sampler.iypos();

    if (grid_name.find_first_not_of(' ') == std::string_view::npos) return;
    const writing::GeosoftGeometry geometry{grid.NX,
                                            grid.NY,
                                            static_cast<double>(grid.XMIN + grid.XCELL / 2.0f),
                                            static_cast<double>(grid.YMIN + grid.YCELL / 2.0f),
                                            static_cast<double>(grid.XCELL),
                                            static_cast<double>(grid.YCELL)};
    writing::GeosoftInput<float> input;
    input.source = writing::GeosoftSource::rows;
    input.array = out.GVAL.first(*cells);
    const writing::ValueRange range =
        writing::write_geosoft_grid(writing::geosoft_file_name(grid_name), geometry, input, {}, null_value);
    out.VMIN = range.minimum;
    out.VMAX = range.maximum;
}

}  // namespace zoradid::models

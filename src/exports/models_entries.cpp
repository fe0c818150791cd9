// Entry points of the model sections: the long argument lists become a block model, a mesh,
// a section and layered models here.
#include <cstddef>
#include <optional>
#include <span>

#include "exports/arguments.hpp"
#include "exports/guard.hpp"
#include "models/block_model.hpp"
#include "models/block_section.hpp"
#include "models/cell_interpolation.hpp"
#include "models/layered_section.hpp"
#include "models/oblique_section.hpp"
#include "models/trapezoid_mesh.hpp"
#include "primitives/cubic_spline.hpp"
#include "primitives/interval_search.hpp"
#include "zoradid32/conversions.hpp"
#include "zoradid32/zoradid32.h"

using namespace zoradid;
using namespace zoradid::exports;
using namespace zoradid::models;

namespace {

// Where the exported searches start: the interpolators' cell searches, and the one of
// INTERVS, which CUBVALS moves too. They change how long a search takes, never its result.
CellSearch interpolation_search;
primitives::SearchHint intervs_hint;

// Turns a host pointer and a length into a view, without copying. A null pointer or a missing size
// gives an empty span, so later code can judge an array by its size alone. The pointer carries no
// length of its own: the caller vouches that the memory really holds that many elements.
template <class Value>
std::span<Value> array(Value* values, std::optional<std::size_t> size) {
    if (values == nullptr || !size) return {};
    return {values, *size};
}

// Multiplies extents into an array length. The list holds 64-bit values, so an extent of
// 2147483647 can still have 1 added before it gets here. The result is optional, and array() turns
// a missing count into an empty span.
std::optional<std::size_t> count(std::initializer_list<int64_t> extents) { return element_count(extents); }

// Gathers the host's arguments into a BlockModel whose arrays are views of the host's memory, so
// the model must not be used after the exported call returns. A null array is allowed and becomes
// an empty view; cell_interpolation() relies on this when it passes no TOPO.
BlockModel block_model(int32_t MX, int32_t MY, int32_t MZ, const double* XNODE, const double* YNODE,
                       const double* ZNODE, const double* XMIDPT, const double* YMIDPT, const double* ZMIDPT,
                       const float* SUS, const float* TOPO, int32_t MXMIN, int32_t MXMAX, int32_t MYMIN, int32_t MYMAX,
                       int32_t MZMIN, int32_t MZMAX) {
    BlockModel m;
    m.MX = MX;
    m.MY = MY;
    m.MZ = MZ;
    // With an extent below 1 the model keeps its three sizes but no arrays and only default cell
    // ranges. Without this return, MX = 0 would still claim one XNODE element, because the node
    // counts add 1.
    if (MX < 1 || MY < 1 || MZ < 1) return m;
    // Nodes bound the cells, so each axis has one node more than it has cells: MX = 10 means 11
    // values in XNODE but 10 in XMIDPT. The addition is done in 64 bits so that the largest
    // int32_t does not overflow.
    m.XNODE = array(XNODE, count({int64_t{MX} + 1}));
    m.YNODE = array(YNODE, count({int64_t{MY} + 1}));
    m.ZNODE = array(ZNODE, count({int64_t{MZ} + 1}));
    m.XMIDPT = array(XMIDPT, count({MX}));
    m.YMIDPT = array(YMIDPT, count({MY}));
    m.ZMIDPT = array(ZMIDPT, count({MZ}));
    // SUS has one value per cell, TOPO one per node of the horizontal grid. For MX = 10, MY = 5,
    // MZ = 4 that is 200 values in SUS and 11 * 6 = 66 in TOPO.
    m.SUS = array(SUS, count({MX, MY, MZ}));
    m.TOPO = array(TOPO, count({int64_t{MX} + 1, int64_t{MY} + 1}));
    m.MXMIN = MXMIN;
    m.MXMAX = MXMAX;
    m.MYMIN = MYMIN;
    m.MYMAX = MYMAX;
    m.MZMIN = MZMIN;
    m.MZMAX = MZMAX;
    return m;
}

// Builds a view of the trapezoid arrays for the four exports that need one. Each passes nullptr
// for what it does not use, which leaves that span empty; the exports that work on the mesh alone
// then ask it through sized(), has_table() or searchable() whether it has enough for their task.
TrapezoidMesh trapezoid_mesh(int32_t MX, int32_t MY, const double* TRAP_XRANGE, const double* TRAP_YRANGE,
                             const double* TRAP_NODES, double* TRAP_NODES_COEFF, double SROT, double CROT,
                             double* EPS) {
    TrapezoidMesh mesh;
    mesh.MX = MX;
    mesh.MY = MY;
    mesh.SROT = SROT;
    mesh.CROT = CROT;
    // The pointer is stored, not the value, so a write through the mesh reaches the variable
    // behind it, and that variable must live as long as the mesh.
    mesh.EPS = EPS;
    // As in block_model(), a size below 1 leaves the array views empty while the sizes, the
    // rotation and EPS are already set.
    if (MX < 1 || MY < 1) return mesh;
    // Both factors are widened before 1 is added. Even at the int32_t limit the product is 2^31 *
    // 2^31 = 2^62, which still fits in int64_t; the further factors 2 and 6 are left to count().
    const int64_t nodes = int64_t{MX + int64_t{1}} * (int64_t{MY} + 1);
    // For MX = 4 and MY = 3 there are 5 * 4 = 20 nodes, hence 40 values in TRAP_NODES, 120 in
    // TRAP_NODES_COEFF, 20 in TRAP_XRANGE and 16 in TRAP_YRANGE.
    mesh.nodes = array(TRAP_NODES, count({nodes, 2}));
    mesh.coefficients = array(TRAP_NODES_COEFF, count({nodes, 6}));
    mesh.x_range = array(TRAP_XRANGE, count({int64_t{MX} + 1, 4}));
    mesh.y_range = array(TRAP_YRANGE, count({int64_t{MY} + 1, 4}));
    return mesh;
}

// Common body of the two point interpolation exports, which differ only in the function they hand
// in. SUSVAL is set to null_value before the guarded part, so leaving that part early gives the
// null value and not whatever the host had stored there. IXPOS, IYPOS and IZPOS are read as well
// as written, so the host must set them before the call.
template <class Interpolator>
void cell_interpolation(Interpolator interpolate, const int32_t* IMETH, const int32_t* ICLIP, const double* X,
                        const double* Y, const double* Z, const int32_t* MX, const int32_t* MY, const int32_t* MZ,
                        const double* XNODE, const double* YNODE, const double* ZNODE, const double* XMIDPT,
                        const double* YMIDPT, const double* ZMIDPT, const float* SUS, const int32_t* MXMIN,
                        const int32_t* MXMAX, const int32_t* MYMIN, const int32_t* MYMAX, const int32_t* MZMIN,
                        const int32_t* MZMAX, int32_t* IXPOS, int32_t* IYPOS, int32_t* IZPOS, float* SUSVAL) {
    *SUSVAL = null_value;
    guarded([&] {
        // Neither interpolation uses TOPO, so the model gets nullptr and its TOPO view stays
        // empty.
        const BlockModel model = block_model(*MX, *MY, *MZ, XNODE, YNODE, ZNODE, XMIDPT, YMIDPT, ZMIDPT, SUS, nullptr,
                                             *MXMIN, *MXMAX, *MYMIN, *MYMAX, *MZMIN, *MZMAX);
        // A model without cells ends here: SUSVAL is null_value and the three positions keep the
        // host's values.
        if (!model.has_cells()) return;
        // The interpolator works on a copy of the positions. They go back to the host only after
        // it has returned, so a call that fails midway does not leave them half updated.
        CellIndices cell{*IXPOS, *IYPOS, *IZPOS};
        *SUSVAL = interpolate(model, *IMETH, *ICLIP, ModelPoint{*X, *Y, *Z}, cell);
        *IXPOS = cell.IXPOS;
        *IYPOS = cell.IYPOS;
        *IZPOS = cell.IZPOS;
    });
}

// The elements of LYR2GRD's model vectors LOC_PARS and REG_PARS, and of GEN_PARS.
namespace model_element {
// The order is the layout of the host's vector: use_model is element 0 and NLAYER element 9, so a
// model vector needs at least ten floats. Inserting or moving a name shifts what is read for those
// after it. The enum is unscoped so that its names index an array without a cast.
enum : std::size_t { use_model, use_base, use_layer, NX, NY, XMIN, DX, YMIN, DY, NLAYER };
}
namespace general_element {
// Here too position is meaning: spline_interfaces is element 0 and colour_max element 8, so
// GEN_PARS needs at least nine floats.
enum : std::size_t {
    spline_interfaces,
    background_flag,
    colour_scheme,
    depth_stretch,
    output_model_section,
    surface,
    background_density,
    colour_min,
    colour_max,
};
}

// A switch of the parameter vectors: anything but 0.0 (or -0.0) is on.
bool switched_on(float v) { return v != 0.0f; }

// A model vector of LYR2GRD: switches, then grid geometry and interface count.
struct ModelVector {
    ModelUse use;
    LayeredGrid grid;
    int32_t NLAYER;
};

// Unpacks one model vector. The braces fill the grid as XMIN, DX, NX, YMIN, DY, NY, which is not
// the order of the vector, so each element is picked by name; LYR2GRD builds its other grids in
// the same field order.
ModelVector model_vector(const float* pars) {
    namespace e = model_element;
    // The sizes come as floats and are converted differently: NX and NY are rounded, NLAYER is
    // truncated. A stored 2.9 would give 3 as NX but 2 as NLAYER.
    return {{switched_on(pars[e::use_model]), switched_on(pars[e::use_base]), switched_on(pars[e::use_layer])},
            {pars[e::XMIN], pars[e::DX], rounded<int32_t>(pars[e::NX]), pars[e::YMIN], pars[e::DY],
             rounded<int32_t>(pars[e::NY])},
            truncated<int32_t>(pars[e::NLAYER])};
}

// The arrays of a layered model; `flag_planes` tells whether FLAGS has the interface index.
LayeredModel layered_model(const LayeredGrid& grid, int32_t NLAYER, const int32_t* FLAGS, const int32_t* LAYER_INDEX,
                           const float* DEPTH, const float* PARAMETER, const float* BASEMENT) {
    // The result holds views of the host's arrays, so it is valid only during the exported call.
    LayeredModel m;
    m.grid = grid;
    m.NLAYER = NLAYER;
    // Every extent is one more than the host's number, added in 64 bits. NX = 10, NY = 5 and
    // NLAYER = 3 give 11 columns, 6 rows and 4 levels: 66 values in FLAGS and BASEMENT, 264 in
    // LAYER_INDEX and DEPTH, 4 in PARAMETER. NLAYER = 0 still leaves one level.
    const int64_t columns = int64_t{grid.NX} + 1, rows = int64_t{grid.NY} + 1, levels = int64_t{NLAYER} + 1;
    m.FLAGS = array(FLAGS, count({columns, rows}));
    m.LAYER_INDEX = array(LAYER_INDEX, count({columns, rows, levels}));
    m.DEPTH = array(DEPTH, count({columns, rows, levels}));
    m.PARAMETER = array(PARAMETER, count({levels}));
    m.BASEMENT = array(BASEMENT, count({columns, rows}));
    return m;
}

}  // namespace

extern "C" {

// Sorts the arguments into grid, model, mode, optional mesh, plane and output, then leaves the
// work to the function of the same name in models. The pointers to single values are dereferenced
// here and must be valid, except TRAP_SROT and TRAP_CROT when ITRAP is not 1; arrays may be null
// and then become empty views.
void ZORADID_CALL MOD2GRD(const int32_t* NX, const int32_t* NY, const float* XMIN, const float* XMAX,
                          const float* XCELL, const float* YMIN, const float* YMAX, const float* YCELL,
                          const int32_t* MX, const int32_t* MY, const int32_t* MZ, const double* XNODE,
                          const double* YNODE, const double* ZNODE, const double* ZNODE_REV, const double* XMIDPT,
                          const double* YMIDPT, const double* ZMIDPT, const float* SUS, const float* TOPO,
                          const int32_t* ISECT, const int32_t* ISMTH, const int32_t* INTMETH, const int32_t* IBICUBIC,
                          int32_t* IXPOS, int32_t* IYPOS, const int32_t* IZPOS, const int32_t* MXMIN,
                          const int32_t* MXMAX, const int32_t* MYMIN, const int32_t* MYMAX, const int32_t* MZMIN,
                          const int32_t* MZMAX, const float* TOPOBASE, const float* TOPOTOP, const float* TOPOBOTTOM,
                          const float* TOPODIST, const float* TOPOSTRETCHTOP, const float* TOPOSTRETCHBOTTOM,
                          const float* TOPOSTRETCHRANGE, const int32_t* ITRAP, const double* TRAP_XRANGE,
                          const double* TRAP_YRANGE, const double* TRAP_NODES, double* TRAP_NODES_COEFF,
                          const double* TRAP_SROT, const double* TRAP_CROT, double* EPS,
                          const double* OBLIQUE_START_POINT, const double* OBLIQUE_DIRECTION, float* VMIN, float* VMAX,
                          float* GVAL, const char* GRDNAME, int32_t GRDNAME_length, int32_t* IERR) {
    (void)XMAX;
    (void)ZNODE_REV;
    (void)TOPOTOP;
    (void)TOPOBOTTOM;
    (void)TOPOSTRETCHTOP;
    const int32_t status = status_of([&] {
        const SectionGrid grid{*NX, *NY, *XMIN, *XCELL, *YMIN, *YMAX, *YCELL};
        const BlockModel model = block_model(*MX, *MY, *MZ, XNODE, YNODE, ZNODE, XMIDPT, YMIDPT, ZMIDPT, SUS, TOPO,
                                             *MXMIN, *MXMAX, *MYMIN, *MYMAX, *MZMIN, *MZMAX);
        SectionMode mode;
        mode.ISECT = *ISECT;
        // Only the value 1 turns this on, as with IBICUBIC and ITRAP below; 2 or -1 counts as off.
        // The float switches of LYR2GRD differ, since there any nonzero value is on.
        mode.smooth = *ISMTH == 1;
        mode.INTMETH = *INTMETH;
        mode.tricubic = *IBICUBIC == 1;
        // The mode takes the positions as they stand on entry. IXPOS and IYPOS also go into the
        // output below, while IZPOS is input only.
        mode.IXPOS = *IXPOS;
        mode.IYPOS = *IYPOS;
        mode.IZPOS = *IZPOS;
        mode.TOPOBASE = *TOPOBASE;
        mode.TOPODIST = *TOPODIST;
        mode.TOPOSTRETCHBOTTOM = *TOPOSTRETCHBOTTOM;
        mode.TOPOSTRETCHRANGE = *TOPOSTRETCHRANGE;
        // Declared outside the condition so that the mesh outlives it: the call below receives a
        // pointer to it, or nullptr when ITRAP is not 1. In that case the TRAP arguments are not
        // read at all.
        std::optional<TrapezoidMesh> mesh;
        if (*ITRAP == 1)
            mesh = trapezoid_mesh(*MX, *MY, TRAP_XRANGE, TRAP_YRANGE, TRAP_NODES, TRAP_NODES_COEFF, *TRAP_SROT,
                                  *TRAP_CROT, EPS);
        // The plane keeps its defaults unless both arrays are given; one alone is ignored. The
        // start point has 3 elements and the direction 6.
        ObliquePlane plane;
        if (OBLIQUE_START_POINT != nullptr && OBLIQUE_DIRECTION != nullptr) {
            for (std::size_t k = 0; k < 3; ++k) plane.start[k] = OBLIQUE_START_POINT[k];
            for (std::size_t k = 0; k < 6; ++k) plane.direction[k] = OBLIQUE_DIRECTION[k];
        }
        // GVAL holds NX * NY values, with no extra row or column, unlike the grids of LYR2GRD. For
        // 100 by 50 that is 5000 here and 101 * 51 = 5151 there.
        const std::optional<std::size_t> cells = count({*NX, *NY});
        const SectionOutput out{array(GVAL, cells), *VMIN, *VMAX, *IXPOS, *IYPOS};
        // The qualification matters: the exported function has the same name, and models is also
        // opened by a using directive.
        models::MOD2GRD(grid, model, mode, mesh ? &*mesh : nullptr, plane, text(GRDNAME, GRDNAME_length), out);
    });
    // IERR is written only on failure. After a success it keeps its old value, so the host has to
    // clear it before the call.
    if (status != status::ok) *IERR = status;
}

// Interpolates at one point through cell_interpolation(), using trilinear_value() on all three
// axes. The lambda needs no capture because interpolation_search has namespace scope; the search
// therefore persists between calls, except for the part reset in the lambda.
void ZORADID_CALL BILINEAR_CELL_INTERPOLATION(const int32_t* IMETH, const int32_t* ICLIP, const double* X,
                                              const double* Y, const double* Z, const int32_t* MX, const int32_t* MY,
                                              const int32_t* MZ, const double* XNODE, const double* YNODE,
                                              const double* ZNODE, const double* XMIDPT, const double* YMIDPT,
                                              const double* ZMIDPT, const float* SUS, const float* TOPO,
                                              const int32_t* MXMIN, const int32_t* MXMAX, const int32_t* MYMIN,
                                              const int32_t* MYMAX, const int32_t* MZMIN, const int32_t* MZMAX,
                                              int32_t* IXPOS, int32_t* IYPOS, int32_t* IZPOS, float* SUSVAL) {
    (void)TOPO;
    cell_interpolation(
        [](const BlockModel& m, int32_t method, int32_t clip, const ModelPoint& p, CellIndices& cell) {
            // The host's model may change between calls: nothing an axis found is kept across them.
            interpolation_search.axes = {};
            return trilinear_value(m, method, clip, p, cell, interpolation_search);
        },
        IMETH, ICLIP, X, Y, Z, MX, MY, MZ, XNODE, YNODE, ZNODE, XMIDPT, YMIDPT, ZMIDPT, SUS, MXMIN, MXMAX, MYMIN, MYMAX,
        MZMIN, MZMAX, IXPOS, IYPOS, IZPOS, SUSVAL);
}

// Same path as BILINEAR_CELL_INTERPOLATION, but with tricubic_value(). Both exports share
// interpolation_search, so a call to one can move where the other starts searching.
void ZORADID_CALL BICUBIC_CELL_INTERPOLATION(const int32_t* IMETH, const int32_t* ICLIP, const double* X,
                                             const double* Y, const double* Z, const int32_t* MX, const int32_t* MY,
                                             const int32_t* MZ, const double* XNODE, const double* YNODE,
                                             const double* ZNODE, const double* XMIDPT, const double* YMIDPT,
                                             const double* ZMIDPT, const float* SUS, const float* TOPO,
                                             const int32_t* MXMIN, const int32_t* MXMAX, const int32_t* MYMIN,
                                             const int32_t* MYMAX, const int32_t* MZMIN, const int32_t* MZMAX,
                                             int32_t* IXPOS, int32_t* IYPOS, int32_t* IZPOS, float* SUSVAL) {
    (void)TOPO;
    cell_interpolation(
        [](const BlockModel& m, int32_t method, int32_t clip, const ModelPoint& p, CellIndices& cell) {
            // The host's model may change between calls: no stencil is kept across them.
            return tricubic_value(m, method, clip, p, cell, interpolation_search, nullptr);
        },
        IMETH, ICLIP, X, Y, Z, MX, MY, MZ, XNODE, YNODE, ZNODE, XMIDPT, YMIDPT, ZMIDPT, SUS, MXMIN, MXMAX, MYMIN, MYMAX,
        MZMIN, MZMAX, IXPOS, IYPOS, IZPOS, SUSVAL);
}

// Works on the nodes, the coefficient table and EPS only. The range arrays are left out, and SROT
// 0 and CROT 1 are fixed because this export receives no rotation. Nothing is converted unless the
// mesh reports itself sized.
void ZORADID_CALL CNVTRAPEZOID(const int32_t* MX, const int32_t* MY, const double* TRAP_NODES, double* TRAP_NODES_COEFF,
                               double* EPS) {
    guarded([&] {
        const TrapezoidMesh mesh = trapezoid_mesh(*MX, *MY, nullptr, nullptr, TRAP_NODES, TRAP_NODES_COEFF, 0, 1, EPS);
        if (mesh.sized()) models::CNVTRAPEZOID(mesh);
    });
}

// Tests one point against the trapezoid IX, IY and returns -1 for a hit, otherwise 0. A mesh
// without a table also gives 0, the same value handed to result_of() as its default. The nodes are
// ignored, so the coefficient table must be filled before this is called.
int32_t ZORADID_CALL INTRAPEZOID(const double* S, const double* T, const int32_t* IX, const int32_t* IY,
                                 const int32_t* MX, const int32_t* MY, const double* TRAP_XRANGE,
                                 const double* TRAP_YRANGE, const double* TRAP_NODES, const double* TRAP_NODES_COEFF,
                                 const double* TRAP_SROT, const double* TRAP_CROT, const double* EPS) {
    (void)TRAP_XRANGE;
    (void)TRAP_YRANGE;
    (void)TRAP_NODES;
    (void)TRAP_SROT;
    (void)TRAP_CROT;
    return result_of(int32_t{0}, [&] {
        // The mesh wants a writable EPS but the argument is const. Pointing it at a local copy
        // keeps the host's value out of reach and needs no second const_cast.
        double eps = *EPS;
        // Only the table and EPS are read: the test writes nothing through this view.
        const TrapezoidMesh mesh =
            trapezoid_mesh(*MX, *MY, nullptr, nullptr, nullptr, const_cast<double*>(TRAP_NODES_COEFF), 0, 1, &eps);
        if (!mesh.has_table()) return int32_t{0};
        return models::INTRAPEZOID(mesh, *S, *T, *IX, *IY) ? int32_t{-1} : int32_t{0};
    });
}

// Looks for the trapezoid that holds the point S, T. Unlike INTRAPEZOID it passes on the ranges,
// the nodes and the rotation, and the host's own EPS instead of a copy.
void ZORADID_CALL FINDTRAPEZOID(const double* S, const double* T, int32_t* IX, int32_t* IY, const int32_t* MX,
                                const int32_t* MY, const double* TRAP_XRANGE, const double* TRAP_YRANGE,
                                const double* TRAP_NODES, double* TRAP_NODES_COEFF, const double* TRAP_SROT,
                                const double* TRAP_CROT, double* EPS) {
    guarded([&] {
        const TrapezoidMesh mesh = trapezoid_mesh(*MX, *MY, TRAP_XRANGE, TRAP_YRANGE, TRAP_NODES, TRAP_NODES_COEFF,
                                                  *TRAP_SROT, *TRAP_CROT, EPS);
        // Both indices become -1 when the mesh cannot be searched, so that values left from an
        // earlier call are not taken for a find.
        if (!mesh.searchable()) {
            *IX = -1;
            *IY = -1;
            return;
        }
        models::FINDTRAPEZOID(mesh, *S, *T, *IX, *IY);
    });
}

// Builds three layered models, local, regional and output, each on its own grid, and a fourth grid
// for the basement output, then passes them with the settings to LYR2GRD_INT. The local and
// regional geometry comes from the float vectors, the output geometry from separate arguments.
void ZORADID_CALL
LYR2GRD(const int32_t* IMODE, const int32_t* ISTART, const int32_t* IEND, const int32_t* IINC, const int32_t* NX,
        const int32_t* NY, const float* CELL, const float* DX, const float* DY, const float* XS, const float* YS,
        const float* ZE, const float* LOC_PARS, const int32_t* LAYER_LOCAL_INPUT_FLAGS,
        const int32_t* LAYER_LOCAL_INPUT_LAYER_INDEX, const float* LAYER_LOCAL_INPUT_DEPTH,
        const float* LAYER_LOCAL_INPUT_PARAMETER, const float* LAYER_LOCAL_INPUT_BASEMENT, const float* REG_PARS,
        const int32_t* LAYER_REGIONAL_INPUT_FLAGS, const int32_t* LAYER_REGIONAL_INPUT_LAYER_INDEX,
        const float* LAYER_REGIONAL_INPUT_DEPTH, const float* LAYER_REGIONAL_INPUT_PARAMETER,
        const float* LAYER_REGIONAL_INPUT_BASEMENT, const float* LAYER_OUTPUT_XMIN, const float* LAYER_OUTPUT_DX,
        const int32_t* LAYER_OUTPUT_NX, const float* LAYER_OUTPUT_YMIN, const float* LAYER_OUTPUT_DY,
        const int32_t* LAYER_OUTPUT_NY, const int32_t* LAYER_OUTPUT_NLAYER, const int32_t* LAYER_OUTPUT_FLAGS,
        const int32_t* LAYER_OUTPUT_LAYER_INDEX, const float* LAYER_OUTPUT_DEPTH, const float* LAYER_OUTPUT_PARAMETER,
        const float* LAYER_OUTPUT_BASEMENT, const float* BASEMENT_OUTPUT_XMIN, const float* BASEMENT_OUTPUT_DX,
        const int32_t* BASEMENT_OUTPUT_NX, const float* BASEMENT_OUTPUT_YMIN, const float* BASEMENT_OUTPUT_DY,
        const int32_t* BASEMENT_OUTPUT_NY, const float* GEN_PARS, const int32_t* MODEL_NLAYER, float* LAYER_GRID_VALUE,
        int16_t* LAYER_GRID_INDEX, int32_t* IERR) {
    // Stays empty until there is something to report, so that IERR can be left alone at the end.
    std::optional<int32_t> status;
    const int32_t failed = status_of([&] {
        const LayeredSectionLine line{*ISTART, *IEND, *IINC, *NX, *NY, *CELL, *DX, *DY, *XS, *YS, *ZE};
        const ModelVector loc = model_vector(LOC_PARS);
        const ModelVector reg = model_vector(REG_PARS);
        const LayeredModel local =
            layered_model(loc.grid, loc.NLAYER, LAYER_LOCAL_INPUT_FLAGS, LAYER_LOCAL_INPUT_LAYER_INDEX,
                          LAYER_LOCAL_INPUT_DEPTH, LAYER_LOCAL_INPUT_PARAMETER, LAYER_LOCAL_INPUT_BASEMENT);
        const LayeredModel regional =
            layered_model(reg.grid, reg.NLAYER, LAYER_REGIONAL_INPUT_FLAGS, LAYER_REGIONAL_INPUT_LAYER_INDEX,
                          LAYER_REGIONAL_INPUT_DEPTH, LAYER_REGIONAL_INPUT_PARAMETER, LAYER_REGIONAL_INPUT_BASEMENT);
        const LayeredGrid output_grid{*LAYER_OUTPUT_XMIN, *LAYER_OUTPUT_DX, *LAYER_OUTPUT_NX,
                                      *LAYER_OUTPUT_YMIN, *LAYER_OUTPUT_DY, *LAYER_OUTPUT_NY};
        const LayeredModel output =
            layered_model(output_grid, *LAYER_OUTPUT_NLAYER, LAYER_OUTPUT_FLAGS, LAYER_OUTPUT_LAYER_INDEX,
                          LAYER_OUTPUT_DEPTH, LAYER_OUTPUT_PARAMETER, LAYER_OUTPUT_BASEMENT);
        const LayeredGrid basement{*BASEMENT_OUTPUT_XMIN, *BASEMENT_OUTPUT_DX, *BASEMENT_OUTPUT_NX,
                                   *BASEMENT_OUTPUT_YMIN, *BASEMENT_OUTPUT_DY, *BASEMENT_OUTPUT_NY};
        namespace g = general_element;
        LayeredSettings settings;
        settings.IMODE = *IMODE;
        settings.spline_interfaces = switched_on(GEN_PARS[g::spline_interfaces]);
        settings.background_flag = rounded<int32_t>(GEN_PARS[g::background_flag]);
        settings.colour_scheme = rounded<int32_t>(GEN_PARS[g::colour_scheme]);
        settings.depth_stretch = GEN_PARS[g::depth_stretch];
        // Rounding comes before the test, so 0.4 is off here, whereas switched_on() would take 0.4
        // as on.
        settings.output_model_section = rounded<int32_t>(GEN_PARS[g::output_model_section]) != 0;
        settings.surface = GEN_PARS[g::surface];
        settings.background_density = GEN_PARS[g::background_density];
        settings.colour_min = GEN_PARS[g::colour_min];
        settings.colour_max = GEN_PARS[g::colour_max];
        settings.palette_layers = *MODEL_NLAYER;
        // Set before the call so that it survives if the call ends in an exception: IERR then
        // becomes 1. When the call returns, its result replaces this value. Without spline
        // interfaces an exception leaves the status empty and IERR untouched.
        if (settings.spline_interfaces) status = 1;  // until the work storage is had
        // One value per node, (NX + 1) * (NY + 1), for both output arrays. NX = 100 and NY = 50
        // need 5151 elements in each.
        const std::optional<std::size_t> cells = count({int64_t{*NX} + 1, int64_t{*NY} + 1});
        status = LYR2GRD_INT(line, local, loc.use, regional, reg.use, output, basement, settings,
                             array(LAYER_GRID_VALUE, cells), array(LAYER_GRID_INDEX, cells));
    });
    (void)failed;
    if (status) *IERR = *status;
}

// Computes spline coefficients for N knots. C has room for four values per knot, so N = 5 means 20
// floats, and XNOT holds 5.
void ZORADID_CALL CUBSPLS(const int32_t* N, const float* XNOT, float* C, const int32_t* IBCBEG, const int32_t* IBCEND) {
    const std::optional<std::size_t> n = count({*N});
    primitives::CUBSPL<float>(array(XNOT, n), array(C, count({*N, 4})), *IBCBEG, *IBCEND);
}

// Evaluates a spline at X1 from a table of four coefficients per knot, the size CUBSPLS works
// with; KNOT must match the N used there, or the table is split at the wrong places.
float ZORADID_CALL CUBVALS(const int32_t* KNOT, const float* XKNOT, const float* COEF, const float* X1) {
    return primitives::CUBVAL<float>(array(XKNOT, count({*KNOT})), array(COEF, count({*KNOT, 4})), *X1, intervs_hint);
}

void ZORADID_CALL INTERVS(const float* XT, const int32_t* LXT, const float* X, int32_t* LEFT, int32_t* MFLAG) {
    // Both outputs come from this one search, which is finished before either is written.
    const primitives::Interval found = primitives::INTERV<float>(array(XT, count({*LXT})), *X, intervs_hint);
    *LEFT = found.LEFT;
    *MFLAG = found.MFLAG;
}

}  // extern "C"

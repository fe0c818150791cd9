// MOD2GRD: a section grid sampled from a block model (topography, vertical, plan, topography-
// relative, hung, stretched and oblique sections, plan positions optionally through a
// trapezoid mesh), written as a Geosoft grid when a name is given.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "models/block_model.hpp"
#include "models/oblique_section.hpp"
#include "models/trapezoid_mesh.hpp"

namespace zoradid::models {

// The section grid: NX columns from XMIN, NY rows down from YMAX, values at cell centres.
// YMIN only places the written file.
struct SectionGrid {
    int32_t NX = 0, NY = 0;
    float XMIN = 0, XCELL = 1, YMIN = 0, YMAX = 0, YCELL = 1;
};

// Section modes (ISECT).
namespace section_mode {
enum : int32_t {
    topography = -1,
    along_y = 0,           // vertical along y through x cell IXPOS
    along_x = 1,           // vertical along x through y cell IYPOS
    layer_slice = 2,       // plan through layer IZPOS
    above_topography = 3,  // TOPODIST above the topography
    oblique = 4,           // the oblique plane
    hung_along_y = 10,     // as 0, 1, plan at TOPODIST, -, oblique, with z hung under the topography
    hung_along_x = 11,
    hung_plan = 12,
    below_top = 13,  // plan at TOPODIST from the model top
    hung_oblique = 14,
    stretched_along_y = 20,  // as 10 to 14 with the band under the topography stretched
    stretched_along_x = 21,
    stretched_plan = 22,
    below_top_again = 23,
    stretched_oblique = 24,
};
}

// How the section is taken (the fixed cells are the caller's IXPOS, IYPOS, IZPOS).
struct SectionMode {
    int32_t ISECT = 0;
    bool smooth = false;    // ISMTH = 1: interpolate at each node
    int32_t INTMETH = 1;    // handed to the cell interpolators
    bool tricubic = false;  // IBICUBIC = 1
    int32_t IXPOS = 0, IYPOS = 0, IZPOS = 0;
    float TOPOBASE = 0, TOPODIST = 0, TOPOSTRETCHBOTTOM = 0, TOPOSTRETCHRANGE = 0;
};

// What the call gives back; GVAL is NX x NY, row 1 the bottom one.
struct SectionOutput {
    std::span<float> GVAL;
    float& VMIN;
    float& VMAX;
    int32_t& IXPOS;  // the cell of the last node located, in the modes that locate it
    int32_t& IYPOS;
};

// Fills the outputs and writes the grid when `grid_name` is not blank. Throws Failure{-1},
// before writing anything, for an unusable grid or model, padding that does not fit, or a
// fixed cell index out of range; and, with the outputs filled, when the file cannot be
// written. `mesh` is used when ITRAP is 1 (its table is built here when it is empty).
void MOD2GRD(const SectionGrid& grid, const BlockModel& model, const SectionMode& mode, const TrapezoidMesh* mesh,
             const ObliquePlane& plane, std::string_view grid_name, const SectionOutput& out);

}  // namespace zoradid::models

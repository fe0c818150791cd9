// LYR2GRD: one vertical cross-section through up to three layered density models (local,
// regional, output) and a basement grid: a density and a palette index for every cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zoradid::models {

// A cell-centred grid: node (i, j) at x = XMIN + (i - 0.5) DX, y = YMIN + (j - 0.5) DY.
struct LayeredGrid {
    float XMIN = 0, DX = 0;
    int32_t NX = 0;
    float YMIN = 0, DY = 0;
    int32_t NY = 0;
};

// One layered model; arrays are indexed from 0 with x fastest: FLAGS (0:NX, 0:NY) (the plane 0
// of the input models' arrays), LAYER_INDEX and DEPTH (0:NX, 0:NY, 0:NLAYER), PARAMETER
// (0:NLAYER), BASEMENT (0:NX, 0:NY). Empty spans stand for arrays that cannot be addressed.
struct LayeredModel {
    LayeredGrid grid;
    int32_t NLAYER = 0;
    std::span<const int32_t> FLAGS;
    std::span<const int32_t> LAYER_INDEX;
    std::span<const float> DEPTH;
    std::span<const float> PARAMETER;
    std::span<const float> BASEMENT;

    std::size_t plane() const {
        return (static_cast<std::size_t>(grid.NX) + 1) * (static_cast<std::size_t>(grid.NY) + 1);
    }
    std::size_t at(int32_t i, int32_t j) const {
        return static_cast<std::size_t>(i) + (static_cast<std::size_t>(grid.NX) + 1) * static_cast<std::size_t>(j);
    }
    // Nodes in both directions and a basement array for them.
    bool has_nodes() const { return grid.NX >= 1 && grid.NY >= 1 && !BASEMENT.empty() && BASEMENT.size() >= plane(); }
    // Nodes, interfaces and every array they need: the model can take part.
    bool usable() const {
        return has_nodes() && NLAYER >= 1 && !FLAGS.empty() && !DEPTH.empty() && !LAYER_INDEX.empty() &&
               !PARAMETER.empty() && FLAGS.size() >= plane() &&
               DEPTH.size() / plane() >= static_cast<std::size_t>(NLAYER) + 1 &&
               LAYER_INDEX.size() / plane() >= static_cast<std::size_t>(NLAYER) + 1 &&
               PARAMETER.size() >= static_cast<std::size_t>(NLAYER) + 1;
    }
    float depth(int32_t i, int32_t j, int32_t k) const {
        return DEPTH[at(i, j) + plane() * static_cast<std::size_t>(k)];
    }
    int32_t layer_index(int32_t i, int32_t j, int32_t k) const {
        return LAYER_INDEX[at(i, j) + plane() * static_cast<std::size_t>(k)];
    }
};

// Which parts of a model take part (the three switches of its parameter vector).
struct ModelUse {
    bool model = false, base = false, layer = false;
};

// The section: columns ISTART, ISTART + IINC, ... up to IEND, rows 1..NY; column I centred
// at distance (I - 0.5) CELL along the direction (DY, -DX) from (XS, YS), row J at elevation
// ZE - (J - 0.5) CELL / DEPTH_STRETCH. The outputs are (0:NX, 0:NY).
struct LayeredSectionLine {
    int32_t ISTART = 1, IEND = 0, IINC = 1, NX = 0, NY = 0;
    float CELL = 1, DX = 0, DY = 1, XS = 0, YS = 0, ZE = 0;
};

struct LayeredSettings {
    int32_t IMODE = 0;               // 0: every node has NLAYER interfaces, layer k has index k
    bool spline_interfaces = false;  // interface elevations from spline profiles along the line
    int32_t colour_scheme = 0;       // 0: palette index by layer; otherwise by density
    float depth_stretch = 1;
    int32_t background_flag = 0;  // passed through; nothing reads it
    bool output_model_section = false;
    float surface = 0;  // GRAVITY_ZSURF
    float background_density = 0;
    float colour_min = 0, colour_max = 1;
    int32_t palette_layers = 0;  // MODEL_NLAYER
};

// LYR2GRD_INT. Returns the status of the spline option's work storage (0, or 1 when it could
// not be had, with the outputs untouched), nothing without that option.
std::optional<int32_t> LYR2GRD_INT(const LayeredSectionLine& line, const LayeredModel& local, ModelUse local_use,
                                   const LayeredModel& regional, ModelUse regional_use, const LayeredModel& output,
                                   const LayeredGrid& basement, const LayeredSettings& settings,
                                   std::span<float> LAYER_GRID_VALUE, std::span<int16_t> LAYER_GRID_INDEX);

}  // namespace zoradid::models

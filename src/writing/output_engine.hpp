// The output engine: exports a window of up to three native grids in one output format, as
// values, as sun-shading intensities, or both (the intensity file named stem.shd).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "writing/header_writer.hpp"
#include "writing/row_generator.hpp"
#include "writing/vrml_scene.hpp"

namespace zoradid::writing {

// What to write and where.
struct ExportRequest {
    std::string_view output_name;  // its stem is used; the format's extension replaces any other
    int32_t format = 0;            // output format code 1..12
    int32_t intensity = 0;         // 1 intensities only; 2 values, then the intensity file
    OutputGeometry window;
    float z_min = 0, z_max = 0;   // value range of the headers
    float z_null = 0;             // value of cells without data (code 2: -1.0E32)
    bool clip_null = false;       // XYZ: leave cells without data out
    int32_t zone = 0;             // UTM zone (codes 1, 5, 11)
    std::string_view projection;  // projection clause of the image companions
    bool big_endian = false;      // ER Mapper cells most significant byte first
    RasterPalette palette;        // palette of the image companions
};

// The input grids: names separated by carriage returns, one per slot.
struct ExportInputs {
    std::string_view grid_names;
    std::string_view derivative_names;
    std::array<bool, 3> used{};
    std::array<Descriptor<float>, 3> descriptors{};
    std::array<float, 3> base_offsets{};
    int32_t first_grid = 1;  // primary slot (style 6) and source of the ER Mapper cell type
    int32_t style = 0;       // image style
    float view_south = 0, view_north = 0;
    float azimuth = 0, inclination = 0;  // sun, degrees
    std::array<float, 64> slope_sines{};
};

// Slots whose handle entries a completed pass leaves at 1: the grid of every used slot; its
// derivative file after an intensity pass, or under the styles that shade with it.
struct ExportResult {
    float z_null = 0;
    std::array<bool, 3> grid_handles_used{};
    std::array<bool, 3> derivative_handles_used{};
};

// Throws the status of the failure; files of a pass that fails are removed.
ExportResult GRDWRG(const ExportRequest& request, const ExportInputs& inputs, SceneColours& colours);

// Name k (0..2) of a list of names each ended by a carriage return; empty when absent.
std::string_view listed_name(std::string_view names, int32_t k);

}  // namespace zoradid::writing

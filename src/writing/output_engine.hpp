// The output engine: exports a window of up to three native grids in one output format, as
// values, as sun-shading intensities, or both (the intensity file named stem.shd).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "primitives/colour_scale.hpp"
#include "primitives/palette.hpp"
#include "writing/header_writer.hpp"
#include "writing/row_generator.hpp"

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

// Colouring of the VRML scene.
struct SceneColours {
    int32_t reverse = 0;  // 2 reverses the colour index scale
    primitives::UserColourTable table;
    float grid_minimum = 0, grid_maximum = 0;                // value range of the colour index scale
    float plot_scale = 0;                                    // label size is 5 % of it
    int32_t current_palette = 0;                             // image style of the palette held
    int32_t equalise = 0;                                    // 2 equalises through the table
    float dz_hist = 0;                                       // value step per colour index
    std::span<const int32_t> equalisation;                   // 4096 entries 1..4096
    std::span<const int32_t> packed_colours;                 // COLDEF
    int32_t palette_count = 0;                               // in and out
    std::span<int32_t, primitives::palette_values> palette;  // in and out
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

// The scene body of the VRML output, after its head.
struct SceneBody {
    OutputGeometry window;
    float z_min = 0, z_max = 0, z_null = 0;
    int32_t style = 0;
    bool intensity = false;
    float azimuth = 0, inclination = 0;  // sun, for a palette of sun shading
};
void write_vrml_body(platform::BufferedWriter& out, const SceneBody& scene, RowGenerator& rows, SceneColours& colours);

// The colour of colour index `code` in a palette of kind `kind` (red, green, blue 0..1);
// black where the rule names no palette row.
struct Rgb {
    float red, green, blue;
};
int32_t palette_row_of(int32_t kind, int32_t palette_count, int32_t code);
Rgb CONVERT_INDEX_TO_RGB(int32_t kind, int32_t palette_count,
                         std::span<const int32_t, primitives::palette_values> palette, int32_t code);

}  // namespace zoradid::writing

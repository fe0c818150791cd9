// The VRML scene (code 12): its head is written by the header writer, its body, with the
// point, colour and face lists, by write_vrml_body over the rows of the row generator.
#pragma once

#include <cstdint>
#include <span>

#include "platform/file.hpp"
#include "primitives/colour_scale.hpp"
#include "primitives/palette.hpp"
#include "writing/header_writer.hpp"
#include "writing/row_generator.hpp"

namespace zoradid::writing {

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

// The scene body of the VRML output, after its head.
struct SceneBody {
    OutputGeometry window;
    float z_min = 0, z_max = 0, z_null = 0;
    int32_t style = 0;
    bool intensity = false;
    float azimuth = 0, inclination = 0;  // sun, for a palette of sun shading
};
void write_vrml_body(platform::BufferedWriter& out, const SceneBody& scene, RowGenerator& rows, SceneColours& colours);

}  // namespace zoradid::writing

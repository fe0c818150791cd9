// A call of GRDWRG with every argument at a plain default, and native grids made for it.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "reading/native_grid.hpp"
#include "support/temp_dir.hpp"
#include "zoradid32/descriptor.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {

// A native grid of nx x ny nodes, row 1 northern, value f(column, row) from 1.
struct NativeGrid {
    std::string name;
    Descriptor<float> descriptor;
};

inline NativeGrid make_native_grid(const TempDir& dir, const std::string& leaf, int32_t nx, int32_t ny, float x0,
                                   float y0, float cell, const std::function<float(int32_t, int32_t)>& f) {
    NativeGrid grid{dir.file(leaf), {}};
    reading::NativeGeometry geometry{nx, ny, cell, cell, x0, y0};
    reading::NativeGridWriter writer(grid.name, geometry);
    reading::GridStatistics statistics;
    std::vector<float> row(static_cast<std::size_t>(nx));
    for (int32_t j = 1; j <= ny; ++j) {
        for (int32_t i = 1; i <= nx; ++i) row[static_cast<std::size_t>(i - 1)] = f(i, j);
        statistics.add(row);
        writer.write_row(j, row);
    }
    writer.finish(statistics);
    auto& d = grid.descriptor;
    d.ints.format_code = format_geosoft;
    d.ints.orientation = rows_from_north;
    d.ints.columns = d.ints.file_columns = nx;
    d.ints.rows = d.ints.file_rows = ny;
    d.reals.x_min = d.reals.file_x_min = x0;
    d.reals.x_max = d.reals.file_x_max = x0 + static_cast<float>(nx - 1) * cell;
    d.reals.y_min = d.reals.file_y_min = y0;
    d.reals.y_max = d.reals.file_y_max = y0 + static_cast<float>(ny - 1) * cell;
    d.reals.cell_x = d.reals.file_cell_x = cell;
    d.reals.cell_y = d.reals.file_cell_y = cell;
    d.reals.file_null = null_value;
    return grid;
}

struct ExportCall {
    std::string output;
    int32_t format = 2;
    int32_t intensity = 0;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0, dx = 1, dy = 1;
    int32_t nx = 0, ny = 0;
    float zmin = 0, zmax = 1, znull = null_value;
    int32_t clip_null = 0;
    std::string grid_names, derivative_names;
    std::array<int32_t, 4> grdsel{0, 1, 0, 0};
    std::array<int32_t, 4> image_handle{0, 0, 0, 0}, deriv_handle{0, 0, 0, 0};
    int32_t first_grid = 1, style = 1, reverse = 0;
    float azimuth = 45, inclination = 45;
    int32_t ncoltab = 0;
    std::vector<float> coltab = std::vector<float>(4096 * 3, 0.0f);
    float grid_minimum = 0, grid_maximum = 1, plot_scale = 100;
    int32_t current_palette = 0, equalise = 0;
    std::array<float, 5> dz_hist{0, 0, 0, 0, 0};
    std::vector<int32_t> hist_val = std::vector<int32_t>(4096 * 5, 1);
    std::array<float, 3> base_offset{0, 0, 0};
    int32_t zone = 33;
    std::string projstr = "";
    int32_t unix_grid = 0;
    std::array<int32_t, 45> igr{};
    std::array<float, 66> rgr{};
    std::array<float, 4> grid_view{0, 0, -1.0e30f, 1.0e30f};
    std::array<int32_t, 65> numpalette{};
    std::vector<int32_t> palette = std::vector<int32_t>(257 * 4 * 65, 0);
    std::array<float, 64> sun_sx{};
    std::vector<int16_t> i2buff = std::vector<int16_t>(20480 * 2);
    std::vector<float> rbuff = std::vector<float>(20480 * 4);
    int32_t palette_count = 238;
    std::vector<int32_t> colour_rgb = std::vector<int32_t>(768, 0);
    std::vector<int32_t> coldef = std::vector<int32_t>(768, 0);

    // Slot k (1..3) takes `grid`; the window is the first grid's when not set.
    void use(int32_t k, const NativeGrid& grid, const std::string& derivative = "") {
        grdsel[static_cast<std::size_t>(k)] = k;
        const auto s = static_cast<std::size_t>(k - 1);
        std::memcpy(igr.data() + 15 * s, &grid.descriptor.ints, sizeof grid.descriptor.ints);
        std::memcpy(rgr.data() + 22 * s, &grid.descriptor.reals, sizeof grid.descriptor.reals);
        names[s] = grid.name;
        derivatives[s] = derivative;
        grid_names.clear();
        derivative_names.clear();
        for (std::size_t i = 0; i < 3; ++i) {
            grid_names += names[i] + "\r";
            derivative_names += derivatives[i] + "\r";
        }
    }
    // The window of a grid: its nodes and spacing.
    void window_of(const NativeGrid& grid) {
        const auto& r = grid.descriptor.reals;
        xmin = r.x_min, xmax = r.x_max, ymin = r.y_min, ymax = r.y_max, dx = r.cell_x, dy = r.cell_y;
        nx = grid.descriptor.ints.columns, ny = grid.descriptor.ints.rows;
    }

    int32_t run() {
        int32_t ierr = 99;
        GRDWRG(output.data(), static_cast<int32_t>(output.size()), &format, &intensity, &xmin, &xmax, &ymin, &ymax, &dx,
               &dy, &nx, &ny, &zmin, &zmax, &znull, &clip_null, grid_names.data(),
               static_cast<int32_t>(grid_names.size()), derivative_names.data(),
               static_cast<int32_t>(derivative_names.size()), grdsel.data(), image_handle.data(), deriv_handle.data(),
               &first_grid, &style, &reverse, &azimuth, &inclination, &ncoltab, coltab.data(), &grid_minimum,
               &grid_maximum, &plot_scale, &current_palette, &equalise, dz_hist.data(), hist_val.data(),
               base_offset.data(), &zone, projstr.data(), static_cast<int32_t>(projstr.size()), &unix_grid, igr.data(),
               rgr.data(), grid_view.data(), numpalette.data(), palette.data(), sun_sx.data(), i2buff.data(),
               rbuff.data(), &palette_count, colour_rgb.data(), coldef.data(), &ierr);
        return ierr;
    }

    std::array<std::string, 3> names{}, derivatives{};
};

// Little-endian fields of a file's bytes.

// Whether a command-line tool can be run (absent under wine).
inline bool have_tool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace zoradid::testing

// Small grids written as native grid files, CONTGRID run on them, and the contour file read
// back into its records.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "contour/contour_file.hpp"
#include "reading/native_grid.hpp"
#include "support/temp_dir.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::contour::testing {

using zoradid::testing::padded;
using zoradid::testing::TempDir;

// A level label: the text, blank-padded.
inline Label label_of(const std::string& text) {
    // Text longer than the label is cut, shorter text keeps blanks up to its end, and no
    // terminating zero is stored.
    Label l;
    l.fill(' ');
    for (std::size_t i = 0; i < text.size() && i < l.size(); ++i) l[i] = text[i];
    return l;
}

// A grid in memory, row 1 northern; value(c, r) with c, r from 1.
struct Grid {
    int32_t columns, rows;
    std::vector<float> values;
    float x0 = 100.0f, y0 = 500.0f, cell = 10.0f;  // x of column 1, y of the southern row

    // Calls f once per node in storage order, row 1 first and columns fastest, so a generator that
    // carries state from call to call gives the same grid every run.
    Grid(int32_t nx, int32_t ny, const std::function<float(int32_t, int32_t)>& f) : columns(nx), rows(ny) {
        values.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
        for (int32_t r = 1; r <= ny; ++r)
            for (int32_t c = 1; c <= nx; ++c) at(c, r) = f(c, r);
    }
    // Row-major storage with both indices from 1: in a grid of 10 columns, at(3, 2) is values[12].
    // c must lie in 1..columns and r in 1..rows.
    float& at(int32_t c, int32_t r) {
        return values[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(c - 1)];
    }
    float y_north() const { return y0 + static_cast<float>(rows - 1) * cell; }
    // Map coordinates of grid coordinates.
    double map_x(double c) const { return x0 + (c - 1) * cell; }
    // Rows count southward while y grows northward, hence the subtraction. With 6 rows y_north()
    // is 550, so row 3.25 lies at y 527.5, and row_of(527.5) gives 3.25 back.
    double map_y(double r) const { return y_north() - (r - 1) * cell; }
    double column_of(double x) const { return (x - x0) / cell + 1; }
    double row_of(double y) const { return (y_north() - y) / cell + 1; }

    // Stores the rows from the northern one down and returns the full path, ready to hand to
    // contour(). The statistics stay at their defaults and are not computed from the values.
    std::string write(const TempDir& dir, const std::string& leaf) const {
        const std::string name = dir.file(leaf);
        reading::NativeGridWriter writer(name, {columns, rows, cell, cell, x0, y0});
        for (int32_t r = 1; r <= rows; ++r)
            writer.write_row(r, std::span<const float>(values.data() + static_cast<std::size_t>(r - 1) * columns,
                                                       static_cast<std::size_t>(columns)));
        writer.finish(reading::GridStatistics{});
        return name;
    }
    // Entries 7 and 8 must match the grid file: the driver test raises entry 8 by one and expects
    // -1.
    std::array<int32_t, 15> igr() const {
        std::array<int32_t, 15> i{};
        i[0] = 2;
        i[7] = columns;
        i[8] = rows;
        return i;
    }
    // The limits are node positions, not cell edges, so they span one cell fewer than there are
    // nodes: 26 columns from 100 end at 350. Entry 6 is the value the tests store in null nodes.
    std::array<float, 22> rgr() const {
        std::array<float, 22> r{};
        r[0] = x0;
        r[1] = x0 + static_cast<float>(columns - 1) * cell;
        r[2] = y0;
        r[3] = y_north();
        r[4] = cell;
        r[5] = cell;
        r[6] = -1.0e32f;
        return r;
    }
};

struct Line {
    int32_t counter;
    std::string label;
    std::vector<std::array<float, 3>> points;
};

// The records of a contour file; `valid` when the layout holds from start to end record.
struct ContourFile {
    bool valid = false;
    std::array<float, 4> view{};
    std::vector<Line> lines;
    std::size_t size = 0;
};

using zoradid::testing::field;

// Each record stands between two copies of its byte length. An opening header (30 bytes) and the
// view (24) make 54, and the end header brings a file without lines to 84, the sizes the driver
// tests expect.
inline ContourFile parse(const std::string& bytes) {
    ContourFile f;
    f.size = bytes.size();
    std::size_t at = 0;
    // Moves `at` only when both lengths read 22; otherwise the outputs stay untouched. The four
    // bytes between the count and the label are passed over.
    auto header = [&](int32_t& counter, int32_t& count, std::string& label) {
        if (at + 30 > bytes.size() || field<int32_t>(bytes, at) != 22 || field<int32_t>(bytes, at + 26) != 22)
            return false;
        counter = field<int32_t>(bytes, at + 4);
        count = field<int32_t>(bytes, at + 8);
        label = bytes.substr(at + 16, 10);
        at += 30;
        return true;
    };
    int32_t counter = 0, count = 0;
    std::string label;
    // An absent or empty output stops here, with `size` already set for the caller.
    if (!header(counter, count, label) || count != 0 || counter != 0) return f;
    if (field<int32_t>(bytes, at) != 16 || field<int32_t>(bytes, at + 20) != 16) return f;
    for (int i = 0; i < 4; ++i) f.view[static_cast<std::size_t>(i)] = field<float>(bytes, at + 4 + 4 * i);
    at += 24;
    while (header(counter, count, label)) {
        // The end record must be the last thing in the file; bytes after it leave `valid` false.
        if (count == -1) {
            f.valid = at == bytes.size() && counter == 0;
            return f;
        }
        const auto n = static_cast<std::size_t>(count);
        // The order of the tests matters: a count of zero or less is rejected before n is used,
        // and the size is checked before the closing length is read. Two points take 24 bytes, 32
        // with both lengths.
        if (count <= 0 || at + 8 + 12 * n > bytes.size() || field<int32_t>(bytes, at) != 12 * count ||
            field<int32_t>(bytes, at + 4 + 12 * n) != 12 * count)
            return f;
        Line line{counter, label, {}};
        for (std::size_t k = 0; k < n; ++k)
            line.points.push_back({field<float>(bytes, at + 4 + 12 * k), field<float>(bytes, at + 8 + 12 * k),
                                   field<float>(bytes, at + 12 + 12 * k)});
        f.lines.push_back(std::move(line));
        at += 8 + 12 * n;
    }
    return f;
}

inline int32_t contour(const std::string& grid_name, const std::array<int32_t, 15>& igr,
                       const std::array<float, 22>& rgr, const std::string& contour_name,
                       const std::vector<float>& levels) {
    // Both names are passed wider than their text, with the padded length, so CONTGRID has to find
    // where each name ends.
    const std::string g = padded(grid_name, grid_name.size() + 3);
    const std::string c = padded(contour_name, contour_name.size() + 5);
    const auto nl = static_cast<int32_t>(levels.size());
    return CONTGRID(g.data(), static_cast<int32_t>(g.size()), igr.data(), rgr.data(), c.data(),
                    static_cast<int32_t>(c.size()), &nl, levels.data());
}

// Contours `grid` at `levels` in `dir`; the result and the file's records.
inline ContourFile contour(const TempDir& dir, const Grid& grid, const std::vector<float>& levels,
                           int32_t* result = nullptr) {
    // The file names are fixed, so a second call in the same folder replaces the first one's
    // files. The output is parsed even when the call fails, which lets tests check how much was
    // written.
    const std::string g = grid.write(dir, "grid.grd");
    const std::string c = dir.file("lines.cnt");
    const int32_t r = contour(g, grid.igr(), grid.rgr(), c, levels);
    if (result != nullptr) *result = r;
    return parse(TempDir::read(c));
}

}  // namespace zoradid::contour::testing

// Small grid, derivative and bitmap fixtures for the imaging tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "reading/native_grid.hpp"
#include "support/temp_dir.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {

// Writes a native grid of `columns` x `rows` values given northern row first; with
// `north_first` false the rows are stored southern first and KX is 1.
inline std::string write_grid(const TempDir& dir, const std::string& leaf, int32_t columns, int32_t rows,
                              const std::vector<float>& north_first_values, bool north_first = true) {
    const std::string name = dir.file(leaf);
    {
        // The writer lives in this inner scope so that it is destroyed, after finish, before the
        // file is read back for patching.
        reading::NativeGridWriter writer(name, {columns, rows, 1.0, 1.0, 0.0, 0.0});
        reading::GridStatistics statistics;
        for (int32_t j = 1; j <= rows; ++j) {
            const auto first = north_first_values.begin() + (j - 1) * columns;
            std::vector<float> row(first, first + columns);
            // The row number is mirrored for southern order: of 3 rows, the northernmost (j = 1)
            // is then written as row 3. The statistics receive the same rows either way.
            writer.write_row(north_first ? j : rows - j + 1, row);
            statistics.add(row);
        }
        writer.finish(statistics);
    }
    if (!north_first) {
        // KX is the 4-byte integer at offset 16. The whole file is read, patched in host byte
        // order and written again under the same leaf name.
        std::string bytes = TempDir::read(name);
        const int32_t kx = 1;
        std::memcpy(bytes.data() + 16, &kx, 4);
        dir.write(leaf, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }
    return name;
}

// A descriptor of a native grid: both geometries, null -1.0E32, display range given.
struct GridDescriptor {
    // Both arrays start at zero, so entries the constructor does not set stay 0. Indices count
    // from 0.
    std::array<int32_t, 15> igr{};
    std::array<float, 22> rgr{};
    GridDescriptor(int32_t columns, int32_t rows, float display_min = 0, float display_max = 1) {
        igr[0] = 2;
        // The row order code: -2 stands for northern row first, 1 for southern row first.
        igr[5] = -2;
        igr[7] = columns;
        igr[8] = rows;
        igr[13] = columns;
        igr[14] = rows;
        rgr[0] = 0;
        // Nodes lie one unit apart, so the far edge is one less than the count: 5 columns span 0
        // to 4.
        rgr[1] = static_cast<float>(columns - 1);
        rgr[2] = 0;
        rgr[3] = static_cast<float>(rows - 1);
        rgr[4] = rgr[5] = 1;
        rgr[6] = -1.0e32f;
        rgr[13] = display_min;
        rgr[14] = display_max;
        // Entries 16 to 21 repeat the first six, so this must come after their assignment. Code
        // that moves the grid has to change both sets.
        for (int k = 0; k < 6; ++k) rgr[16 + k] = rgr[k];
    }
};

// A BMP file read back: header fields and pixels by column and row from the top.
struct Bitmap {
    std::string bytes;
    explicit Bitmap(const std::string& name) : bytes(TempDir::read(name)) {}
    template <class T>
    T field(std::size_t offset) const {
        // Copying bytes avoids an unaligned read at offsets such as 18. The caller must keep
        // offset + sizeof(T) within the bytes.
        T v;
        std::memcpy(&v, bytes.data() + offset, sizeof v);
        return v;
    }
    int32_t width() const { return field<int32_t>(18); }
    int32_t height() const { return field<int32_t>(22); }
    int32_t bits() const { return field<int16_t>(28); }
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and are
    // stored in 16. The division needs at least 8 bits a pixel.
    int32_t stride() const { return (width() * (bits() / 8) + 3) / 4 * 4; }
    std::size_t at(int32_t column, int32_t row_from_top) const {
        // The rows are taken as stored bottom first, which needs a positive height: of 4 rows, the
        // top one is stored as row 3. The integer at offset 10 is where the pixels begin.
        return static_cast<std::size_t>(field<int32_t>(10)) +
               static_cast<std::size_t>((height() - 1 - row_from_top) * stride() + column * (bits() / 8));
    }
    int32_t entry(int32_t column, int32_t row_from_top) const {
        // The cast keeps values of 128 to 255 from turning negative where char is signed.
        return static_cast<unsigned char>(bytes[at(column, row_from_top)]);
    }
    // Red, green, blue of a 24-bit pixel.
    std::array<int32_t, 3> rgb(int32_t column, int32_t row_from_top) const {
        // A pixel is stored as blue, green, red, so the bytes are picked in reverse.
        const std::size_t p = at(column, row_from_top);
        return {static_cast<unsigned char>(bytes[p + 2]), static_cast<unsigned char>(bytes[p + 1]),
                static_cast<unsigned char>(bytes[p])};
    }
};

// Whether a Linux tool answers (absent under wine).
inline bool tool_available(const std::string& probe) {
#ifdef _WIN32
    (void)probe;
    return false;
#else
    // The probe is a shell command and may carry arguments. Its output is dropped and its exit
    // status decides.
    return std::system((probe + " >/dev/null 2>&1").c_str()) == 0;
#endif
}

// A palette of 256 rows: row r (1..256) is (r - 1, 2 (r - 1) mod 256, 255 - (r - 1)).
inline std::array<int32_t, 768> ramp_palette() {
    // Three planes follow each other: red at 0 to 255, green at 256 to 511, blue at 512 to 767.
    // Index 200 gives 200, 400 mod 256 = 144 and 55.
    std::array<int32_t, 768> p{};
    for (int r = 0; r < 256; ++r) {
        p[static_cast<std::size_t>(r)] = r;
        p[static_cast<std::size_t>(256 + r)] = (2 * r) % 256;
        p[static_cast<std::size_t>(512 + r)] = 255 - r;
    }
    return p;
}

// A call of MRGBMP into `output` of nx x ny pixels, rows one unit high from y = 0, over the
// layouts added to it.
struct Merge {
    int32_t invvid = 0, nx, ny;
    float dx = 1, dy = 1, xmin = 0, xmax = 0, ymin = 0, ymax;
    // The per-layout arrays have 65 slots and add begins at slot 1, so 64 layouts fit and slot 0
    // keeps its initial values.
    std::vector<float> limits = std::vector<float>(7 * 65, 0);
    std::vector<int32_t> size = std::vector<int32_t>(3 * 65, 0), nbhdr = std::vector<int32_t>(65, 54),
                         ind = std::vector<int32_t>(65, 0), raswid = std::vector<int32_t>(65, 0),
                         nband = std::vector<int32_t>(65, 3), unit = std::vector<int32_t>(65, 9),
                         image_row = std::vector<int32_t>(65, 0);
    int32_t count = 0, bmpwid;
    std::vector<int32_t> colour_ras = std::vector<int32_t>(257 * 4, 0), colour_rgb = std::vector<int32_t>(768, 0),
                         palette = std::vector<int32_t>(257 * 4 * 65, 0);
    int32_t colour_display = 1;
    float xoff = 0, rtl_dx = 1;
    int32_t xpos = 0, iform = 2;
    std::string names, out;
    // Starting away from 0 shows whether the call stored a status.
    int32_t ierr = 55;

    // Output rows hold 3 bytes a pixel, padded to 4: for 5 columns bmpwid is 16.
    Merge(int32_t columns, int32_t rows, std::string output)
        : nx(columns),
          ny(rows),
          ymax(static_cast<float>(rows)),
          bmpwid((3 * columns + 3) / 4 * 4),
          out(std::move(output)) {}
    void add(const std::string& name, float west, float south, float pixel_w, float pixel_h, int32_t columns,
             int32_t rows, int32_t stride, bool indexed) {
        // Counting up first puts the first layout in slot 1. A layout owns 7 consecutive limits,
        // so the west edge of the second goes to limits[15].
        ++count;
        const auto k = static_cast<std::size_t>(count);
        limits[1 + 7 * k] = west;
        limits[3 + 7 * k] = south;
        // The north edge is derived: from south 2, 4 rows of height 0.5 reach 4.
        limits[4 + 7 * k] = south + pixel_h * static_cast<float>(rows);
        limits[5 + 7 * k] = pixel_w;
        limits[6 + 7 * k] = pixel_h;
        size[1 + 3 * k] = columns;
        size[2 + 3 * k] = rows;
        raswid[k] = stride;
        nband[k] = indexed ? 1 : 3;
        // A carriage return ends each name, the last one too, and the names stay in slot order.
        names += name + "\r";
    }
    void run() {
        // Scalars go by address and strings as pointer and length. The count and names are passed
        // as they stand, so layouts must be added before this call.
        MRGBMP(&invvid, &nx, &ny, &dx, &dy, &xmin, &xmax, &ymin, &ymax, limits.data(), size.data(), nbhdr.data(),
               ind.data(), raswid.data(), nband.data(), unit.data(), image_row.data(), &count, &bmpwid,
               colour_ras.data(), colour_rgb.data(), palette.data(), &colour_display, &xoff, &rtl_dx, &xpos, &iform,
               names.data(), static_cast<int32_t>(names.size()), out.data(), static_cast<int32_t>(out.size()), &ierr);
    }
};

}  // namespace zoradid::testing

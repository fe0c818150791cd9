// Headers of files that GDAL writes: Surfer 6 text and binary, Surfer 7, ArcInfo ASCII, SRTM
// and DTED tiles, made from a small grid that is not square, with negatives and nulls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "reading/headers/header_call.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// 7 columns by 5 rows, northern row first; -9999 marks the nulls.
const std::string source_values =
    "1 2 3 4 5 6 7\n-8 9 -9999 11 12 13 14\n15 16 17 18 19 20 21\n22 -23 24 25 26 27 28\n29 30 31 32 33 34 -35.5\n";

// One file for gdal_translate to make and the descriptor its header must yield. The extents are
// doubles so that one entry serves the 32-bit and the 64-bit reading; the null and the range are
// floats, since they are compared after narrowing.
struct Expected {
    const char* what;
    std::string source;   // the source grid's file
    std::string options;  // gdal_translate's options
    std::string leaf;     // the file GDAL writes
    int32_t code;
    int32_t data_offset;
    int32_t value_type;
    int32_t columns, rows;
    double x_min, x_max, y_min, y_max, cell_x, cell_y;
    float null;
    float data_min, data_max;  // the null when the header gives no range
};

// A tile covering one degree from (x, y): its outermost posts on the whole degrees.
std::string tile_box(int x, int y) {
    // 1201 posts span 1200 spacings of 1/1200 degree, so half a spacing is 1/2400. The -a_ullr
    // option takes the outer edges of the cells, not their centres, hence the box is widened by
    // this half on all four sides. For x = 6 the west edge is written as 5.999583, six decimals
    // being what std::to_string gives.
    const double half = 1.0 / 2400;
    return "-outsize 1201 1201 -r nearest -ot Int16 -a_srs EPSG:4326 -a_ullr " + std::to_string(x - half) + " " +
           std::to_string(y + 1 + half) + " " + std::to_string(x + 1 + half) + " " + std::to_string(y - half);
}

TEST(GdalFilesHeader, DescriptorsOfFilesGdalWrites) {
    if (!tool_available("gdal_translate")) GTEST_SKIP() << "gdal_translate is not available";
    TempDir dir;
    dir.write("cells.asc",
              "ncols 7\nnrows 5\nxllcorner 1000\nyllcorner 2000\ndx 10\ndy 4\nnodata_value -9999\n" + source_values);
    dir.write("square.asc",
              "ncols 7\nnrows 5\nxllcorner -1000\nyllcorner 2000\ncellsize 10\nnodata_value -9999\n" + source_values);
    constexpr float surfer_null = 1.70141e38f;
    // For the Surfer files the corner moves in by half a cell: 1000 + 5 = 1005 and 1005 + 6 * 10 =
    // 1065, 2000 + 2 = 2002 and 2002 + 4 * 4 = 2018. The ArcInfo entries keep the corner itself as
    // the minimum, so the same grid spans 1000 to 1060 and 2000 to 2016. In the text formats
    // data_offset counts header lines, and separate dx and dy lines make 7 of the usual 6. For
    // DTED it is the 80 + 648 + 2700 bytes of the three leading records.
    const std::vector<Expected> cases{
        {"Surfer 6 text", "cells.asc", "-of GSAG", "text.grd", 13, 5, 1, 7, 5, 1005, 1065, 2002, 2018, 10, 4,
         surfer_null, -35.5f, 34},
        {"Surfer 6 binary", "cells.asc", "-of GSBG", "binary.grd", 13, 56, 4, 7, 5, 1005, 1065, 2002, 2018, 10, 4,
         surfer_null, -35.5f, 34},
        {"Surfer 7", "cells.asc", "-of GS7BG", "seven.grd", 14, 100, 8, 7, 5, 1005, 1065, 2002, 2018, 10, 4,
         surfer_null, -35.5f, 34},
        {"ArcInfo ASCII", "square.asc", "-of AAIGrid", "copy.asc", 9, 6, 0, 7, 5, -1000, -940, 2000, 2040, 10, 10,
         -9999, -9999, -9999},
        {"ArcInfo ASCII of cells not square", "cells.asc", "-of AAIGrid", "cells_copy.asc", 9, 7, 0, 7, 5, 1000, 1060,
         2000, 2016, 10, 4, -9999, -9999, -9999},
        {"SRTM", "cells.asc", "-of SRTMHGT " + tile_box(6, 45), "N45E006.hgt", 16, 0, -3, 1201, 1201, 6, 7, 45, 46,
         1.0 / 1200, 1.0 / 1200, -32768, -32768, -32768},
        {"DTED", "cells.asc", "-of DTED " + tile_box(-77, -12), "S12W077.dt1", 16, 3428, 2, 1201, 1201, -77, -76, -12,
         -11, 1.0 / 1200, 1.0 / 1200, -1, -1, -1},
    };
    for (const auto& c : cases) {
        // Single quotes keep a path with blanks in one piece for the shell, while the options stay
        // unquoted because they must split into separate arguments.
        const std::string command = "gdal_translate -q " + c.options + " '" + dir.file(c.source) + "' '" +
                                    dir.file(c.leaf) + "' >/dev/null 2>&1";
        // A failed translation ends the test here; going on would only report a missing file as a
        // wrong header.
        ASSERT_EQ(std::system(command.c_str()), 0) << c.what;
        // Each file is read with both widths of reals, and both results end up in one
        // Descriptor<double>, so a single set of checks covers them.
        for (const bool wide : {false, true}) {
            Descriptor<double> d;
            int32_t status = 0;
            if (wide) {
                const auto call = read_header<double>(dir.file(c.leaf));
                status = call.status;
                d = call.descriptor();
            } else {
                const auto call = read_header<float>(dir.file(c.leaf));
                status = call.status;
                // Descriptor<double>::load is given doubles, so the 32-bit reals are copied across
                // first. Widening a float is exact: a difference found below arose in the reading,
                // not in this copy.
                std::array<double, real_elements> widened{};
                std::copy(call.rgr.begin(), call.rgr.end(), widened.begin());
                d = Descriptor<double>::load(call.igr.data(), widened.data());
            }
            const std::string what = std::string(c.what) + (wide ? " (64-bit)" : " (32-bit)");
            ASSERT_EQ(status, 0) << what;
            EXPECT_EQ(d.ints.format_code, c.code) << what;
            EXPECT_EQ(d.ints.data_offset, c.data_offset) << what;
            EXPECT_EQ(d.ints.value_type, c.value_type) << what;
            EXPECT_EQ(d.ints.columns, c.columns) << what;
            EXPECT_EQ(d.ints.rows, c.rows) << what;
            EXPECT_EQ(d.ints.file_columns, c.columns) << what;
            // About 2.0e-6, wide enough for rounding in coordinates of this size and far below the
            // smallest spacing, 1/1200.
            const double tolerance = 1.0e-9 * 2048;
            EXPECT_NEAR(d.reals.x_min, c.x_min, tolerance) << what;
            EXPECT_NEAR(d.reals.x_max, c.x_max, tolerance) << what;
            EXPECT_NEAR(d.reals.y_min, c.y_min, tolerance) << what;
            EXPECT_NEAR(d.reals.y_max, c.y_max, tolerance) << what;
            // The spacings get a tighter bound. 1/1200 held as a float is off by less than 3e-11,
            // so the 32-bit reading meets it as well.
            EXPECT_NEAR(d.reals.cell_x, c.cell_x, 1.0e-9) << what;
            EXPECT_NEAR(d.reals.cell_y, c.cell_y, 1.0e-9) << what;
            // Narrowing both widths to float lets one expected null such as 1.70141e38 match,
            // whether it was held as a float or as a double.
            EXPECT_FLOAT_EQ(static_cast<float>(d.reals.file_null), c.null) << what;
            EXPECT_FLOAT_EQ(static_cast<float>(d.reals.data_min), c.data_min) << what;
            EXPECT_FLOAT_EQ(static_cast<float>(d.reals.data_max), c.data_max) << what;
        }
    }
}

}  // namespace
}  // namespace zoradid::testing

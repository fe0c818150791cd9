// Files written by GDAL go the library's main road: GRDRDH, GRDRDG, GRDRDH on the native grid
// file, GRDRDL. Values and positions must be what GDAL itself reads from the same files.
// Skipped where GDAL's command-line tools are absent (as under Wine).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "import_support.hpp"
#include "platform/file.hpp"

namespace zoradid::testing {
namespace {

// The static local runs the shell command once and keeps the answer. Exit status 0 is the sign
// that the tool exists.
bool have_gdal() {
    static const bool present = std::system("gdal_translate --version >/dev/null 2>&1") == 0;
    return present;
}

// A fatal assertion leaves just the function it stands in, so a failed command is recorded here
// while the caller carries on to its own checks.
void run(const std::string& command) { ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command; }

// What GDAL reads: the values, northern row first, and the georeference of the cell corners.
struct GdalGrid {
    // These stay 0 when gdalinfo prints no matching line, so a file GDAL can't open fails the
    // column check in compare.
    int columns = 0, rows = 0;
    double origin_x = 0, origin_y = 0, cell_x = 0, cell_y = 0;  // upper-left corner, cell_y < 0
    std::vector<float> values;
};

// Takes the values and the georeference by separate routes: gdal_translate dumps the cells as raw
// 4-byte floats, and gdalinfo prints the size, origin and cell size as text. Both scratch files
// have fixed names, so a second call in the same directory overwrites them; the returned grid
// holds its own copy.
GdalGrid read_with_gdal(const TempDir& dir, const std::string& name) {
    GdalGrid grid;
    const auto raw = dir.file("gdal.raw");
    const auto info = dir.file("gdal.txt");
    std::system(("gdal_translate -q -of ENVI -ot Float32 '" + name + "' '" + raw + "' >/dev/null 2>&1").c_str());
    std::system(("gdalinfo '" + name + "' > '" + info + "' 2>/dev/null").c_str());
    std::istringstream text(TempDir::read(info));
    std::string line;
    // sscanf stores nothing unless the literal start of the pattern matches, so each line can be
    // tried against all three patterns without harm to fields already filled.
    while (std::getline(text, line)) {
        std::sscanf(line.c_str(), "Size is %d, %d", &grid.columns, &grid.rows);
        std::sscanf(line.c_str(), "Origin = (%lf,%lf)", &grid.origin_x, &grid.origin_y);
        std::sscanf(line.c_str(), "Pixel Size = (%lf,%lf)", &grid.cell_x, &grid.cell_y);
    }
    const std::string bytes = TempDir::read(raw);
    // The length comes from the bytes found, not from the printed size, so compare can check one
    // against the other.
    grid.values.resize(bytes.size() / 4);
    std::memcpy(grid.values.data(), bytes.data(), grid.values.size() * 4);
    return grid;
}

// An ArcInfo ASCII grid for GDAL to translate: columns x rows, corner (x0, y0), nulls -9999.
std::string source_text(int columns, int rows, double x0, double y0, double cell, bool integers, int null) {
    std::ostringstream out;
    // The default of six digits would cut a cell of 1/1200 to 0.000833333 and spoil the positions.
    out.precision(15);
    out << "ncols " << columns << "\nnrows " << rows << "\nxllcorner " << x0 << "\nyllcorner " << y0 << "\ncellsize "
        << cell << "\nNODATA_value " << null << "\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Scatters nulls over the grid: in row 0, column 4 gives 28 % 23 = 5 and is void.
            const bool void_cell = (c * 7 + r * 3) % 23 == 5;
            // The integers lie between -1199 and 599, since the remainder keeps the sign of its
            // left side; they fit 16 bits and never meet a null value. The reals are multiples of
            // 1/16, which a float holds exactly at these grid sizes: column 1 of row 1 gives 6 *
            // 1.25 - 20 + 0.0625 = -12.4375. This lets the comparison ask for equality.
            const double v = integers ? static_cast<double>((c * 37 - r * 11) % 900 - 300)
                                      : (c * 13.0 - r * 7.0) * 1.25 - 20 + c * r * 0.0625;
            out << (void_cell ? null : v) << ' ';
        }
        out << '\n';
    }
    return out.str();
}

// One case of the table: how GDAL is to write the file, and what the library must make of it.
struct Format {
    const char* name;
    const char* driver;  // gdal_translate -of
    const char* leaf;    // name of GDAL's file
    const char* options;
    int columns, rows;
    // The lower-left corner of the cell area, not the centre of the first cell, and the size of
    // the square cells.
    double x0, y0, cell;
    bool integers;
    int null;            // of the source GDAL translates
    bool corner_origin;  // the descriptor's first node is GDAL's corner
    int32_t code;
};

// Writes the source grid, has it turned into the format under test, and reads that file twice:
// once with GDAL and once through GRDRDH and run_import. The native file from the import is then
// opened with GRDRDH and GRDRDL, and its header, positions and cells are held against GDAL's
// reading. A fatal failure ends this format alone.
void compare(const TempDir& dir, const Format& f) {
    const auto source = dir.write("source.asc", source_text(f.columns, f.rows, f.x0, f.y0, f.cell, f.integers, f.null));
    const auto file = dir.file(f.leaf);
    if (std::string(f.driver) == "netCDF") {
        // COARDS from ncgen, y ascending as the usual writers store it.
        std::ostringstream cdl;
        cdl.precision(15);
        // Coordinates name cell centres: seven columns of 10 from corner 1000 end at 1000 + 6.5 *
        // 10 = 1065.
        const double x_last = f.x0 + (f.columns - 0.5) * f.cell;
        const double y_last = f.y0 + (f.rows - 0.5) * f.cell;
        cdl << "netcdf g { dimensions: x = " << f.columns << "; y = " << f.rows
            << "; variables: double x(x); x:units = \"m\"; x:standard_name = \"projection_x_coordinate\"; "
               "x:actual_range = "
            << f.x0 + 0.5 * f.cell << ", " << x_last
            << "; double y(y); y:units = \"m\"; y:standard_name = \"projection_y_coordinate\"; y:actual_range = "
            << f.y0 + 0.5 * f.cell << ", " << y_last
            << "; float z(y, x); z:_FillValue = -9999.f; :Conventions = \"COARDS\"; data: x = ";
        for (int c = 0; c < f.columns; ++c) cdl << (c ? ", " : "") << f.x0 + (c + 0.5) * f.cell;
        cdl << "; y = ";
        for (int r = 0; r < f.rows; ++r) cdl << (r ? ", " : "") << f.y0 + (r + 0.5) * f.cell;
        cdl << "; z = ";
        // Voids arrive as -9999 here, the same number the CDL declares as _FillValue.
        const GdalGrid ascii = read_with_gdal(dir, source);
        // GDAL's values start with the northern row while y ascends, so the rows go out last to
        // first. k just tells whether a comma is due.
        for (int r = f.rows - 1, k = 0; r >= 0; --r)
            for (int c = 0; c < f.columns; ++c, ++k)
                cdl << (k ? ", " : "") << ascii.values[static_cast<std::size_t>(r * f.columns + c)];
        cdl << "; }\n";
        const auto cdl_name = dir.write("g.cdl", cdl.str());
        run("ncgen -o '" + file + "' '" + cdl_name + "'");
    } else {
        run(std::string("gdal_translate -q -of ") + f.driver + " " + f.options + " '" + source + "' '" + file + "'");
    }
    const GdalGrid gdal = read_with_gdal(dir, file);
    ASSERT_EQ(gdal.columns, f.columns) << f.name;
    ASSERT_EQ(gdal.values.size(), static_cast<std::size_t>(f.columns * f.rows)) << f.name;

    Descriptor<float> d;
    std::vector<int32_t> igr(integer_elements, 0);
    std::vector<float> rgr(real_elements, 0);
    std::string pixstr(band_texts * band_text_length, ' ');
    // A value no success can leave behind, so a call that never sets the status is noticed.
    int32_t ierr = 99;
    GRDRDH(file.data(), static_cast<int32_t>(file.size()), igr.data(), rgr.data(), pixstr.data(),
           static_cast<int32_t>(pixstr.size()), &ierr);
    ASSERT_EQ(ierr, 0) << f.name;
    EXPECT_EQ(igr[0], f.code) << f.name;
    d = Descriptor<float>::load(igr.data(), rgr.data());
    const auto native = dir.file("native.grd");
    ASSERT_EQ(run_import(file, native, d), 0) << f.name;

    // The native grid file read back as the other subsystems read it.
    std::fill(igr.begin(), igr.end(), 0);
    GRDRDH(native.data(), static_cast<int32_t>(native.size()), igr.data(), rgr.data(), pixstr.data(),
           static_cast<int32_t>(pixstr.size()), &ierr);
    ASSERT_EQ(ierr, 0) << f.name;
    const auto back = Descriptor<float>::load(igr.data(), rgr.data());
    EXPECT_EQ(back.ints.format_code, format_geosoft);
    EXPECT_EQ(back.ints.file_columns, f.columns);
    EXPECT_EQ(back.ints.file_rows, f.rows);
    EXPECT_EQ(back.reals.data_min, d.reals.data_min);
    EXPECT_EQ(back.reals.data_max, d.reals.data_max);

    // Positions: nodes at cell centres, but for the corner that ArcInfo headers give.
    const double half = f.corner_origin ? 0.0 : 0.5;
    const double west = gdal.origin_x + half * gdal.cell_x;
    // origin_y is the northern edge and cell_y is negative, so this walks south: for the Surfer 6
    // text grid, 2050 + 4.5 * -10 = 2005.
    const double south = gdal.origin_y + (f.rows - half) * gdal.cell_y;
    // Single-precision reals can't hold large coordinates to a small part of a cell: near 7000000
    // neighbouring floats are 0.5 apart. The relative bound of 1e-7, here 0.7, takes over from
    // 1e-4 of a cell, which is 0.0025.
    const double tolerance = 1e-4 * f.cell;
    EXPECT_NEAR(back.reals.x_min, west, std::max(tolerance, std::fabs(west) * 1e-7)) << f.name;
    EXPECT_NEAR(back.reals.y_min, south, std::max(tolerance, std::fabs(south) * 1e-7)) << f.name;
    EXPECT_NEAR(back.reals.cell_x, gdal.cell_x, 1e-6 * f.cell) << f.name;
    EXPECT_NEAR(back.reals.cell_y, -gdal.cell_y, 1e-6 * f.cell) << f.name;

    // The handle belongs to this object, which has to stay in scope until the last row is read.
    auto opened = platform::File::open(native);
    const int32_t handle = opened->handle().value();
    std::vector<float> row(20480);
    int mismatches = 0;
    // GRDRDL counts rows from 1, and row 1 is the northern one, as in GDAL's array.
    for (int32_t line = 1; line <= f.rows; ++line) {
        GRDRDL(&handle, igr.data(), rgr.data(), &line, row.data(), &ierr);
        ASSERT_EQ(ierr, 0);
        for (int c = 0; c < f.columns; ++c) {
            const float expected = gdal.values[static_cast<std::size_t>((line - 1) * f.columns + c)];
            // GDAL may hand back the source's null or, for formats with a huge blank value,
            // something from 1e38 up; both must have become null_value.
            const bool null = expected == static_cast<float>(f.null) || expected >= 1.0e38f;
            const float got = row[static_cast<std::size_t>(c)];
            if (null ? got != null_value : got != expected) {
                // Reports the first five in full and just counts the rest, since a tile has 1201 *
                // 1201 = 1,442,401 cells.
                if (++mismatches <= 5)
                    ADD_FAILURE() << f.name << " row " << line << " column " << c + 1 << ": " << got << " for "
                                  << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << f.name;
}

TEST(RealFiles, GdalWrittenGridsImportAsGdalReadsThem) {
    if (!have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
    // 1201 nodes at this spacing span exactly one degree. The corners below are moved out by half
    // a cell so that the first centre falls on 6 east and 45 north.
    const double post = 1.0 / 1200;
    const Format formats[] = {
        {"ER Mapper", "ERS", "g.ers", "-a_nodata -9999", 7, 5, 500000, 7000000, 25, false, -9999, false,
         format_er_mapper},
        {"Surfer 6 text", "GSAG", "g.grd", "", 7, 5, 1000, 2000, 10, false, -9999, false, format_surfer6},
        {"Surfer 6 binary", "GSBG", "g.grd", "", 7, 5, -1000, -2000, 10, false, -9999, false, format_surfer6},
        {"Surfer 7", "GS7BG", "g.grd", "", 7, 5, 1000, 2000, 2.5, false, -9999, false, format_surfer7},
        {"ArcInfo ASCII", "AAIGrid", "g.asc", "", 7, 5, 300000, 6000000, 10, false, -9999, true, format_arcinfo_ascii},
        {"SRTM", "SRTMHGT", "N45E006.hgt", "-ot Int16 -a_nodata -32768", 1201, 1201, 6 - post / 2, 45 - post / 2, post,
         true, -32768, false, format_elevation_tile},
        {"DTED", "DTED", "e006n45.dt1", "-ot Int16 -a_srs EPSG:4326", 1201, 1201, 6 - post / 2, 45 - post / 2, post,
         true, -32767, false, format_elevation_tile},
        {"netCDF", "netCDF", "g.nc", "", 7, 5, 1000, 2000, 10, false, -9999, false, format_netcdf},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        // A fresh directory for each format, because several of them use the same file name g.grd.
        TempDir dir;
        compare(dir, f);
    }
}

}  // namespace
}  // namespace zoradid::testing

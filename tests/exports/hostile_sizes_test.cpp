// Sizes a hostile host can ask for through the shipped library: descriptors that promise far
// more than their file, counts that make single buffers of gigabytes, outputs that would run
// to gigabytes, and products that wrap a 32-bit size_t. Each call must end promptly with a
// negative status, allocate no buffer beyond 64 MiB and make no large file.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "exports/allocation_watch.hpp"
#include "imaging/imaging_fixtures.hpp"
#include "support/temp_dir.hpp"
#include "support/time_limit.hpp"
#include "writing/export_fixture.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

constexpr std::size_t largest_buffer = std::size_t{64} << 20;
constexpr int32_t huge = 2147483647;

int32_t length(const std::string& text) { return static_cast<int32_t>(text.size()); }

// Runs `call` (which returns the routine's status) and checks the three promises.
void expect_refused(const std::string& what, const std::function<int32_t()>& call) {
    reset_largest_allocation();
    const int32_t status = within_seconds(20, what.c_str(), call);
    EXPECT_LT(status, 0) << what;
    if (library_allocations_watched) {
        EXPECT_LE(largest_allocation(), largest_buffer) << what;
    }
}

// A sparse ESRI BIL raster of one row, `columns` wide in `bands` bands of bytes, described by
// GRDRDH as a host gets it; the descriptor is left empty when the file system cannot hold it.
struct SparseRaster {
    std::string name;
    std::array<int32_t, 15> igr{};
    std::array<float, 22> rgr{};
    std::string pixstr = std::string(16 * 512, ' ');
    bool made = false;
};

SparseRaster sparse_raster(const TempDir& dir, const std::string& stem, int64_t columns, int32_t bands) {
    SparseRaster raster;
    const std::string file = dir.file(stem + ".bil");
    { std::ofstream(file, std::ios::binary) << std::string(16, '\x40'); }
    std::error_code error;
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(bands * columns), error);
    if (error) return raster;
    dir.write(stem + ".hdr", "nrows 1\nncols " + std::to_string(columns) + "\nnbands " + std::to_string(bands) +
                                 "\nnbits 8\nlayout BIL\nxdim 1\nydim 1\nulxmap 0\nulymap 0\n");
    raster.name = padded(file, 300);
    int32_t ierr = 99;
    GRDRDH(raster.name.data(), length(raster.name), raster.igr.data(), raster.rgr.data(), raster.pixstr.data(), 512,
           &ierr);
    raster.made = ierr == 0;
    return raster;
}

// RAS2BMP of the whole raster into `out`, as a bitmap (itype 0) or as headerless band lines
// (itype 1), every `xskip`-th column: the status.
int32_t ras2bmp_status(SparseRaster& raster, const std::string& out, int32_t itype, int32_t nband, int32_t xskip) {
    const float xmin = -1.0e10f, xmax = 1.0e10f, ymin = -1.0e10f, ymax = 1.0e10f;
    const int32_t hstequ = 1, depth = 24, revcol = 0, numcol = 256;
    const std::vector<int32_t> clrmap(257 * 5, 0), colrgb(257 * 4, 0);
    int32_t yskip = 1, status = 99;
    RAS2BMP(&itype, raster.name.data(), length(raster.name), out.data(), length(out), raster.igr.data(),
            raster.rgr.data(), raster.pixstr.data(), 512, &xmin, &xmax, &xskip, &ymin, &ymax, &yskip, &nband, &hstequ,
            clrmap.data(), &depth, &revcol, &numcol, colrgb.data(), &status);
    return status;
}

// The largest file in `dir`.
std::uintmax_t largest_file(const TempDir& dir, const std::string& probe) {
    std::uintmax_t largest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(dir.file(probe)).parent_path()))
        if (entry.is_regular_file()) largest = std::max(largest, entry.file_size());
    return largest;
}

// A native grid file of `columns` x `rows` values of 1.5, written byte by byte.
std::string native_grid_file(const TempDir& dir, const std::string& leaf, int32_t columns, int32_t rows) {
    std::string bytes(512, '\0');
    const std::array<int32_t, 5> fields{4, 2, columns, rows, -2};  // ES, SF, NE, NV, KX
    std::memcpy(bytes.data(), fields.data(), sizeof fields);
    const std::array<double, 2> cells{1, 1};  // DE, DV
    std::memcpy(bytes.data() + 20, cells.data(), sizeof cells);
    const float value = 1.5f;
    for (int64_t k = 0; k < int64_t{columns} * rows; ++k) bytes.append(reinterpret_cast<const char*>(&value), 4);
    return dir.write(leaf, bytes);
}

// A valid native grid of 12 x 9 nodes, its derivative file and a plain rendering setup.
struct SmallGrid {
    TempDir dir;
    std::string grid_file = native_grid_file(dir, "g.grd", 12, 9);
    std::string grid = padded(grid_file, 300);
    std::string derivative = padded(dir.file("g.drv"), 300);
    std::string bitmap = padded(dir.file("out.bmp"), 300);
    std::string contours = padded(dir.file("out.cnt"), 300);
    std::string copy = padded(dir.file("copy.grd"), 300);
    GridDescriptor valid{12, 9, 0, 10};
    std::vector<int32_t> cell = std::vector<int32_t>(4096 * 5, 1);
    std::vector<int32_t> palette = std::vector<int32_t>(768, 0);
    std::array<float, 64> sines{};
    SmallGrid() {
        int32_t ierr = 99;
        GRDDRV(grid.data(), length(grid), valid.igr.data(), valid.rgr.data(), derivative.data(), length(derivative),
               &ierr);
        EXPECT_EQ(ierr, 0);
    }
};

// The descriptor of the 12 x 9 grid saying 2147483647 x 2147483647 in both geometries.
GridDescriptor promising_too_much() {
    GridDescriptor d(12, 9, 0, 10);
    d.igr[7] = d.igr[8] = d.igr[13] = d.igr[14] = huge;
    return d;
}

TEST(HostileSizes, ADescriptorFarBeyondItsGridIsRefusedByEveryRoutine) {
    SmallGrid g;
    const GridDescriptor d = promising_too_much();
    const auto& igr = d.igr;
    const float clip = 1;
    const int32_t from_file = 0, points = 2, hstequ = 1, numpal = 256, depth24 = 24, invcol = 0, ncoltab = 3;
    const std::array<float, 2> xs{1, 2}, ys{1, 2};
    const std::vector<float> coltab(4096 * 3, 0.5f);
    const float t1 = 0.5f, t2 = 0.5f, t3 = 0.7f, cmin = -0.7f, cmax = 1;
    const std::vector<std::pair<std::string, std::function<int32_t()>>> calls{
        {"GRDSTAT",
         [&] {
             auto rgr = d.rgr;
             float zmin, zmax, zmean, zstd;
             int32_t ndat, nnull, ierr = 99;
             GRDSTAT(g.grid.data(), length(g.grid), igr.data(), rgr.data(), &zmin, &zmax, &zmean, &zstd, &ndat, &nnull,
                     &ierr);
             return ierr;
         }},
        {"GRDHST",
         [&] {
             auto rgr = d.rgr;
             std::vector<int32_t> cell(4096);
             int32_t ierr = 99;
             GRDHST(g.grid.data(), length(g.grid), igr.data(), rgr.data(), &clip, cell.data(), &ierr);
             return ierr;
         }},
        {"GRDCUMHST",
         [&] {
             auto rgr = d.rgr;
             std::vector<int32_t> cell(4096), cumulative(4096);
             int32_t ierr = 99;
             GRDCUMHST(g.grid.data(), length(g.grid), igr.data(), rgr.data(), &clip, cell.data(), cumulative.data(),
                       &ierr);
             return ierr;
         }},
        {"GRDDRV",
         [&] {
             int32_t ierr = 99;
             GRDDRV(g.grid.data(), length(g.grid), igr.data(), d.rgr.data(), g.copy.data(), length(g.copy), &ierr);
             return ierr;
         }},
        {"GRDVAL",
         [&] {
             std::array<float, 2> z{};
             const float none = 0;
             int32_t ierr = 99;
             GRDVAL(&from_file, g.grid.data(), length(g.grid), igr.data(), d.rgr.data(), &none, &points, xs.data(),
                    ys.data(), z.data(), &ierr);
             return ierr;
         }},
        {"GRDSUB",
         [&] {
             float x0 = 0, x1 = 11, y0 = 0, y1 = 8;
             int32_t ierr = 99;
             GRDSUB(g.grid.data(), length(g.grid), igr.data(), d.rgr.data(), g.copy.data(), length(g.copy), &x0, &x1,
                    &y0, &y1, &ierr);
             return ierr;
         }},
        {"GRDRESAMP",
         [&] {
             float x0 = 0, x1 = 11, y0 = 0, y1 = 8;
             const float cell = 0.5f;
             int32_t ierr = 99;
             GRDRESAMP(g.grid.data(), length(g.grid), igr.data(), d.rgr.data(), g.copy.data(), length(g.copy), &x0, &x1,
                       &cell, &y0, &y1, &cell, &ierr);
             return ierr;
         }},
        {"GRDMSK",
         [&] {
             const int32_t outside = 1, ncorn = 0;
             const std::vector<double> polcof(10, 0.0);
             const float eps = 0.001f;
             int32_t ierr = 99;
             GRDMSK(g.grid.data(), length(g.grid), igr.data(), d.rgr.data(), &outside, &ncorn, polcof.data(), &eps,
                    &ierr);
             return ierr;
         }},
        {"GRD2BMP",
         [&] {
             auto ints = igr;
             int32_t ierr = 99;
             GRD2BMP(g.grid.data(), length(g.grid), g.bitmap.data(), length(g.bitmap), ints.data(), d.rgr.data(),
                     &hstequ, g.cell.data(), &numpal, g.palette.data(), &depth24, &ierr);
             return ierr;
         }},
        {"GRD2BMPCOLTAB",
         [&] {
             int32_t ierr = 99;
             GRD2BMPCOLTAB(g.grid.data(), length(g.grid), g.bitmap.data(), length(g.bitmap), igr.data(), d.rgr.data(),
                           &hstequ, g.cell.data(), &numpal, g.palette.data(), &ncoltab, coltab.data(), &ierr);
             return ierr;
         }},
        {"GRDSUN2BMP",
         [&] {
             int32_t ierr = 99;
             GRDSUN2BMP(g.grid.data(), length(g.grid), g.derivative.data(), length(g.derivative), g.bitmap.data(),
                        length(g.bitmap), igr.data(), d.rgr.data(), &depth24, &invcol, &hstequ, g.cell.data(), &numpal,
                        g.palette.data(), &t1, &t2, &t3, &cmin, &cmax, g.sines.data(), &ierr);
             return ierr;
         }},
        {"CONTGRID",
         [&] {
             const int32_t nl = 1;
             const float level = 1;
             return CONTGRID(g.grid.data(), length(g.grid), igr.data(), d.rgr.data(), g.contours.data(),
                             length(g.contours), &nl, &level);
         }},
    };
    for (const auto& [name, call] : calls) expect_refused(name, call);
    EXPECT_LT(largest_file(g.dir, "g.grd"), std::uintmax_t{1} << 20);
}

// Single buffers sized by a host's counts beyond 64 MiB: the rows of a bitmap 2,112,854,367
// pixels wide, of one 250,812,629 cells wide with no rows, and a merged row of 1,834,397,541
// bytes.
TEST(HostileSizes, BuffersBeyondSixtyFourMebibytesAreRefusedBeforeTheyAreMade) {
    SmallGrid g;
    const int32_t hstequ = 1, numpal = 256, depth8 = 8, depth24 = 24, invcol = 0;
    expect_refused("GRD2BMP of a requested width of 2112854367", [&] {
        GridDescriptor d(12, 0, 0, 10);
        d.igr[12] = 2112854367;
        int32_t ierr = 99;
        GRD2BMP(g.grid.data(), length(g.grid), g.bitmap.data(), length(g.bitmap), d.igr.data(), d.rgr.data(), &hstequ,
                g.cell.data(), &numpal, g.palette.data(), &depth8, &ierr);
        return ierr;
    });
    expect_refused("GRDSUN2BMP of 250812629 columns and no row", [&] {
        GridDescriptor d(250812629, 0, 0, 10);
        const float t1 = 0.5f, t2 = 0.5f, t3 = 0.7f, cmin = -0.7f, cmax = 1;
        int32_t ierr = 99;
        GRDSUN2BMP(g.grid.data(), length(g.grid), g.derivative.data(), length(g.derivative), g.bitmap.data(),
                   length(g.bitmap), d.igr.data(), d.rgr.data(), &depth24, &invcol, &hstequ, g.cell.data(), &numpal,
                   g.palette.data(), &t1, &t2, &t3, &cmin, &cmax, g.sines.data(), &ierr);
        return ierr;
    });
    EXPECT_LT(largest_file(g.dir, "g.grd"), std::uintmax_t{1} << 20);
}

// MRGBMP into an output of nx x ny pixels over one 24-bit layout of `columns` x `rows` pixels
// (its file holds the first pixels of a row only), IERR 0 unless it failed.
Merge merged(const TempDir& dir, int32_t nx, int32_t ny, int32_t columns, int32_t rows,
             const std::function<void(Merge&)>& change = {}) {
    const std::string layout = dir.write("layout.bmp", std::string(54 + 4 * 4, '\x40'));
    Merge m(nx, ny, padded(dir.file("merged.bmp"), 300));
    m.add(layout, 0, 0, 1, 1, columns, rows,
          static_cast<int32_t>(std::min<int64_t>((3 * int64_t{columns} + 3) / 4 * 4, INT32_MAX)), false);
    m.ierr = 0;
    if (change) change(m);
    m.run();
    return m;
}

TEST(HostileSizes, MergedBitmapsBeyondTheirFieldsOrBuffersAreRefused) {
    TempDir dir;
    expect_refused("MRGBMP with a row of 1834397541 bytes",
                   [&] { return merged(dir, 4, 1, 4, 1, [](Merge& m) { m.bmpwid = 1834397541; }).ierr; });
    expect_refused("MRGBMP of 2^30 rows", [&] { return merged(dir, 4, 1 << 30, 4, 1).ierr; });
    expect_refused("MRGBMP of no column and 2147483647 rows", [&] { return merged(dir, 0, huge, 4, 1).ierr; });
    // 3 x 1431655766 bytes is 2^32 + 2: a layout row that a 32-bit size would make 2 bytes.
    expect_refused("MRGBMP of a 24-bit layout 1431655766 pixels wide",
                   [&] { return merged(dir, 4, 1, 1431655766, 1).ierr; });
    EXPECT_LT(largest_file(dir, "layout.bmp"), std::uintmax_t{1} << 20);
}

// A layout pixel 1e-30 high puts the row of a centre far above the layout's south edge
// beyond any integer: it is the layout's last row.
TEST(HostileSizes, MergedLayoutOfATinyPixelHeightTakesItsLastRow) {
    TempDir dir;
    const Merge m = merged(dir, 1, 1, 1, 4, [](Merge& call) {
        call.limits[7 + 6] = 1.0e-30f;
        call.limits[7 + 4] = 4;
        call.ymax = 4;
    });
    EXPECT_EQ(m.ierr, 0);
    EXPECT_EQ(m.image_row[1], 4);
}

TEST(HostileSizes, ExportsAndCompositionsOfGigabytesAreRefused) {
    SmallGrid g;
    Descriptor<float> descriptor{};
    std::memcpy(&descriptor.ints, g.valid.igr.data(), sizeof descriptor.ints);
    std::memcpy(&descriptor.reals, g.valid.rgr.data(), sizeof descriptor.reals);
    const NativeGrid input{g.grid_file, descriptor};
    expect_refused("GRDWRG of 2^30 rows", [&] {
        ExportCall c;
        c.output = g.dir.file("out");
        c.use(1, input);
        c.window_of(input);
        c.ny = 1 << 30;
        return c.run();
    });

    int32_t ierr = 99;
    const int32_t hstequ = 1, numpal = 256, depth = 24;
    auto ints = g.valid.igr;
    GRD2BMP(g.grid.data(), length(g.grid), g.bitmap.data(), length(g.bitmap), ints.data(), g.valid.rgr.data(), &hstequ,
            g.cell.data(), &numpal, g.palette.data(), &depth, &ierr);
    ASSERT_EQ(ierr, 0);
    expect_refused("IMG2BMP of 120000000 rows", [&] {
        const int32_t style = 1, zero = 0, numcol = 256, nband = 3, nx = 12, ny = 120000000, step = 1;
        const float t1 = 0.5f, t2 = 0.5f, t3 = 0.7f, cmin = -0.7f, cmax = 1, drape = 0, zmin = 0, zmax = 10;
        const std::array<int32_t, 4> invcol{}, imgsel{2, 0, 0, 0}, offsets{}, bands{}, equalise{};
        const std::array<float, 4> zoff{};
        const std::vector<int32_t> coldef(768);
        const std::vector<float> coltab(4096 * 3);
        std::array<int32_t, 60> igr4{};
        std::array<float, 88> rgr4{};
        std::copy(g.valid.igr.begin(), g.valid.igr.end(), igr4.begin());
        std::copy(g.valid.rgr.begin(), g.valid.rgr.end(), rgr4.begin());
        const std::array<float, 5> dzhist{0.01f, 0.01f, 0.01f, 0.01f, 0.01f};
        const std::string grids = g.grid_file + "\r\r\r\r", slopes = "\r\r\r\r";
        int32_t status = 99;
        IMG2BMP(&style, &zero, &zero, &drape, &drape, &zero, &t1, &t2, &t3, &cmin, &cmax, g.sines.data(), &depth,
                invcol.data(), &numcol, coldef.data(), &nband, &zero, coltab.data(), imgsel.data(), grids.data(),
                length(grids), slopes.data(), length(slopes), igr4.data(), rgr4.data(), &nx, &ny, &step, &step,
                offsets.data(), offsets.data(), bands.data(), equalise.data(), g.cell.data(), dzhist.data(), &zmin,
                &zmax, zoff.data(), g.bitmap.data(), length(g.bitmap), &status);
        return status;
    });
    EXPECT_LT(largest_file(g.dir, "g.grd"), std::uintmax_t{1} << 20);
}

// An ESRI BIL raster of 3 bands of 1431655766 columns and one row, a sparse file of
// 2^32 + 2 bytes: a 32-bit size of its row would be 2 bytes.
TEST(HostileSizes, ByteRasterRowsBeyondAWorkBufferAreRefused) {
    TempDir dir;
    constexpr int64_t columns = 1431655766;
    SparseRaster raster = sparse_raster(dir, "wide", columns, 3);
    if (!raster.made) GTEST_SKIP() << "no sparse file of 4 GiB here";
    ASSERT_EQ(raster.igr[7], columns);
    ASSERT_EQ(raster.igr[1], 3);
    const float whole_min = 1, whole_max = 0;  // an empty window: the whole raster
    expect_refused("RASHST of the raster", [&] {
        std::vector<int32_t> cell(4096 * 4);
        int32_t status = 99;
        RASHST(raster.name.data(), length(raster.name), raster.igr.data(), raster.rgr.data(), raster.pixstr.data(), 512,
               cell.data(), &whole_min, &whole_max, &whole_min, &whole_max, &status);
        return status;
    });
    expect_refused("RAS2BMP of the raster, every millionth column",
                   [&] { return ras2bmp_status(raster, padded(dir.file("wide.bmp"), 300), 0, 3, 1000000); });
}

// A one-band raster 22369622 pixels wide: its row fits a work buffer, but the three band lines
// of a headerless output row would not.
TEST(HostileSizes, HeaderlessRasterLinesBeyondAWorkBufferAreRefused) {
    TempDir dir;
    SparseRaster raster = sparse_raster(dir, "long", 22369622, 1);
    ASSERT_TRUE(raster.made);
    raster.igr[9] = 1;  // band 1 shown
    expect_refused("RAS2BMP into band lines",
                   [&] { return ras2bmp_status(raster, padded(dir.file("long.raw"), 300), 1, 1, 1); });
}

}  // namespace
}  // namespace zoradid::testing

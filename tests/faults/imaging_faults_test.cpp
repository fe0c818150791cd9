// File faults in the analysis, editing, rendering and composition routines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "faults/fault_sweep.hpp"
#include "imaging/imaging_fixtures.hpp"
#include "support/format_samples.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

// The size recurs as plain numbers further down: the windows of 0 to 5 by 0 to 4, and nx = 12 and
// ny = 10 in the merge, twice this size. A change here has to be carried through to them.
constexpr int32_t columns = 6, rows = 5;

// Builds the 30 nodes row by row with the column running fastest. Values go from 1 + 2.5 = 3.5 at
// column 1, row 1 to 36 + 12.5 = 48.5 at column 6, row 5, with one null at column 3, row 2, so
// each routine also meets a missing value.
std::vector<float> grid_values() {
    std::vector<float> v;
    for (int32_t r = 1; r <= rows; ++r)
        for (int32_t c = 1; c <= columns; ++c)
            v.push_back(c == 3 && r == 2 ? null_value : static_cast<float>(c * c) + 2.5f * static_cast<float>(r));
    return v;
}

// Shared by all the grid cases and therefore const. A case that changes fields or compares the
// descriptor afterwards works on a copy, so that each attempt of a sweep starts from the same
// values and can be compared byte for byte with the reference run.
const GridDescriptor descriptor(columns, rows, 0, 40);

// The prepare step of most grid cases. The sweep empties the folder before each attempt, so the
// grid is written anew every time, which also undoes what an editing routine did to it.
void write_native(const TempDir& dir) { write_grid(dir, "g.grd", columns, rows, grid_values()); }

// Pads to four characters more than the name itself. length() then counts the padding too, and
// that is the length the exports receive after the text, so they are tested with names that do not
// fill their argument.
std::string text(const std::string& name) { return padded(name, name.size() + 4); }
int32_t length(const std::string& t) { return static_cast<int32_t>(t.size()); }

// Runs an export whose status is its last argument; `initial` is what IERR holds before.
template <class Call>
CallResult with_status(Call&& call, std::string memory = {}, int32_t initial = 99) {
    // The starting value tells whether the routine wrote its status. With 99 an untouched status
    // is neither 0 nor no_status: it fails the check of the reference run, and in a disturbed run
    // it counts as a success that differs from the reference.
    int32_t ierr = initial;
    call(&ierr);
    // The memory argument is evaluated before the call runs, so it cannot carry what the call
    // writes. Cases with results in arrays build their CallResult themselves, after the export has
    // returned.
    return {ierr, std::move(memory)};
}

std::array<float, 64> slope_sines() {
    std::array<float, 64> s{};
    // The angles are centred between entries 31 and 32: k = 0 gives sin(-31.5 pi / 64), about
    // -0.9997, and k = 63 gives the same with a plus sign. The table rises throughout, is
    // antisymmetric and has no entry that is exactly 0.
    for (int k = 0; k < 64; ++k)
        s[static_cast<std::size_t>(k)] = static_cast<float>(std::sin((k - 31.5) * std::numbers::pi / 64));
    return s;
}

// Five blocks of 4096 entries, each counting from 1 to 4096: cell[0] is 1, cell[4095] is 4096 and
// cell[4096] starts again at 1. Every class is thus mapped to its own number, counted from 1.
std::vector<int32_t> equalisation() {
    std::vector<int32_t> cell(4096 * 5);
    for (std::size_t k = 0; k < cell.size(); ++k) cell[k] = static_cast<int32_t>(k % 4096) + 1;
    return cell;
}

// Makes g.drv from g.grd. It is the call under test in GRDDRV and a preparation step for the
// shaded bitmaps, so it returns the status and leaves the checking to its caller.
int32_t derive(const TempDir& dir) {
    const std::string g = text(dir.file("g.grd")), d = text(dir.file("g.drv"));
    int32_t ierr = 99;
    GRDDRV(g.data(), length(g), descriptor.igr.data(), descriptor.rgr.data(), d.data(), length(d), &ierr);
    return ierr;
}

// Like derive(), both a call under test and a preparation step: the merge and the composition
// start from a bitmap made here. The leaf is a parameter because each of them expects its bitmap
// under another name.
int32_t render(const TempDir& dir, const std::string& leaf, int32_t depth) {
    const std::string g = text(dir.file("g.grd")), b = text(dir.file(leaf));
    // A fresh copy for each call, so nothing written to the descriptor could carry over into the
    // next attempt.
    GridDescriptor d = descriptor;
    const int32_t hstequ = 1, numpal = 256;
    const auto cell = equalisation();
    const auto palette = ramp_palette();
    int32_t ierr = 99;
    GRD2BMP(g.data(), length(g), b.data(), length(b), d.igr.data(), d.rgr.data(), &hstequ, cell.data(), &numpal,
            palette.data(), &depth, &ierr);
    return ierr;
}

std::vector<FaultCase> grid_cases() {
    // Naming g.grd as an input makes the sweep check after each run that it is unchanged. Whatever
    // else appears in the folder, such as g.drv or a bitmap, is compared with the reference run as
    // output.
    const std::vector<std::string> grid{"g.grd"};
    std::vector<FaultCase> cases;
    cases.push_back({"GRDDRV", write_native, [](const TempDir& dir) { return CallResult{derive(dir), {}}; }, grid});
    // depth is captured by value, since the cases run after this function has returned. It also
    // goes into the case name, which keeps the two test names apart.
    for (const int32_t depth : {8, 24})
        cases.push_back({"GRD2BMP " + std::to_string(depth) + " bits", write_native,
                         [depth](const TempDir& dir) {
                             return CallResult{render(dir, "out.bmp", depth), {}};
                         },
                         grid});
    cases.push_back(
        {"GRDSUN2BMP",
         [](const TempDir& dir) {
             write_native(dir);
             // ASSERT_EQ leaves only this lambda. The sweep still goes on to the call, but the
             // test is already marked as failed. The grid has to be written first, as derive()
             // reads it.
             ASSERT_EQ(derive(dir), 0);
         },
         [](const TempDir& dir) {
             const std::string g = text(dir.file("g.grd")), d = text(dir.file("g.drv")), b = text(dir.file("sun.bmp"));
             const int32_t depth = 24, invcol = 0, hstequ = 1, numpal = 256;
             const auto cell = equalisation();
             const auto palette = ramp_palette();
             const auto sines = slope_sines();
             // t1, t2 and t3 form a vector of length 1 to within rounding: 0.25 + 0.25 + 0.5 = 1.
             // Values put in their place should keep that sum of squares.
             const float t1 = 0.5f, t2 = 0.5f, t3 = 0.7071f, cmin = -0.7071f, cmax = 1;
             // Capturing by reference is sound here because with_status() runs the lambda before
             // it returns, while the texts and tables above still exist.
             return with_status([&](int32_t* ierr) {
                 GRDSUN2BMP(g.data(), length(g), d.data(), length(d), b.data(), length(b), descriptor.igr.data(),
                            descriptor.rgr.data(), &depth, &invcol, &hstequ, cell.data(), &numpal, palette.data(), &t1,
                            &t2, &t3, &cmin, &cmax, sines.data(), ierr);
             });
         },
         {"g.grd", "g.drv"}});
    cases.push_back({"GRD2BMPCOLTAB", write_native,
                     [](const TempDir& dir) {
                         const std::string g = text(dir.file("g.grd")), b = text(dir.file("tab.bmp"));
                         const int32_t hstequ = 1, numpal = 256, ncoltab = 3;
                         const auto cell = equalisation();
                         const auto palette = ramp_palette();
                         std::vector<float> coltab(4096 * 3, 0.0f);
                         // Three columns of 4096 entries, one after another. The ones land at 0,
                         // 4097 and 8194, that is in row 0 of the first column, row 1 of the
                         // second and row 2 of the third; everything else stays 0.
                         for (int k = 0; k < 3; ++k) coltab[static_cast<std::size_t>(k * 4096 + k)] = 1;
                         return with_status([&](int32_t* ierr) {
                             GRD2BMPCOLTAB(g.data(), length(g), b.data(), length(b), descriptor.igr.data(),
                                           descriptor.rgr.data(), &hstequ, cell.data(), &numpal, palette.data(),
                                           &ncoltab, coltab.data(), ierr);
                         });
                     },
                     grid});
    cases.push_back({"GRDHST", write_native,
                     [](const TempDir& dir) {
                         const std::string g = text(dir.file("g.grd"));
                         // Copied because this case alters the range fields and then compares the
                         // whole rgr array, so a range found by the call is part of the result
                         // that a disturbed run has to match.
                         GridDescriptor d = descriptor;
                         d.rgr[9] = 0;
                         d.rgr[10] = 40;
                         d.rgr[13] = d.rgr[14] = 0;  // the range is found from the data range
                         const float clip = 2;
                         std::vector<int32_t> cell(4096);
                         int32_t ierr = 99;
                         GRDHST(g.data(), length(g), d.igr.data(), d.rgr.data(), &clip, cell.data(), &ierr);
                         return CallResult{ierr, bytes_of(d.rgr, cell)};
                     },
                     grid});
    cases.push_back({"GRDCUMHST", write_native,
                     [](const TempDir& dir) {
                         const std::string g = text(dir.file("g.grd"));
                         GridDescriptor d = descriptor;
                         const float clip = 1;
                         // Both tables start at zero, so entries a call does not write have the
                         // same bytes in every run and cannot upset the comparison.
                         std::vector<int32_t> cell(4096), cumulative(4096);
                         int32_t ierr = 99;
                         GRDCUMHST(g.data(), length(g), d.igr.data(), d.rgr.data(), &clip, cell.data(),
                                   cumulative.data(), &ierr);
                         return CallResult{ierr, bytes_of(d.rgr, cell, cumulative)};
                     },
                     grid});
    cases.push_back({"GRDSTAT", write_native,
                     [](const TempDir& dir) {
                         const std::string g = text(dir.file("g.grd"));
                         GridDescriptor d = descriptor;
                         // The six results are separate arguments of the export. Keeping them in
                         // two arrays lets bytes_of() take them in one go, and the zero start
                         // keeps the bytes repeatable where nothing is written.
                         std::array<float, 4> moments{};
                         std::array<int32_t, 2> counts{};
                         int32_t ierr = 99;
                         GRDSTAT(g.data(), length(g), d.igr.data(), d.rgr.data(), &moments[0], &moments[1], &moments[2],
                                 &moments[3], &counts[0], &counts[1], &ierr);
                         return CallResult{ierr, bytes_of(d.rgr, moments, counts)};
                     },
                     grid});
    // Three points away from whole coordinates, used by both interpolation cases. The lambdas
    // capture the arrays by value, as these locals are gone when the sweep runs.
    const std::array<float, 3> xs{0.4f, 2.5f, 4.9f}, ys{0.2f, 3.3f, 1.5f};
    cases.push_back({"GRDVAL", write_native,
                     [xs, ys](const TempDir& dir) {
                         const std::string g = text(dir.file("g.grd"));
                         const int32_t iact = 0, nval = 3;
                         // garr is a single float here and not an array of the 30 node values; the
                         // grid is given by its file name.
                         const float garr = 0;
                         std::array<float, 3> z{};
                         int32_t ierr = 99;
                         GRDVAL(&iact, g.data(), length(g), descriptor.igr.data(), descriptor.rgr.data(), &garr, &nval,
                                xs.data(), ys.data(), z.data(), &ierr);
                         // A call that fails leaves the null value throughout, whenever the file fails.
                         if (ierr != 0)
                             for (const float v : z) EXPECT_EQ(v, -1.0e32f);
                         return CallResult{ierr, bytes_of(z)};
                     },
                     grid});
    cases.push_back({"BICUBIC_GRID_INTERPOLATION", write_native,
                     [xs, ys](const TempDir& dir) {
                         const std::string g = text(dir.file("g.grd"));
                         const int32_t iact = 0, nx = columns, ny = rows, n = 3;
                         const float garr = 0;
                         std::array<float, 3> z{};
                         // Starting from 99 would make the reference run look like a failure. The
                         // price is that a status left untouched reads as success, so a failure
                         // that goes unreported shows only through z differing from the reference.
                         int32_t ierr = 0;  // left as it is on success
                         BICUBIC_GRID_INTERPOLATION(&iact, g.data(), length(g), descriptor.igr.data(),
                                                    descriptor.rgr.data(), &nx, &ny, &garr, &n, xs.data(), ys.data(),
                                                    z.data(), &ierr);
                         return CallResult{ierr, bytes_of(z)};
                     },
                     grid});
    cases.push_back({"GRDSUB", write_native,
                     [](const TempDir& dir) {
                         const std::string g = text(dir.file("g.grd")), s = text(dir.file("sub.grd"));
                         // The limits are passed by address and compared after the call along with
                         // the status, so a window that comes back changed has to be the same in
                         // every successful run. sub.grd itself is compared as an output file.
                         std::array<float, 4> window{0, 5, 0, 4};
                         int32_t ierr = 99;
                         GRDSUB(g.data(), length(g), descriptor.igr.data(), descriptor.rgr.data(), s.data(), length(s),
                                &window[0], &window[1], &window[2], &window[3], &ierr);
                         return CallResult{ierr, bytes_of(window)};
                     },
                     grid});
    cases.push_back({"GRDRESAMP", write_native,
                     [](const TempDir& dir) {
                         const std::string g = text(dir.file("g.grd")), s = text(dir.file("fine.grd"));
                         std::array<float, 4> window{0, 5, 0, 4};
                         // Steps of 0.5 over a window of 5 by 4 make 11 by 9 positions with both
                         // ends counted, against 6 by 5 nodes in the source, so the output is
                         // larger than the input.
                         const float dx = 0.5f, dy = 0.5f;
                         int32_t ierr = 99;
                         GRDRESAMP(g.data(), length(g), descriptor.igr.data(), descriptor.rgr.data(), s.data(),
                                   length(s), &window[0], &window[1], &dx, &window[2], &window[3], &dy, &ierr);
                         return CallResult{ierr, bytes_of(window)};
                     },
                     grid});
    // The editing routines change the grid in place: it is their output.
    cases.push_back({"GRDMSK",
                     write_native,
                     [](const TempDir& dir) {
                         const std::string g = text(dir.file("g.grd"));
                         // The edges lie at halves, so no whole-numbered position falls on one and
                         // rounding cannot decide what is inside. Whole positions within are 2 to
                         // 4 across and 2 to 3 up, six in all.
                         const std::array<float, 4> px{1.5f, 4.5f, 4.5f, 1.5f}, py{1.5f, 1.5f, 3.5f, 3.5f};
                         int32_t ncorn = 4;
                         std::vector<double> polcof(5 * 5);
                         const float eps = 0.001f;
                         CNVPOL(&ncorn, polcof.data(), px.data(), py.data(), &eps);
                         const int32_t mode = 1;
                         // With g.grd counted as output, a disturbed run may leave it partly
                         // edited as long as the status is negative. A status of 0 requires the
                         // file to equal the fully edited one.
                         return with_status([&](int32_t* ierr) {
                             GRDMSK(g.data(), length(g), descriptor.igr.data(), descriptor.rgr.data(), &mode, &ncorn,
                                    polcof.data(), &eps, ierr);
                         });
                     },
                     {}});
    cases.push_back({"GRDMODIFY",
                     write_native,
                     [](const TempDir& dir) {
                         const std::string g = text(dir.file("g.grd"));
                         const double x = 1000, dx = 2.5, y = -40, dy = 3.5;
                         return with_status(
                             [&](int32_t* ierr) { GRDMODIFY(g.data(), length(g), &x, &dx, &y, &dy, ierr); });
                     },
                     {}});
    return cases;
}

// A byte raster's descriptor as GRDRDH gives it.
struct RasterHeader {
    int32_t status = 99;
    std::array<int32_t, 15> igr{};
    std::array<float, 22> rgr{};
    // Room for 16 strings of 512 characters, blank to begin with. The calls pass 512, the length
    // of one string, and not the 8192 of the whole buffer.
    std::string pixstr = std::string(16 * 512, ' ');
};

RasterHeader read_raster_header(const std::string& name) {
    RasterHeader h;
    const std::string g = text(name);
    GRDRDH(g.data(), length(g), h.igr.data(), h.rgr.data(), h.pixstr.data(), 512, &h.status);
    return h;
}

// The 8-bit rasters: the BIL sample with the descriptor GRDRDH gives it.
std::vector<FaultCase> raster_cases() {
    const FormatSample bil = samples::esri_raster(false);
    const std::vector<std::string> files{bil.grid.leaf, bil.companions[0].leaf};
    // One header object is shared by the prepare step, which fills it, and the calls, which read
    // it. The lambdas are copied into both cases and again by the test framework, and through the
    // shared pointer all copies still see the same header.
    auto header = std::make_shared<RasterHeader>();
    const auto prepare = [bil, header](const TempDir& dir) {
        dir.write(bil.grid.leaf, bil.grid.bytes);
        dir.write(bil.companions[0].leaf, bil.companions[0].bytes);
        *header = read_raster_header(dir.file(bil.grid.leaf));
        ASSERT_EQ(header->status, 0);
    };
    std::vector<FaultCase> cases;
    cases.push_back({"RAS2BMP", prepare,
                     [bil, header](const TempDir& dir) {
                         const std::string g = text(dir.file(bil.grid.leaf)), b = text(dir.file("raster.bmp"));
                         // A copy, because the three fields set next are for this case alone; the
                         // shared header keeps what GRDRDH gave.
                         auto igr = header->igr;
                         igr[9] = 1;
                         igr[10] = 2;
                         igr[11] = 1;
                         const float xmin = -1.0e6f, xmax = 1.0e6f, ymin = -1.0e6f, ymax = 1.0e6f;
                         // Not const, as the steps are read back after the call and form the
                         // memory part of the result.
                         int32_t xskip = 1, yskip = 1;
                         const int32_t itype = 0, nband = 3, hstequ = 1, depth = 24, revcol = 0, numcol = 256;
                         std::vector<int32_t> clrmap(257 * 5, 0), colrgb(257 * 4, 0);
                         int32_t ierr = 99;
                         RAS2BMP(&itype, g.data(), length(g), b.data(), length(b), igr.data(), header->rgr.data(),
                                 header->pixstr.data(), 512, &xmin, &xmax, &xskip, &ymin, &ymax, &yskip, &nband,
                                 &hstequ, clrmap.data(), &depth, &revcol, &numcol, colrgb.data(), &ierr);
                         return CallResult{ierr, bytes_of(std::array{xskip, yskip})};
                     },
                     files});
    cases.push_back({"RASHST", prepare,
                     [bil, header](const TempDir& dir) {
                         const std::string g = text(dir.file(bil.grid.leaf));
                         const float xmin = 1, xmax = 0, ymin = 1, ymax = 0;  // the whole raster
                         std::vector<int32_t> cell(4096 * 4);
                         int32_t ierr = 99;
                         RASHST(g.data(), length(g), header->igr.data(), header->rgr.data(), header->pixstr.data(), 512,
                                cell.data(), &xmin, &xmax, &ymin, &ymax, &ierr);
                         return CallResult{ierr, bytes_of(cell)};
                     },
                     files});
    return cases;
}

// MRGBMP over one 24-bit layout that GRD2BMP made; IERR is written only on failure.
FaultCase merge_case() {
    return {"MRGBMP",
            [](const TempDir& dir) {
                write_native(dir);
                // The bitmap must be made after the grid it is drawn from. As a named input it may
                // not change during the merge, while merged.bmp is the output.
                ASSERT_EQ(render(dir, "layout.bmp", 24), 0);
            },
            [](const TempDir& dir) {
                // A 24-bit bitmap row takes three bytes a pixel, rounded up to a multiple of four:
                // nx = 12 gives 36 bytes, which needs no padding. raswid below follows the same
                // rule, where 6 columns give 18 bytes, rounded up to 20.
                const int32_t invvid = 0, nx = 12, ny = 10, count = 1, bmpwid = (3 * nx + 3) / 4 * 4;
                const float dx = 1, dy = 1, xmin = 0, xmax = 0, ymin = 0, ymax = 10;
                // The tables have 65 entries per field and the single layer is entry 1; entry 0 is
                // left blank. limits holds seven values an entry, so layer 1 starts at index 7,
                // and size holds three, so it starts at index 3.
                std::vector<float> limits(7 * 65, 0);
                std::vector<int32_t> size(3 * 65, 0), nbhdr(65, 54), ind(65, 0), raswid(65, 0), nband(65, 3),
                    unit(65, 9), image_row(65, 0);
                limits[7 + 1] = 0;
                limits[7 + 3] = 0;
                limits[7 + 4] = 10;
                limits[7 + 5] = 2;
                limits[7 + 6] = 2;
                size[3 + 1] = columns;
                size[3 + 2] = rows;
                raswid[1] = (3 * columns + 3) / 4 * 4;
                std::vector<int32_t> colour_ras(257 * 4, 0), colour_rgb(768, 0), palette(257 * 4 * 65, 0);
                const int32_t colour_display = 1, iform = 2;
                const float xoff = 0, rtl_dx = 1;
                int32_t xpos = 0;
                // The list of names ends each name with a carriage return and is not padded,
                // unlike the output name. With count = 1 it holds one name.
                const std::string names = dir.file("layout.bmp") + "\r", out = text(dir.file("merged.bmp"));
                return with_status(
                    [&](int32_t* ierr) {
                        MRGBMP(&invvid, &nx, &ny, &dx, &dy, &xmin, &xmax, &ymin, &ymax, limits.data(), size.data(),
                               nbhdr.data(), ind.data(), raswid.data(), nband.data(), unit.data(), image_row.data(),
                               &count, &bmpwid, colour_ras.data(), colour_rgb.data(), palette.data(), &colour_display,
                               &xoff, &rtl_dx, &xpos, &iform, names.data(), length(names), out.data(), length(out),
                               ierr);
                        // An untouched status becomes 0, which the sweep accepts as success; left
                        // at 55 it would fail the reference run. The number must match the
                        // starting value given to with_status() below.
                        if (*ierr == 55) *ierr = 0;
                    },
                    {}, 55);
            },
            {"g.grd", "layout.bmp"}};
}

// IMG2BMP filling a 24-bit bitmap that GRD2BMP made, in colour with sun shading.
FaultCase composition_case() {
    return {"IMG2BMP",
            [](const TempDir& dir) {
                // The order matters: derive() and render() both read g.grd. image.bmp is not
                // listed among the inputs, so the sweep treats it as output, compares its content
                // with the reference run, and gets a fresh one before each attempt.
                write_native(dir);
                ASSERT_EQ(derive(dir), 0);
                ASSERT_EQ(render(dir, "image.bmp", 24), 0);
            },
            [](const TempDir& dir) {
                const int32_t style = 5, intersect = 0, method = 0, invvid = 0, depth = 24, numcol = 256, nband = 3,
                              ncoltab = 0, nx = columns, ny = rows, ixskp = 1, iyskp = 1;
                const float drape_min = 0, drape_max = 0, t1 = 0.5f, t2 = 0.5f, t3 = 0.7071f, cmin = -0.7071f, cmax = 1,
                            zmin = 0, zmax = 4096;
                const auto sines = slope_sines();
                const std::array<int32_t, 4> invcol{}, imgsel{2, 0, 0, 0}, ioff{}, joff{}, bnd{}, hstequ{};
                const std::array<float, 4> zoff{};
                const std::vector<int32_t> coldef(256);
                const std::vector<float> coltab(4096 * 3);
                // Room for four descriptors, one after another: 4 x 15 integers and 4 x 22 floats.
                // Only the first is filled by the copies below, and the other three stay zero.
                std::array<int32_t, 60> igr{};
                std::array<float, 88> rgr{};
                std::copy(descriptor.igr.begin(), descriptor.igr.end(), igr.begin());
                std::copy(descriptor.rgr.begin(), descriptor.rgr.end(), rgr.begin());
                const auto cell = equalisation();
                std::array<float, 5> dzhist{};
                dzhist.fill(1.0f / 100);
                // One carriage return for each of the four image places: the first has the path
                // and the other three are empty. The two lists go in the same order, so the slopes
                // belong to the grid at the same place.
                const std::string grids = dir.file("g.grd") + "\r\r\r\r", slopes = dir.file("g.drv") + "\r\r\r\r",
                                  bitmap = text(dir.file("image.bmp"));
                return with_status([&](int32_t* ierr) {
                    IMG2BMP(&style, &intersect, &method, &drape_min, &drape_max, &invvid, &t1, &t2, &t3, &cmin, &cmax,
                            sines.data(), &depth, invcol.data(), &numcol, coldef.data(), &nband, &ncoltab,
                            coltab.data(), imgsel.data(), grids.data(), length(grids), slopes.data(), length(slopes),
                            igr.data(), rgr.data(), &nx, &ny, &ixskp, &iyskp, ioff.data(), joff.data(), bnd.data(),
                            hstequ.data(), cell.data(), dzhist.data(), &zmin, &zmax, zoff.data(), bitmap.data(),
                            length(bitmap), ierr);
                });
            },
            {"g.grd", "g.drv"}};
}

std::vector<FaultCase> imaging_cases() {
    auto cases = grid_cases();
    // The loop variable is a plain reference so that the cases can be moved out of the temporary
    // vector. The shared raster header lives on inside their lambdas.
    for (auto& c : raster_cases()) cases.push_back(std::move(c));
    cases.push_back(merge_case());
    cases.push_back(composition_case());
    return cases;
}

class ImagingFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ImagingFaults, EveryFileCallFailingIsReported) {
    // For a call that makes C file calls the sweep prepares and runs the case up to C + 2 times:
    // once for reference, then with n from 0 to C. The recorded count shows how much a case
    // covers.
    RecordProperty("file_calls", std::to_string(run_fault_sweep(GetParam())));
}

// Test names come from the case names and must differ after other characters are turned into
// underscores, as in GRD2BMP_8_bits and GRD2BMP_24_bits.
INSTANTIATE_TEST_SUITE_P(Exports, ImagingFaults, ::testing::ValuesIn(imaging_cases()), fault_case_name);

}  // namespace
}  // namespace zoradid::testing

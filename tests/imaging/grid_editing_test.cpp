// Grid editing: GRDSUB, GRDRESAMP, GRDMSK, GRDMODIFY.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "imaging_fixtures.hpp"
#include "primitives/polygon.hpp"
#include "support/time_limit.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::testing {
namespace {

// Marks a node without data. Tests compare with it by equality, which works because the file
// stores this same float bit for bit.
constexpr float null = -1.0e32f;

// A native grid file read back: header fields and values by (column, row from the south).
struct GridFile {
    // The whole file, read once in the constructor. A call that changes the file afterwards does
    // not show here, so tests build a new GridFile after each call they check.
    std::string bytes;
    explicit GridFile(const std::string& name) : bytes(TempDir::read(name)) {}
    template <class T>
    T at(std::size_t offset) const {
        // Copied with memcpy because header fields sit at offsets such as 20 and 28, where a
        // double is not aligned. The caller must keep offset + sizeof(T) within bytes.
        T v;
        std::memcpy(&v, bytes.data() + offset, sizeof v);
        return v;
    }
    int32_t nx() const { return at<int32_t>(8); }
    int32_t ny() const { return at<int32_t>(12); }
    int32_t kx() const { return at<int32_t>(16); }
    // r counts rows from the south whatever the file's row order, so one expected formula serves
    // both orders.
    float value(int32_t c, int32_t r) const {
        // Order code -2 means the northern row is stored first. With ny = 5, row 0 from the south
        // is then stored row 4; under the other code the row number is used as it is.
        const int32_t p = kx() == -2 ? ny() - 1 - r : r;
        // Values follow a 512-byte header, four bytes each, row after row. The cast to size_t
        // comes before the multiplication so that the offset is not computed in 32 bits.
        return at<float>(512 + 4 * (static_cast<std::size_t>(p) * nx() + c));
    }
};

// A grid on nodes x = x0 + c dx, y = y0 + r dy with the descriptor to match.
struct EditGrid {
    // These fields and d start out in agreement, but some tests change d alone. x() and y() then
    // still give the node coordinates the grid was made with.
    int32_t nx, ny;
    float x0, dx, y0, dy;
    GridDescriptor d;
    // Values with the northern row first, whichever order write() later asks for; write_grid gets
    // the order as a separate flag.
    std::vector<float> north_first;
    // f is called with the column and the row counted from the south, the same numbering
    // GridFile::value uses.
    EditGrid(int32_t columns, int32_t rows, float xo, float cx, float yo, float cy,
             const std::function<float(int, int)>& f)
        : nx(columns), ny(rows), x0(xo), dx(cx), y0(yo), dy(cy), d(columns, rows) {
        d.rgr[0] = x0;
        // Extents run from first to last node, not to cell edges: 8 columns from 100 in steps of 5
        // end at 135, not 140.
        d.rgr[1] = x0 + static_cast<float>(nx - 1) * dx;
        d.rgr[2] = y0;
        d.rgr[3] = y0 + static_cast<float>(ny - 1) * dy;
        d.rgr[4] = dx;
        d.rgr[5] = dy;
        // The descriptor carries the extents and cell sizes twice, at 0..5 and at 16..21. Both
        // copies must agree for a descriptor that matches its file.
        for (int k = 0; k < 6; ++k) d.rgr[static_cast<std::size_t>(16 + k)] = d.rgr[static_cast<std::size_t>(k)];
        // Rows are visited from the top one down, which turns f's south-based numbering into the
        // northern-first storage order.
        for (int r = ny - 1; r >= 0; --r)
            for (int c = 0; c < nx; ++c) north_first.push_back(f(c, r));
    }
    // Besides making the file, this sets the row order in the descriptor, so it has to run before
    // d is passed to a grid routine. The codes are those GridFile::kx() reads back.
    std::string write(const TempDir& dir, const std::string& leaf, bool north = true) {
        d.igr[5] = north ? -2 : 1;
        return write_grid(dir, leaf, nx, ny, north_first, north);
    }
    // c may be fractional: y(4.5) lies midway between rows 4 and 5. The sum is formed in double
    // and rounded once, while the extents in d use float steps, so the two can differ in the last
    // bit.
    float x(double c) const { return static_cast<float>(x0 + c * dx); }
    float y(double r) const { return static_cast<float>(y0 + r * dy); }
};

// Both input and output. Equal x limits ask for the limits of the data, and the routine then
// writes what it found into the window; equal y limits are searched in the same way only together
// with equal x limits.
struct Window {
    float x_min, x_max, y_min, y_max;
};

// The status starts at 99, which no test accepts, so a routine that returns without setting it is
// noticed. The window is a reference so that limits written by the routine reach the caller.
int32_t grdsub(const std::string& in, EditGrid& g, const std::string& out, Window& w) {
    int32_t ierr = 99;
    GRDSUB(in.data(), static_cast<int32_t>(in.size()), g.d.igr.data(), g.d.rgr.data(), out.data(),
           static_cast<int32_t>(out.size()), &w.x_min, &w.x_max, &w.y_min, &w.y_max, &ierr);
    return ierr;
}

// The cell sizes are taken by value: the routine gets the addresses of these local copies, so the
// caller's numbers stay as they were.
int32_t grdresamp(const std::string& in, EditGrid& g, const std::string& out, Window& w, float dx, float dy) {
    int32_t ierr = 99;
    GRDRESAMP(in.data(), static_cast<int32_t>(in.size()), g.d.igr.data(), g.d.rgr.data(), out.data(),
              static_cast<int32_t>(out.size()), &w.x_min, &w.x_max, &dx, &w.y_min, &w.y_max, &dy, &ierr);
    return ierr;
}

// Linear in both directions with different slopes, so linear interpolation gives its exact value
// between nodes and a swap of rows and columns shows. plane(1, 0) is 3 and plane(6, 4) is 25.
float plane(int c, int r) { return static_cast<float>(1 + 2 * c + 3 * r); }

TEST(GridSubset, SouthernHalfKeepsRowOrderAndGeoreference) {
    for (const bool north : {true, false}) {
        TempDir dir;
        EditGrid g(8, 10, 100, 5, 200, 2.5f, plane);
        const std::string in = g.write(dir, "in.grd", north), out = dir.file("out.grd");
        // The upper limit 211.25 falls midway between rows 4 and 5. Row 5 lies outside the window,
        // so rows 0..4 remain, and columns 1..6 give a width of 6.
        Window w{g.x(1), g.x(6), g.y(0), g.y(4.5)};
        ASSERT_EQ(grdsub(in, g, out, w), 0);
        const GridFile f(out);
        EXPECT_EQ(f.nx(), 6);
        EXPECT_EQ(f.ny(), 5);
        EXPECT_EQ(f.kx(), north ? -2 : 1);
        // Offsets 20, 28, 36 and 44 hold doubles: the cell sizes in x and y, then the coordinates
        // of the south-western node, here 100 + 1 * 5 = 105 and 200.
        EXPECT_EQ(f.at<double>(20), 5.0);
        EXPECT_EQ(f.at<double>(28), 2.5);
        EXPECT_EQ(f.at<double>(36), 105.0);
        EXPECT_EQ(f.at<double>(44), 200.0);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 6; ++c) EXPECT_EQ(f.value(c, r), plane(c + 1, r));
        // The statistics are those of the subset, not of the input: 6 * 5 = 30 values, the
        // smallest at its south-western node and the largest at its north-eastern one.
        EXPECT_EQ(f.at<int32_t>(156), 30);
        EXPECT_EQ(f.at<float>(160), plane(1, 0));
        EXPECT_EQ(f.at<float>(164), plane(6, 4));
        EXPECT_EQ(f.at<float>(168), null);  // median and mean stay unset
    }
}

TEST(GridSubset, WholeExtentWithDecimalCellSizeKeepsTheLastNodes) {
    TempDir dir;
    // 0.1 and 0.3 have no exact binary form, so extent divided by cell size can come out just
    // below 6 or 8. Plain truncation would then lose the last column or row.
    EditGrid g(7, 9, 0.3f, 0.1f, 0.7f, 0.3f, plane);
    const std::string in = g.write(dir, "in.grd"), out = dir.file("out.grd");
    Window w{g.d.rgr[0], g.d.rgr[1], g.d.rgr[2], g.d.rgr[3]};
    ASSERT_EQ(grdsub(in, g, out, w), 0);
    EXPECT_EQ(GridFile(out).nx(), 7);
    EXPECT_EQ(GridFile(out).ny(), 9);
}

TEST(GridSubset, WindowsFromTheDataAndRefusals) {
    TempDir dir;
    // Data only in columns 2..7 and rows 1..6 of a 10 x 9 grid.
    EditGrid g(10, 9, 0, 1, 0, 1, [](int c, int r) { return c >= 2 && c <= 7 && r >= 1 && r <= 6 ? 4.0f : null; });
    const std::string in = g.write(dir, "in.grd"), out = dir.file("out.grd");

    // Equal limits on both axes: the numbers 3 and 5 themselves do not matter, and the window
    // comes back as the extent of the data.
    Window both{3, 3, 5, 5};
    ASSERT_EQ(grdsub(in, g, out, both), 0);
    EXPECT_EQ(both.x_min, 2);
    EXPECT_EQ(both.x_max, 7);
    EXPECT_EQ(both.y_min, 1);
    EXPECT_EQ(both.y_max, 6);
    // A single distinct value leaves the statistics unpatched.
    EXPECT_EQ(GridFile(out).at<int32_t>(156), 0);
    EXPECT_EQ(GridFile(out).at<float>(160), null);

    // Only the columns are searched for here. The rows stay 2..7, six of them, although the data
    // end at row 6.
    Window columns_only{5, 5, 2, 7};
    ASSERT_EQ(grdsub(in, g, out, columns_only), 0);
    EXPECT_EQ(columns_only.x_min, 2);
    EXPECT_EQ(columns_only.y_min, 2);  // the given axis is not written
    EXPECT_EQ(GridFile(out).ny(), 6);

    // The earlier calls made this file. It has to go first, or the check that a refused call makes
    // no output would find the old one.
    std::remove(out.c_str());
    struct Refused {
        const char* what;
        Window w;
    };
    // With a cell size of 1, limits 2 and 5 span four columns, one fewer than the five accepted
    // below. The second case has equal y limits but different x limits, so no search takes place
    // and one row is left.
    for (const Refused& k : {Refused{"four columns", {2, 5, 0, 8}}, Refused{"one row", {0, 9, 3, 3}},
                             Refused{"outside the grid", {20, 30, 0, 8}}}) {
        // The list entries are const and grdsub may write into its window, so each call gets a
        // copy.
        Window w = k.w;
        EXPECT_EQ(grdsub(in, g, out, w), -1) << k.what;
        EXPECT_FALSE(std::filesystem::exists(out)) << k.what;
    }
    Window five{2, 6, 0, 8};
    EXPECT_EQ(grdsub(in, g, out, five), 0);
    EXPECT_EQ(GridFile(out).nx(), 5);

    // With no data at all the search never narrows its starting limits, which are the grid's last
    // and first column. They come back as 9 and 0 together with the refusal.
    EditGrid empty(10, 9, 0, 1, 0, 1, [](int, int) { return null; });
    const std::string nothing = empty.write(dir, "empty.grd");
    Window search{1, 1, 0, 8};
    EXPECT_EQ(grdsub(nothing, empty, dir.file("none.grd"), search), -1);
    EXPECT_EQ(search.x_min, 9);  // left reversed
    EXPECT_EQ(search.x_max, 0);

    // This window would be accepted for another output name. The input must still have its 10
    // columns afterwards, so the refusal has to come before the file is opened for writing.
    Window any{0, 9, 0, 8};
    EXPECT_EQ(grdsub(in, g, in, any), -1);  // the output would be the input
    EXPECT_EQ(GridFile(in).nx(), 10);
    EXPECT_EQ(grdsub("   ", g, out, any), -1);
    EXPECT_EQ(grdsub(dir.file("missing.grd"), g, out, any), -1);
}

TEST(GridResample, SameCellSizesCopyLikeTheSubset) {
    TempDir dir;
    EditGrid g(9, 8, 10, 2, 20, 2, plane);
    const std::string in = g.write(dir, "in.grd", false);
    // On nodes 10 + 2c and 20 + 2r this is columns 1..7 and rows 1..6. Each call gets its own copy
    // because a window can be written to.
    Window a{12, 24, 22, 32}, b = a;
    ASSERT_EQ(grdsub(in, g, dir.file("sub.grd"), a), 0);
    ASSERT_EQ(grdresamp(in, g, dir.file("resamp.grd"), b, 2, 2), 0);
    // Compares whole files, so the headers must agree as well as the values.
    EXPECT_EQ(TempDir::read(dir.file("sub.grd")), TempDir::read(dir.file("resamp.grd")));
}

TEST(GridResample, NewNodesLieOnThePlaneWithTheWindowsGeoreference) {
    for (const bool north : {true, false}) {
        TempDir dir;
        EditGrid g(40, 30, 500, 10, 1000, 10, plane);
        const std::string in = g.write(dir, "in.grd", north), out = dir.file("out.grd");
        // Columns 3..30 and rows 2..25, which is 28 by 24 nodes with both ends counted. The new
        // cell sizes do not divide the old ones, so most new nodes fall between input nodes.
        Window w{g.x(3), g.x(30), g.y(2), g.y(25)};
        ASSERT_EQ(grdresamp(in, g, out, w, 13, 6.5f), 0);
        const GridFile f(out);
        // Each node of the window counts as a whole cell: 280 / 13 = 21.5 gives 21 columns, and
        // 240 / 6.5 = 36.9 gives 36 rows.
        EXPECT_EQ(f.nx(), static_cast<int>(28 * 10 / 13.0));
        EXPECT_EQ(f.ny(), static_cast<int>(24 * 10 / 6.5));
        EXPECT_EQ(f.kx(), north ? -2 : 1);
        EXPECT_EQ(f.at<double>(20), 13.0);
        EXPECT_EQ(f.at<double>(28), 6.5);
        EXPECT_EQ(f.at<double>(36), 530.0);
        EXPECT_EQ(f.at<double>(44), 1020.0);
        for (int r = 0; r < f.ny(); ++r)
            for (int c = 0; c < f.nx(); ++c) {
                // One new column is 13 / 10 = 1.3 input columns and one new row 6.5 / 10 = 0.65
                // input rows, counted from the window's corner at column 3, row 2.
                const double cc = 3 + c * 1.3, rr = 2 + r * 0.65;  // in input cells
                const float expected = rr > 29.5 ? null : static_cast<float>(1 + 2 * cc + 3 * rr);
                EXPECT_NEAR(f.value(c, r), expected, 1e-3) << c << " " << r;
            }
    }
}

TEST(GridResample, HalfCellsReachHalfACellBeyondAndRefusals) {
    TempDir dir;
    EditGrid g(12, 12, 0, 1, 0, 1, plane);
    const std::string in = g.write(dir, "in.grd"), out = dir.file("out.grd");
    Window w{2, 6, 2, 6};
    ASSERT_EQ(grdresamp(in, g, out, w, 0.5f, 1), 0);
    const GridFile f(out);
    // Limits 2..6 hold five nodes, so five cells of 1 give ten of 0.5. The last new node is at 2 +
    // 9 * 0.5 = 6.5.
    EXPECT_EQ(f.nx(), 10);
    EXPECT_NEAR(f.value(9, 0), 1 + 2 * 6.5 + 3 * 2, 1e-4);  // half a cell beyond the window's last node

    // Besides zero and negative sizes, 100 is refused because 5 / 100 truncates to no column, and
    // 1e-6 because it asks for 5 million columns.
    for (const auto& [dx, dy] : std::vector<std::pair<float, float>>{{0, 1}, {1, -1}, {100, 1}, {1e-6f, 1}}) {
        std::remove(out.c_str());
        Window v{2, 6, 2, 6};
        EXPECT_EQ(grdresamp(in, g, out, v, dx, dy), -1) << dx << " " << dy;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

// Cell sizes, of the input or of the new grid, that are not finite and above 0, and new grids
// of more than 1,048,576 rows: refused at once, before any file is made.
TEST(GridResample, CellSizesAndRowsBeyondTheBoundsAreRefusedBeforeAnyFile) {
    TempDir dir;
    EditGrid g(12, 12, 0, 1, 0, 1, plane);
    const std::string in = g.write(dir, "in.grd"), out = dir.file("out.grd");
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    struct Case {
        const char* what;
        float input_cell_x, input_cell_y, dx, dy;
    };
    // The case with an infinite input and new size matters because infinity equals itself: a plain
    // check for unchanged cell sizes would hold, so finiteness has to be tested separately. With a
    // new size of 1e-6 the five rows of the window become 5 million, above the limit.
    const Case cases[] = {
        {"input cell y 1e6: 12 million rows", 1, 1e6f, 1, 1}, {"input cell y infinite", 1, inf, 1, 1},
        {"input cell x not a number", nan, 1, 1, 1},          {"input cell x infinite, kept", inf, 1, inf, 0.5f},
        {"new cell y 1e-6: 5 million rows", 1, 1, 1, 1e-6f},  {"new cell y infinite", 1, 1, 0.5f, inf},
        {"new cell x not a number", 1, 1, nan, 0.5f},
    };
    for (const Case& c : cases) {
        // Works on a copy so that one case does not carry over into the next. Only the first pair
        // of cell sizes is changed; the second, at 20 and 21, stays 1.
        EditGrid h = g;
        h.d.rgr[4] = c.input_cell_x;
        h.d.rgr[5] = c.input_cell_y;
        Window w{2, 6, 2, 6};
        // The time limit catches a refusal that comes only after looping over millions of rows,
        // which the status alone would not show.
        const int32_t ierr = within_seconds(1.0, c.what, [&] { return grdresamp(in, h, out, w, c.dx, c.dy); });
        EXPECT_EQ(ierr, -1) << c.what;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.what;
    }
}

// The polygon table of the given vertices.
struct Polygon {
    // The count returned by CNVPOL, not the number of vertices passed in. It belongs to the table,
    // and the two are handed on together.
    int32_t ncorn;
    std::vector<double> table;
    float eps;
    // The table must have its full size before CNVPOL fills it, so it is sized in the initialiser
    // list. The tolerance is stored because the later point tests have to use the one the table
    // was built with.
    Polygon(const std::vector<float>& xs, const std::vector<float>& ys, float tolerance, bool complement = false)
        : table(static_cast<std::size_t>(primitives::polygon_table_size(static_cast<int64_t>(xs.size())))),
          eps(tolerance) {
        // A negative count asks for the complement: 60 vertices are passed as -60, and the area
        // outside the outline then counts as inside.
        ncorn = primitives::CNVPOL<float>(static_cast<int32_t>(xs.size()) * (complement ? -1 : 1), xs, ys, eps, table);
    }
};

// Masks the named file in place; there is no output name. Tests that need the earlier contents
// read them before the call.
int32_t grdmsk(const std::string& name, EditGrid& g, int32_t mode, const Polygon& p) {
    int32_t ierr = 99;
    GRDMSK(name.data(), static_cast<int32_t>(name.size()), g.d.igr.data(), g.d.rgr.data(), &mode, &p.ncorn,
           p.table.data(), &p.eps, &ierr);
    return ierr;
}

TEST(PolygonMask, MasksExactlyTheNodesThePointTestNames) {
    // A star of 60 corners with level edges, tested node by node against INPOLY on the whole table.
    std::vector<float> xs, ys;
    // Corners lie 6 degrees apart at radius 18 and 9 in turn, rounded to whole numbers so that
    // they fall exactly on nodes. Corner 0 is (43, 20) and corner 1 is (34, 21).
    for (int k = 0; k < 60; ++k) {
        const double a = k * 2 * std::numbers::pi / 60, radius = k % 2 == 0 ? 18 : 9;
        xs.push_back(static_cast<float>(std::round(25 + radius * std::cos(a))));
        ys.push_back(static_cast<float>(std::round(20 + radius * std::sin(a))));
    }
    for (const bool complement : {false, true})
        for (const bool north : {true, false})
            for (const int32_t mode : {1, 2}) {
                TempDir dir;
                // Every seventh diagonal is null from the start, to show that such nodes stay null
                // on the side that is kept.
                EditGrid g(50, 40, 0, 1, 0, 1, [](int c, int r) { return (c + r) % 7 == 0 ? null : 5.0f; });
                const std::string name = g.write(dir, "g.grd", north);
                const Polygon p(xs, ys, 0.01f, complement);
                ASSERT_EQ(grdmsk(name, g, mode, p), 0);
                const GridFile f(name);
                const primitives::PolygonTable table(p.ncorn, p.table);
                for (int r = 0; r < 40; ++r)
                    for (int c = 0; c < 50; ++c) {
                        const bool in = primitives::INPOLY<float>(float(c), float(r), table, p.eps);
                        // Mode 2 masks the nodes inside and mode 1 those outside. The complement
                        // needs no term of its own, since it is part of the table INPOLY reads.
                        const bool masked = (c + r) % 7 == 0 || in == (mode == 2);
                        ASSERT_EQ(f.value(c, r), masked ? null : 5.0f) << c << " " << r;
                    }
                // The count in the header must equal that of a file freshly written from the
                // unmasked values, so masking leaves the statistics as they were.
                EXPECT_EQ(f.at<int32_t>(156),
                          GridFile(write_grid(dir, "fresh.grd", 50, 40, g.north_first)).at<int32_t>(156));
            }
}

TEST(PolygonMask, AgreesWithThePointTestOnAwkwardPolygons) {
    // Vertices on node coordinates and between them, level and near-level edges, a bow tie
    // that crosses itself, tolerances from none to several cells, cells across that are not 1.
    std::mt19937 random(17);
    // The generator has a fixed seed, so a failing polygon comes back on the next run. The range
    // goes beyond the grid on some sides, which gives edges that leave it.
    std::uniform_real_distribution<float> spread(-3, 33);
    std::vector<std::pair<std::vector<float>, std::vector<float>>> shapes = {
        {{0, 30, 0, 30}, {0, 20, 20, 0}},              // bow tie
        {{5, 25, 25.0001f, 5}, {4, 4, 16, 16.0001f}},  // near-level edges
        {{2, 28, 15}, {10, 10.5f, 10.25f}},            // a sliver
    };
    for (int k = 0; k < 3; ++k) {
        std::vector<float> xs, ys;
        for (int v = 0; v < 40; ++v) {
            // Every third x is a whole number and so falls on a node column when the cell size is
            // 1.
            xs.push_back(v % 3 == 0 ? std::round(spread(random)) : spread(random));
            // Every fourth y repeats the one before, which makes a level edge. The test v > 0 is
            // needed because back() on an empty vector is undefined.
            ys.push_back(v % 4 == 0 && v > 0 ? ys.back() : spread(random) * 0.7f);
        }
        shapes.emplace_back(xs, ys);
    }
    for (const auto& [xs, ys] : shapes)
        for (const float eps : {0.0f, 0.01f, 1.5f})
            for (const float cell : {1.0f, 0.7f}) {
                TempDir dir;
                EditGrid g(45, 33, -2, cell, -1, cell * 0.75f, [](int, int) { return 5.0f; });
                const std::string name = g.write(dir, "g.grd");
                // The complement is tied to the cell size of 0.7, which covers both kinds of
                // polygon without doubling the number of runs.
                const Polygon p(xs, ys, eps, cell != 1.0f);
                ASSERT_EQ(grdmsk(name, g, 2, p), 0);
                const GridFile f(name);
                const primitives::PolygonTable table(p.ncorn, p.table);
                for (int r = 0; r < 33; ++r)
                    for (int c = 0; c < 45; ++c) {
                        // The coordinates must be rounded as in the mask itself: for a node close
                        // to an edge, a difference in the last bit could turn the answer.
                        const bool in = primitives::INPOLY<float>(g.x(c), g.y(r), table, p.eps);
                        ASSERT_EQ(f.value(c, r), in ? null : 5.0f) << c << " " << r << " eps " << eps;
                    }
            }
}

TEST(PolygonMask, BoundaryBandOtherModesAndRefusals) {
    TempDir dir;
    EditGrid g(11, 11, 0, 1, 0, 1, [](int, int) { return 1.0f; });
    const std::string name = g.write(dir, "g.grd");
    const std::string before = TempDir::read(name);
    const Polygon square({2, 8, 8, 2}, {2, 2, 8, 8}, 0.001f);
    // Modes other than 1 and 2 are no error: the status is 0 and the file stays the same byte for
    // byte.
    for (const int32_t mode : {0, 3}) {
        EXPECT_EQ(grdmsk(name, g, mode, square), 0);
        EXPECT_EQ(TempDir::read(name), before);
    }
    ASSERT_EQ(grdmsk(name, g, 2, square), 0);
    GridFile f(name);
    EXPECT_EQ(f.value(2, 5), null);  // on the boundary: inside
    EXPECT_EQ(f.value(5, 5), null);
    EXPECT_EQ(f.value(1, 5), 1.0f);
    // The square covers columns and rows 2..8, so 49 nodes are null by now, yet the count is still
    // 11 * 11 = 121.
    EXPECT_EQ(f.at<int32_t>(156), 121);  // stale statistics are kept

    EXPECT_EQ(grdmsk(" ", g, 1, square), -1);
    EXPECT_EQ(grdmsk(dir.file("missing.grd"), g, 1, square), -1);
    g.d.igr[8] = 12;  // one row more than the file holds
    EXPECT_EQ(grdmsk(name, g, 1, square), -1);
}

TEST(GeoreferenceChange, RewritesOnlyTheFourHeaderFields) {
    TempDir dir;
    EditGrid g(6, 5, 0, 1, 0, 1, plane);
    const std::string name = g.write(dir, "g.grd");
    const std::string before = TempDir::read(name);
    const double x = 1234.5, dx = 0.25, y = -77, dy = 3;
    int32_t ierr = 99;
    GRDMODIFY(name.data(), static_cast<int32_t>(name.size()), &x, &dx, &y, &dy, &ierr);
    ASSERT_EQ(ierr, 0);
    const GridFile f(name);
    EXPECT_EQ(f.at<double>(20), dx);
    EXPECT_EQ(f.at<double>(28), dy);
    EXPECT_EQ(f.at<double>(36), x);
    EXPECT_EQ(f.at<double>(44), y);
    // The four doubles fill bytes 20..51. Everything before and after them, values and statistics
    // included, must be untouched.
    EXPECT_EQ(f.bytes.substr(0, 20), before.substr(0, 20));
    EXPECT_EQ(f.bytes.substr(52), before.substr(52));
    // The file must be opened for update without being created. The status still holds 0 from the
    // call above, so -1 proves that it was set again.
    const std::string missing = dir.file("missing.grd");
    GRDMODIFY(missing.data(), static_cast<int32_t>(missing.size()), &x, &dx, &y, &dy, &ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// Descriptors that do not describe the file, and cell sizes or windows that make no sense:
// each call ends in a status, reading and writing only what the file and the arrays hold
// (the sanitizers watch).
TEST(GridEditing, UnreasonableDescriptorsStayInBounds) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    // Most entries change both copies of a field alike, so that the odd value is met whichever
    // copy a routine reads.
    const std::vector<std::pair<const char*, std::function<void(GridDescriptor&)>>> changes{
        {"zero cells", [](GridDescriptor& d) { d.rgr[4] = d.rgr[5] = d.rgr[20] = d.rgr[21] = 0; }},
        {"NaN cells", [&](GridDescriptor& d) { d.rgr[4] = d.rgr[5] = d.rgr[20] = d.rgr[21] = nan; }},
        {"negative cells", [](GridDescriptor& d) { d.rgr[4] = d.rgr[5] = d.rgr[20] = d.rgr[21] = -1; }},
        {"infinite extents", [&](GridDescriptor& d) { d.rgr[0] = d.rgr[16] = -inf, d.rgr[3] = d.rgr[19] = inf; }},
        {"more columns than the file", [](GridDescriptor& d) { d.igr[7] = d.igr[13] = 2147483647; }},
        {"more rows than the file", [](GridDescriptor& d) { d.igr[8] = d.igr[14] = 2147483647; }},
        {"negative size", [](GridDescriptor& d) { d.igr[7] = d.igr[13] = -3; }},
        {"other orientation", [](GridDescriptor& d) { d.igr[5] = 12345; }},
    };
    // In turn: equal limits that start a search, limits far beyond the grid, limits for which
    // every comparison is false, and reversed limits.
    const std::vector<Window> windows{{0, 0, 0, 0}, {-1e30f, 1e30f, -1e30f, 1e30f}, {nan, nan, nan, nan}, {3, 2, 3, 2}};
    for (const auto& [what, change] : changes) {
        TempDir dir;
        EditGrid g(9, 8, 0, 1, 0, 1,
                   [](int c, int r) { return (c * r) % 5 == 0 ? null : 1.0f + static_cast<float>(c); });
        const std::string in = g.write(dir, "in.grd"), out = dir.file("out.grd");
        const auto size = std::filesystem::file_size(in);
        change(g.d);
        // The points include one on a node, one west of the grid, one north of its last row at 7,
        // and one that has no place at all.
        std::vector<float> xs{0, 3.3f, 8.5f, -0.5f, nan}, ys{0, 2.2f, 7.5f, 9, 1}, z(5);
        const std::vector<float> array(72, 2.0f);
        for (const int32_t iact : {0, 1}) {
            int32_t ierr = 99, n = 5, nx = g.d.igr[13], ny = g.d.igr[14];
            // The product is formed in 64 bits because 2147483647 * 8 does not fit in 32. A
            // negative size stays below 72 and is passed on to the routines.
            if (iact == 1 && static_cast<int64_t>(nx) * ny > 72) continue;  // the array is smaller than claimed
            GRDVAL(&iact, in.data(), static_cast<int32_t>(in.size()), g.d.igr.data(), g.d.rgr.data(), array.data(), &n,
                   xs.data(), ys.data(), z.data(), &ierr);
            EXPECT_TRUE(ierr == 0 || ierr == -1) << what;
            ierr = 0;
            BICUBIC_GRID_INTERPOLATION(&iact, in.data(), static_cast<int32_t>(in.size()), g.d.igr.data(),
                                       g.d.rgr.data(), &nx, &ny, array.data(), &n, xs.data(), ys.data(), z.data(),
                                       &ierr);
            EXPECT_TRUE(ierr == 0 || ierr == -1) << what;
        }
        for (const Window& window : windows) {
            Window w = window;
            // Accepts 0 or a negative status but not the starting value 99.
            EXPECT_LE(grdsub(in, g, out, w), 0) << what;
            for (const float cell : {0.5f, 1.0f, 1e-30f}) {
                w = window;
                std::remove(out.c_str());
                // The tiny size is used in x only, with 1 in y, so that the column count is what
                // gets out of hand.
                EXPECT_LE(grdresamp(in, g, out, w, cell, cell == 1e-30f ? 1.0f : cell), 0) << what;
            }
        }
        const Polygon square({2, 6, 6, 2}, {2, 2, 6, 6}, 0.001f);
        EXPECT_LE(grdmsk(in, g, 2, square), 0) << what;
        // The mask writes into the input file itself. An unchanged size shows that a descriptor
        // claiming more rows or columns did not make it grow.
        EXPECT_EQ(std::filesystem::file_size(in), size) << what;
    }
}

}  // namespace
}  // namespace zoradid::testing

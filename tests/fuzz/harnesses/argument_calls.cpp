// The 65 exports as the argument harness calls them: each draws its arguments in the order
// of its prototype, every array at the size the header gives for the counts drawn. A valid
// call (every selector 0) is the one the export tests make: the 12 x 9 grid and its files, a
// square, a cubic through five knots, a block model of 4 x 3 x 2 cells, a layered model.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "fuzz/harnesses/arguments.hpp"
#include "platform/file.hpp"
#include "zoradid32/conversions.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::fuzzing::calls {
namespace {

using Ints = Array<int32_t>;
using Shorts = Array<int16_t>;
using Floats = Array<float>;
using Doubles = Array<double>;

// The row calls GRDRDL, GRDWRL, DRVRDL and BYTRDL all get buffers of this one length, whatever
// column count the patched descriptor holds. Shrinking it shortens the buffers without changing
// anything the exports are told.
constexpr int64_t row_cells = 20480;

// Takes no Call, so it copies the values without using up input. Code that wants the copy changed
// has to patch it afterwards, as descriptor does.
template <class T>
Array<T> array_of(const std::vector<T>& values) {
    Array<T> a(static_cast<int64_t>(values.size()));
    for (std::size_t k = 0; k < values.size(); ++k) a[k] = values[k];
    return a;
}

// An array of `count` elements, element k being f(k), then changed by the input.
template <class T, class F>
Array<T> drawn(Call& c, int64_t count, F f) {
    // Many callers pass a count taken directly from the input, so it can be zero or negative. The
    // fill loop goes by a.size() instead of count, so f does not run for an empty array, and
    // fillers that divide by a count are not reached then.
    Array<T> a(count);
    for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<T>(f(k));
    // The patch comes after the fill, so the input alters single elements of a valid array instead
    // of being overwritten by it. Each call also takes its turn in the input: swapping two calls
    // of drawn in a wrapper changes what stored inputs mean.
    c.patch(a);
    return a;
}

// A copy of a descriptor with elements changed by the input.
template <class T>
Array<T> descriptor(Call& c, const std::vector<T>& valid) {
    // The patch lands on a fresh copy. Patching the lists of files() themselves would carry one
    // input's changes over into the calls that follow.
    Array<T> a = array_of(valid);
    c.patch(a);
    return a;
}

// A value of `choices` by one byte: the valid argument the rest of the selectors start from.
int32_t choice(Call& c, std::initializer_list<int32_t> choices) {
    // Two draws are made: a byte picks an entry by remainder, then that entry is the default of an
    // ordinary integer draw, which may still replace it. With {24, 8}, byte 0 gives 24, byte 1
    // gives 8 and byte 2 gives 24 again. The first entry is therefore the one of the valid call,
    // and the list must not be empty, because the remainder divides by its size.
    return c.integer(choices.begin()[c.in().byte() % choices.size()]);
}

const Files& f() { return files(); }
std::string out(const std::string& leaf) { return f().folder + "/" + leaf; }

// The usual tables: display palette, equalisation tables, colour table, slope sines.
Ints palette(Call& c) {
    // Three planes of 256 lie one after the other: rising, doubled modulo 256, and falling.
    // Element 300 has r = 44 and gives 88; element 600 has r = 88 and gives 255 - 88 = 167. Before
    // the patch each value is in 0..255.
    return drawn<int32_t>(c, 768, [](std::size_t k) {
        const auto r = static_cast<int32_t>(k % 256);
        return k < 256 ? r : k < 512 ? (2 * r) % 256 : 255 - r;
    });
}
// Each column is 4096 entries running from 1 to 4096, not from 0: element 4095 is 4096 and element
// 4096 starts the next column at 1 again. The callers ask for one column or for five, to suit the
// export.
Ints equalisation(Call& c, int64_t columns) {
    return drawn<int32_t>(c, 4096 * columns, [](std::size_t k) { return static_cast<int32_t>(k % 4096) + 1; });
}
// Three columns of 4096, each a ramp from 0 to exactly 1, since the divisor is 4095. The full
// table is supplied whatever ncoltab the caller draws, even the valid count 0.
Floats colour_table(Call& c) {
    return drawn<float>(c, 4096 * 3, [](std::size_t k) { return static_cast<float>(k % 4096) / 4095.0f; });
}
// The half step in 31.5 places the 64 angles evenly about zero, from -31.5 to 31.5 steps of pi /
// 64, so the values run from about -0.9997 to 0.9997 and no entry is zero.
Floats slope_sines(Call& c) {
    return drawn<float>(
        c, 64, [](std::size_t k) { return std::sin((static_cast<double>(k) - 31.5) * std::numbers::pi / 64); });
}

// An open file of the folder, closed when the call ends.
struct Opened {
    // The handle is good only while this object lives, so a wrapper keeps it in a named local
    // until the export has returned. A temporary would be gone, and its file closed, before the
    // call.
    std::optional<platform::File> file;
    Opened(const std::string& name, platform::Access access) : file(platform::File::open(name, access)) {}
    // A failed open gives -1 instead of stopping the wrapper, so the export is still called with
    // that number.
    int32_t handle() const { return file ? file->handle().value() : -1; }
};

// ------------------------------------------------------------------------------------------
// Grid reading

void decode_vulcan_binary(Call& c) {
    // The length 8 must be given: the literal contains zero bytes, and a string built from the
    // bare pointer would end at the first of them, after two characters.
    Text bval = text_of(std::string("\x3f\xf0\0\0\0\0\0\0", 8));
    c.patch(bval.chars);
    const int32_t iord = c.integer(1);
    (void)DECODE_VULCAN_BINARY(c.in(bval), bval.length(), &iord);
}

// One body serves both header exports, which differ here only in the element type of rgr. Real is
// named by the caller, and Header is deduced from the function passed.
template <class Real, class Header>
void header(Call& c, Header read) {
    Text name = c.input_name(f().grid);
    Ints igr(15);
    // Only the first element of igr is drawn. The rest of igr, and all of rgr, are left as
    // constructed, because here the descriptor is the result of the call and not its input.
    igr[0] = c.integer(0);
    Array<Real> rgr(22);
    Text pixstr = text_of(std::string(16 * 512, ' '));
    int32_t ierr = 99;
    read(c.in(name), name.length(), igr.data(), rgr.data(), pixstr.data(), 512, &ierr);
}
void grdrdh(Call& c) { header<float>(c, GRDRDH); }
void read_grid_header(Call& c) { header<double>(c, READ_GRID_HEADER); }

// The draws are made in declarations ahead of the call, not in its argument list, because C++
// leaves the evaluation order of arguments open. With the draws inside the call, one input could
// mean different arguments under different compilers.
void grdrdg(Call& c) {
    Text source = c.input_name(f().grid);
    Text target = c.output_name(out("work.grd"), f().grid);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    // The window defaults are read from rgr after its patch, so a changed descriptor moves the
    // default window with it. The two disagree only when the input also changes one of the four
    // bounds.
    const float xmin = c.real(rgr[0]), xmax = c.real(rgr[1]), ymin = c.real(rgr[2]), ymax = c.real(rgr[3]);
    const int32_t xskip = c.integer(1), yskip = c.integer(1);
    int32_t ierr = 99;
    GRDRDG(c.in(source), source.length(), c.in(target), target.length(), igr.data(), rgr.data(), &xmin, &xmax, &xskip,
           &ymin, &ymax, &yskip, &ierr);
}

void grdrdl(Call& c) {
    // The second file is a real open file of the wrong kind, a bitmap, offered to c.handle beside
    // the grid. Both are locals, so they stay open until the wrapper returns.
    const Opened grid(f().grid, platform::Access::read), other(f().bitmap, platform::Access::read);
    const int32_t unit = c.handle(grid.handle(), other.handle());
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    const int32_t line = c.integer(2);
    Floats zarr(row_cells);
    int32_t ierr = 99;
    GRDRDL(&unit, c.in(igr), c.in(rgr), &line, zarr.data(), &ierr);
}

void grdwrl(Call& c) {
    // Both handles are on the same file, and the second is open for reading only, so the input can
    // also ask for a write through a handle that does not permit it. The target is edit_grid,
    // which GRDMSK and GRDMODIFY change as well; the calls that only read use f().grid.
    const Opened grid(f().edit_grid, platform::Access::read_write), other(f().edit_grid, platform::Access::read);
    const int32_t unit = c.handle(grid.handle(), other.handle());
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    const int32_t line = c.integer(2);
    // The row goes where the host says, however far: a place beyond the bound is not tried.
    bound_output(product({line, igr[13], 4}));
    // The ramp 0, 1, 2 ... 20479 is exact in float, so each cell has its own value until the patch
    // changes some.
    Floats zarr = drawn<float>(c, row_cells, [](std::size_t k) { return static_cast<float>(k); });
    int32_t ierr = 99;
    GRDWRL(&unit, c.in(igr), c.in(rgr), &line, c.in(zarr), &ierr);
}

void drvrdl(Call& c) {
    // The roles of the files are the reverse of those in grdrdl: the derivative file is the right
    // one here, and the plain grid is the wrong one.
    const Opened slopes(f().derivative, platform::Access::read), other(f().grid, platform::Access::read);
    const int32_t unit = c.handle(slopes.handle(), other.handle());
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    const int32_t line = c.integer(3);
    Shorts x(row_cells), y(row_cells);
    int32_t ierr = 99;
    DRVRDL(&unit, c.in(igr), c.in(rgr), &line, x.data(), y.data(), &ierr);
}

void bytrdl(Call& c) {
    const Opened raster(f().raster, platform::Access::read), other(f().grid, platform::Access::read);
    const int32_t unit = c.handle(raster.handle(), other.handle());
    Ints igr = descriptor(c, f().raster_igr);
    Floats rgr = descriptor(c, f().raster_rgr);
    // The three bands default to 1, 2 and 3 but are drawn one by one, so two may name the same
    // band. Each still has a row buffer of its own, so equal bands do not make the outputs
    // overlap.
    const int32_t line = c.integer(2), ix = c.integer(1), iy = c.integer(2), iz = c.integer(3);
    Shorts x(row_cells), y(row_cells), z(row_cells);
    int32_t ierr = 99;
    BYTRDL(&unit, c.in(igr), c.in(rgr), &line, &ix, &iy, &iz, x.data(), y.data(), z.data(), &ierr);
}

// ------------------------------------------------------------------------------------------
// Primitives

void clcrgb(Call& c) {
    const float value = c.real(0.5f), shade = c.real(0), contrast = c.real(1);
    // ncoltab is drawn apart from the table it counts. The table keeps its 4096 * 3 floats when
    // ncoltab is 0, so a changed count does not change the memory behind the pointer.
    const int32_t style = choice(c, {1, 2, 3, 4, 5, 6, -5, 7, 8, 9, -2, 12}), ncoltab = c.integer(0);
    Floats coltab = colour_table(c);
    float red = 0, green = 0, blue = 0;
    CLCRGB(&value, &shade, &contrast, &style, &ncoltab, c.in(coltab), &red, &green, &blue);
}

void colormap(Call& c) {
    const int32_t kind = choice(c, {1, 2, 3, 4, 5, 6, -5, 7, 8, 9, -2, 11});
    const float theta = c.real(45), phi = c.real(45);
    // 65793 is 65536 + 256 + 1, so element k holds k in each of its three low bytes: k = 2 gives
    // 131586, and k = 255 gives 16777215, well within int32_t.
    Ints coldef = drawn<int32_t>(c, 256, [](std::size_t k) { return static_cast<int32_t>(k * 65793); });
    const int32_t ncoltab = c.integer(0);
    Floats coltab = colour_table(c);
    int32_t count = c.integer(100);
    Ints rgb(768);
    COLORMAP(&kind, &theta, &phi, c.in(coldef), &ncoltab, c.in(coltab), &count, rgb.data());
}

// The colour models: three reals in (written back clamped by RGBHSV), three out.
template <class Conversion>
void colour_model(Call& c, Conversion convert, float a, float b, float d) {
    // A braced list is evaluated from left to right, so the three draws come in the order a, b, d.
    // The array is not const because RGBHSV writes to it. The local named out hides the path
    // function out in this body.
    float in[3] = {c.real(a), c.real(b), c.real(d)}, out[3] = {0, 0, 0};
    convert(&in[0], &in[1], &in[2], &out[0], &out[1], &out[2]);
}
void rgbhsv(Call& c) { colour_model(c, RGBHSV, 1, 0.5f, 0.25f); }
void hsvrgb(Call& c) { colour_model(c, HSVRGB, 1, 0.5f, 1); }
void rgbhsl(Call& c) { colour_model(c, RGBHSL, 1, 0.5f, 0.25f); }
void hslrgb(Call& c) { colour_model(c, HSLRGB, 1, 0.5f, 0.5f); }

void logtst(Call& c) {
    const int32_t i = c.integer(0);
    (void)LOGTST(&i);
}

// The vertices of a polygon of n corners: the square 0..10 for 4, else on a circle about it.
template <class Real>
Array<Real> corner(Call& c, int64_t n, bool x) {
    // For n = 4 the corners run (0,0), (10,0), (10,10), (0,10), counter-clockwise. For other
    // counts corner k lies on the circle of radius 5 about (5,5), starting at (10,5). The x and
    // the y array come from two separate calls, so each is patched on its own and the shape may
    // stop being convex.
    return drawn<Real>(c, n, [&](std::size_t k) {
        if (n == 4) return static_cast<Real>(x ? (k == 1 || k == 2 ? 10 : 0) : (k >= 2 ? 10 : 0));
        const double a = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        return static_cast<Real>(5 + 5 * (x ? std::cos(a) : std::sin(a)));
    });
}

// The coefficient table of |n| edges: CNVPOL8 of the polygon of |n| corners, then changed.
Doubles polygon_table(Call& c, int32_t n) {
    // The size follows the magnitude of n even when no table is built below: 4 or -4 gives 25
    // doubles. Widening the range of n that is built therefore needs no change here.
    Doubles table(5 * (magnitude(n) + 1));
    // Only 3 to 4096 corners are built. Fewer make no polygon, and the upper limit keeps a huge
    // count from spending the run on preparation. For other counts the table goes on to the patch
    // as constructed.
    if (n != 0 && magnitude(n) <= 4096 && magnitude(n) >= 3) {
        const int64_t corners = magnitude(n);
        // These are the corners of corner(), worked out again without a Call: corner() would draw
        // from the input and patch them, and the table would no longer start from a true polygon.
        std::vector<double> x(static_cast<std::size_t>(corners)), y(x.size());
        for (std::size_t k = 0; k < x.size(); ++k) {
            const double a = 2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(corners);
            x[k] = corners == 4 ? (k == 1 || k == 2 ? 10 : 0) : 5 + 5 * std::cos(a);
            y[k] = corners == 4 ? (k >= 2 ? 10 : 0) : 5 + 5 * std::sin(a);
        }
        // The sign of n is passed on: for -4 the corners are four, but CNVPOL8 gets -4, the same
        // count that the caller then gives to its own export.
        int32_t ncorn = n;
        const double eps = 0.001;
        CNVPOL8(&ncorn, table.data(), x.data(), y.data(), &eps);
    }
    // The patch stands outside the condition, so a table that was not built can also get contents
    // from the input.
    c.patch(table);
    return table;
}

template <class Real, class Convert>
void cnvpol(Call& c, Convert convert) {
    int32_t ncorn = c.integer(4);
    const int64_t n = magnitude(ncorn);
    Doubles table(5 * (n + 1));
    Array<Real> x = corner<Real>(c, n, true), y = corner<Real>(c, n, false);
    // The draw is a double in both instances and is narrowed afterwards, so the same input gives
    // the float and the double export the same value apart from rounding. The other templates over
    // Real draw their scalars in the same way.
    const Real eps = static_cast<Real>(c.real8(0.001));
    convert(&ncorn, table.data(), c.in(x), c.in(y), &eps);
}
void cnvpol_single(Call& c) { cnvpol<float>(c, CNVPOL); }
void cnvpol_double(Call& c) { cnvpol<double>(c, CNVPOL8); }

template <class Real, class Test>
void point_test(Call& c, Test test) {
    // The valid point (5,5) is the centre of the square, 5 away from each edge, and so far outside
    // the tolerance of 0.001.
    const Real s = static_cast<Real>(c.real8(5)), t = static_cast<Real>(c.real8(5));
    const int32_t ncorn = c.integer(4);
    Doubles table = polygon_table(c, ncorn);
    const Real eps = static_cast<Real>(c.real8(0.001));
    (void)test(&s, &t, &ncorn, c.in(table), &eps);
}
void inpoly(Call& c) { point_test<float>(c, INPOLY); }
void inpoly8(Call& c) { point_test<double>(c, INPOLY8); }
void onpoly(Call& c) { point_test<float>(c, ONPOLY); }
void onpoly8(Call& c) { point_test<double>(c, ONPOLY8); }

template <class Real, class Distance>
void distance(Call& c, Distance routine) {
    const int32_t ncorn = c.integer(4);
    // The count has to be drawn before the table, which is sized and built from it. The same ncorn
    // then goes to the export, so the count and the table agree in size for any input.
    Doubles table = polygon_table(c, ncorn);
    const Real s = static_cast<Real>(c.real8(2)), t = static_cast<Real>(c.real8(5));
    (void)routine(&ncorn, c.in(table), &s, &t);
}
void dstpoly(Call& c) { distance<float>(c, DSTPOLY); }
void dstpoly8(Call& c) { distance<double>(c, DSTPOLY8); }

template <class Real, class Clip>
void pollin(Call& c, Clip clip) {
    const int32_t nface = c.integer(4);
    Doubles table = polygon_table(c, nface);
    const Real eps = static_cast<Real>(c.real8(0.001));
    // The valid segment runs from (-5,5) to (15,5), so it enters the square at x = 0 and leaves it
    // at x = 10, with both ends outside.
    const Real s0 = static_cast<Real>(c.real8(-5)), t0 = static_cast<Real>(c.real8(5));
    const Real s1 = static_cast<Real>(c.real8(15)), t1 = static_cast<Real>(c.real8(5));
    int32_t npts = -1;
    // Both outputs have two elements more than there are edges, 6 for the square. The magnitude is
    // used because nface may be negative, and it is still passed to the export with its sign.
    Array<Real> s(magnitude(nface) + 2), t(magnitude(nface) + 2);
    clip(&nface, c.in(table), &eps, &s0, &t0, &s1, &t1, &npts, s.data(), t.data());
}
void pollin_single(Call& c) { pollin<float>(c, POLLIN); }
void pollin_double(Call& c) { pollin<double>(c, POLLIN8); }

// Knots 0, 1, 2, ... and the values of x^3 there in rows of `stride`.
template <class Real>
Array<Real> knots(Call& c, int32_t n) {
    // The knots increase strictly before the patch, but the input may make them equal or put them
    // out of order. Code that needs ordered knots has to build its own, as tcubval does.
    return drawn<Real>(c, n, [](std::size_t k) { return static_cast<Real>(k); });
}
template <class Real>
Array<Real> cubic_table(Call& c, int32_t n, int64_t stride) {
    // Only the first element of each row is set: with n = 5 and a stride of 4, elements 0, 4, 8,
    // 12 and 16 are 0, 1, 8, 27 and 64, and the rest are zero. The stride is an int64_t, so its
    // product with any int32_t n cannot overflow at the strides 3 and 4 in use. It must be at
    // least 1, since the filler divides by it.
    return drawn<Real>(c, stride * n, [stride](std::size_t k) {
        const auto x = static_cast<Real>(k / static_cast<std::size_t>(stride));
        return k % static_cast<std::size_t>(stride) == 0 ? x * x * x : Real{0};
    });
}

template <class Real, class Fit>
void cubic_fit(Call& c, Fit fit) {
    const int32_t n = c.integer(5);
    Array<Real> x = knots<Real>(c, n), table = cubic_table<Real>(c, n, 4);
    const int32_t begin = c.integer(0), end = c.integer(0);
    // The table goes in through data() and not through c.in, because the fit writes its
    // coefficients over the values it was given.
    fit(&n, c.in(x), table.data(), &begin, &end);
}
void cubspl(Call& c) { cubic_fit<double>(c, CUBSPL); }
void cubspls(Call& c) { cubic_fit<float>(c, CUBSPLS); }

template <class Real, class Value>
void cubic_value(Call& c, Value value) {
    const int32_t n = c.integer(5);
    // The table does not go through a fit first, unlike that of tcubval: its other three columns
    // are zero until the patch, so the evaluation starts from the bare cubes. The valid point 1.5
    // lies between the knots 1 and 2.
    Array<Real> x = knots<Real>(c, n), table = cubic_table<Real>(c, n, 4);
    const Real at = static_cast<Real>(c.real8(1.5));
    (void)value(&n, c.in(x), c.in(table), &at);
}
void cubval(Call& c) { cubic_value<double>(c, CUBVAL); }
void cubvals(Call& c) { cubic_value<float>(c, CUBVALS); }

template <class Real, class Search>
void search(Call& c, Search routine, bool descending) {
    const int32_t lxt = c.integer(4);
    // For four elements the table is 1, 2, 3, 4 or, descending, 4, 3, 2, 1. Either way the valid x
    // of 2.5 falls in the middle interval. The filler works in double, so the subtraction from lxt
    // is done before any rounding to float.
    Array<Real> xt = drawn<Real>(c, lxt, [&](std::size_t k) {
        return static_cast<Real>(descending ? static_cast<double>(lxt) - static_cast<double>(k)
                                            : 1.0 + static_cast<double>(k));
    });
    const Real x = static_cast<Real>(c.real8(2.5));
    int32_t left = 0, mflag = 0;
    routine(c.in(xt), &lxt, &x, &left, &mflag);
}
void interv(Call& c) { search<double>(c, INTERV, false); }
void rinterv(Call& c) { search<double>(c, RINTERV, true); }
void intervs(Call& c) { search<float>(c, INTERVS, false); }

void tcubspl(Call& c) {
    const int32_t n = c.integer(4);
    // The rows have three elements here, not the four of cubic_fit, and TCUBSPL writes into them
    // in place. y must therefore have 3 * n elements, though only n of them are given values.
    Doubles x = knots<double>(c, n), y = cubic_table<double>(c, n, 3);
    const double slp1 = c.real8(2), slpn = c.real8(2), sigma = c.real8(1);
    const int32_t islpsw = c.integer(0);
    int32_t ierr = 99;
    TCUBSPL(&n, c.in(x), y.data(), &slp1, &slpn, &islpsw, &sigma, &ierr);
}

void tcubval(Call& c) {
    const int32_t n = c.integer(4);
    Doubles x = knots<double>(c, n), y = cubic_table<double>(c, n, 3);
    // y has been patched once as plain values and is patched again after the fit, so the input can
    // change both what is fitted and the fitted result. For a count outside 2..4096 the fit is
    // left out, and y goes to TCUBVAL as first patched.
    if (n >= 2 && n <= 4096) {  // the fitted spline, then changed by the input
        const double slope = 2, sigma = 1;
        const int32_t given = 0;
        int32_t ierr = 99;
        // The fit uses these untouched knots and not x, which the input may have put out of order
        // by now. TCUBVAL still gets x, so the spline and the knots it is evaluated with can
        // disagree.
        Doubles ordered(n);
        for (std::size_t k = 0; k < ordered.size(); ++k) ordered[k] = static_cast<double>(k);
        TCUBSPL(&n, ordered.data(), y.data(), &slope, &slope, &given, &sigma, &ierr);
        c.patch(y);
    }
    const double t = c.real8(2.5);
    (void)TCUBVAL(&n, c.in(x), c.in(y), &t);
}

// ------------------------------------------------------------------------------------------
// Grid writing

void grdwrg(Call& c) {
    const int32_t format = choice(c, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    Text output = c.output_name(out("export"), f().folder + "/grid");
    const int32_t intensity = c.integer(0);
    // r is the shared descriptor, not the patched rgr drawn further down. The window, cell sizes
    // and counts are thus independent of changes to the descriptor, unlike in grdrdg.
    const auto& r = f().grid_rgr;
    const float xmin = c.real(r[0]), xmax = c.real(r[1]), ymin = c.real(r[2]), ymax = c.real(r[3]);
    const float dx = c.real(r[4]), dy = c.real(r[5]);
    // Zero and negative counts are raised to 1 in the bound only, because one factor of zero would
    // hide the cost of the other. The export still gets the counts as drawn. The valid 12 by 9
    // grid comes to 12 * 9 * 128 = 13824 bytes.
    const int32_t nx = c.integer(f().grid_igr[7]), ny = c.integer(f().grid_igr[8]);
    // Every row is built and written, cells or none (text rows have labels and line ends), and
    // the XYZ points have their x texts made for every column, rows or none.
    bound_output(product({std::max(nx, 1), std::max(ny, 1), 128}));
    const float zmin = c.real(r[9]), zmax = c.real(r[10]);
    float znull = c.real(-1.0e32f);
    const int32_t clip_null = c.integer(0);
    Text grids = c.name_list({f().grid, "", ""}), slopes = c.name_list({f().derivative, "", ""});
    Ints grdsel = descriptor<int32_t>(c, {0, 1, 0, 0});
    Ints image_handle(4), deriv_handle(4);
    const int32_t first = c.integer(1), style = choice(c, {1, 4, 5, 6, 12, 3, 2, 7});
    const int32_t reverse = c.integer(0);
    const float azimuth = c.real(45), inclination = c.real(45);
    const int32_t ncoltab = c.integer(0);
    Floats coltab = colour_table(c);
    const float grid_minimum = c.real(r[9]), grid_maximum = c.real(r[10]), plot_scale = c.real(100);
    const int32_t current_palette = c.integer(0), equalise = c.integer(0);
    Floats dz_hist = descriptor<float>(c, {0.01f, 0.01f, 0.01f, 0.01f, 0.01f});
    Ints hist_val = equalisation(c, 5);
    Floats base_offset = descriptor<float>(c, {0, 0, 0});
    const int32_t zone = c.integer(33);
    Text projstr = text_of("");
    c.patch(projstr.chars);
    const int32_t unix_grid = c.integer(0);
    // Room for three descriptors of 15 integers and 22 reals, of which only the first is filled
    // from the grid. The other two stay zero, in step with the name lists above, whose second and
    // third names are empty.
    std::vector<int32_t> igr3(45);
    std::vector<float> rgr3(66);
    std::copy(f().grid_igr.begin(), f().grid_igr.end(), igr3.begin());
    std::copy(f().grid_rgr.begin(), f().grid_rgr.end(), rgr3.begin());
    Ints igr = descriptor(c, igr3);
    Floats rgr = descriptor(c, rgr3);
    Floats grid_view = descriptor<float>(c, {0, 0, -1.0e30f, 1.0e30f});
    Ints numpalette = drawn<int32_t>(c, 65, [](std::size_t) { return 0; });
    // The remainder runs over the whole array and does not restart with each column of 257, so
    // element 256 is 0 and element 257, the first of the second column, is 1.
    Ints layout_palette = drawn<int32_t>(c, 257 * 4 * 65, [](std::size_t k) { return static_cast<int32_t>(k % 256); });
    Floats sun_sx = slope_sines(c);
    // These two buffers have no elements, so any access to them by GRDWRG would be out of bounds.
    Shorts i2buff(0);
    Floats rbuff(0);
    int32_t palette_count = c.integer(238);
    Ints colour_rgb = palette(c);
    Ints coldef = drawn<int32_t>(c, 768, [](std::size_t k) { return static_cast<int32_t>(k); });
    // The test comes after grdsel has been patched and after both name lists are drawn. It goes by
    // the selector the export will get, not by the 1 of the valid list.
    if (grdsel[1] <= 0) c.forget_inputs();
    int32_t ierr = 99;
    GRDWRG(c.in(output), output.length(), &format, &intensity, &xmin, &xmax, &ymin, &ymax, &dx, &dy, &nx, &ny, &zmin,
           &zmax, &znull, &clip_null, c.in(grids), grids.length(), c.in(slopes), slopes.length(), c.in(grdsel),
           image_handle.data(), deriv_handle.data(), &first, &style, &reverse, &azimuth, &inclination, &ncoltab,
           c.in(coltab), &grid_minimum, &grid_maximum, &plot_scale, &current_palette, &equalise, c.in(dz_hist),
           c.in(hist_val), c.in(base_offset), &zone, c.in(projstr), projstr.length(), &unix_grid, c.in(igr), c.in(rgr),
           c.in(grid_view), c.in(numpalette), c.in(layout_palette), c.in(sun_sx), i2buff.data(), rbuff.data(),
           &palette_count, colour_rgb.data(), c.in(coldef), &ierr);
}

// IGRID: the rows of G in one of three orders, or the rows of an open file.
int32_t geosoft_source(Call& c, int32_t file) {
    // Bytes 0 to 4 each pick one fixed source, and the other 251 go to an ordinary draw that
    // starts at -3. Byte 3 gives the handle of the open grid; if that open failed, file is -1 and
    // the case becomes the same as byte 1.
    const uint8_t s = c.in().byte();
    switch (s) {
        case 0:
            return 0;
        case 1:
            return -1;
        case 2:
            return -2;
        case 3:
            return file;
        case 4:
            return 1000000;
        default:
            return c.integer(-3);
    }
}

template <class Value, class Place, class Writer>
void geosoft(Call& c, Writer write) {
    // The file is opened for each input, whether or not its handle is picked, and must remain open
    // across the call for the case in which it is.
    const Opened rows(f().grid, platform::Access::read);
    const int32_t igrid = geosoft_source(c, rows.handle());
    Text name = c.output_name(out("section.grd"));
    // zs is drawn in all four instances, though only the float ones pass it on. Moving it into the
    // float branch would shift the input of the int16_t exports.
    const float zs = c.real(0);
    const int32_t nc = c.integer(3), nr = c.integer(2);
    Array<Value> g = drawn<Value>(c, product({nc, nr}), [](std::size_t k) { return static_cast<Value>(k + 1); });
    const Place xo = static_cast<Place>(c.real8(10)), yo = static_cast<Place>(c.real8(20));
    const Place delx = static_cast<Place>(c.real8(5)), dely = static_cast<Place>(c.real8(5));
    const int32_t iglog = c.integer(1), idir = c.integer(1);
    float low = 0, high = 0;
    // The two families take different argument lists: the float exports have zs and a float dval,
    // the others no zs and an int16_t dval. With a plain if, both calls would have to compile for
    // each writer, and one of them could not.
    if constexpr (std::is_same_v<Value, float>) {
        const float dval = c.real(-9999);
        write(&igrid, c.in(name), name.length(), &zs, &nc, &nr, c.in(g), &xo, &yo, &delx, &dely, &iglog, &idir, &dval,
              &low, &high);
    } else {
        const int16_t dval = c.in().integer16(-300);
        write(&igrid, c.in(name), name.length(), &nc, &nr, c.in(g), &xo, &yo, &delx, &dely, &iglog, &idir, &dval, &low,
              &high);
    }
}
void geoout(Call& c) { geosoft<float, float>(c, GEOOUT); }
void geosoft_out(Call& c) { geosoft<float, double>(c, GEOSOFT_OUT); }
void geoouti2(Call& c) { geosoft<int16_t, float>(c, GEOOUTI2); }
void geosoft_outi2(Call& c) { geosoft<int16_t, double>(c, GEOSOFT_OUTI2); }

// ------------------------------------------------------------------------------------------
// Imaging

void grd2bmp(Call& c) {
    Text grid = c.input_name(f().grid), bmp = c.output_name(out("out.bmp"), f().grid);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    // A wanted width up to what a BMP can hold makes a file of that width, its rows repeated
    // as its cells are.
    const int64_t width = igr[12];
    // The estimate is width times rows, times how often a cell repeats across the width, times 3
    // bytes. A width of 24 over a grid of 12 by 9 gives 24 * 9 * 2 * 3 = 1296. The divisor is held
    // at 1 or more because the patch can make igr[7] zero or negative.
    const int64_t bytes = product({width, igr[8], std::max<int64_t>(1, width / std::max(igr[7], 1)), 3});
    // Widths of zero or less and totals above 2^31 are not given to the bound, so for these the
    // export is still called and has to deal with them itself.
    if (width > 0 && bytes >= 0 && bytes <= (int64_t{1} << 31)) bound_output(bytes);
    const int32_t hstequ = c.integer(1);
    Ints cell = equalisation(c, 1);
    const int32_t numpal = c.integer(256);
    Ints colpal = palette(c);
    const int32_t depth = choice(c, {24, 8});
    int32_t ierr = 99;
    GRD2BMP(c.in(grid), grid.length(), c.in(bmp), bmp.length(), igr.data(), c.in(rgr), &hstequ, c.in(cell), &numpal,
            c.in(colpal), &depth, &ierr);
}

template <class Histogram>
void histogram(Call& c, Histogram routine) {
    Text grid = c.input_name(f().grid);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    const float clip = c.real(1);
    Ints cell(4096), cumulative(4096);
    int32_t ierr = 99;
    // The branch is chosen by the type of the function pointer. This works because the two
    // signatures differ by the cumulative table; a further export with the signature of GRDHST
    // would take the first branch too.
    if constexpr (std::is_same_v<Histogram, decltype(&GRDHST)>) {
        routine(c.in(grid), grid.length(), c.in(igr), rgr.data(), &clip, cell.data(), &ierr);
    } else {
        routine(c.in(grid), grid.length(), c.in(igr), rgr.data(), &clip, cell.data(), cumulative.data(), &ierr);
    }
}
void grdhst(Call& c) { histogram(c, &GRDHST); }
void grdcumhst(Call& c) { histogram(c, &GRDCUMHST); }

void grdstat(Call& c) {
    Text grid = c.input_name(f().grid);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    float zmin = 0, zmax = 0, zmean = 0, zstd = 0;
    int32_t ndat = 0, nnull = 0, ierr = 99;
    GRDSTAT(c.in(grid), grid.length(), c.in(igr), rgr.data(), &zmin, &zmax, &zmean, &zstd, &ndat, &nnull, &ierr);
}

void grddrv(Call& c) {
    Text grid = c.input_name(f().grid), drv = c.output_name(out("out.drv"), f().grid);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    int32_t ierr = 99;
    GRDDRV(c.in(grid), grid.length(), c.in(igr), c.in(rgr), c.in(drv), drv.length(), &ierr);
}

// The sun of azimuth 45 degrees and inclination 45 degrees.
struct Sun {
    // Members are initialised in the order of this declaration, whatever the initialiser list
    // says, so these lines fix the order of the draws. The valid values fit together: 0.7071 is
    // the sine of 45 degrees, and 0.5 is its square.
    float t1, t2, t3, cmin, cmax;
    explicit Sun(Call& c)
        : t1(c.real(0.5f)), t2(c.real(0.5f)), t3(c.real(0.7071f)), cmin(c.real(-0.7071f)), cmax(c.real(1)) {}
};

void grdsun2bmp(Call& c) {
    Text grid = c.input_name(f().grid), drv = c.input_name(f().derivative);
    Text bmp = c.output_name(out("out.bmp"), f().derivative);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    const int32_t depth = choice(c, {24, 8}), invcol = c.integer(0), hstequ = c.integer(1);
    Ints cell = equalisation(c, 1);
    const int32_t numpal = c.integer(226);
    Ints colpal = palette(c);
    // The sun is drawn between the palette and the sine table, as the prototype has it. img2bmp
    // draws it near the start instead, so the place of this declaration in each wrapper is part of
    // its input layout.
    const Sun sun(c);
    Floats sines = slope_sines(c);
    int32_t ierr = 99;
    GRDSUN2BMP(c.in(grid), grid.length(), c.in(drv), drv.length(), c.in(bmp), bmp.length(), c.in(igr), c.in(rgr),
               &depth, &invcol, &hstequ, c.in(cell), &numpal, c.in(colpal), &sun.t1, &sun.t2, &sun.t3, &sun.cmin,
               &sun.cmax, c.in(sines), &ierr);
}

void grd2bmpcoltab(Call& c) {
    Text grid = c.input_name(f().grid), bmp = c.output_name(out("out.bmp"), f().grid);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    const int32_t hstequ = c.integer(1);
    Ints cell = equalisation(c, 1);
    const int32_t numpal = c.integer(256);
    Ints colpal = palette(c);
    const int32_t ncoltab = c.integer(3);
    Floats coltab = colour_table(c);
    int32_t ierr = 99;
    GRD2BMPCOLTAB(c.in(grid), grid.length(), c.in(bmp), bmp.length(), c.in(igr), c.in(rgr), &hstequ, c.in(cell),
                  &numpal, c.in(colpal), &ncoltab, c.in(coltab), &ierr);
}

// The raster's descriptor, its band texts and a window over all of it.
struct RasterArguments {
    Ints igr;
    Floats rgr;
    Text pixstr;
    float xmin, xmax, ymin, ymax;
    explicit RasterArguments(Call& c)
        : igr(descriptor(c, f().raster_igr)),
          rgr(descriptor(c, f().raster_rgr)),
          pixstr(text_of(f().raster_pixstr)),
          xmin(0),
          xmax(0),
          ymin(0),
          ymax(0) {
        // The window is set to zero in the initialiser list and drawn only here, because the band
        // texts are patched in the body and come before it. Drawing it among the initialisers
        // would swap the two.
        c.patch(pixstr.chars);
        xmin = c.real(-1.0e6f);
        xmax = c.real(1.0e6f);
        ymin = c.real(-1.0e6f);
        ymax = c.real(1.0e6f);
    }
};

void ras2bmp(Call& c) {
    const int32_t itype = c.integer(0);
    Text raster = c.input_name(f().raster), bmp = c.output_name(out("out.bmp"), f().raster);
    RasterArguments r(c);
    int32_t xskip = c.integer(1), yskip = c.integer(1);
    const int32_t nband = choice(c, {3, 1, 4}), hstequ = c.integer(1);
    // Five columns of 257 here and four in colrgb below, both filled with one ramp that runs on
    // across the columns. The sizes are fixed and do not depend on numcol or nband.
    Ints clrmap = drawn<int32_t>(c, 257 * 5, [](std::size_t k) { return static_cast<int32_t>(k % 256); });
    const int32_t depth = choice(c, {24, 8}), revcol = c.integer(0), numcol = c.integer(256);
    Ints colrgb = drawn<int32_t>(c, 257 * 4, [](std::size_t k) { return static_cast<int32_t>(k % 256); });
    int32_t ierr = 99;
    RAS2BMP(&itype, c.in(raster), raster.length(), c.in(bmp), bmp.length(), c.in(r.igr), c.in(r.rgr), c.in(r.pixstr),
            512, &r.xmin, &r.xmax, &xskip, &r.ymin, &r.ymax, &yskip, &nband, &hstequ, c.in(clrmap), &depth, &revcol,
            &numcol, c.in(colrgb), &ierr);
}

void rashst(Call& c) {
    Text raster = c.input_name(f().raster);
    RasterArguments r(c);
    Ints cell(4096 * 4);
    int32_t ierr = 99;
    RASHST(c.in(raster), raster.length(), c.in(r.igr), c.in(r.rgr), c.in(r.pixstr), 512, cell.data(), &r.xmin, &r.xmax,
           &r.ymin, &r.ymax, &ierr);
}

void mrgbmp(Call& c) {
    // The lowest bit of one byte picks the layout, and the header size, row width, band count and
    // file name below all follow it. They describe one and the same bitmap until a patch makes
    // them differ.
    const bool eight = c.in().byte() % 2 == 1;  // the 8-bit layout, else the 24-bit one
    const int32_t invvid = c.integer(0), nx = c.integer(12), ny = c.integer(10);
    const float dx = c.real(1), dy = c.real(1), xmin = c.real(100), xmax = c.real(0), ymin = c.real(0);
    const float ymax = c.real(590);
    // Each entry has seven limits, and only entry 1, elements 7 to 13, is filled. Entry 0 is left
    // at zero, as it is in the size table below, where elements 4 and 5 belong to entry 1.
    Floats limits = drawn<float>(c, 7 * 65, [](std::size_t k) {
        const std::array<float, 7> layout{0, 100, 0, 500, 590, 10, 10};
        return k / 7 == 1 ? layout[k % 7] : 0.0f;
    });
    const int32_t columns = f().grid_igr[7], rows = f().grid_igr[8];
    Ints size = drawn<int32_t>(c, 3 * 65, [&](std::size_t k) { return k == 4 ? columns : k == 5 ? rows : 0; });
    // A BMP file has 54 bytes of headers, and at 8 bits a colour table of 256 entries of 4 bytes
    // follows, so the pixels start at 54 + 1024 = 1078.
    Ints nbhdr = drawn<int32_t>(c, 65, [&](std::size_t) { return eight ? 54 + 1024 : 54; });
    Ints ind = drawn<int32_t>(c, 65, [](std::size_t) { return 0; });
    // BMP rows are padded to a multiple of 4 bytes. For 12 columns, 8 bits give 15 / 4 * 4 = 12
    // and 24 bits give 39 / 4 * 4 = 36; the division must come first for the rounding to work.
    Ints raswid =
        drawn<int32_t>(c, 65, [&](std::size_t) { return eight ? (columns + 3) / 4 * 4 : (3 * columns + 3) / 4 * 4; });
    Ints bands = drawn<int32_t>(c, 65, [&](std::size_t) { return eight ? 1 : 3; });
    Ints unit(65, 9);
    const int32_t count = c.integer(1);
    // count is widened before the 1 is added, so the largest int32_t does not overflow. A count of
    // 0 still gives one element.
    Ints image_row(int64_t{count} + 1);
    const int32_t bmpwid = c.integer((3 * 12 + 3) / 4 * 4);
    // Two bounds are needed because the row width and nx are drawn separately, and either may be
    // large alone. For the valid call they agree: 36 * 10 and 12 * 10 * 3 are both 360.
    bound_output(product({bmpwid, ny}));
    bound_output(product({nx, ny, 3}));
    Ints colour_ras = drawn<int32_t>(c, 257 * 4, [](std::size_t k) { return static_cast<int32_t>(k % 256); });
    Ints colour_rgb = palette(c);
    Ints layout_palette = drawn<int32_t>(c, 257 * 4 * 65, [](std::size_t k) { return static_cast<int32_t>(k % 256); });
    const int32_t colour_display = c.integer(1);
    const float xoff = c.real(0), rtl_dx = c.real(1);
    int32_t xpos = 0;
    const int32_t iform = c.integer(2);
    Text layouts = c.name_list({eight ? f().bitmap8 : f().bitmap});
    Text bmp = c.output_name(out("merged.bmp"), f().bitmap);
    if (count != 1) c.forget_inputs();
    int32_t ierr = 55;
    MRGBMP(&invvid, &nx, &ny, &dx, &dy, &xmin, &xmax, &ymin, &ymax, c.in(limits), c.in(size), c.in(nbhdr), c.in(ind),
           c.in(raswid), c.in(bands), unit.data(), image_row.data(), &count, &bmpwid, c.in(colour_ras),
           c.in(colour_rgb), c.in(layout_palette), &colour_display, &xoff, &rtl_dx, &xpos, &iform, c.in(layouts),
           layouts.length(), c.in(bmp), bmp.length(), &ierr);
}

// Points at nodes of the grid, and about it.
Floats points(Call& c, int64_t n, bool x) {
    const auto& r = f().grid_rgr;
    // The remainder minus one is the node index: -1 to 12 across and -1 to 9 up, which for 12 by 9
    // nodes goes one cell beyond each side. Point 0 is therefore outside the grid and point 1 is
    // its first node. The periods 14 and 11 share no factor, so all 154 pairs turn up in turn.
    return drawn<float>(c, n, [&](std::size_t k) {
        return x ? r[16] + static_cast<float>(k % 14) * r[20] - r[20]
                 : r[18] + static_cast<float>(k % 11) * r[21] - r[21];
    });
}

void grdval(Call& c) {
    const int32_t iact = c.integer(0);
    Text grid = c.input_name(f().grid);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    // iact and igr must be drawn first, since they decide the size. With iact 0 the grid is given
    // by name and one element is enough; otherwise the array needs all the nodes of the patched
    // descriptor.
    Floats garr = drawn<float>(c, iact != 0 ? product({igr[13], igr[14]}) : 1,
                               [](std::size_t k) { return static_cast<float>(k); });
    const int32_t nval = c.integer(2);
    // The arrays take the magnitude of nval, so -3 gives three points. bicubic_grid_interpolation
    // instead treats a negative count as no points at all.
    Floats x = points(c, magnitude(nval), true), y = points(c, magnitude(nval), false);
    Floats z(magnitude(nval));
    int32_t ierr = 99;
    GRDVAL(&iact, c.in(grid), grid.length(), c.in(igr), c.in(rgr), c.in(garr), &nval, c.in(x), c.in(y), z.data(),
           &ierr);
}

void bicubic_grid_interpolation(Call& c) {
    const int32_t iact = c.integer(0);
    Text grid = c.input_name(f().grid);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    // The counts start from the patched descriptor and may then be changed again, so they can
    // differ from igr. The array follows nx and ny, and has its full size even when iact is 0.
    const int32_t nx = c.integer(igr[13]), ny = c.integer(igr[14]);
    Floats garr = drawn<float>(c, product({nx, ny}), [](std::size_t k) { return static_cast<float>(k); });
    const int32_t numpts = c.integer(2);
    const int64_t n = numpts > 0 ? numpts : 0;
    Floats x = points(c, n, true), y = points(c, n, false);
    Floats z(n);
    int32_t ierr = 0;
    BICUBIC_GRID_INTERPOLATION(&iact, c.in(grid), grid.length(), c.in(igr), c.in(rgr), &nx, &ny, c.in(garr), &numpts,
                               c.in(x), c.in(y), z.data(), &ierr);
}

void grdsub(Call& c) {
    Text grid = c.input_name(f().grid), sub = c.output_name(out("sub.grd"), f().grid);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    float xmin = c.real(rgr[0]), xmax = c.real(rgr[1]), ymin = c.real(rgr[2]), ymax = c.real(rgr[3]);
    int32_t ierr = 99;
    GRDSUB(c.in(grid), grid.length(), c.in(igr), c.in(rgr), c.in(sub), sub.length(), &xmin, &xmax, &ymin, &ymax, &ierr);
}

void grdresamp(Call& c) {
    Text grid = c.input_name(f().grid), sub = c.output_name(out("resampled.grd"), f().grid);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    float xmin = c.real(rgr[0]), xmax = c.real(rgr[1]), ymin = c.real(rgr[2]), ymax = c.real(rgr[3]);
    // Half the cell size in both directions gives about twice the nodes each way, so the valid
    // call interpolates between nodes and does not merely copy them.
    const float dx = c.real(rgr[4] / 2), dy = c.real(rgr[5] / 2);
    // An output that the refusals let through is kept to the bound: the window's nodes, at
    // most the grid's, at their cell sizes over the new ones.
    if (std::isfinite(dx) && std::isfinite(dy) && dx > 0 && dy > 0) {
        // Worked in double, so extreme counts and cell sizes cannot overflow an integer. The valid
        // grid gives 12 * 2 + 2 = 26 columns and 9 * 2 + 2 = 20 rows, or 2080 bytes. A descriptor
        // cell size that is not a number fails the comparisons below, and the call is then made.
        const double columns = std::fabs(static_cast<double>(igr[13]) * rgr[4]) / dx + 2;
        const double rows = std::fabs(static_cast<double>(igr[14]) * rgr[5]) / dy + 2;
        if (columns <= 1048576 && rows <= 1048576 && columns * rows * 4 > static_cast<double>(output_budget))
            throw Skip{};
    }
    int32_t ierr = 99;
    GRDRESAMP(c.in(grid), grid.length(), c.in(igr), c.in(rgr), c.in(sub), sub.length(), &xmin, &xmax, &dx, &ymin, &ymax,
              &dy, &ierr);
}

void grdmsk(Call& c) {
    // The export changes this file in place, so it is drawn as an output name and is edit_grid,
    // not the grid that the reading calls share.
    Text grid = c.output_name(f().edit_grid);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    const int32_t mode = c.integer(1), ncorn = c.integer(4);
    Doubles table = polygon_table(c, ncorn);
    const float eps = c.real(0.001f);
    int32_t ierr = 99;
    GRDMSK(c.in(grid), grid.length(), c.in(igr), c.in(rgr), &mode, &ncorn, c.in(table), &eps, &ierr);
}

void grdmodify(Call& c) {
    Text grid = c.output_name(f().edit_grid);
    const double x = c.real8(1000), dx = c.real8(2.5), y = c.real8(-40), dy = c.real8(3.5);
    int32_t ierr = 99;
    GRDMODIFY(c.in(grid), grid.length(), &x, &dx, &y, &dy, &ierr);
}

void img2bmp(Call& c) {
    const int32_t style = choice(c, {5, 1, 3, 4, 6, 7, 12});
    const int32_t intersect = c.integer(0), method = c.integer(0);
    const float drape_min = c.real(0), drape_max = c.real(0);
    const int32_t invvid = c.integer(0);
    const Sun sun(c);
    Floats sines = slope_sines(c);
    const int32_t depth = choice(c, {24, 8});
    Ints invcol = descriptor<int32_t>(c, {0, 0, 0, 0});
    const int32_t numcol = c.integer(256);
    Ints coldef = drawn<int32_t>(c, 256, [](std::size_t) { return 0; });
    const int32_t nband = c.integer(3), ncoltab = c.integer(0);
    Floats coltab = colour_table(c);
    Ints imgsel = descriptor<int32_t>(c, {2, 2, 2, 2});
    Text grids = c.name_list({f().grid, f().grid, f().grid, f().grid});
    Text slopes = c.name_list({f().derivative, f().derivative, f().derivative, ""});
    // Four copies of the grid's descriptor are joined end to end and then patched as one array, so
    // the input can make the four images disagree with each other.
    std::vector<int32_t> igr4;
    std::vector<float> rgr4;
    for (int g = 0; g < 4; ++g) {
        igr4.insert(igr4.end(), f().grid_igr.begin(), f().grid_igr.end());
        rgr4.insert(rgr4.end(), f().grid_rgr.begin(), f().grid_rgr.end());
    }
    Ints igr = descriptor(c, igr4);
    Floats rgr = descriptor(c, rgr4);
    const int32_t nx = c.integer(f().grid_igr[7]), ny = c.integer(f().grid_igr[8]);
    bound_output(product({nx, ny, 3}));
    const int32_t xskip = c.integer(1), yskip = c.integer(1);
    Ints ioff = descriptor<int32_t>(c, {0, 0, 0, 0}), joff = descriptor<int32_t>(c, {0, 0, 0, 0});
    Ints bands = descriptor<int32_t>(c, {0, 0, 0, 0}), hstequ = descriptor<int32_t>(c, {0, 0, 0, 0});
    Ints cell = equalisation(c, 5);
    Floats dzhist = descriptor<float>(c, {0.01f, 0.01f, 0.01f, 0.01f, 0.01f});
    const float zmin = c.real(0), zmax = c.real(4096);
    Floats zoff = descriptor<float>(c, {0, 0, 0, 0});
    Text bmp = c.output_name(f().edit_bitmap, f().grid);
    // Both tests use values as the export will get them, after the patch of imgsel and the draw of
    // style, and they come after the last name is drawn.
    if (imgsel[0] != 2) c.forget_inputs();
    if (style == 4) c.forget_input(f().grid);  // slope shading reads the derivative files alone
    int32_t ierr = 99;
    IMG2BMP(&style, &intersect, &method, &drape_min, &drape_max, &invvid, &sun.t1, &sun.t2, &sun.t3, &sun.cmin,
            &sun.cmax, c.in(sines), &depth, c.in(invcol), &numcol, c.in(coldef), &nband, &ncoltab, c.in(coltab),
            c.in(imgsel), c.in(grids), grids.length(), c.in(slopes), slopes.length(), c.in(igr), c.in(rgr), &nx, &ny,
            &xskip, &yskip, c.in(ioff), c.in(joff), c.in(bands), c.in(hstequ), c.in(cell), c.in(dzhist), &zmin, &zmax,
            c.in(zoff), c.in(bmp), bmp.length(), &ierr);
}

// ------------------------------------------------------------------------------------------
// Contouring

void contgrid(Call& c) {
    Text grid = c.input_name(f().grid), lines = c.output_name(out("out.cnt"), f().grid);
    Ints igr = descriptor(c, f().grid_igr);
    Floats rgr = descriptor(c, f().grid_rgr);
    const int32_t nl = c.integer(4);
    // Every level is traced, even repeated ones: the work grows with the list, kept short.
    if (nl > 1024) throw Skip{};
    // The valid levels are 10, 20, 30 and 40. The limit above has to come before this line, so
    // that an oversized count is given up before its array is allocated. A list of 1024 still
    // runs, and negative counts pass the limit too.
    Floats levels = drawn<float>(c, nl, [](std::size_t k) { return 10.0f * static_cast<float>(k + 1); });
    (void)CONTGRID(c.in(grid), grid.length(), c.in(igr), c.in(rgr), c.in(lines), lines.length(), &nl, c.in(levels));
}

void contmsk(Call& c) {
    Text lines = c.input_name(f().contours), masked = c.output_name(out("masked.cnt"), f().contours);
    const int32_t mode = c.integer(1), ncorn = c.integer(4);
    Doubles table = polygon_table(c, ncorn);
    const float eps = c.real(0.01f);
    int32_t ierr = 99;
    CONTMSK(c.in(lines), lines.length(), c.in(masked), masked.length(), &mode, &ncorn, c.in(table), &eps, &ierr);
}

// ------------------------------------------------------------------------------------------
// Model sections

// A block model of MX x MY x MZ cells of 20 m from (0, 0) down from 100, value x + 2y - z/10
// at each centre, with its trapezoid mesh over the plan nodes.
struct Model {
    // The members are initialised, and most of them drawn, in the order of these declarations.
    // Moving one changes the meaning of stored inputs. The three counts come first, so they are in
    // place before the arrays that depend on them.
    int32_t MX, MY, MZ;
    Doubles xnode, ynode, znode, znode_rev, xmid, ymid, zmid;
    Floats sus, topo;
    std::array<int32_t, 6> pad{};
    Doubles xrange, yrange, nodes, coeff;
    double srot, crot;
    double eps;

    // The widening comes before the addition, so the largest int32_t gives 2147483648 and does not
    // overflow; -1 gives 0.
    static int64_t plus_one(int32_t v) { return int64_t{v} + 1; }
    Model(Call& c, int32_t mx, int32_t my, int32_t mz)
        : MX(mx),
          MY(my),
          MZ(mz),
          xnode(drawn<double>(c, plus_one(mx), [](std::size_t i) { return 20.0 * static_cast<double>(i); })),
          ynode(drawn<double>(c, plus_one(my), [](std::size_t j) { return 20.0 * static_cast<double>(j); })),
          znode(drawn<double>(c, plus_one(mz), [](std::size_t k) { return 100 - 20.0 * static_cast<double>(k); })),
          znode_rev(plus_one(mz)),
          xmid(drawn<double>(c, plus_one(mx), [](std::size_t i) { return 20.0 * (static_cast<double>(i) + 0.5); })),
          ymid(drawn<double>(c, plus_one(my), [](std::size_t j) { return 20.0 * (static_cast<double>(j) + 0.5); })),
          zmid(drawn<double>(c, plus_one(mz), [](std::size_t k) { return 90 - 20.0 * static_cast<double>(k); })),
          sus(drawn<float>(
              c, product({mx, my, mz}),
              [mx, my](std::size_t n) {
                  // x runs fastest, then y, then z. With 4 x 3 x 2 cells, element 17 is i = 1, j =
                  // 17 / 4 % 3 = 1 and k = 17 / 12 = 1.
                  const auto i = static_cast<double>(n % static_cast<std::size_t>(mx));
                  const auto j = static_cast<double>(n / static_cast<std::size_t>(mx) % static_cast<std::size_t>(my));
                  const auto k = static_cast<double>(n / (static_cast<std::size_t>(mx) * static_cast<std::size_t>(my)));
                  // The centre is worked out from the indexes, not read from xmid, ymid and zmid,
                  // which may have been patched. Element 17 has its centre at (30, 30, 70), so its
                  // value is 30 + 60 - 7 = 83.
                  return 20 * i + 10 + 2 * (20 * j + 10) - (90 - 20 * k) / 10;
              })),
          topo(drawn<float>(c, product({plus_one(mx), plus_one(my)}), [](std::size_t) { return 100.0f; })),
          xrange(drawn<double>(c, product({plus_one(mx), 4}),
                               [mx](std::size_t n) {
                                   const auto i = static_cast<double>(n % static_cast<std::size_t>(mx + 1));
                                   // Four columns of mx + 1 values follow each other, and the
                                   // third is shifted down by 1e-9 where the others are shifted
                                   // up. With mx = 4, element 1 is just above 20 and element 11, i
                                   // = 1 of the third column, just below it.
                                   return n / static_cast<std::size_t>(mx + 1) == 2 ? 20 * i - 1e-9 : 20 * i + 1e-9;
                               })),
          yrange(drawn<double>(c, product({plus_one(my), 4}),
                               [my](std::size_t n) {
                                   const auto j = static_cast<double>(n % static_cast<std::size_t>(my + 1));
                                   return n / static_cast<std::size_t>(my + 1) == 2 ? 20 * j - 1e-9 : 20 * j + 1e-9;
                               })),
          nodes(drawn<double>(c, product({plus_one(mx), plus_one(my), 2}),
                              [mx, my](std::size_t n) {
                                  const std::size_t plane =
                                      static_cast<std::size_t>(mx + 1) * static_cast<std::size_t>(my + 1);
                                  const std::size_t at = n % plane;
                                  // The first plane holds the x of the nodes and the second their
                                  // y. With mx = 4 and my = 3 a plane has 20 values: element 7 is
                                  // x = 20 * (7 % 5) = 40, and element 27 is the y of the same
                                  // node, 20 * (7 / 5) = 20.
                                  return n < plane ? 20.0 * static_cast<double>(at % static_cast<std::size_t>(mx + 1))
                                                   : 20.0 * static_cast<double>(at / static_cast<std::size_t>(mx + 1));
                              })),
          coeff(product({plus_one(mx), plus_one(my), 6})),
          srot(c.real8(0)),
          crot(c.real8(1)),
          eps(c.real8(0)) {
        // This is copied from znode after its patch and has no patch of its own, so the two remain
        // exact reverses: 100, 80, 60 becomes 60, 80, 100. It has to run in the body, once both
        // arrays exist.
        for (std::size_t k = 0; k < znode_rev.size(); ++k) znode_rev[k] = znode[znode.size() - 1 - k];
        // The six pads are drawn last, after srot, crot and eps, although pad is declared before
        // them: its initialiser only sets it to zero.
        for (auto& p : pad) p = c.integer(0);
    }
};

void mod2grd(Call& c) {
    const int32_t isect = choice(c, {2, -1, 0, 1, 3, 4, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24});
    const int32_t nx = c.integer(4), ny = c.integer(3);
    const float xmin = c.real(0), xmax = c.real(0), xcell = c.real(20), ymin = c.real(0), ymax = c.real(60);
    const float ycell = c.real(20);
    const int32_t mx = c.integer(4), my = c.integer(3), mz = c.integer(2);
    Model m(c, mx, my, mz);
    const int32_t ismth = c.integer(0), intmeth = c.integer(1), ibicubic = c.integer(0);
    int32_t ixpos = c.integer(1), iypos = c.integer(1);
    const int32_t izpos = c.integer(1);
    // unused is drawn once, but its address is passed for three arguments of MOD2GRD, so these
    // three have the same value in any call.
    const float topobase = c.real(0), unused = c.real(0), topodist = c.real(10), stretch_bottom = c.real(0);
    const float stretch_range = c.real(0);
    const int32_t itrap = c.integer(0);
    Doubles start = descriptor<double>(c, {0, 0, 0});
    // The angles 30 and 60, then the sine and cosine of 30, then those of 60. The patch works on
    // single elements, so it can make the sines and cosines disagree with the angles.
    Doubles direction = descriptor<double>(c, {30, 60, 0.5, 0.8660254037844386, 0.8660254037844386, 0.5});
    float vmin = 7, vmax = 7;
    Floats gval(product({nx, ny}), 5.0f);
    Text name = c.output_name(out("section.grd"));
    int32_t ierr = 99;
    MOD2GRD(&nx, &ny, &xmin, &xmax, &xcell, &ymin, &ymax, &ycell, &m.MX, &m.MY, &m.MZ, c.in(m.xnode), c.in(m.ynode),
            c.in(m.znode), c.in(m.znode_rev), c.in(m.xmid), c.in(m.ymid), c.in(m.zmid), c.in(m.sus), c.in(m.topo),
            &isect, &ismth, &intmeth, &ibicubic, &ixpos, &iypos, &izpos, &m.pad[0], &m.pad[1], &m.pad[2], &m.pad[3],
            &m.pad[4], &m.pad[5], &topobase, &unused, &unused, &topodist, &unused, &stretch_bottom, &stretch_range,
            &itrap, c.in(m.xrange), c.in(m.yrange), c.in(m.nodes), m.coeff.data(), &m.srot, &m.crot, &m.eps,
            c.in(start), c.in(direction), &vmin, &vmax, gval.data(), c.in(name), name.length(), &ierr);
}

template <class Interpolation>
void cell_interpolation(Call& c, Interpolation interpolate) {
    const int32_t imeth = c.integer(1), iclip = c.integer(0);
    // The valid point lies in the cell from 40 to 60 in x and from 20 to 40 in y. Its z of 70 is
    // the middle of the second layer, between the nodes 80 and 60.
    const double x = c.real8(45), y = c.real8(25), z = c.real8(70);
    const int32_t mx = c.integer(4), my = c.integer(3), mz = c.integer(2);
    Model m(c, mx, my, mz);
    int32_t ix = 0, iy = 0, iz = 0;
    float value = 0;
    interpolate(&imeth, &iclip, &x, &y, &z, &m.MX, &m.MY, &m.MZ, c.in(m.xnode), c.in(m.ynode), c.in(m.znode),
                c.in(m.xmid), c.in(m.ymid), c.in(m.zmid), c.in(m.sus), c.in(m.topo), &m.pad[0], &m.pad[1], &m.pad[2],
                &m.pad[3], &m.pad[4], &m.pad[5], &ix, &iy, &iz, &value);
}
void bilinear_cell_interpolation(Call& c) { cell_interpolation(c, BILINEAR_CELL_INTERPOLATION); }
void bicubic_cell_interpolation(Call& c) { cell_interpolation(c, BICUBIC_CELL_INTERPOLATION); }

void cnvtrapezoid(Call& c) {
    const int32_t mx = c.integer(4), my = c.integer(3);
    Model m(c, mx, my, 1);
    CNVTRAPEZOID(&m.MX, &m.MY, c.in(m.nodes), m.coeff.data(), &m.eps);
}

// A model whose mesh table is built, then changed by the input.
Model meshed(Call& c) {
    const int32_t mx = c.integer(4), my = c.integer(3);
    Model m(c, mx, my, 1);
    // The table is built from nodes that the input has already changed, so the coefficients belong
    // to the altered mesh. Without at least one cell each way the build is left out, and the patch
    // below works on the table as constructed.
    if (mx >= 1 && my >= 1) CNVTRAPEZOID(&m.MX, &m.MY, m.nodes.data(), m.coeff.data(), &m.eps);
    c.patch(m.coeff);
    // eps is drawn a second time, starting from the first value, so the search may use a tolerance
    // other than the one the table was built with.
    m.eps = c.real8(m.eps);
    return m;
}

void intrapezoid(Call& c) {
    const double s = c.real8(30), t = c.real8(30);
    // The cell (2, 2), counted from 1, spans 20 to 40 both ways, so the valid point (30, 30) is at
    // its centre. findtrapezoid starts at 0, 0 instead, because there the cell is what the call
    // finds.
    const int32_t ix = c.integer(2), iy = c.integer(2);
    Model m = meshed(c);
    (void)INTRAPEZOID(&s, &t, &ix, &iy, &m.MX, &m.MY, c.in(m.xrange), c.in(m.yrange), c.in(m.nodes), c.in(m.coeff),
                      &m.srot, &m.crot, &m.eps);
}

void findtrapezoid(Call& c) {
    const double s = c.real8(30), t = c.real8(30);
    int32_t ix = c.integer(0), iy = c.integer(0);
    Model m = meshed(c);
    FINDTRAPEZOID(&s, &t, &ix, &iy, &m.MX, &m.MY, c.in(m.xrange), c.in(m.yrange), c.in(m.nodes), m.coeff.data(),
                  &m.srot, &m.crot, &m.eps);
}

// A layered model: its parameter vector and arrays at the sizes its counts give.
struct Layers {
    // pars must stay the first member: the sizes of all the others are computed from it after its
    // patch, and members are initialised in the order of declaration.
    Floats pars;
    Ints flags, index;
    Floats depth, parameter, basement;
    Layers(Call& c, const std::vector<float>& valid)
        : pars(descriptor(c, valid)),
          flags(drawn<int32_t>(c, cells(pars, false), [](std::size_t) { return 1; })),
          index(drawn<int32_t>(c, cells(pars, true), [](std::size_t) { return 0; })),
          depth(drawn<float>(c, cells(pars, true),
                             [this](std::size_t n) {
                                 // The divisor is held at 1 or more, because the count of cells in
                                 // a plane comes from drawn values. Level 0 is at depth zero and
                                 // each further level is 100 lower: with 961 cells in a plane,
                                 // element 1922 is in level 2, at -200.
                                 const auto plane = static_cast<std::size_t>(std::max<int64_t>(1, cells(pars, false)));
                                 return -100.0f * static_cast<float>(n / plane);
                             })),
          parameter(drawn<float>(c, int64_t{truncated<int32_t>(pars[9])} + 1,
                                 [](std::size_t k) { return 1.7f + 0.3f * static_cast<float>(k); })),
          basement(drawn<float>(c, cells(pars, false), [](std::size_t) { return -500.0f; })) {}
    static int64_t cells(const Floats& p, bool levels) {
        // The plan counts are rounded but the layer count is truncated, and the two are not
        // interchangeable: 2.6 gives 3 one way and 2 the other. The valid regional model has 31 *
        // 31 = 961 cells in a plane and 961 * 4 = 3844 over its levels. The addition is in
        // int64_t, so a count at the top of int32_t does not overflow.
        const int64_t columns = int64_t{rounded<int32_t>(p[3])} + 1, rows = int64_t{rounded<int32_t>(p[4])} + 1;
        return levels ? product({columns, rows, int64_t{truncated<int32_t>(p[9])} + 1}) : product({columns, rows});
    }
};

void lyr2grd(Call& c) {
    const int32_t imode = c.integer(0), istart = c.integer(1), iend = c.integer(20), iinc = c.integer(1);
    const int32_t nx = c.integer(20), ny = c.integer(80);
    const float cell = c.real(5), dx = c.real(0), dy = c.real(1), xs = c.real(0), ys = c.real(0), ze = c.real(0);
    // The local model starts with all parameters zero, which still gives one cell and one level,
    // so none of its arrays is empty in the valid call.
    Layers local(c, std::vector<float>(10, 0.0f));
    Layers regional(c, {1, 0, 1, 30, 30, -150, 10, -150, 10, 3});
    const float out_xmin = c.real(-150), out_dx = c.real(10), out_ymin = c.real(-150), out_dy = c.real(10);
    const int32_t out_nx = c.integer(0), out_ny = c.integer(0), out_nlayer = c.integer(0);
    // A count of 0 means one cell here, as in Layers. Each count is widened before the 1 is added,
    // and the products are formed in int64_t.
    const int64_t out_cells = product({int64_t{out_nx} + 1, int64_t{out_ny} + 1});
    const int64_t out_levels = product({int64_t{out_nx} + 1, int64_t{out_ny} + 1, int64_t{out_nlayer} + 1});
    Ints out_flags = drawn<int32_t>(c, out_cells, [](std::size_t) { return 1; });
    Ints out_index = drawn<int32_t>(c, out_levels, [](std::size_t) { return 0; });
    Floats out_depth = drawn<float>(c, out_levels, [](std::size_t) { return -100.0f; });
    Floats out_parameter = drawn<float>(c, int64_t{out_nlayer} + 1, [](std::size_t) { return 2.0f; });
    Floats out_basement = drawn<float>(c, out_cells, [](std::size_t) { return -500.0f; });
    const float base_xmin = c.real(-150), base_dx = c.real(10), base_ymin = c.real(-150), base_dy = c.real(10);
    const int32_t base_nx = c.integer(0), base_ny = c.integer(0);
    Floats gen_pars = descriptor<float>(c, {0, 0, 0, 1, 0, 50, 1.5f, 1, 4, 0});
    const int32_t model_nlayer = c.integer(10);
    // Both results have a point more than the counts each way, 21 * 81 = 1701 for the valid call,
    // and start filled with 9 and 99.
    Floats value(product({int64_t{nx} + 1, int64_t{ny} + 1}), 9.0f);
    Shorts colour(product({int64_t{nx} + 1, int64_t{ny} + 1}), 99);
    int32_t ierr = 99;
    LYR2GRD(&imode, &istart, &iend, &iinc, &nx, &ny, &cell, &dx, &dy, &xs, &ys, &ze, c.in(local.pars),
            c.in(local.flags), c.in(local.index), c.in(local.depth), c.in(local.parameter), c.in(local.basement),
            c.in(regional.pars), c.in(regional.flags), c.in(regional.index), c.in(regional.depth),
            c.in(regional.parameter), c.in(regional.basement), &out_xmin, &out_dx, &out_nx, &out_ymin, &out_dy, &out_ny,
            &out_nlayer, c.in(out_flags), c.in(out_index), c.in(out_depth), c.in(out_parameter), c.in(out_basement),
            &base_xmin, &base_dx, &base_nx, &base_ymin, &base_dy, &base_ny, c.in(gen_pars), &model_nlayer, value.data(),
            colour.data(), &ierr);
}

}  // namespace

// The name is the spelling written in the list, as #NAME does not expand its argument. The pairing
// is by hand: the table does not check that a wrapper calls the export it is listed under, so a
// wrong pair would compile and report under the wrong name.
#define ROUTINE(NAME, FUNCTION) \
    Routine { #NAME, FUNCTION }

// In the order of the export list.
const std::vector<Routine> routines{
    ROUTINE(DECODE_VULCAN_BINARY, decode_vulcan_binary),
    ROUTINE(GRDRDH, grdrdh),
    ROUTINE(READ_GRID_HEADER, read_grid_header),
    ROUTINE(GRDRDG, grdrdg),
    ROUTINE(GRDRDL, grdrdl),
    ROUTINE(GRDWRL, grdwrl),
    ROUTINE(DRVRDL, drvrdl),
    ROUTINE(BYTRDL, bytrdl),
    ROUTINE(CLCRGB, clcrgb),
    ROUTINE(COLORMAP, colormap),
    ROUTINE(RGBHSV, rgbhsv),
    ROUTINE(HSVRGB, hsvrgb),
    ROUTINE(RGBHSL, rgbhsl),
    ROUTINE(HSLRGB, hslrgb),
    ROUTINE(LOGTST, logtst),
    ROUTINE(CNVPOL, cnvpol_single),
    ROUTINE(CNVPOL8, cnvpol_double),
    ROUTINE(INPOLY, inpoly),
    ROUTINE(INPOLY8, inpoly8),
    ROUTINE(ONPOLY, onpoly),
    ROUTINE(ONPOLY8, onpoly8),
    ROUTINE(DSTPOLY, dstpoly),
    ROUTINE(DSTPOLY8, dstpoly8),
    ROUTINE(POLLIN, pollin_single),
    ROUTINE(POLLIN8, pollin_double),
    ROUTINE(CUBSPL, cubspl),
    ROUTINE(CUBVAL, cubval),
    ROUTINE(INTERV, interv),
    ROUTINE(RINTERV, rinterv),
    ROUTINE(TCUBSPL, tcubspl),
    ROUTINE(TCUBVAL, tcubval),
    ROUTINE(GRDWRG, grdwrg),
    ROUTINE(GEOOUT, geoout),
    ROUTINE(GEOOUTI2, geoouti2),
    ROUTINE(GEOSOFT_OUT, geosoft_out),
    ROUTINE(GEOSOFT_OUTI2, geosoft_outi2),
    ROUTINE(GRD2BMP, grd2bmp),
    ROUTINE(GRDHST, grdhst),
    ROUTINE(GRDCUMHST, grdcumhst),
    ROUTINE(GRDSTAT, grdstat),
    ROUTINE(GRDDRV, grddrv),
    ROUTINE(GRDSUN2BMP, grdsun2bmp),
    ROUTINE(GRD2BMPCOLTAB, grd2bmpcoltab),
    ROUTINE(RAS2BMP, ras2bmp),
    ROUTINE(RASHST, rashst),
    ROUTINE(MRGBMP, mrgbmp),
    ROUTINE(GRDVAL, grdval),
    ROUTINE(BICUBIC_GRID_INTERPOLATION, bicubic_grid_interpolation),
    ROUTINE(GRDSUB, grdsub),
    ROUTINE(GRDRESAMP, grdresamp),
    ROUTINE(GRDMSK, grdmsk),
    ROUTINE(GRDMODIFY, grdmodify),
    ROUTINE(IMG2BMP, img2bmp),
    ROUTINE(CONTGRID, contgrid),
    ROUTINE(CONTMSK, contmsk),
    ROUTINE(MOD2GRD, mod2grd),
    ROUTINE(BILINEAR_CELL_INTERPOLATION, bilinear_cell_interpolation),
    ROUTINE(BICUBIC_CELL_INTERPOLATION, bicubic_cell_interpolation),
    ROUTINE(CNVTRAPEZOID, cnvtrapezoid),
    ROUTINE(FINDTRAPEZOID, findtrapezoid),
    ROUTINE(INTRAPEZOID, intrapezoid),
    ROUTINE(LYR2GRD, lyr2grd),
    ROUTINE(CUBSPLS, cubspls),
    ROUTINE(CUBVALS, cubvals),
    ROUTINE(INTERVS, intervs),
};

}  // namespace zoradid::fuzzing::calls

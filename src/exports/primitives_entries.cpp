// Entry points of the numerical and colour primitives.
#include <cstdlib>
#include <span>

#include "primitives/colour_models.hpp"
#include "primitives/colour_scale.hpp"
#include "primitives/cubic_spline.hpp"
#include "primitives/interval_search.hpp"
#include "primitives/palette.hpp"
#include "primitives/polygon.hpp"
#include "primitives/polygon_clipping.hpp"
#include "primitives/tension_spline.hpp"
#include "zoradid32/zoradid32.h"

using namespace zoradid;
using namespace zoradid::primitives;

namespace {

// The intervals found by the exported searches' previous calls, where their next searches
// start: INTERV's (which CUBVAL moves too), RINTERV's, and the tension spline evaluation's.
SearchHint interv_hint;
// Kept apart from interv_hint, so a RINTERV call on one table does not move the place where the
// next INTERV or CUBVAL call begins.
SearchHint rinterv_hint;
SearchHint tension_hint;

// True becomes -1, with every bit set, and false becomes 0. Callers have to test for non-zero; a
// comparison with 1 would miss a true result.
int32_t logical(bool value) { return value ? -1 : 0; }

// Negative counts become 0 before the conversion to an unsigned size. Cast directly, -1 would turn
// into the largest possible length.
std::size_t count(int32_t n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// Drops the sign of a polygon count for sizing. Widening to 64 bits comes first because the
// magnitude of -2147483648 does not fit an int32_t.
std::size_t magnitude(int32_t n) { return static_cast<std::size_t>(std::llabs(static_cast<int64_t>(n))); }

// Wraps the caller's pointer without copying. A null pointer gives an empty span whatever size was
// asked for, so code behind it has to go by the span's size and not by the count argument. A
// pointer that is not null must have size elements behind it.
template <class Real>
std::span<const Real> array(const Real* values, std::size_t size) {
    return values == nullptr ? std::span<const Real>{} : std::span<const Real>(values, size);
}

// Overload for arrays that are written: what a primitive stores through the span lands directly in
// the caller's memory, with no copy back.
template <class Real>
std::span<Real> array(Real* values, std::size_t size) {
    return values == nullptr ? std::span<Real>{} : std::span<Real>(values, size);
}

// The coefficient table of a polygon of |NCORN| edges; not read when NCORN is 0.
PolygonTable polygon_table(int32_t NCORN, const double* POLCOF) {
    if (NCORN == 0) return {0, {}};
    // The table keeps NCORN with its sign, while the magnitude alone sizes the coefficients. So 5
    // and -5 give spans of equal length, yet the primitive can still tell them apart.
    return {NCORN, array(POLCOF, static_cast<std::size_t>(polygon_table_size(static_cast<int64_t>(magnitude(NCORN)))))};
}

// Common body of CNVPOL and CNVPOL8. X, Y and EPS follow Real, but the coefficients are double in
// both, so one table serves the entries of either width. The returned count is what the entry
// stores over NCORN.
template <class Real>
int32_t convert_polygon(int32_t* NCORN, double* POLCOF, const Real* X, const Real* Y, const Real* EPS) {
    const std::size_t n = magnitude(*NCORN);
    // Without corners the conversion is not called: the arrays stay untouched and the entry stores
    // 0 back into NCORN.
    if (n == 0) return 0;
    return CNVPOL<Real>(*NCORN, array(X, n), array(Y, n), *EPS,
                        array(POLCOF, static_cast<std::size_t>(polygon_table_size(static_cast<int64_t>(n)))));
}

// Common body of POLLIN and POLLIN8. The primitive writes the points straight into S and T, and
// its return value becomes NPTS, which tells the caller how many to read.
template <class Real>
void clip(const int32_t* NFACE, const double* POLCOF, const Real* EPS, const Real* S0, const Real* T0, const Real* S1,
          const Real* T1, int32_t* NPTS, Real* S, Real* T) {
    // S and T must each have room for two points more than the polygon has edges: an NFACE of 4 or
    // of -4 makes spans of 6.
    const std::size_t room = magnitude(*NFACE) + 2;
    *NPTS = POLLIN<Real>(polygon_table(*NFACE, POLCOF), *EPS, *S0, *T0, *S1, *T1, array(S, room), array(T, room));
}

}  // namespace

extern "C" {

// Where an entry shares its name with the primitive it calls, primitives:: is spelled out. The
// using directive would otherwise put both into one overload set.
void ZORADID_CALL CLCRGB(const float* RVAL, const float* GREYSC, const float* CONTR, const int32_t* ICOLGR,
                         const int32_t* NCOLTAB, const float* COLTAB, float* RED, float* GREEN, float* BLUE) {
    const Colour c = primitives::CLCRGB(*RVAL, *GREYSC, *CONTR, *ICOLGR, UserColourTable(COLTAB, *NCOLTAB));
    *RED = c.red;
    *GREEN = c.green;
    *BLUE = c.blue;
}

// PALETTE_NUM_COLOURS goes in as the old count and is replaced by the returned one. COLOUR_RGB has
// to be real storage of palette_values integers because its span has a fixed length, while a null
// COLDEF becomes an empty span.
void ZORADID_CALL COLORMAP(const int32_t* IPAL, const float* THETA, const float* PHI, const int32_t* COLDEF,
                           const int32_t* NCOLTAB, const float* COLTAB, int32_t* PALETTE_NUM_COLOURS,
                           int32_t* COLOUR_RGB) {
    *PALETTE_NUM_COLOURS =
        primitives::COLORMAP(*IPAL, *THETA, *PHI, array(COLDEF, packed_colours), UserColourTable(COLTAB, *NCOLTAB),
                             *PALETTE_NUM_COLOURS, std::span<int32_t, palette_values>(COLOUR_RGB, palette_values));
}

// The colour is both input and output here, unlike in RGBHSL: the primitive works on the local c,
// and its components are copied back, so any change it makes to them reaches the caller.
void ZORADID_CALL RGBHSV(float* RED, float* GREEN, float* BLUE, float* H, float* S, float* V) {
    Colour c{*RED, *GREEN, *BLUE};
    const Hsv hsv = primitives::RGBHSV(c);
    *RED = c.red;
    *GREEN = c.green;
    *BLUE = c.blue;
    *H = hsv.H;
    *S = hsv.S;
    *V = hsv.V;
}

void ZORADID_CALL HSVRGB(const float* H, const float* S, const float* V, float* RED, float* GREEN, float* BLUE) {
    const Colour c = primitives::HSVRGB({*H, *S, *V});
    *RED = c.red;
    *GREEN = c.green;
    *BLUE = c.blue;
}

// The third output is named V but receives the L member of the result. HSLRGB takes it back
// through its own V.
void ZORADID_CALL RGBHSL(const float* RED, const float* GREEN, const float* BLUE, float* H, float* S, float* V) {
    const Hsl hsl = primitives::RGBHSL({*RED, *GREEN, *BLUE});
    *H = hsl.H;
    *S = hsl.S;
    *V = hsl.L;
}

void ZORADID_CALL HSLRGB(const float* H, const float* S, const float* V, float* RED, float* GREEN, float* BLUE) {
    const Colour c = primitives::HSLRGB({*H, *S, *V});
    *RED = c.red;
    *GREEN = c.green;
    *BLUE = c.blue;
}

int32_t ZORADID_CALL LOGTST(const int32_t* I) { return logical(primitives::LOGTST(*I)); }

// NCORN is read for the array sizes before the result overwrites it. The entries that take POLCOF
// size it from NCORN again, so the value stored here has to travel with the table.
void ZORADID_CALL CNVPOL(int32_t* NCORN, double* POLCOF, const float* X, const float* Y, const float* EPS) {
    *NCORN = convert_polygon(NCORN, POLCOF, X, Y, EPS);
}

void ZORADID_CALL CNVPOL8(int32_t* NCORN, double* POLCOF, const double* X, const double* Y, const double* EPS) {
    *NCORN = convert_polygon(NCORN, POLCOF, X, Y, EPS);
}

// A float point is tested against the same double coefficients that INPOLY8 uses; only S, T and
// EPS differ in width.
int32_t ZORADID_CALL INPOLY(const float* S, const float* T, const int32_t* NCORN, const double* POLCOF,
                            const float* EPS) {
    return logical(primitives::INPOLY(*S, *T, polygon_table(*NCORN, POLCOF), *EPS));
}

int32_t ZORADID_CALL INPOLY8(const double* S, const double* T, const int32_t* NCORN, const double* POLCOF,
                             const double* EPS) {
    return logical(primitives::INPOLY(*S, *T, polygon_table(*NCORN, POLCOF), *EPS));
}

int32_t ZORADID_CALL ONPOLY(const float* S, const float* T, const int32_t* NCORN, const double* POLCOF,
                            const float* EPS) {
    return logical(primitives::ONPOLY(*S, *T, polygon_table(*NCORN, POLCOF), *EPS));
}

int32_t ZORADID_CALL ONPOLY8(const double* S, const double* T, const int32_t* NCORN, const double* POLCOF,
                             const double* EPS) {
    return logical(primitives::ONPOLY(*S, *T, polygon_table(*NCORN, POLCOF), *EPS));
}

// The result has the width of S and T, float here and double in DSTPOLY8, over the same double
// table.
float ZORADID_CALL DSTPOLY(const int32_t* NCORN, const double* POLCOF, const float* S, const float* T) {
    return primitives::DSTPOLY(polygon_table(*NCORN, POLCOF), *S, *T);
}

double ZORADID_CALL DSTPOLY8(const int32_t* NCORN, const double* POLCOF, const double* S, const double* T) {
    return primitives::DSTPOLY(polygon_table(*NCORN, POLCOF), *S, *T);
}

void ZORADID_CALL POLLIN(const int32_t* NFACE, const double* POLCOF, const float* EPS, const float* S0, const float* T0,
                         const float* S1, const float* T1, int32_t* NPTS, float* S, float* T) {
    clip(NFACE, POLCOF, EPS, S0, T0, S1, T1, NPTS, S, T);
}

void ZORADID_CALL POLLIN8(const int32_t* NFACE, const double* POLCOF, const double* EPS, const double* S0,
                          const double* T0, const double* S1, const double* T1, int32_t* NPTS, double* S, double* T) {
    clip(NFACE, POLCOF, EPS, S0, T0, S1, T1, NPTS, S, T);
}

// C holds four doubles for each of the N knots, so N of 3 needs 12. An N of zero or less hands
// over empty spans.
void ZORADID_CALL CUBSPL(const int32_t* N, const double* XNOT, double* C, const int32_t* IBCBEG,
                         const int32_t* IBCEND) {
    const std::size_t n = count(*N);
    primitives::CUBSPL<double>(array(XNOT, n), array(C, 4 * n), *IBCBEG, *IBCEND);
}

// COEF has the size of the C table of CUBSPL, four doubles per knot, and KNOT must be the count it
// was made with.
double ZORADID_CALL CUBVAL(const int32_t* KNOT, const double* XKNOT, const double* COEF, const double* X1) {
    const std::size_t n = count(*KNOT);
    return primitives::CUBVAL<double>(array(XKNOT, n), array(COEF, 4 * n), *X1, interv_hint);
}

void ZORADID_CALL INTERV(const double* XT, const int32_t* LXT, const double* X, int32_t* LEFT, int32_t* MFLAG) {
    const Interval found = primitives::INTERV<double>(array(XT, count(*LXT)), *X, interv_hint);
    *LEFT = found.LEFT;
    *MFLAG = found.MFLAG;
}

void ZORADID_CALL RINTERV(const double* XT, const int32_t* LXT, const double* X, int32_t* LEFT, int32_t* MFLAG) {
    const Interval found = primitives::RINTERV<double>(array(XT, count(*LXT)), *X, rinterv_hint);
    *LEFT = found.LEFT;
    *MFLAG = found.MFLAG;
}

// Y must have room for 3 * N doubles although X has only N: for N of 10, that is 30. TCUBVAL takes
// the same length, so the whole array has to be kept for it.
void ZORADID_CALL TCUBSPL(const int32_t* N, const double* X, double* Y, const double* SLP1, const double* SLPN,
                          const int32_t* ISLPSW, const double* SIGMA, int32_t* IERR) {
    const std::size_t n = count(*N);
    *IERR = primitives::TCUBSPL(array(X, n), array(Y, 3 * n), *SLP1, *SLPN, *ISLPSW, *SIGMA);
}

// Neither the end slopes nor SIGMA are passed, so the evaluation depends on X and on the Y table
// as TCUBSPL left it.
double ZORADID_CALL TCUBVAL(const int32_t* N, const double* X, const double* Y, const double* T) {
    const std::size_t n = count(*N);
    return primitives::TCUBVAL(array(X, n), array(Y, 3 * n), *T, tension_hint);
}

}  // extern "C"

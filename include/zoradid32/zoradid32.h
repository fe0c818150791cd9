/*
 * Zoradid32: grid routines for mapping hosts.
 *
 * The one public header, plain C99. Every argument is passed by address, except the length
 * of each text argument, which follows that text at once as a 32-bit integer by value.
 * Texts are blank-padded to their length. On 32-bit Windows every routine uses the stdcall
 * convention and is exported both as NAME and as _NAME@BYTES; on Linux as NAME.
 *
 * File handles: on Windows the values that _lopen and _lcreat return; on Linux file
 * descriptors. The library never closes a handle that the caller passed.
 *
 * Descriptor: IGR is 15 32-bit integers, RGR 22 32-bit reals (22 doubles in
 * READ_GRID_HEADER only), PIXSTR 16 texts of 512 characters. Elements are numbered from 1
 * below, as hosts index them: IGR(8) is igr[7] in C. Two-dimensional tables are stored column
 * by column: element (r, c) of a table of R rows is [(c - c0) * R + (r - r0)] in C, r0 and c0
 * being the lower bounds given (1 unless shown as 0:n). An argument is read only unless its
 * description says out (written) or in/out. Statuses: 0 success, negative failure; a logical
 * result is -1 for true, 0 for false.
 *
 * Sizes: a routine with a status refuses (-1 unless stated) counts or a descriptor that would
 * make any one work buffer, such as a grid row or a bitmap row, larger than 64 MiB, or that
 * promise more rows than the file holds, before the buffer is allocated.
 *
 * The 65 routines, by section:
 *   Grid reading     GRDRDH, READ_GRID_HEADER (header), GRDRDG (import into a native grid),
 *                    GRDRDL, GRDWRL, DRVRDL, BYTRDL (rows by handle), DECODE_VULCAN_BINARY.
 *   Primitives       CLCRGB, COLORMAP (colours and palettes), RGBHSV, HSVRGB, RGBHSL, HSLRGB;
 *                    LOGTST, CNVPOL, INPOLY, ONPOLY, DSTPOLY, POLLIN and their twins ending in 8
 *                    (polygons); CUBSPL, CUBVAL, INTERV, RINTERV, TCUBSPL, TCUBVAL (splines).
 *   Grid writing     GRDWRG (export in 12 output formats); GEOOUT, GEOOUTI2, GEOSOFT_OUT,
 *                    GEOSOFT_OUTI2 (arrays as Geosoft grids).
 *   Imaging          GRDDRV (slopes), GRDHST, GRDCUMHST, GRDSTAT, RASHST (histograms,
 *                    statistics), GRDVAL, BICUBIC_GRID_INTERPOLATION (values at points), GRDSUB,
 *                    GRDRESAMP, GRDMSK, GRDMODIFY (editing), GRD2BMP, GRDSUN2BMP, GRD2BMPCOLTAB,
 *                    RAS2BMP, IMG2BMP, MRGBMP (bitmaps).
 *   Contouring       CONTGRID, CONTMSK.
 *   Model sections   MOD2GRD, BILINEAR_CELL_INTERPOLATION, BICUBIC_CELL_INTERPOLATION,
 *                    CNVTRAPEZOID, FINDTRAPEZOID, INTRAPEZOID, LYR2GRD, CUBSPLS, CUBVALS, INTERVS.
 * The usual road: GRDRDH on a file, GRDRDG into a native grid, GRDRDH on the native grid (a
 * descriptor that describes it in both geometries), then the routines of the other sections.
 */
#ifndef ZORADID32_H
#define ZORADID32_H

#include <stdint.h>

#if defined(_WIN32)
#define ZORADID_CALL __stdcall
#else
#define ZORADID_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------------------------
 * Grid reading
 * ------------------------------------------------------------------------------------- */

/*
 * DECODE_VULCAN_BINARY: the IEEE 754 binary64 value of eight stored bytes.
 *   BVAL   in  text; bytes 1..8 are the stored value, whatever BVAL_length says.
 *   IORD   in  1: the bytes are most significant first; any other value: least first.
 * Returns the value exactly, infinities and NaNs included. No status; never fails.
 */
double ZORADID_CALL DECODE_VULCAN_BINARY(const char* BVAL, int32_t BVAL_length, const int32_t* IORD);

/*
 * GRDRDH: identifies a grid or raster file and fills its descriptor from its header.
 *   GRID          in   text: the file name, up to its first NUL, or up to its last non-blank
 *                      character when it holds none; at most 256 characters.
 *   IGR[15]       in/out  In: IGR(1) 0, or a grid format code to assume when the file's
 *                      content tells nothing. Out: IGR(1) the grid format code, IGR(10..13)
 *                      0 (DTED: 8 and 4, the bytes around each stored column), IGR(14..15)
 *                      copies of IGR(8..9), and the layout fields the format sets.
 *   RGR[22]       in/out  Out: RGR(8) = 0 and RGR(9) = 1 unless the header scales values,
 *                      RGR(10..15) the header's statistics or -1.0E32, RGR(17..22) copies of
 *                      RGR(1..6); when the file's null RGR(7) is above -1.0E32, every one of
 *                      RGR(10..15) at or below -1.0E30 holds RGR(7) instead.
 *   PIXSTR        in/out  16 texts of 512 characters (band names, PCIDSK channel headers);
 *                      PIXSTR_length is not used. Most formats leave it alone.
 *   IERR          out  0 success; -1 GRID blank or beginning with a NUL; -1001 a name of one
 *                      character (without a NUL) or longer than 256; -1002 no such file, or
 *                      it cannot be opened; -1005 format not identified, an elevation tile of
 *                      the wrong size, a preset code 13 or 22 the content does not confirm, or
 *                      a header whose divisor, cell size or single row or column leaves the
 *                      grid undefined; -1006 the file ends within its first 120 bytes or its
 *                      header; -2001 the companion ".hdr" (or ".HDR") of codes 5, 6, 18 is
 *                      missing; -2019 a Surfer header that cannot be read; -2020 an elevation
 *                      tile whose name or header gives no corner or counts; -2030 an ArcInfo
 *                      keyword header that ends early or gives no positive columns, rows and
 *                      cell size; the other codes as each format's parser reports them.
 *                      Whatever the status, IGR(14..15) and RGR(17..22) copy the current
 *                      geometry and the null rule for RGR(10..15) has been applied.
 * Grid format codes: 1 ER Mapper (.ers), 2 Geosoft binary grid (IGR(2) = 0) or big-endian
 * framed grid (IGR(2) = 1), 3 GXF (.gxf), 4 PCIDSK (.pix), 5 ESRI BIL (.bil), 6 ESRI BIP
 * (.bip), 7 encoded text grid, 8 BGD (.bgd), 9 ArcInfo ASCII (.asc, .arc), 10 4096-byte header
 * grid, 11 TOOL grid, 12 K grid, 13 Surfer 6, 14 Surfer 7, 16 and 17 SRTM (.hgt) and DTED
 * (.dt1, .dt2) tiles of 1201 and 3601 posts, 18 ESRI float grid (.flt), 19 trailing-data
 * grid, 20 Vulcan 64-bit grid, 21 netCDF, 22 Vulcan 32-bit grid. Extensions match when all
 * lower or all upper case; other files are identified by content.
 */
void ZORADID_CALL GRDRDH(const char* GRID, int32_t GRID_length, int32_t* IGR, float* RGR, char* PIXSTR,
                         int32_t PIXSTR_length, int32_t* IERR);

/*
 * READ_GRID_HEADER: GRDRDH with RGR[22] as 64-bit reals. Reals read from headers keep their
 * full precision and are computed in 64 bits; the library's constants are its 32-bit values
 * widened (the null value is -1.0000000331813535E+32).
 */
void ZORADID_CALL READ_GRID_HEADER(const char* GRID, int32_t GRID_length, int32_t* IGR, double* RGR, char* PIXSTR,
                                   int32_t PIXSTR_length, int32_t* IERR);

/*
 * GRDRDG: copies a window of a grid file into a native grid file (512-byte header, then rows
 * of 32-bit little-endian floats, northern row first; nulls -1.0E32).
 *   GNAME         in   text: the grid file that GRDRDH described (for ER Mapper the .ers).
 *   GSNAME        in   text: the native grid file to write (created or emptied).
 *   IGR[15]       in/out  descriptor as GRDRDH left it for GNAME. Out: IGR(8), IGR(9) the
 *                      columns and rows written; the rest unchanged (it still describes GNAME).
 *   RGR[22]       in/out  Out: RGR(1..4) extents of the kept nodes, RGR(5..6) cell sizes
 *                      times the skips, RGR(7) = -1.0E32, RGR(10) = RGR(14) minimum and
 *                      RGR(11) = RGR(15) maximum of the valid values (1.0E32 and -1.0E32 when
 *                      there is none), RGR(12) mean, RGR(13) standard deviation (these two
 *                      only when a value is valid). RGR(8), RGR(9), RGR(16..22) unchanged.
 *   XMIN, XMAX    in   x range of the window; the node at or west of each limit is kept.
 *   IXSKIP        in   keep every IXSKIP-th column from the western one kept (>= 1).
 *   YMIN, YMAX    in   y range, likewise from the south.
 *   IYSKIP        in   keep every IYSKIP-th row (>= 1).
 *   IERR          out  0 success; -1 bad names, byte rasters, a window beside the grid or
 *                      not in order, skips or cell sizes not positive, an output that is the
 *                      input, a missing ER Mapper data file, files that cannot be opened,
 *                      created, written or closed, or a row decoder failing; -11 a format the
 *                      import cannot read (compressed Geosoft grids, code 15 or outside
 *                      1..22, GXF stored by columns or GTYPE outside 0..4); -27 GXF without
 *                      "#GRID"; -28 text header lines ending early; -101 a column-stored
 *                      source shorter than its columns; -3000 a band-interleaved or BGD
 *                      source ending early; -1000 - J the file ends (or holds an unreadable
 *                      number) in source row J, counted in file order. After a failure once
 *                      rows were written, RGR(14), RGR(15) hold the running extremes.
 */
void ZORADID_CALL GRDRDG(const char* GNAME, int32_t GNAME_length, const char* GSNAME, int32_t GSNAME_length,
                         int32_t* IGR, float* RGR, const float* XMIN, const float* XMAX, const int32_t* IXSKIP,
                         const float* YMIN, const float* YMAX, const int32_t* IYSKIP, int32_t* IERR);

/*
 * Row access through a handle (LGRSFL, IDUN: in) that the caller opened and keeps open: on
 * Windows from _lopen or _lcreat, on Linux a file descriptor. Rows of at most 20480 cells;
 * the row length is IGR(14), the row count IGR(15) (the file geometry); RGR is not read.
 * IERR: 0 success; -1 when NLINE < 1, IGR(14) is negative or above 20480, a file call fails,
 * a write is short, or a row within 1..IGR(15) is not (wholly) in the file. A row beyond
 * IGR(15) that the file does not hold gives 0 and whatever the file held of it.
 *
 * GRDRDL: reads row NLINE (1 = northern) of a native grid file into ZARR[20480] (out).
 * GRDWRL: writes ZARR[20480] (in) as row NLINE of a native grid file opened for writing;
 *         the header and its statistics are not touched.
 */
void ZORADID_CALL GRDRDL(const int32_t* LGRSFL, const int32_t* IGR, const float* RGR, const int32_t* NLINE, float* ZARR,
                         int32_t* IERR);
void ZORADID_CALL GRDWRL(const int32_t* LGRSFL, const int32_t* IGR, const float* RGR, const int32_t* NLINE,
                         const float* ZARR, int32_t* IERR);

/*
 * DRVRDL: reads record NLINE of a derivative file: LINEX[20480] (out) the x slope codes,
 * LINEY[20480] (out) the y slope codes of the row. A file that begins with the 32-bit values
 * 2 and 0 has a 512-byte header before its records; a file of that header alone reads as
 * codes of 0.
 */
void ZORADID_CALL DRVRDL(const int32_t* IDUN, const int32_t* IGR, const float* RGR, const int32_t* NLINE,
                         int16_t* LINEX, int16_t* LINEY, int32_t* IERR);

/*
 * BYTRDL: reads line NLINE of a byte raster and delivers bands IX, IY, IZ (in) as pixel
 * values 0..255 in LINEX, LINEY, LINEZ[20480] (out); a band number outside 1..IGR(2) leaves
 * its output unchanged. IGR(1): 4 PCIDSK (IGR(5) interleave: 0 pixel, 1 line, 2 band, 3 band
 * files, the handle being the band's file and only LINEX written), 5 BIL, 6 BIP; IGR(4) the
 * offset of the first line. Any other code or interleave, or a BIL or BIP raster whose IGR(5)
 * gives samples of more than 8 bits, gives -1.
 */
void ZORADID_CALL BYTRDL(const int32_t* IDUN, const int32_t* IGR, const float* RGR, const int32_t* NLINE,
                         const int32_t* IX, const int32_t* IY, const int32_t* IZ, int16_t* LINEX, int16_t* LINEY,
                         int16_t* LINEZ, int32_t* IERR);

/* -- end of grid reading -- */

/* ---------------------------------------------------------------------------------------
 * Numerical and colour primitives
 * ------------------------------------------------------------------------------------- */

/*
 * Colours are single-precision reals 0..1 unless said otherwise. Tables are column-major and
 * numbered from 1, as hosts index them.
 *
 * User colour table: COLTAB is 4096 x 3 reals (all reds, then greens, then blues), NCOLTAB
 * the rows in use, spread evenly over the values 0..1. NCOLTAB 0 or below: no table (the
 * built-in scales apply); 1: that one colour; above 4096: 4096.
 *
 * Image style codes (ICOLGR, IPAL): 1 grey, 2 four-band (or the user table), 3 index
 * (eight-colour table scale, COLTAB rows 2..9), 4 slope shading, 5 and 6 colour with sun
 * shading, -5 the colours of 5 unshaded, 7 and 8 colour cube, 9 blue-white-red, -2 six-band
 * (or the user table), 12 grey; any other code takes the scale its absolute value selects.
 */

/*
 * CLCRGB: the colour of one value on the scale of an image style.
 *   RVAL     in   value: 0..1 on the scale (above 1 counts as 1); -1 up to 0 white; below -1
 *                 black; NaN white.
 *   GREYSC   in   shade -1..1, 0 unshaded; read by styles 5, 6, -5, -6 only.
 *   CONTR    in   contrast exponent of the shade, 1 none (within 0.01 of 1, or 0 or below,
 *                 also none).
 *   ICOLGR   in   image style code selecting the scale.
 *   NCOLTAB  in   rows of COLTAB in use.
 *   COLTAB   in   user colour table, 4096 x 3.
 *   RED, GREEN, BLUE  out  the colour, each 0..1.
 */
void ZORADID_CALL CLCRGB(const float* RVAL, const float* GREYSC, const float* CONTR, const int32_t* ICOLGR,
                         const int32_t* NCOLTAB, const float* COLTAB, float* RED, float* GREEN, float* BLUE);

/*
 * COLORMAP: the display palette of an image style.
 *   IPAL     in   palette kind (image style code). Generated colours N: 236 for 1, 2, 9, -2
 *                 (values I/237); 16 for 3 (COLDEF 1..16); 225 for 4 (grey sun shading of
 *                 15 x 15 slope pairs), 5 and 6 (15 shades x 15 colours, shade slow) and -5
 *                 (values (I-1)/224); 216 for 7 and 8 (colour cube); any other kind the
 *                 count passed in PALETTE_NUM_COLOURS, limited to 254 (values I/(N+1)).
 *   THETA    in   sun azimuth, degrees; kind 4 only.
 *   PHI      in   sun inclination above the horizon, degrees; kind 4 only. At 180 the
 *                 illumination is 0.
 *   COLDEF   in   256 packed colours, red + 256 green + 65536 blue; kind 3 only.
 *   NCOLTAB, COLTAB  in  user colour table, as for CLCRGB.
 *   PALETTE_NUM_COLOURS  in/out  in: N for a kind not listed; out: N + 2.
 *   COLOUR_RGB  out  256 x 3 integers 0..255 (all reds, greens, blues): row 1 white, row 2
 *                 black, colour I in row I + 2; rows beyond N + 2 untouched.
 */
void ZORADID_CALL COLORMAP(const int32_t* IPAL, const float* THETA, const float* PHI, const int32_t* COLDEF,
                           const int32_t* NCOLTAB, const float* COLTAB, int32_t* PALETTE_NUM_COLOURS,
                           int32_t* COLOUR_RGB);

/*
 * Colour models. RGBHSV/HSVRGB: the rotated RGB cube, V along the grey diagonal (0..sqrt 3),
 * H the polar angle in radians from the blue axis (blue 0, cyan pi/3, green 2pi/3, yellow pi,
 * red 4pi/3, magenta -pi/3), S the distance from the grey diagonal (at most sqrt(2/3)).
 * RGBHSL/HSLRGB: hue in sextants (red 0, yellow 1, green 2, cyan 3, blue 4, magenta 5 or -1),
 * saturation and lightness (V) 0..1.
 *
 * RGBHSV   RED, GREEN, BLUE in/out (written back clamped to 0..1); H, S, V out.
 * HSVRGB   H, S, V in; RED, GREEN, BLUE out, each clamped to 0..1.
 * RGBHSL   RED, GREEN, BLUE in (clamped copies are used); H, S, V out.
 * HSLRGB   H, S, V in; RED, GREEN, BLUE out, not clamped.
 */
void ZORADID_CALL RGBHSV(float* RED, float* GREEN, float* BLUE, float* H, float* S, float* V);
void ZORADID_CALL HSVRGB(const float* H, const float* S, const float* V, float* RED, float* GREEN, float* BLUE);
void ZORADID_CALL RGBHSL(const float* RED, const float* GREEN, const float* BLUE, float* H, float* S, float* V);
void ZORADID_CALL HSLRGB(const float* H, const float* S, const float* V, float* RED, float* GREEN, float* BLUE);

/*
 * Polygon kit. Logical results: true -1, false 0. Routines ending in 8 take double-precision
 * points, vertices and tolerances; the table is double in both and serves both.
 *
 * POLCOF: 5 x (n + 1) doubles for a polygon of n vertices. Edge column k: a regular edge holds
 * a, b, c of its line a x + b y + c = 0 ((a, b) the unit normal to the right of the edge) and
 * its y-range (min, max); a level edge (sine of its angle at most EPS and its ends at most EPS
 * apart in y) holds 0, 1, -(its start's y) and its x-range. Column |NCORN| + 1: x min, x max,
 * y min, y max.
 *
 * NCORN: in to CNVPOL, the vertex count, its sign choosing the inside (positive: the
 * interior; negative: the complement); out, and as the tests take it, +-(edges kept), 0 for
 * fewer than three edges of non-zero length. With NCORN 0 the table is not read and no point
 * is inside. EPS: the tolerance, in map units (and the slope threshold of CNVPOL).
 *
 * LOGTST(I)            true when I >= 0.
 * CNVPOL(NCORN, POLCOF, X, Y, EPS)   NCORN in/out; POLCOF out; X, Y in (|NCORN| vertices,
 *                      the polygon closed implicitly; a repeated first vertex is dropped).
 * INPOLY(S, T, NCORN, POLCOF, EPS)   is (S, T) inside? The box widened by EPS rejects; the
 *                      boundary band (ONPOLY) is inside; otherwise the nonzero winding rule.
 *                      Inverted for a negative NCORN.
 * ONPOLY(S, T, NCORN, POLCOF, EPS)   is (S, T) within EPS of an edge's line, within the
 *                      polygon's box and the edge's y-range (x-range for a level edge)?
 * DSTPOLY(NCORN, POLCOF, S, T)       distance from (S, T) to the nearest edge, inside and
 *                      outside alike; 0 for NCORN 0.
 * POLLIN(NFACE, POLCOF, EPS, S0, T0, S1, T1, NPTS, S, T)  the pieces of the segment from
 *                      (S0, T0) to (S1, T1) that are inside (outside for a negative NFACE),
 *                      as pairs of points (S(2j-1), T(2j-1))-(S(2j), T(2j)) ordered from the
 *                      start. NPTS out, even; S, T out, room for |NFACE| + 2 points each. A
 *                      segment shorter than EPS gives 0; one that touches a vertex from
 *                      outside gives a piece of zero length.
 */
int32_t ZORADID_CALL LOGTST(const int32_t* I);
void ZORADID_CALL CNVPOL(int32_t* NCORN, double* POLCOF, const float* X, const float* Y, const float* EPS);
void ZORADID_CALL CNVPOL8(int32_t* NCORN, double* POLCOF, const double* X, const double* Y, const double* EPS);
int32_t ZORADID_CALL INPOLY(const float* S, const float* T, const int32_t* NCORN, const double* POLCOF,
                            const float* EPS);
int32_t ZORADID_CALL INPOLY8(const double* S, const double* T, const int32_t* NCORN, const double* POLCOF,
                             const double* EPS);
int32_t ZORADID_CALL ONPOLY(const float* S, const float* T, const int32_t* NCORN, const double* POLCOF,
                            const float* EPS);
int32_t ZORADID_CALL ONPOLY8(const double* S, const double* T, const int32_t* NCORN, const double* POLCOF,
                             const double* EPS);
float ZORADID_CALL DSTPOLY(const int32_t* NCORN, const double* POLCOF, const float* S, const float* T);
double ZORADID_CALL DSTPOLY8(const int32_t* NCORN, const double* POLCOF, const double* S, const double* T);
void ZORADID_CALL POLLIN(const int32_t* NFACE, const double* POLCOF, const float* EPS, const float* S0, const float* T0,
                         const float* S1, const float* T1, int32_t* NPTS, float* S, float* T);
void ZORADID_CALL POLLIN8(const int32_t* NFACE, const double* POLCOF, const double* EPS, const double* S0,
                          const double* T0, const double* S1, const double* T1, int32_t* NPTS, double* S, double* T);

/*
 * Cubic spline, double precision. C is 4 x N (the four entries of a knot consecutive).
 *
 * CUBSPL(N, XNOT, C, IBCBEG, IBCEND): fits the interpolating cubic spline through
 *   (XNOT(i), C(1,i)), i = 1..N, XNOT strictly increasing. N in; XNOT in; C in/out: in, row 1
 *   the values, C(2,1) and C(2,N) the end data; out, C(2,i) the slope at knot i, C(3,i) and
 *   C(4,i) the second and third derivatives of piece i (i < N). IBCBEG, IBCEND in, the end
 *   codes: 0 (or below) not-a-knot, 1 the slope in C(2,.) given, 2 (or above) the second
 *   derivative in C(2,.) given. N < 2 writes nothing.
 * CUBVAL(KNOT, XKNOT, COEF, X1): the spline at X1, held at C(1,1) at or below the first knot
 *   and at C(1,KNOT) at or above the last. One knot gives its value, none 0.
 */
void ZORADID_CALL CUBSPL(const int32_t* N, const double* XNOT, double* C, const int32_t* IBCBEG, const int32_t* IBCEND);
double ZORADID_CALL CUBVAL(const int32_t* KNOT, const double* XKNOT, const double* COEF, const double* X1);

/*
 * Interval searches in XT(LXT), double precision. Each starts from the interval its previous
 * call found (a separate one for each routine), which changes only the time a search takes.
 *   XT, LXT, X  in;  LEFT, MFLAG  out.
 * INTERV, XT nondecreasing: X < XT(1) gives LEFT 1, MFLAG -1; X >= XT(LXT) gives LXT, 1;
 *   otherwise the largest LEFT with XT(LEFT) <= X, MFLAG 0.
 * RINTERV, XT nonincreasing: X >= XT(1) gives LEFT 1, MFLAG -1; X < XT(LXT) gives LXT, 1;
 *   otherwise XT(LEFT+1) <= X < XT(LEFT), MFLAG 0.
 * LXT below 1 gives LEFT 1, MFLAG -1.
 */
void ZORADID_CALL INTERV(const double* XT, const int32_t* LXT, const double* X, int32_t* LEFT, int32_t* MFLAG);
void ZORADID_CALL RINTERV(const double* XT, const int32_t* LXT, const double* X, int32_t* LEFT, int32_t* MFLAG);

/*
 * Tension spline, double precision. Y is 3 x N (the three entries of a point consecutive).
 *
 * TCUBSPL(N, X, Y, SLP1, SLPN, ISLPSW, SIGMA, IERR): fits the interpolating spline under
 *   tension through (X(i), Y(1,i)). N, X in (X strictly increasing); Y in/out: row 1 the
 *   values (unchanged), out row 2 the second derivatives and Y(3,1) the tension in use,
 *   |SIGMA| (N - 1) / (X(N) - X(1)); SLP1, SLPN in, the end slopes; ISLPSW in: 0 both slopes
 *   given, 1 SLP1 given and the end slope estimated, 2 the start slope estimated and SLPN
 *   given, 3 both estimated; SIGMA in, the tension factor (0 the cubic spline; large, the
 *   polygon through the points). IERR out: 0, 1 N at most 1 (Y untouched), 2 abscissae not
 *   strictly increasing (Y partly written, not to be evaluated).
 * TCUBVAL(N, X, Y, T): the spline fitted by TCUBSPL at T; beyond the ends the end intervals
 *   continue.
 */
void ZORADID_CALL TCUBSPL(const int32_t* N, const double* X, double* Y, const double* SLP1, const double* SLPN,
                          const int32_t* ISLPSW, const double* SIGMA, int32_t* IERR);
double ZORADID_CALL TCUBVAL(const int32_t* N, const double* X, const double* Y, const double* T);

/* -- end of primitives -- */

/* ---------------------------------------------------------------------------------------
 * Grid writing
 * ------------------------------------------------------------------------------------- */

/*
 * GRDWRG: exports a window of up to three native grids in one output format.
 *   OUTPUT_GRID_FILE  in  output name, to its first NUL; the text before the first "." of
 *                         its last part is the stem, and the format's extension is added.
 *   OUTPUT_GRID_FORMAT in 1 ER Mapper (stem.ers and the data file "stem"), 2 Geosoft grid
 *                         (.grd), 3 GXF (.gxf), 4 one-line header text grid (.grd), 5 BIL
 *                         companions and an empty .bil, 6 RGB TIFF companions and a .tif
 *                         holding its header, 7 encoded text grid (.grd), 8 record binary
 *                         grid (.gdd), 9 ArcInfo ASCII grid (.asc), 10 XYZ points (.xyz),
 *                         11 BMP companions (.hdr, .tab, .clr, .bmpw), 12 VRML scene ("stem.").
 *   OUTPUT_INTENSITY  in  1 sun-shading intensities 0..1 only; 2 values, then the
 *                         intensities into stem.shd; any other value: values only.
 *   OUTPUT_XMIN, OUTPUT_XMAX, OUTPUT_YMIN, OUTPUT_YMAX  in  nodes of the western, eastern,
 *                         southern and northern output columns and rows.
 *   OUTPUT_DX, OUTPUT_DY in output spacings. Consecutive output cells take consecutive input
 *                         columns, so OUTPUT_DX must equal the input grids' column spacing.
 *   OUTPUT_NX, OUTPUT_NY in output columns and rows.
 *   OUTPUT_ZMIN, OUTPUT_ZMAX in value range written into the headers.
 *   OUTPUT_ZNULL      in/out value of cells without data; code 2 sets it to -1.0E32.
 *   IMAGE_CLIP_NULL   in  nonzero: XYZ rows leave cells without data out.
 *   GRDNAMS, DRVNAMS  in  names of the native grids and derivative files of slots 1..3,
 *                         each followed by a carriage return.
 *   GRDSEL(0:3)       in  GRDSEL(k) > 0: slot k is used.
 *   IMAGE_HANDLE(0:3), DERIV_HANDLE(0:3) out  after a completed pass, IMAGE_HANDLE(k) is 1
 *                         for each used slot, DERIV_HANDLE(k) too after an intensity pass or
 *                         under image styles 4, 5 and 12; other entries are untouched.
 *   FIRST_GRID        in  primary slot: of image style 6, and whose IGR(5) selects the ER
 *                         Mapper cell type (2 bytes, 1 16-bit signed, else 32-bit reals).
 *   IMAGE_STYLE       in  image style; 6 takes heights from the other grids where the primary
 *                         one has values; palette kind of the VRML scene.
 *   REVERSE_COLOUR, SUN_AZIMUTH, SUN_INCLINATION, NCOLTAB, COLTAB(4096,3), GRID_MINIMUM,
 *   GRID_MAXIMUM, PLOT_SCALE, CURRENT_PALETTE, EQUALISE_HISTOGRAM, DZ_HIST(0:4),
 *   HIST_VAL(4096,0:4)  in  VRML colours: colour index (value - GRID_MINIMUM) / DZ_HIST(0),
 *                         equalised through column 0 of HIST_VAL when EQUALISE_HISTOGRAM is 2,
 *                         reversed when REVERSE_COLOUR is 2; labels 5 % of PLOT_SCALE. The sun
 *                         also shades the intensities.
 *   IMAGE_BASE_OFFSET(3) in added to every value of slot k.
 *   PROJECTION_ZONE   in  UTM zone 1..60 (codes 1, 5, 11).
 *   PROJSTR           in  projection clause copied into the .tab of codes 5, 6, 11.
 *   OUTPUT_UNIX_GRID  in  bit 0 set: ER Mapper cells most significant byte first.
 *   IGR(15,3), RGR(22,3) in descriptors of the three slots (as GRDRDH gives them for the
 *                         native grid files).
 *   GRID_VIEW(4)      in  elements 3 and 4: southern and northern y of rows that get values.
 *   LAYOUT_BMP_NUMPALETTE(0:64), LAYOUT_BMP_PALETTE(0:256,0:3,0:64) in  table 1 with its
 *                         count goes to the .clr of codes 5, 6, 11.
 *   SUN_SX(0:63)      in  sine of the slope of each slope index.
 *   I2BUFF, IMAGE_RBUFF  work storage of the caller; not used.
 *   PALETTE_NUM_COLOURS, COLOUR_RGB(256,3) in/out  display palette, rebuilt for the VRML
 *                         scene when IMAGE_STYLE is 6 or differs from CURRENT_PALETTE.
 *   COLDEF(3,256)     in  packed colours of the palette of style 3.
 *   IERR              out 0; -1 a blank name, a code outside 1..12, an output that is one of
 *                         the inputs, a file that cannot be opened, read, created, written or
 *                         closed; -1001 zone outside 1..60 for codes 1, 5, 11; -1002 code 9 with
 *                         OUTPUT_DX other than OUTPUT_DY, code 7 beyond 9999 columns or rows,
 *                         code 6 beyond 65535 columns or rows or 2 GiB, code 2 beyond
 *                         2147483647 values (the count its header holds). On failure the files of
 *                         the failing pass are removed.
 */
void ZORADID_CALL
GRDWRG(const char* OUTPUT_GRID_FILE, int32_t OUTPUT_GRID_FILE_length, const int32_t* OUTPUT_GRID_FORMAT,
       const int32_t* OUTPUT_INTENSITY, const float* OUTPUT_XMIN, const float* OUTPUT_XMAX, const float* OUTPUT_YMIN,
       const float* OUTPUT_YMAX, const float* OUTPUT_DX, const float* OUTPUT_DY, const int32_t* OUTPUT_NX,
       const int32_t* OUTPUT_NY, const float* OUTPUT_ZMIN, const float* OUTPUT_ZMAX, float* OUTPUT_ZNULL,
       const int32_t* IMAGE_CLIP_NULL, const char* GRDNAMS, int32_t GRDNAMS_length, const char* DRVNAMS,
       int32_t DRVNAMS_length, const int32_t* GRDSEL, int32_t* IMAGE_HANDLE, int32_t* DERIV_HANDLE,
       const int32_t* FIRST_GRID, const int32_t* IMAGE_STYLE, const int32_t* REVERSE_COLOUR, const float* SUN_AZIMUTH,
       const float* SUN_INCLINATION, const int32_t* NCOLTAB, const float* COLTAB, const float* GRID_MINIMUM,
       const float* GRID_MAXIMUM, const float* PLOT_SCALE, const int32_t* CURRENT_PALETTE,
       const int32_t* EQUALISE_HISTOGRAM, const float* DZ_HIST, const int32_t* HIST_VAL, const float* IMAGE_BASE_OFFSET,
       const int32_t* PROJECTION_ZONE, const char* PROJSTR, int32_t PROJSTR_length, const int32_t* OUTPUT_UNIX_GRID,
       const int32_t* IGR, const float* RGR, const float* GRID_VIEW, const int32_t* LAYOUT_BMP_NUMPALETTE,
       const int32_t* LAYOUT_BMP_PALETTE, const float* SUN_SX, int16_t* I2BUFF, float* IMAGE_RBUFF,
       int32_t* PALETTE_NUM_COLOURS, int32_t* COLOUR_RGB, const int32_t* COLDEF, int32_t* IERR);

/*
 * GEOOUT, GEOSOFT_OUT: a whole grid as a Geosoft binary grid of 32-bit floats.
 * GEOOUTI2, GEOSOFT_OUTI2: the same of 16-bit signed integers (no ZS argument).
 *   IGRID   in  0: G row by row, row 1 (southern) first; -1: G with its rows in reverse
 *               order; -2 or less: G column by column; > 0: handle of an open file holding
 *               the rows from byte 0 (16-bit pair with IDIR -1: column by column from byte 0).
 *               The file stays open; values it does not hold are null.
 *   OUTFIL  in  name: the text before a NUL at its second position or later, else to its last
 *               non-blank character; "outfile.grd" when that is at most one character.
 *   ZS      in  not read.
 *   NC, NR  in  columns and rows.
 *   G(NC*NR) or IG(NC*NR)  in  the values.
 *   XO, YO, DELX, DELY  in  node of column 1 and row 1, spacings (double in GEOSOFT_OUT*).
 *   IGLOG   in  2: e^v; 3: e^(v-1) above 1, -e^(-v-1) below -1, v between; else none. 16-bit
 *               results are held to -32766..32767.
 *   IDIR    in  1: row 1 stored first (KX 1); other: stored last (KX -2).
 *   DVAL    in  values equal to it become the null (-1.0E32; 16-bit: -32767).
 *   DATMIN, DATMAX out  extremes of the values written, also in the header; 1.0E7 and -1.0E7
 *               when every value is null.
 * No status: when the file cannot be created or written, nothing is left and DATMIN, DATMAX
 * keep their values.
 */
void ZORADID_CALL GEOOUT(const int32_t* IGRID, const char* OUTFIL, int32_t OUTFIL_length, const float* ZS,
                         const int32_t* NC, const int32_t* NR, const float* G, const float* XO, const float* YO,
                         const float* DELX, const float* DELY, const int32_t* IGLOG, const int32_t* IDIR,
                         const float* DVAL, float* DATMIN, float* DATMAX);
void ZORADID_CALL GEOSOFT_OUT(const int32_t* IGRID, const char* OUTFIL, int32_t OUTFIL_length, const float* ZS,
                              const int32_t* NC, const int32_t* NR, const float* G, const double* XO, const double* YO,
                              const double* DELX, const double* DELY, const int32_t* IGLOG, const int32_t* IDIR,
                              const float* DVAL, float* DATMIN, float* DATMAX);
void ZORADID_CALL GEOOUTI2(const int32_t* IGRID, const char* OUTFIL, int32_t OUTFIL_length, const int32_t* NC,
                           const int32_t* NR, const int16_t* IG, const float* XO, const float* YO, const float* DELX,
                           const float* DELY, const int32_t* IGLOG, const int32_t* IDIR, const int16_t* DVAL,
                           float* DATMIN, float* DATMAX);
void ZORADID_CALL GEOSOFT_OUTI2(const int32_t* IGRID, const char* OUTFIL, int32_t OUTFIL_length, const int32_t* NC,
                                const int32_t* NR, const int16_t* IG, const double* XO, const double* YO,
                                const double* DELX, const double* DELY, const int32_t* IGLOG, const int32_t* IDIR,
                                const int16_t* DVAL, float* DATMIN, float* DATMAX);

/* -- end of grid writing -- */

/* ---------------------------------------------------------------------------------------
 * Grid analysis and imaging
 * ------------------------------------------------------------------------------------- */

/*
 * GRD2BMP: renders a native grid file into a new BMP file through a display palette.
 *   GSNAME    in   grid file; blank or NUL-first is refused.
 *   BMPNAME   in   BMP file to create (replaced if it exists).
 *   IGR, RGR  in   descriptor: IGR(1) format code (byte rasters 4, 5, 6 refused), IGR(8),
 *                  IGR(9) columns and rows, RGR(7) null, RGR(14..15) display range.
 *                  IGR(13) in/out: bitmap width wanted (cells repeated or thinned), 0 after.
 *   HSTEQU    in   |2| equalised through CELL, |3| logarithmic, else linear; < 0 reversed.
 *   CELL      in   4096 equalisation entries 1..4096 (made by GRDCUMHST).
 *   NUMPAL    in   palette rows in use, 3..256; COLPAL in 256 x 3 display palette (0..255).
 *   COLDEPTH  in   24: 24-bit file; otherwise 8-bit with NUMPAL palette entries.
 *   IERR      out  0 done; -1 refused (names, raster, RGR(14) > RGR(15), NUMPAL, a file
 *                  over 2 GiB or rows over 64 MiB, BMPNAME naming the grid) or a file that
 *                  failed or was short.
 * North is up; cells without data are white (entry 0 in 8-bit files).
 */
void ZORADID_CALL GRD2BMP(const char* GSNAME, int32_t GSNAME_length, const char* BMPNAME, int32_t BMPNAME_length,
                          int32_t* IGR, const float* RGR, const int32_t* HSTEQU, const int32_t* CELL,
                          const int32_t* NUMPAL, const int32_t* COLPAL, const int32_t* COLDEPTH, int32_t* IERR);

/*
 * GRDHST: histogram of a native grid over its display range, from at most 513 x 513 nodes.
 *   GSNAME  in      grid file; IGR in: IGR(1), IGR(5), IGR(8), IGR(9).
 *   RGR     in/out  reads RGR(7), RGR(10..11); RGR(14..15) the display range: used when
 *                   RGR(14) < RGR(15), else started from the data range RGR(10..11) and
 *                   narrowed so that about HCLIP percent of the values lie beyond each end.
 *   HCLIP   in      percentage clipped at each end while narrowing.
 *   CELL    out     4096 bins of the final range.
 *   IERR    out     0; -1 name, byte raster, compressed grid, unusable range or failed file;
 *                   -2 fewer than 2 columns or rows.
 */
void ZORADID_CALL GRDHST(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, float* RGR, const float* HCLIP,
                         int32_t* CELL, int32_t* IERR);

/*
 * GRDCUMHST: as GRDHST with its own narrowing, and the equalisation table.
 *   CUMCELL out     4096 non-decreasing entries 1..4096 from the cumulative histogram
 *                   (unchanged when no value lies in the range).
 */
void ZORADID_CALL GRDCUMHST(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, float* RGR,
                            const float* HCLIP, int32_t* CELL, int32_t* CUMCELL, int32_t* IERR);

/*
 * GRDSTAT: statistics of every value of a native grid (values <= -1.0E30 and NaN are nulls).
 *   GSNAME in; IGR in: IGR(1), IGR(5), IGR(8), IGR(9).
 *   RGR    out  RGR(10..13) = ZMIN, ZMAX, ZMEAN, ZSTD.
 *   ZMIN, ZMAX, ZMEAN, ZSTD out: extremes, mean, population standard deviation (-1.0E32 each
 *          when there is no value); sums in double precision.
 *   NDAT, NNULL out: counts of values and of nulls.
 *   IERR   out  0; -1 name, byte raster, compressed grid, or a file that failed or was short
 *          (the other arguments then stay as they were).
 */
void ZORADID_CALL GRDSTAT(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, float* RGR, float* ZMIN,
                          float* ZMAX, float* ZMEAN, float* ZSTD, int32_t* NDAT, int32_t* NNULL, int32_t* IERR);

/*
 * GRDDRV: writes the derivative file of a native grid: its header with ES 2, SF 0, NE doubled
 * and DE halved, then per stored row NX 16-bit x slope codes and NX 16-bit y slope codes
 * (0 no slope, 1..255, 129 flat; falling as the slope rises east / towards the previous row).
 *   GSNAME in; IGR in: IGR(1) (byte rasters 4, 5, 6: nothing made, IERR 0), IGR(8), IGR(9);
 *   RGR    in: RGR(5), RGR(6) cell sizes, RGR(7) null.
 *   DSNAME in  derivative file to create; a grid without any slope gives the header alone.
 *   IERR   out 0; -1 name, DSNAME naming the grid, or a file that failed or was short.
 */
void ZORADID_CALL GRDDRV(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, const float* RGR,
                         const char* DSNAME, int32_t DSNAME_length, int32_t* IERR);

/*
 * GRDSUN2BMP: renders a native grid with its derivative file (GRDDRV) into a new BMP file,
 * hue from the value over RGR(14) < RGR(15), brightness from the sun. One pixel per cell.
 *   GSNAME, DSNAME, BMPNAME in  grid, derivative file, BMP file to create.
 *   IGR, RGR   in   IGR(1), IGR(8), IGR(9), RGR(7), RGR(14..15).
 *   COLDPT     in   8: 8-bit file whose pixels index a 15 x 15 shaded palette (entries
 *                   1..225 = 15 shade bands x 15 colour bands); otherwise 24-bit.
 *   INVCOL     in   2 reverses the colour index and the slopes.
 *   HSTEQU     in   2 equalised through CELL (4096 entries), |3| logarithmic, else linear.
 *   NUMPAL, COLPAL in  palette of an 8-bit file (1..256 rows of a 256 x 3 array).
 *   T1, T2, T3, CMIN, CMAX in  sun vector from the sun's azimuth A (clockwise from north)
 *                   and inclination E above the horizon: T1 = sin A cos E (east), T2 = cos A
 *                   cos E (north), T3 = sin E, CMIN = -cos E, CMAX = 1.
 *   SUN_SX     in   SUN_SX(0:63): the sine of the slope of each slope index (slope code div 4);
 *                   SUN_SX(k) = sin((k - 31.5) pi / 64) fits the codes of GRDDRV.
 *   IERR       out  0; -1 names, byte raster, empty or reversed range, NUMPAL, BMPNAME naming
 *                   an input, or a file that failed or was short.
 * Cells without value or slope are white (entry 0 in 8-bit files). For an 8-bit file the
 * palette holds the shaded colours in rows 2..226: the rows 3..227 of COLORMAP kind 5 moved up
 * by one, row 1 white, NUMPAL 226.
 */
void ZORADID_CALL GRDSUN2BMP(const char* GSNAME, int32_t GSNAME_length, const char* DSNAME, int32_t DSNAME_length,
                             const char* BMPNAME, int32_t BMPNAME_length, const int32_t* IGR, const float* RGR,
                             const int32_t* COLDPT, const int32_t* INVCOL, const int32_t* HSTEQU, const int32_t* CELL,
                             const int32_t* NUMPAL, const int32_t* COLPAL, const float* T1, const float* T2,
                             const float* T3, const float* CMIN, const float* CMAX, const float* SUN_SX, int32_t* IERR);

/*
 * GRD2BMPCOLTAB: renders a native grid into a new 24-bit BMP file through a user colour table.
 *   GSNAME, BMPNAME in; IGR, RGR in as GRD2BMP (no requested width); RGR(14) < RGR(15).
 *   HSTEQU, CELL in as GRD2BMP.
 *   NUMPAL, COLPAL in  display palette (3..256 rows), used when NCOLTAB <= 0.
 *   NCOLTAB in  rows of COLTAB in use, 2..4096; COLTAB in 4096 x 3 reals 0..1, interpolated.
 *   IERR   out  0; -1 names, byte raster, range, NCOLTAB 1 or above 4096, NUMPAL, BMPNAME
 *               naming the grid, or a file that failed or was short.
 */
void ZORADID_CALL GRD2BMPCOLTAB(const char* GSNAME, int32_t GSNAME_length, const char* BMPNAME, int32_t BMPNAME_length,
                                const int32_t* IGR, const float* RGR, const int32_t* HSTEQU, const int32_t* CELL,
                                const int32_t* NUMPAL, const int32_t* COLPAL, const int32_t* NCOLTAB,
                                const float* COLTAB, int32_t* IERR);

/*
 * RAS2BMP: renders a window of an 8-bit raster (PCIDSK, ESRI BIL or BIP, ER Mapper 8-bit)
 * into a new file.
 *   ITYPE    in      0: a BMP file, bottom row first; otherwise headerless rows from the top,
 *                    three band lines of NX bytes each (four for a four-band ER Mapper raster
 *                    with ITYPE 1); lines a style does not fill are 0.
 *   GNAME    in      raster file; GSNAME in file to create; each up to a NUL or its last
 *                    non-blank character.
 *   IGR, RGR, PIXSTR in  descriptor from GRDRDH; IGR(10..13) bands shown (1, 2, 3 when
 *                    IGR(10) <= 0); PIXSTR 16 texts of 512 characters, PIXSTR(b) characters
 *                    65..128 name PCIDSK band files; PIXSTR_length is not used.
 *   XMIN, XMAX, YMIN, YMAX in  window in map units.
 *   IXSKIP, IYSKIP in/out  steps between columns and rows, adjusted to 1..max(1, N div 5).
 *   NBAND    in      1: band IGR(10) through the CLRMAP palette; else three bands, four when > 3.
 *   HSTEQU   in      2: three-band samples through CLRMAP(0:256, 0:4) columns 1..4.
 *   COLDPT   in      8 or 24 for three bands (8: 6 x 6 x 6 cube index into COLRGB).
 *   REVCOL   in      2: channels reversed (255 - v).
 *   NUMCOL   in      palette entries of an 8-bit BMP, 1..256; COLRGB in (0:256, 0:3).
 *   IERR     out     0; -1 names, raster not of 8-bit samples, window outside or reversed,
 *                    band outside 1..N, depth, NUMCOL, output naming an input, or a file that
 *                    failed or was short.
 */
void ZORADID_CALL RAS2BMP(const int32_t* ITYPE, const char* GNAME, int32_t GNAME_length, const char* GSNAME,
                          int32_t GSNAME_length, const int32_t* IGR, const float* RGR, const char* PIXSTR,
                          int32_t PIXSTR_length, const float* XMIN, const float* XMAX, int32_t* IXSKIP,
                          const float* YMIN, const float* YMAX, int32_t* IYSKIP, const int32_t* NBAND,
                          const int32_t* HSTEQU, const int32_t* CLRMAP, const int32_t* COLDPT, const int32_t* REVCOL,
                          const int32_t* NUMCOL, const int32_t* COLRGB, int32_t* IERR);

/*
 * RASHST: histograms of the selected bands of an 8-bit raster window, from at most 513 x 513
 * pixels.
 *   GSNAME   in   raster file (not opened for PCIDSK band files).
 *   IGR, RGR, PIXSTR in  descriptor; IGR(10..12) bands of channels 1..3 (1, 2, 3 when
 *                 IGR(10) <= 0), IGR(13) 0 or the band of channel 4 (not for PCIDSK); PIXSTR
 *                 16 texts of 512 characters, PIXSTR_length not used.
 *   CELL     out  4096 x 4: CELL(v + 1, k) counts byte v in channel k; values 0 and 255 are 0.
 *   XMIN, XMAX, YMIN, YMAX in  window; an empty or reversed one means the whole raster.
 *   IERR     out  0; -1 name, raster not of 8-bit samples, band, or a file that failed or was
 *                 short; -2 a window of fewer than 2 columns or rows.
 */
void ZORADID_CALL RASHST(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, const float* RGR,
                         const char* PIXSTR, int32_t PIXSTR_length, int32_t* CELL, const float* XMIN, const float* XMAX,
                         const float* YMIN, const float* YMAX, int32_t* IERR);

/*
 * MRGBMP: merges up to 64 layout bitmaps into a new 24-bit BMP file, each placed at its map
 * position; white is transparent and the first layout listed wins where several paint.
 *   OUTPUT_NX, OUTPUT_NY in  pixels and rows; OUTPUT_DY, OUTPUT_XMIN, OUTPUT_YMAX in row
 *                height, west and north edges; BMPWID in bytes per output row.
 *   LAYOUT_BMP_LIMITS(0:6, 0:64) in  1 west edge, 3 south, 4 north, 5 pixel width, 6 height.
 *   LAYOUT_BMP_SIZE(0:2, 0:64) in  1 pixels per row, 2 rows.
 *   LAYOUT_BMP_NBHDR, LAYOUT_BMP_RASWID, LAYOUT_BMP_NBAND (0:64) in  offset of the southern
 *                row, bytes per row, 1 for 8-bit layouts (else 24-bit).
 *   LAYOUT_BMP_UNIT(0:64) out  0 for every layout on return.
 *   IMAGE_ROW(0:NUMBER_OF_BMPS) in/out  source row of each layout in the row built last.
 *   NUMBER_OF_BMPS in 0..64.  COLOUR_RAS(0:256, 0:3) in grey of a byte (column 1) when
 *                IFORM is 4, 5 or 6; LAYOUT_BMP_PALETTE(0:256, 0:3, 0:64) in otherwise.
 *   COLOUR_DISPLAY in  0 draws 24-bit layouts in grey.
 *   DISPLAY_XOFF, HP_RTL_DX in  origin and width of output pixels; HP_RTL_XPOS in/out scratch.
 *   LAYOUT_BMP in  layout names, each followed by a carriage return; BMPNAME in output file.
 *   IERR       out  written only on failure: -1 (a layout that cannot be opened or read, a
 *                   count out of range, BMPNAME naming a layout, a file over 2 GiB, rows
 *                   without a pixel or a byte, an output or layout row over 64 MiB).
 *   INVVID, OUTPUT_DX, OUTPUT_XMAX, OUTPUT_YMIN, LAYOUT_BMP_IND_PALETTE, COLOUR_RGB: not read.
 */
void ZORADID_CALL MRGBMP(const int32_t* INVVID, const int32_t* OUTPUT_NX, const int32_t* OUTPUT_NY,
                         const float* OUTPUT_DX, const float* OUTPUT_DY, const float* OUTPUT_XMIN,
                         const float* OUTPUT_XMAX, const float* OUTPUT_YMIN, const float* OUTPUT_YMAX,
                         const float* LAYOUT_BMP_LIMITS, const int32_t* LAYOUT_BMP_SIZE,
                         const int32_t* LAYOUT_BMP_NBHDR, const int32_t* LAYOUT_BMP_IND_PALETTE,
                         const int32_t* LAYOUT_BMP_RASWID, const int32_t* LAYOUT_BMP_NBAND, int32_t* LAYOUT_BMP_UNIT,
                         int32_t* IMAGE_ROW, const int32_t* NUMBER_OF_BMPS, const int32_t* BMPWID,
                         const int32_t* COLOUR_RAS, const int32_t* COLOUR_RGB, const int32_t* LAYOUT_BMP_PALETTE,
                         const int32_t* COLOUR_DISPLAY, const float* DISPLAY_XOFF, const float* HP_RTL_DX,
                         int32_t* HP_RTL_XPOS, const int32_t* IFORM, const char* LAYOUT_BMP, int32_t LAYOUT_BMP_length,
                         const char* BMPNAME, int32_t BMPNAME_length, int32_t* IERR);

/*
 * GRDVAL: grid values at points: biquadratic interpolation over the 3 x 3 nodes around the
 * nearest node, or, when some of them hold no data, the first of a fixed list of lower-order
 * fallbacks that applies (a node, a line, a plane, a bilinear surface).
 *   IACT      in   0: read the native grid file GSNAME; otherwise the array GARR.
 *   GSNAME    in   grid file; blank or NUL-first is refused (also when IACT is not 0).
 *   IGR, RGR  in   file geometry: IGR(14), IGR(15) columns and rows, IGR(6) -2 when the first
 *                  stored row is the northern one, RGR(17..22) node extents and cell sizes;
 *                  IGR(1) 4, 5, 6 (byte rasters) are refused.
 *   GARR      in   IGR(14) x IGR(15) values in stored row order (read when IACT is not 0).
 *   NVAL      in   |NVAL| points; negative: interpolate the base-10 logarithms (values <= 0
 *                  count as 1.0E-8) and return 10 raised to the result.
 *   XPOS, YPOS in  |NVAL| coordinates each.
 *   ZVAL      out  |NVAL| values; -1.0E32 for a point more than half a cell outside the
 *                  grid, whose nearest node has no data, or where no fallback applies.
 *   IERR      out  0; -1 for a refused name (ZVAL untouched), a byte raster, a grid without
 *                  nodes, or a file that cannot be opened or is shorter than the grid (ZVAL
 *                  null throughout).
 * Nodes below -1.0E30 have no data. A point within 0.001 cell of a node takes its value.
 */
void ZORADID_CALL GRDVAL(const int32_t* IACT, const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR,
                         const float* RGR, const float* GARR, const int32_t* NVAL, const float* XPOS, const float* YPOS,
                         float* ZVAL, int32_t* IERR);

/*
 * BICUBIC_GRID_INTERPOLATION: grid values at points by cubic convolution (kernel parameter
 * -0.75) over the 4 x 4 nodes around each point; nodes without data take neighbouring values.
 *   IACT, GSNAME, IGR, RGR in  as GRDVAL (IGR(1) is not looked at).
 *   NX, NY    in   columns and rows of GARR; must equal IGR(14), IGR(15).
 *   GARR      in   NX x NY values in stored row order (read when IACT is not 0).
 *   NUMPTS    in   number of points; XPOS, YPOS in: their coordinates.
 *   ZVAL      out  NUMPTS values, -1.0E32 outside or where the nearest node has no data.
 *   IERR      in/out  left as the caller set it on success; -1 for a refused name, NX or NY
 *                  differing from the descriptor (ZVAL untouched in both), or a file that
 *                  cannot be opened or is shorter than the grid (ZVAL null throughout).
 */
void ZORADID_CALL BICUBIC_GRID_INTERPOLATION(const int32_t* IACT, const char* GSNAME, int32_t GSNAME_length,
                                             const int32_t* IGR, const float* RGR, const int32_t* NX, const int32_t* NY,
                                             const float* GARR, const int32_t* NUMPTS, const float* XPOS,
                                             const float* YPOS, float* ZVAL, int32_t* IERR);

/*
 * GRDSUB: copies a window of a native grid file into a new native grid file, which keeps the
 * input's orientation code and row order.
 *   GSNAME    in   input grid; DSNAME in: output grid (created or replaced; naming the input
 *                  is refused).
 *   IGR, RGR  in   descriptor of the input in both geometries: IGR(14), IGR(15) its size,
 *                  IGR(6) orientation, RGR(1..6) extents and cell sizes, RGR(7) null value.
 *   XMIN, XMAX, YMIN, YMAX in/out  the window; an edge takes the node at or below it, and an
 *                  upper edge within 0.001 cell of the last node takes that node. Unless
 *                  XMIN < XMAX and YMIN <= YMAX, each axis whose minimum is not below its
 *                  maximum is taken from the extent of the nodes above -1.0E30 and written
 *                  back (XMIN < XMAX with YMIN = YMAX is a window one row high).
 *   IERR      out  0; -1 for an empty or blank name, a window under 5 columns or 5 rows (no
 *                  output), an input that cannot be read or is short, or a failed write.
 * The header's NVPTS, IZMIN, IZMAX describe the values written (unless all are alike).
 */
void ZORADID_CALL GRDSUB(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, const float* RGR,
                         const char* DSNAME, int32_t DSNAME_length, float* XMIN, float* XMAX, float* YMIN, float* YMAX,
                         int32_t* IERR);

/*
 * GRDRESAMP: as GRDSUB with new cell sizes DX, DY (in); when either differs from RGR(5),
 * RGR(6) the window's node count times the old cell size over the new gives the output's
 * size, and each new node is interpolated as by GRDVAL (reading the file geometry).
 *   IERR      out  as GRDSUB; also -1, creating nothing, when DX, DY, RGR(5) or RGR(6) is
 *                  not finite and above 0, the output would have no column or no row, or
 *                  more than 1048576 columns or more than 1048576 rows, or a byte raster
 *                  (IGR(1) 4, 5, 6) would be resampled.
 */
void ZORADID_CALL GRDRESAMP(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, const float* RGR,
                            const char* DSNAME, int32_t DSNAME_length, float* XMIN, float* XMAX, const float* DX,
                            float* YMIN, float* YMAX, const float* DY, int32_t* IERR);

/*
 * GRDMSK: sets to RGR(7) the nodes of a native grid file that lie outside (MSKINT 1) or
 * inside (MSKINT 2) a polygon, in place; other modes change nothing. Only changed rows are
 * rewritten; the header, its statistics included, is left as it was.
 *   GSNAME    in   grid file, opened for reading and writing.
 *   IGR, RGR  in   current geometry: IGR(8), IGR(9), IGR(6) (1: first row southern, else
 *                  northern), RGR(1), RGR(3), RGR(5), RGR(6), RGR(7) null value.
 *   MSKINT, NCORN in  mode, and the signed edge count as CNVPOL returned it.
 *   POLCOF    in   5 x (|NCORN| + 1) coefficient table made by CNVPOL.
 *   EPS       in   tolerance of INPOLY (a node within it of the boundary counts as inside).
 *   IERR      out  0; -1 for a blank name, a file that cannot be opened for writing or is
 *                  shorter than the grid, or a failed write.
 * Nodes at or below RGR(7) are neither tested nor changed.
 */
void ZORADID_CALL GRDMSK(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, const float* RGR,
                         const int32_t* MSKINT, const int32_t* NCORN, const double* POLCOF, const float* EPS,
                         int32_t* IERR);

/*
 * GRDMODIFY: rewrites the cell sizes and origin in the header of a native grid file: DE = DX,
 * DV = DY, X0 = XMIN, Y0 = YMIN (all double, in); nothing else changes.
 *   IERR      out  0; -1 for a blank name, a file that cannot be opened for writing or is
 *                  shorter than its 512-byte header, or a failed write.
 */
void ZORADID_CALL GRDMODIFY(const char* GSNAME, int32_t GSNAME_length, const double* XMIN, const double* DX,
                            const double* YMIN, const double* DY, int32_t* IERR);

/*
 * IMG2BMP: fills the pixel rows of an existing BMP file (headers and palette written by the
 * caller; the pixel offset is read from byte 10) from up to four native grids and the
 * derivative files of the first three. Output cell K (1..NX) of output row n takes grid g's
 * column (K - 1) IXSKP + IMGIOFF(g) + 1 and row IMGJOFF(g) + 1 + (n - 1) IYSKP, n = NY..1 in
 * file order (the bottom row first); rows are NX cells of 1 byte (COLDPT 8, NBAND 1 or
 * IMGSTY 3) or 3 bytes (blue, green, red), padded with 0 to a multiple of 4.
 *   IMGSTY    in  3 class table CELL(., 4); 4 slope shading from the derivative files; 5, 12
 *                 colour with sun shading; 6 drape (grid 1 coloured, grid 4 shading); 7
 *                 ternary (grids 1, 2, 3 red, green, blue; grid 4 brightness); any other: one
 *                 colour scale. In styles 3, 4, 5, 12 and the single scale grids 1..3 are laid
 *                 over each other, the lowest-numbered grid with a value deciding a cell.
 *   INTERSECTDRAPE in  style 6 at 24 bits: 1 also draws cells where one grid has a value.
 *   DRAPEMETHOD in   style 7: 1 multiplies the colour's brightness by grid 4's, else replaces it.
 *   DRAPEMINIMUM, DRAPEMAXIMUM, COLDEF, IMGBND  not read.
 *   INVVID    in  1: cells without value black instead of white.
 *   T1, T2, T3, CMIN, CMAX in  sun vector, as for GRDSUN2BMP; SUN_SX in: SUN_SX(0:63), the
 *                 slope sines (styles 5, 12). 8-bit cells index the palette from entry 1 (palette
 *                 row 2), not from COLORMAP's row 3: move COLORMAP's rows up by one.
 *   COLDPT    in  8 or 24.   NUMCOL in: palette entries (1..256) of the 8-bit scale cells.
 *   INVCOL, HSTEQU in  4 each: 2 reverses / equalises grid g's scale (entry 1 for the overlay
 *                 styles, entry g for styles 6 and 7).
 *   NBAND     in  1: one byte per cell.   NCOLTAB (0..4096), COLTAB (4096 x 3) in: colour table.
 *   IMGSEL    in  4: 2 = grid g takes part.
 *   GRDNAMS, DRVNAMS in  up to four names, each followed by a carriage return; an entry under
 *                 two characters is no name.
 *   IGR, RGR  in  15 x 4 and 22 x 4 descriptor set: IGR(14..15, g) the size of grid g (and of
 *                 its derivative file), RGR(14..15, g) display ranges (styles 6, 7).
 *   NX, NY, IXSKP, IYSKP, IMGIOFF, IMGJOFF in  the window, as above.
 *   CELL      in  4096 x 5 equalisation tables (columns 0..4; column 4 also the class table).
 *   DZHIST    in  5 value steps per colour index (0 common, g per grid). ZMIN, ZMAX in: range.
 *   IMGZOFF   in  4 values added to grid g before scaling (overlay styles).
 *   BMPNAME   in  the bitmap, opened for reading and writing.
 *   IERR      out 0; -1 when grid 1 is a byte raster, NX or NY is below 1, NCOLTAB is above
 *                 4096, NUMCOL lies outside 1..256 where cells are spread over it, the bitmap
 *                 would exceed 2 GiB or is one of the inputs, or a file that the style reads
 *                 cannot be opened or is shorter than its descriptor (nothing written in
 *                 these cases); also -1 after composing when a row read or a write failed.
 */
void ZORADID_CALL IMG2BMP(const int32_t* IMGSTY, const int32_t* INTERSECTDRAPE, const int32_t* DRAPEMETHOD,
                          const float* DRAPEMINIMUM, const float* DRAPEMAXIMUM, const int32_t* INVVID, const float* T1,
                          const float* T2, const float* T3, const float* CMIN, const float* CMAX, const float* SUN_SX,
                          const int32_t* COLDPT, const int32_t* INVCOL, const int32_t* NUMCOL, const int32_t* COLDEF,
                          const int32_t* NBAND, const int32_t* NCOLTAB, const float* COLTAB, const int32_t* IMGSEL,
                          const char* GRDNAMS, int32_t GRDNAMS_length, const char* DRVNAMS, int32_t DRVNAMS_length,
                          const int32_t* IGR, const float* RGR, const int32_t* NX, const int32_t* NY,
                          const int32_t* IXSKP, const int32_t* IYSKP, const int32_t* IMGIOFF, const int32_t* IMGJOFF,
                          const int32_t* IMGBND, const int32_t* HSTEQU, const int32_t* CELL, const float* DZHIST,
                          const float* ZMIN, const float* ZMAX, const float* IMGZOFF, const char* BMPNAME,
                          int32_t BMPNAME_length, int32_t* IERR);

/* -- end of imaging -- */

/* ---------------------------------------------------------------------------------------
 * Contouring
 * ------------------------------------------------------------------------------------- */

/*
 * CONTGRID: traces the contour lines of a native grid file at a list of levels into a
 * contour file. Returns 0, or -1 when the work cannot be done.
 *   GFILE  in  name of the native grid file (512-byte header, then IGFMT(8) x IGFMT(9)
 *              32-bit floats, northern row first); blank or starting with NUL: -1.
 *   IGFMT  in  15 integers of the descriptor; only IGFMT(8) columns and IGFMT(9) rows are read.
 *   RGFMT  in  22 reals of the descriptor; only RGFMT(1..4) (x of the first and last column,
 *              y of the southern and northern row), RGFMT(5..6) cell sizes and RGFMT(7) the
 *              null value are read. A node equal to the null value, NaN or infinite holds no data.
 *   CFILE  in  name of the contour file to create (an existing one is replaced).
 *   NL     in  number of levels.
 *   CLVL   in  NL levels in ascending order. A level above the data range (widened by a
 *              hundredth of itself and 0.001) ends the list; a level at or below
 *              CLVL(1) - 0.1 |CLVL(1)| - 1, below that range, or NaN is passed over.
 * Contour file: framed little-endian records (32-bit length, payload, same length). A header
 * record (line counter 0, point count 0, label size 0, 10 blanks) and a view record
 * (RGFMT(1..4)); per line a line header record (counter, point count n, label size, the
 * 10-character level label) and a point record of n (x, y, gradient) float triples, at most
 * 960 points (longer lines are cut into records of 860 points and a last one); an end record
 * (point count -1).
 * -1 also when: the contour file is the grid file itself (nothing is created), it cannot be
 * created or written, the grid cannot be opened or is shorter than its descriptor says,
 * or the grid has more than 16385 data strips (runs of at least two cells of one cell row
 * with data at all four corners) or vertical runs of them. After a failure the contour file
 * keeps what was written: its 54 opening bytes once the grid has been opened.
 * While it runs, the progress log "cont.log" in the current directory holds a 40-byte line
 * "Number of contour levels: " with NL, and a line "contouring level : " with the label of
 * each level as it is written; the log is deleted before return.
 */
int32_t ZORADID_CALL CONTGRID(const char* GFILE, int32_t GFILE_length, const int32_t* IGFMT, const float* RGFMT,
                              const char* CFILE, int32_t CFILE_length, const int32_t* NL, const float* CLVL);

/*
 * CONTMSK: copies a contour file, removing the points on one side of a polygon; lines that
 * lose points are cut into the runs that remain, and runs of fewer than 5 points are dropped.
 * Points are removed, never clipped: a kept line ends at its last kept point.
 *   INNAME   in   contour file to read.
 *   OUTNAME  in   contour file to write (an existing one is replaced).
 *   MSKINT   in   1: remove the points outside the polygon; 2: remove those inside it or
 *                 within EPS of its boundary; any other value: copy.
 *   NCORN    in   number of polygon edges as CNVPOL returned it; negative: the complement.
 *   POLCOF   in   5 x (|NCORN| + 1) doubles, the table CNVPOL made.
 *   EPS      in   tolerance of the point test.
 *   IERR     out  0, or -1 when a name is blank, the input cannot be opened, is the output
 *                 itself or ends inside a record, or the output cannot be created or written.
 *                 On -1 before the output is created, an existing output is left alone.
 */
void ZORADID_CALL CONTMSK(const char* INNAME, int32_t INNAME_length, const char* OUTNAME, int32_t OUTNAME_length,
                          const int32_t* MSKINT, const int32_t* NCORN, const double* POLCOF, const float* EPS,
                          int32_t* IERR);

/* -- end of contouring -- */

/* ---------------------------------------------------------------------------------------
 * Model sections
 * ------------------------------------------------------------------------------------- */

/*
 * Block model (all model routines): MX x MY x MZ cells; XNODE(MX+1), YNODE(MY+1) ascending
 * cell boundaries, ZNODE(MZ+1) descending (ZNODE(1) the top); XMIDPT(MX+1), YMIDPT(MY+1),
 * ZMIDPT(MZ+1) cell centres (the last entry not read); SUS(MX,MY,MZ) cell values, below
 * -1.0E30 for a cell without data; TOPO(MX+1,MY+1) topography at the plan nodes; MXMIN, MXMAX,
 * MYMIN, MYMAX, MZMIN, MZMAX padding cells on the low and high side of each axis (MZMIN at the
 * top), around the model core. Arrays are column-major (first index fastest), from 1.
 */

/*
 * MOD2GRD: samples a block model into the section grid GVAL and writes it as a Geosoft grid.
 *   NX, NY        in   columns and rows; node (I,J) at XSEC = XMIN + (I-0.5) XCELL,
 *                      YSEC = YMAX - (J-0.5) YCELL, stored in GVAL(I, NY-J+1) (row 1 the bottom).
 *   XMIN, XCELL, YMAX, YCELL in  grid edges and spacings; YMIN places the written file only;
 *                      XMAX not read.
 *   MX..TOPO      in   the block model; ZNODE_REV not read.
 *   ISECT         in   -1 topography; 0 vertical along y through x cell IXPOS; 1 along x
 *                      through y cell IYPOS; 2 plan through layer IZPOS; 3 TOPODIST above the
 *                      topography; 4 oblique plane (u = XSEC along the strike, w = YSEC, at
 *                      v = TOPODIST); 10, 11, 12, 14 as 0, 1, plan at elevation TOPODIST, 4 with z
 *                      hung under the topography at TOPOBASE; 20, 21, 22, 24 the same with the
 *                      band from the topography to TOPOSTRETCHBOTTOM stretched onto
 *                      TOPOSTRETCHRANGE below the top (unscaled when that is 0 or less); 13 and 23
 *                      plan at TOPODIST from the model top. Other values: a grid of nulls.
 *   ISMTH         in   1: interpolate at each node (IBICUBIC 1: tricubic, else trilinear, with
 *                      method INTMETH); otherwise the cell value.
 *   IXPOS, IYPOS  in/out  fixed cells of modes 0, 10, 20 and 1, 11, 21; otherwise set to the
 *                      cell of the last node located (-1 outside).
 *   IZPOS         in   fixed layer of mode 2 (and of 3, 13, 23 with the mesh).
 *   TOPOBASE, TOPODIST, TOPOSTRETCHBOTTOM, TOPOSTRETCHRANGE in  as ISECT says; TOPOTOP,
 *                      TOPOBOTTOM, TOPOSTRETCHTOP not read.
 *   ITRAP         in   1: plan positions of modes -1, 2, 3, 4, 12, 13, 14, 22, 23, 24 are found in
 *                      the trapezoid mesh (see CNVTRAPEZOID); its table and EPS are built here
 *                      when empty. With the mesh, 3 follows the topography at the depth of layer
 *                      IZPOS's centre, and 13 and 23 are slices through layer IZPOS.
 *   OBLIQUE_START_POINT(3), OBLIQUE_DIRECTION(2,3) in  origin of the oblique frame; rows strike
 *                      and dip, columns angle (degrees), sine, cosine.
 *   VMIN, VMAX    out  smallest and largest node value (-1.0E32 when all are null); after a
 *                      written file, the writer's figures (1.0E7 and -1.0E7 for no values).
 *   GVAL(NX,NY)   out  the section; -1.0E32 where a node has no value.
 *   GRDNAME       in   Geosoft grid to write (see GEOOUT); all blanks: none.
 *   IERR          out  -1 when NX, NY or a cell count is below 1, the padding is negative or
 *                      exceeds the model, or a fixed cell is out of range: IXPOS in mode 0 (in
 *                      10, 20: 0 or above MX; a negative one gives nulls), IYPOS likewise in 1,
 *                      11, 21, IZPOS in 2 (and 3, 13, 23 with the mesh); nothing else is written
 *                      then. -1 also when the file cannot be created or written, with GVAL, VMIN
 *                      and VMAX filled. Not written on success.
 */
void ZORADID_CALL MOD2GRD(const int32_t* NX, const int32_t* NY, const float* XMIN, const float* XMAX,
                          const float* XCELL, const float* YMIN, const float* YMAX, const float* YCELL,
                          const int32_t* MX, const int32_t* MY, const int32_t* MZ, const double* XNODE,
                          const double* YNODE, const double* ZNODE, const double* ZNODE_REV, const double* XMIDPT,
                          const double* YMIDPT, const double* ZMIDPT, const float* SUS, const float* TOPO,
                          const int32_t* ISECT, const int32_t* ISMTH, const int32_t* INTMETH, const int32_t* IBICUBIC,
                          int32_t* IXPOS, int32_t* IYPOS, const int32_t* IZPOS, const int32_t* MXMIN,
                          const int32_t* MXMAX, const int32_t* MYMIN, const int32_t* MYMAX, const int32_t* MZMIN,
                          const int32_t* MZMAX, const float* TOPOBASE, const float* TOPOTOP, const float* TOPOBOTTOM,
                          const float* TOPODIST, const float* TOPOSTRETCHTOP, const float* TOPOSTRETCHBOTTOM,
                          const float* TOPOSTRETCHRANGE, const int32_t* ITRAP, const double* TRAP_XRANGE,
                          const double* TRAP_YRANGE, const double* TRAP_NODES, double* TRAP_NODES_COEFF,
                          const double* TRAP_SROT, const double* TRAP_CROT, double* EPS,
                          const double* OBLIQUE_START_POINT, const double* OBLIQUE_DIRECTION, float* VMIN, float* VMAX,
                          float* GVAL, const char* GRDNAME, int32_t GRDNAME_length, int32_t* IERR);

/*
 * BILINEAR_CELL_INTERPOLATION, BICUBIC_CELL_INTERPOLATION: the block model at (X, Y, Z), or
 * -1.0E32 where the containing cell is empty or the point is refused. No status.
 *   IMETH   in  0 the containing cell's value; 1 interpolate the values; other: interpolate
 *               their logarithms (values at or below 0 count as -8), base 10 in the trilinear,
 *               base e in the tricubic routine.
 *   ICLIP   in  above 0: only points within the model core (the tricubic routine widens it
 *               by 0.001).
 *   IXPOS, IYPOS, IZPOS  out  the cell found: trilinear, the lower of the two centres around
 *               the point on each axis when interpolated, else the containing cell (on an axis
 *               the point lies beyond, 1 or the node count); tricubic, the containing cell.
 *   SUSVAL  out the value. Trilinear: between the eight centres around the point, with mean
 *               gradients where some are empty. Tricubic: Keys' cubic convolution (a = -0.75)
 *               over 4 x 4 x 4 cells, empty ones filled from their row. An axis of one cell is
 *               constant. TOPO is not read.
 */
void ZORADID_CALL BILINEAR_CELL_INTERPOLATION(const int32_t* IMETH, const int32_t* ICLIP, const double* X,
                                              const double* Y, const double* Z, const int32_t* MX, const int32_t* MY,
                                              const int32_t* MZ, const double* XNODE, const double* YNODE,
                                              const double* ZNODE, const double* XMIDPT, const double* YMIDPT,
                                              const double* ZMIDPT, const float* SUS, const float* TOPO,
                                              const int32_t* MXMIN, const int32_t* MXMAX, const int32_t* MYMIN,
                                              const int32_t* MYMAX, const int32_t* MZMIN, const int32_t* MZMAX,
                                              int32_t* IXPOS, int32_t* IYPOS, int32_t* IZPOS, float* SUSVAL);
void ZORADID_CALL BICUBIC_CELL_INTERPOLATION(const int32_t* IMETH, const int32_t* ICLIP, const double* X,
                                             const double* Y, const double* Z, const int32_t* MX, const int32_t* MY,
                                             const int32_t* MZ, const double* XNODE, const double* YNODE,
                                             const double* ZNODE, const double* XMIDPT, const double* YMIDPT,
                                             const double* ZMIDPT, const float* SUS, const float* TOPO,
                                             const int32_t* MXMIN, const int32_t* MXMAX, const int32_t* MYMIN,
                                             const int32_t* MYMAX, const int32_t* MZMIN, const int32_t* MZMAX,
                                             int32_t* IXPOS, int32_t* IYPOS, int32_t* IZPOS, float* SUSVAL);

/*
 * Trapezoid mesh: (MX+1) x (MY+1) nodes TRAP_NODES(MX+1,MY+1,2) (x in plane 1, y in plane 2)
 * whose MX x MY quadrilateral cells are the model's plan cells, corners (i,j), (i+1,j),
 * (i+1,j+1), (i,j+1) counterclockwise. TRAP_NODES_COEFF(MX+1,MY+1,2,3): the line a, b, c
 * (a x + b y + c the signed distance, positive right of the edge) of row edge (i,j) -> (i+1,j)
 * in (i,j,1,.) and of column edge (i,j) -> (i,j+1) in (i,j,2,.); an edge of no length has no
 * line, and its entries keep what the caller's array held (start from zeros, so that such an
 * edge excludes nothing from its cell). EPS: inside tolerance; 0 or less (or the first row edge's a and b both 0) means
 * the table is not built. TRAP_XRANGE(MX+1,4), TRAP_YRANGE(MY+1,4): columns 3 and 4 bound
 * U = (S-x11) CROT - (T-y11) SROT over each node column and V = (S-x11) SROT + (T-y11) CROT
 * over each node row; not written. No status.
 *
 * CNVTRAPEZOID: builds the table and EPS (the coarsest power of ten from 1000 down whose tenth
 * no longer changes the largest corner coordinate).
 * INTRAPEZOID: -1 when (S, T) lies in cell (IX, IY) within EPS, else 0 (also for a cell outside
 * the mesh). Reads only the table and EPS.
 * FINDTRAPEZOID: IX, IY in: the cell found last (0 or less, or beyond the mesh: none); out: the
 * cell that holds (S, T), the cached one when it does, else the one with the smallest IX, then
 * IY; IX = -1 alone when U is outside the mesh's range, IY = -1 alone when V is, both -1 when no
 * cell holds the point. Builds the table first when it is not built.
 */
void ZORADID_CALL CNVTRAPEZOID(const int32_t* MX, const int32_t* MY, const double* TRAP_NODES, double* TRAP_NODES_COEFF,
                               double* EPS);
int32_t ZORADID_CALL INTRAPEZOID(const double* S, const double* T, const int32_t* IX, const int32_t* IY,
                                 const int32_t* MX, const int32_t* MY, const double* TRAP_XRANGE,
                                 const double* TRAP_YRANGE, const double* TRAP_NODES, const double* TRAP_NODES_COEFF,
                                 const double* TRAP_SROT, const double* TRAP_CROT, const double* EPS);
void ZORADID_CALL FINDTRAPEZOID(const double* S, const double* T, int32_t* IX, int32_t* IY, const int32_t* MX,
                                const int32_t* MY, const double* TRAP_XRANGE, const double* TRAP_YRANGE,
                                const double* TRAP_NODES, double* TRAP_NODES_COEFF, const double* TRAP_SROT,
                                const double* TRAP_CROT, double* EPS);

/*
 * LYR2GRD: densities and palette indices of a vertical cross-section through layered models.
 *   IMODE    in  0: every node has NLAYER interfaces and layer k has parameter index k; other:
 *                LAYER_INDEX(i,j,0) interfaces, LAYER_INDEX(i,j,k) the index of layer k.
 *   ISTART, IEND, IINC in  the columns ISTART, ISTART+IINC, ... up to IEND; those outside 0..NX
 *                are skipped; IINC 0 writes nothing.
 *   NX, NY   in  the outputs are (0:NX, 0:NY); rows 1..NY of each column are written.
 *   CELL, DX, DY, XS, YS, ZE in  column I centred at (XS + (I-0.5) DY CELL, YS - (I-0.5) DX CELL),
 *                row J at elevation ZE - (J-0.5) CELL / DEPTH_STRETCH.
 *   LOC_PARS(10), REG_PARS(10) in  use model, use basement, use layers (0.0 false), NX, NY
 *                (rounded), XMIN, DX, YMIN, DY, NLAYER (truncated) of the local and regional
 *                models. Model grids are cell-centred, node (i,j) at XMIN + (i-0.5) DX,
 *                YMIN + (j-0.5) DY; DX 0 or less contains nothing.
 *   Model arrays (0-based, x fastest): FLAGS (0:NX,0:NY[,0:*]), 1 where the model's layers take
 *                cells; LAYER_INDEX, DEPTH (0:NX,0:NY,0:NLAYER) (DEPTH(i,j,k) elevation of
 *                interface k); PARAMETER(0:NLAYER) densities (NLAYER: below the deepest);
 *                BASEMENT(0:NX,0:NY). A model without nodes or interfaces takes no part;
 *                counts and indices are held to the arrays.
 *   LAYER_OUTPUT_BASEMENT (0:LAYER_OUTPUT_NX, 0:LAYER_OUTPUT_NY) in  sized by the output model,
 *                like its other arrays, but element (i,j) is the basement density of cell
 *                (i,j) of the basement grid (BASEMENT_OUTPUT_XMIN, _DX, _NX, _YMIN, _DY, _NY).
 *                A basement cell beyond the array (i > LAYER_OUTPUT_NX or j > LAYER_OUTPUT_NY)
 *                has no density, as if outside the basement grid: nothing past the array is
 *                read.
 *   GEN_PARS(10) in  spline interfaces (switch), background flag (not used), colour scheme
 *                (0: by layer), DEPTH_STRETCH, output-model section (not 0) or input-model
 *                section, GRAVITY_ZSURF, GRAVITY_BACKGROUND_DENSITY, COLOUR_MIN_DENSITY,
 *                COLOUR_MAX_DENSITY; element 10 not read.
 *   MODEL_NLAYER in  layer entries of the host's palette.
 *   LAYER_GRID_VALUE (0:NX,0:NY) out  densities; -1.0E32 above the surface.
 *   LAYER_GRID_INDEX (0:NX,0:NY) out  16-bit: 0 above the surface, 1 background, index + 1 for a
 *                layer (colour scheme 0), MODEL_NLAYER + 1 + c for density ramp step c = 1..220.
 *   IERR     out written only with spline interfaces: 0, or 1 when the work storage could not
 *                be had (the outputs are then untouched).
 */
void ZORADID_CALL
LYR2GRD(const int32_t* IMODE, const int32_t* ISTART, const int32_t* IEND, const int32_t* IINC, const int32_t* NX,
        const int32_t* NY, const float* CELL, const float* DX, const float* DY, const float* XS, const float* YS,
        const float* ZE, const float* LOC_PARS, const int32_t* LAYER_LOCAL_INPUT_FLAGS,
        const int32_t* LAYER_LOCAL_INPUT_LAYER_INDEX, const float* LAYER_LOCAL_INPUT_DEPTH,
        const float* LAYER_LOCAL_INPUT_PARAMETER, const float* LAYER_LOCAL_INPUT_BASEMENT, const float* REG_PARS,
        const int32_t* LAYER_REGIONAL_INPUT_FLAGS, const int32_t* LAYER_REGIONAL_INPUT_LAYER_INDEX,
        const float* LAYER_REGIONAL_INPUT_DEPTH, const float* LAYER_REGIONAL_INPUT_PARAMETER,
        const float* LAYER_REGIONAL_INPUT_BASEMENT, const float* LAYER_OUTPUT_XMIN, const float* LAYER_OUTPUT_DX,
        const int32_t* LAYER_OUTPUT_NX, const float* LAYER_OUTPUT_YMIN, const float* LAYER_OUTPUT_DY,
        const int32_t* LAYER_OUTPUT_NY, const int32_t* LAYER_OUTPUT_NLAYER, const int32_t* LAYER_OUTPUT_FLAGS,
        const int32_t* LAYER_OUTPUT_LAYER_INDEX, const float* LAYER_OUTPUT_DEPTH, const float* LAYER_OUTPUT_PARAMETER,
        const float* LAYER_OUTPUT_BASEMENT, const float* BASEMENT_OUTPUT_XMIN, const float* BASEMENT_OUTPUT_DX,
        const int32_t* BASEMENT_OUTPUT_NX, const float* BASEMENT_OUTPUT_YMIN, const float* BASEMENT_OUTPUT_DY,
        const int32_t* BASEMENT_OUTPUT_NY, const float* GEN_PARS, const int32_t* MODEL_NLAYER, float* LAYER_GRID_VALUE,
        int16_t* LAYER_GRID_INDEX, int32_t* IERR);

/*
 * CUBSPLS, CUBVALS, INTERVS: the single-precision cubic spline fit, its value and the interval
 * search, as CUBSPL, CUBVAL and INTERV on floats. CUBVALS and INTERVS share one kept start
 * interval of their own.
 */
void ZORADID_CALL CUBSPLS(const int32_t* N, const float* XNOT, float* C, const int32_t* IBCBEG, const int32_t* IBCEND);
float ZORADID_CALL CUBVALS(const int32_t* KNOT, const float* XKNOT, const float* COEF, const float* X1);
void ZORADID_CALL INTERVS(const float* XT, const int32_t* LXT, const float* X, int32_t* LEFT, int32_t* MFLAG);

/* -- end of model sections -- */

#ifdef __cplusplus
}
#endif

#endif /* ZORADID32_H */

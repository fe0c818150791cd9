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
 * below, as hosts index them. Statuses: 0 success, negative failure.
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
 * Row access through a handle that the caller opened and keeps open; rows of at most 20480
 * cells; the row length is IGR(14), the row count IGR(15) (the file geometry); RGR is not read.
 * IERR: 0 success; -1 when NLINE < 1, IGR(14) is negative or above 20480, a file call fails,
 * a write is short, or a row within 1..IGR(15) is not (wholly) in the file. A row beyond
 * IGR(15) that the file does not hold gives 0 and whatever the file held of it.
 *
 * GRDRDL: reads row NLINE (1 = northern) of a native grid file into ZARR[20480] (out).
 * GRDWRL: writes ZARR[20480] (in) as row NLINE of a native grid file opened for writing;
 *         the header and its statistics are not touched.
 */
void ZORADID_CALL GRDRDL(const int32_t* LGRSFL, const int32_t* IGR, const float* RGR, const int32_t* NLINE,
                         float* ZARR, int32_t* IERR);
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
 * offset of the first line. Any other code or interleave gives -1.
 */
void ZORADID_CALL BYTRDL(const int32_t* IDUN, const int32_t* IGR, const float* RGR, const int32_t* NLINE,
                         const int32_t* IX, const int32_t* IY, const int32_t* IZ, int16_t* LINEX, int16_t* LINEY,
                         int16_t* LINEZ, int32_t* IERR);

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
 * Row access through a handle that the caller opened and keeps open; rows of at most 20480
 * cells; the row length is IGR(14), the row count IGR(15) (the file geometry); RGR is not read.
 * IERR: 0 success; -1 when NLINE < 1, IGR(14) is negative or above 20480, a file call fails,
 * a write is short, or a row within 1..IGR(15) is not (wholly) in the file. A row beyond
 * IGR(15) that the file does not hold gives 0 and whatever the file held of it.
 *
 * GRDRDL: reads row NLINE (1 = northern) of a native grid file into ZARR[20480] (out).
 * GRDWRL: writes ZARR[20480] (in) as row NLINE of a native grid file opened for writing;
 *         the header and its statistics are not touched.
 */
void ZORADID_CALL GRDRDL(const int32_t* LGRSFL, const int32_t* IGR, const float* RGR, const int32_t* NLINE,
                         float* ZARR, int32_t* IERR);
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
 * offset of the first line. Any other code or interleave gives -1.
 */
void ZORADID_CALL BYTRDL(const int32_t* IDUN, const int32_t* IGR, const float* RGR, const int32_t* NLINE,
                         const int32_t* IX, const int32_t* IY, const int32_t* IZ, int16_t* LINEX, int16_t* LINEY,
                         int16_t* LINEZ, int32_t* IERR);

/* -- end of grid reading -- */

/* ---------------------------------------------------------------------------------------
 * Numerical and colour primitives
 * ------------------------------------------------------------------------------------- */

/* -- end of primitives -- */

/* ---------------------------------------------------------------------------------------
 * Grid writing
 * ------------------------------------------------------------------------------------- */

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
 *                  over 2 GiB, BMPNAME naming the grid) or a file that failed or was short.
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

/* -- end of imaging -- */

/* ---------------------------------------------------------------------------------------
 * Contouring
 * ------------------------------------------------------------------------------------- */

/* -- end of contouring -- */

/* ---------------------------------------------------------------------------------------
 * Model sections
 * ------------------------------------------------------------------------------------- */

/* -- end of model sections -- */

#ifdef __cplusplus
}
#endif

#endif /* ZORADID32_H */

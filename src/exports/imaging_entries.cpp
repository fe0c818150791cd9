// Entry points of grid analysis and imaging: each converts its arguments and calls the core.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <type_traits>

#include "exports/arguments.hpp"
#include "exports/guard.hpp"
#include "imaging/analysis/grid_analysis.hpp"
#include "imaging/bmp/bitmap_merge.hpp"
#include "imaging/bmp/bmp_file.hpp"
#include "imaging/composition/composition.hpp"
#include "imaging/editing/georeference_change.hpp"
#include "imaging/editing/grid_subset.hpp"
#include "imaging/editing/polygon_mask.hpp"
#include "imaging/points/cubic_convolution.hpp"
#include "imaging/points/point_values.hpp"
#include "imaging/rasters/byte_rasters.hpp"
#include "imaging/render/colour_index.hpp"
#include "imaging/render/grid_renderers.hpp"
#include "imaging/rows/names.hpp"
#include "primitives/polygon.hpp"
#include "zoradid32/zoradid32.h"

using namespace zoradid;
using namespace zoradid::exports;

namespace {

// The span has a fixed extent of palette_values whatever *NUMPAL says; the entry count travels
// beside it. COLPAL must therefore address a full-size palette even when few entries are in use.
imaging::DisplayPalette display_palette(const int32_t* NUMPAL, const int32_t* COLPAL) {
    return {*NUMPAL, std::span<const int32_t, primitives::palette_values>(COLPAL, primitives::palette_values)};
}

// PIXSTR: 16 texts of 512 characters, whatever length the host passes with it (hosts pass
// the length of one text).
std::string_view band_texts_argument(const char* PIXSTR) {
    // A null address gives an empty view, since the fixed size below may only be claimed over real
    // characters.
    if (PIXSTR == nullptr) return {};
    return {PIXSTR, band_texts_size};
}

// Covers colour_levels entries in each case. The callers pass *HSTEQU next to it, so the table's
// extent does not depend on whether equalisation is asked for.
std::span<const int32_t> equalisation_table(const int32_t* CELL) { return {CELL, std::size_t{imaging::colour_levels}}; }

}  // namespace

extern "C" {

// The middle one of the three names stays empty here, while GRDSUN2BMP puts DSNAME there. Element
// 12 of IGR is handed over on its own beside the descriptor's integers, so the host's array must
// reach at least that far.
void ZORADID_CALL GRD2BMP(const char* GSNAME, int32_t GSNAME_length, const char* BMPNAME, int32_t BMPNAME_length,
                          int32_t* IGR, const float* RGR, const int32_t* HSTEQU, const int32_t* CELL,
                          const int32_t* NUMPAL, const int32_t* COLPAL, const int32_t* COLDEPTH, int32_t* IERR) {
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        imaging::GRD2BMP({text(GSNAME, GSNAME_length), {}, text(BMPNAME, BMPNAME_length)}, d.ints, IGR[12], d.reals,
                         {*HSTEQU, equalisation_table(CELL)}, display_palette(NUMPAL, COLPAL), *COLDEPTH);
    });
}

// Elements 13 and 14 of RGR go to the core straight from the host's array, not through the
// descriptor, so RGR must hold at least 15 values. They lie just behind the four statistics that
// GRDSTAT stores in elements 9 to 12.
void ZORADID_CALL GRDHST(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, float* RGR, const float* HCLIP,
                         int32_t* CELL, int32_t* IERR) {
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        imaging::GRDHST(text(GSNAME, GSNAME_length), d.ints, d.reals, {RGR[13], RGR[14]}, *HCLIP,
                        {CELL, std::size_t{imaging::colour_levels}});
    });
}

// Works like GRDHST with a second table. CELL and CUMCELL are each handed over as colour_levels
// entries, so the host must give both the full size.
void ZORADID_CALL GRDCUMHST(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, float* RGR,
                            const float* HCLIP, int32_t* CELL, int32_t* CUMCELL, int32_t* IERR) {
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        imaging::GRDCUMHST(text(GSNAME, GSNAME_length), d.ints, d.reals, {RGR[13], RGR[14]}, *HCLIP,
                           {CELL, std::size_t{imaging::colour_levels}}, {CUMCELL, std::size_t{imaging::colour_levels}});
    });
}

void ZORADID_CALL GRDSTAT(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, float* RGR, float* ZMIN,
                          float* ZMAX, float* ZMEAN, float* ZSTD, int32_t* NDAT, int32_t* NNULL, int32_t* IERR) {
    *IERR = status_of([&] {
        // The core returns its results as a whole, and the outputs are assigned only afterwards:
        // when it fails, IERR alone changes. The four statistics also go into RGR[9] to RGR[12],
        // so a host that passes the same array to a later call takes them along. The two counts
        // have no place in RGR.
        const auto s = imaging::GRDSTAT(text(GSNAME, GSNAME_length), Descriptor<float>::load(IGR, RGR).ints);
        *ZMIN = RGR[9] = s.minimum;
        *ZMAX = RGR[10] = s.maximum;
        *ZMEAN = RGR[11] = s.mean;
        *ZSTD = RGR[12] = s.deviation;
        *NDAT = s.values;
        *NNULL = s.nulls;
    });
}

// Both names go on at their full passed length through text, trailing blanks included. The editing
// entries further down, such as GRDSUB, trim theirs with file_name instead, so the two helpers are
// not interchangeable between entries without looking at the core routine.
void ZORADID_CALL GRDDRV(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, const float* RGR,
                         const char* DSNAME, int32_t DSNAME_length, int32_t* IERR) {
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        imaging::GRDDRV(text(GSNAME, GSNAME_length), d.ints, d.reals, text(DSNAME, DSNAME_length));
    });
}

void ZORADID_CALL GRDSUN2BMP(const char* GSNAME, int32_t GSNAME_length, const char* DSNAME, int32_t DSNAME_length,
                             const char* BMPNAME, int32_t BMPNAME_length, const int32_t* IGR, const float* RGR,
                             const int32_t* COLDPT, const int32_t* INVCOL, const int32_t* HSTEQU, const int32_t* CELL,
                             const int32_t* NUMPAL, const int32_t* COLPAL, const float* T1, const float* T2,
                             const float* T3, const float* CMIN, const float* CMAX, const float* SUN_SX,
                             int32_t* IERR) {
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        // The first five values are positional: three T values, then CMIN and CMAX. SUN_SX is
        // wrapped as exactly 64 floats, a size that is part of the span's type, so a host must
        // supply all of them.
        const imaging::SunShading shading{{*T1, *T2, *T3, *CMIN, *CMAX}, std::span<const float, 64>(SUN_SX, 64)};
        imaging::GRDSUN2BMP({text(GSNAME, GSNAME_length), text(DSNAME, DSNAME_length), text(BMPNAME, BMPNAME_length)},
                            d.ints, d.reals, *COLDPT, *INVCOL, {*HSTEQU, equalisation_table(CELL)},
                            display_palette(NUMPAL, COLPAL), shading);
    });
}

// COLTAB is passed as a bare pointer with its row count, because no extent is worked out here. The
// remaining arguments are prepared as in GRD2BMP, but without the separate IGR element and the
// colour depth.
void ZORADID_CALL GRD2BMPCOLTAB(const char* GSNAME, int32_t GSNAME_length, const char* BMPNAME, int32_t BMPNAME_length,
                                const int32_t* IGR, const float* RGR, const int32_t* HSTEQU, const int32_t* CELL,
                                const int32_t* NUMPAL, const int32_t* COLPAL, const int32_t* NCOLTAB,
                                const float* COLTAB, int32_t* IERR) {
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        imaging::GRD2BMPCOLTAB({text(GSNAME, GSNAME_length), {}, text(BMPNAME, BMPNAME_length)}, d.ints, d.reals,
                               {*HSTEQU, equalisation_table(CELL)}, display_palette(NUMPAL, COLPAL),
                               {*NCOLTAB, COLTAB});
    });
}

void ZORADID_CALL RAS2BMP(const int32_t* ITYPE, const char* GNAME, int32_t GNAME_length, const char* GSNAME,
                          int32_t GSNAME_length, const int32_t* IGR, const float* RGR, const char* PIXSTR,
                          int32_t PIXSTR_length, const float* XMIN, const float* XMAX, int32_t* IXSKIP,
                          const float* YMIN, const float* YMAX, int32_t* IYSKIP, const int32_t* NBAND,
                          const int32_t* HSTEQU, const int32_t* CLRMAP, const int32_t* COLDPT, const int32_t* REVCOL,
                          const int32_t* NUMCOL, const int32_t* COLRGB, int32_t* IERR) {
    (void)PIXSTR_length;
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        // The two tables get their extents from byte_table_rows, not from *NUMCOL: five values per
        // row for CLRMAP and four for COLRGB. The members are filled by position, so a new member
        // in RasterStyle must be matched here.
        const imaging::RasterStyle style{*ITYPE,
                                         *NBAND,
                                         *HSTEQU,
                                         *COLDPT,
                                         *REVCOL,
                                         *NUMCOL,
                                         {CLRMAP, 5 * imaging::byte_table_rows},
                                         {COLRGB, 4 * imaging::byte_table_rows}};
        // The window takes the four bounds first and the two skips last, while the parameter list
        // puts IXSKIP between XMAX and YMIN. The bounds are all floats, so the compiler would not
        // notice two of them exchanged.
        imaging::RAS2BMP(text(GNAME, GNAME_length), text(GSNAME, GSNAME_length), d.ints, d.reals,
                         band_texts_argument(PIXSTR), {*XMIN, *XMAX, *YMIN, *YMAX, *IXSKIP, *IYSKIP}, style);
    });
}

void ZORADID_CALL RASHST(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, const float* RGR,
                         const char* PIXSTR, int32_t PIXSTR_length, int32_t* CELL, const float* XMIN, const float* XMAX,
                         const float* YMIN, const float* YMAX, int32_t* IERR) {
    (void)PIXSTR_length;
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        // CELL is handed over as 4 * 4096 = 16384 counters, whatever the raster holds, so the
        // host's array must have that size.
        imaging::RASHST(text(GSNAME, GSNAME_length), d.ints, d.reals, band_texts_argument(PIXSTR),
                        {CELL, std::size_t{4 * 4096}}, *XMIN, *XMAX, *YMIN, *YMAX);
    });
}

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
                         const char* BMPNAME, int32_t BMPNAME_length, int32_t* IERR) {
    (void)INVVID, (void)OUTPUT_DX, (void)OUTPUT_XMAX, (void)OUTPUT_YMIN, (void)LAYOUT_BMP_IND_PALETTE, (void)COLOUR_RGB;
    // The clamped count serves only the array extents and the reset loop in this function; the
    // core gets *NUMBER_OF_BMPS as passed. A value of -2 gives a count of 0, which leaves
    // IMAGE_ROW one element and resets no unit.
    const int32_t count = std::clamp(*NUMBER_OF_BMPS, 0, imaging::max_layouts);
    // The layout arrays have one set more than max_layouts, in keeping with the loop below that
    // counts layouts from 1. For the palettes one set is 257 * 4 = 1028 values. The extents follow
    // the largest number of layouts, not the number in use.
    const auto layouts_of = [](std::size_t per_layout) { return per_layout * (imaging::max_layouts + 1); };
    const int32_t status = status_of([&] {
        const imaging::MergeOutput output{*OUTPUT_NX,   *OUTPUT_NY, *OUTPUT_DY,    *OUTPUT_XMIN,
                                          *OUTPUT_YMAX, *BMPWID,    *DISPLAY_XOFF, *HP_RTL_DX};
        // IMAGE_ROW is the exception among these arrays: its extent follows the clamped count,
        // with one element more for index 0. The members are filled by position, so their order
        // must stay that of MergeLayouts.
        const imaging::MergeLayouts layouts{*NUMBER_OF_BMPS,
                                            {LAYOUT_BMP_LIMITS, layouts_of(7)},
                                            {LAYOUT_BMP_SIZE, layouts_of(3)},
                                            {LAYOUT_BMP_NBHDR, layouts_of(1)},
                                            {LAYOUT_BMP_RASWID, layouts_of(1)},
                                            {LAYOUT_BMP_NBAND, layouts_of(1)},
                                            {LAYOUT_BMP_PALETTE, layouts_of(257 * 4)},
                                            {IMAGE_ROW, static_cast<std::size_t>(count) + 1},
                                            text(LAYOUT_BMP, LAYOUT_BMP_length)};
        imaging::MRGBMP(output, layouts, {{COLOUR_RAS, 257 * 4}, *COLOUR_DISPLAY, *IFORM}, *HP_RTL_XPOS,
                        text(BMPNAME, BMPNAME_length));
    });
    // Stands outside the guarded body, so the units are cleared after a failure too. Element 0 is
    // left as it is, and no more than max_layouts elements are written, even for a larger
    // *NUMBER_OF_BMPS.
    for (int32_t k = 1; k <= count; ++k) LAYOUT_BMP_UNIT[k] = 0;
    // On success IERR keeps the host's value, so the host has to set it beforehand to tell the
    // outcomes apart. The local variable does not get in the way of status::ok, because a name
    // before :: is looked up among namespaces and types only.
    if (status != status::ok) *IERR = status;
}

// ---- Point values and grid editing ----

// The grid of the point routines: the name is refused (before anything is written) when
// blank or beginning with a NUL, also when the array is read; the array holds columns x rows.
static imaging::NodeSource point_source(const int32_t* IACT, const char* GSNAME, int32_t GSNAME_length,
                                        const float* GARR, int64_t columns, int64_t rows) {
    const std::string_view name = imaging::required_name(text(GSNAME, GSNAME_length));
    // Both factors are tested, since two negative sizes would give a positive product: -3 and -4
    // would claim 12 nodes. The sizes arrive as 64-bit values, so the product of two 32-bit sizes
    // cannot overflow.
    return {*IACT == 0, name, {GARR, columns > 0 && rows > 0 ? static_cast<std::size_t>(columns * rows) : 0}};
}

void ZORADID_CALL GRDVAL(const int32_t* IACT, const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR,
                         const float* RGR, const float* GARR, const int32_t* NVAL, const float* XPOS, const float* YPOS,
                         float* ZVAL, int32_t* IERR) {
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        const auto source = point_source(IACT, GSNAME, GSNAME_length, GARR, d.ints.file_columns, d.ints.file_rows);
        // The sign of NVAL is a switch and its magnitude the number of points: -5 gives five
        // points and passes true below. Widening to 64 bits first keeps the least int32_t from
        // overflowing when its sign is removed. XPOS, YPOS and ZVAL must each hold that many
        // values.
        const auto n = static_cast<std::size_t>(std::llabs(static_cast<int64_t>(*NVAL)));
        imaging::GRDVAL(source, d.ints, d.reals, *NVAL < 0, {XPOS, n}, {YPOS, n}, {ZVAL, n});
    });
}

void ZORADID_CALL BICUBIC_GRID_INTERPOLATION(const int32_t* IACT, const char* GSNAME, int32_t GSNAME_length,
                                             const int32_t* IGR, const float* RGR, const int32_t* NX, const int32_t* NY,
                                             const float* GARR, const int32_t* NUMPTS, const float* XPOS,
                                             const float* YPOS, float* ZVAL, int32_t* IERR) {
    // IERR is written on failure only.
    const int32_t status = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        // The array's size comes from NX and NY here, where GRDVAL takes it from the descriptor's
        // file_columns and file_rows. The two must describe GARR as the host laid it out.
        const auto source = point_source(IACT, GSNAME, GSNAME_length, GARR, *NX, *NY);
        // A negative number of points counts as none; unlike NVAL in GRDVAL, its sign carries no
        // meaning here.
        const auto n = static_cast<std::size_t>(std::max(*NUMPTS, 0));
        imaging::BICUBIC_GRID_INTERPOLATION(source, d.ints, d.reals, *NX, *NY, {XPOS, n}, {YPOS, n}, {ZVAL, n});
    });
    if (status != status::ok) *IERR = status;
}

void ZORADID_CALL GRDSUB(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, const float* RGR,
                         const char* DSNAME, int32_t DSNAME_length, float* XMIN, float* XMAX, float* YMIN, float* YMAX,
                         int32_t* IERR) {
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        // The bounds are handed on as the host's own variables, without local copies, in the order
        // XMIN, XMAX, YMIN, YMAX. Both names are cut after their last non-blank character.
        imaging::GRDSUB(file_name(GSNAME, GSNAME_length), d.ints, d.reals, file_name(DSNAME, DSNAME_length),
                        {*XMIN, *XMAX, *YMIN, *YMAX});
    });
}

void ZORADID_CALL GRDRESAMP(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, const float* RGR,
                            const char* DSNAME, int32_t DSNAME_length, float* XMIN, float* XMAX, const float* DX,
                            float* YMIN, float* YMAX, const float* DY, int32_t* IERR) {
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        // DX and DY are taken out of the bounds, between which the parameter list places them, and
        // follow as a pair; the bounds keep the order they have in GRDSUB.
        imaging::GRDRESAMP(file_name(GSNAME, GSNAME_length), d.ints, d.reals, file_name(DSNAME, DSNAME_length),
                           {*XMIN, *XMAX, *YMIN, *YMAX}, *DX, *DY);
    });
}

void ZORADID_CALL GRDMSK(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, const float* RGR,
                         const int32_t* MSKINT, const int32_t* NCORN, const double* POLCOF, const float* EPS,
                         int32_t* IERR) {
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        // The table is sized from the magnitude of NCORN, while the polygon keeps the signed
        // value, as in CONTMSK. The widening comes before llabs, so the least int32_t is handled
        // as well.
        const auto size = primitives::polygon_table_size(std::llabs(static_cast<int64_t>(*NCORN)));
        imaging::GRDMSK(file_name(GSNAME, GSNAME_length), d.ints, d.reals, *MSKINT,
                        {*NCORN, {POLCOF, static_cast<std::size_t>(size)}, *EPS});
    });
}

// Takes no descriptor: the core gets just the name and four doubles, where the other grid entries
// pass floats. They go in the order XMIN, DX, YMIN, DY, origin and step of one axis before those
// of the other.
void ZORADID_CALL GRDMODIFY(const char* GSNAME, int32_t GSNAME_length, const double* XMIN, const double* DX,
                            const double* YMIN, const double* DY, int32_t* IERR) {
    *IERR = status_of([&] { imaging::GRDMODIFY(file_name(GSNAME, GSNAME_length), *XMIN, *DX, *YMIN, *DY); });
}

// ---- end of point values and grid editing ----

// ---- Image composition ----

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
                          int32_t BMPNAME_length, int32_t* IERR) {
    (void)DRAPEMINIMUM, (void)DRAPEMAXIMUM, (void)COLDEF, (void)IMGBND;  // not read
    *IERR = status_of([&] {
        // Copies one value per composed grid out of a host array into a std::array of the same
        // element type. The const of the pointed-to type has to be removed, because an array of
        // const elements could not be filled by copy_n. The host's arrays must hold composed_grids
        // values each.
        const auto four = [](const auto* values) {
            std::array<std::remove_cv_t<std::remove_pointer_t<decltype(values)>>, imaging::composed_grids> out{};
            std::copy_n(values, out.size(), out.begin());
            return out;
        };
        // Braces set every member without an initialiser of its own to zero or empty before the
        // assignments, so a member added later does not start with an indeterminate value. What
        // goes in here applies to the whole image; values per grid go into the other structure.
        imaging::CompositionLook look{};
        look.style = *IMGSTY;
        look.intersect_drape = *INTERSECTDRAPE;
        look.drape_method = *DRAPEMETHOD;
        look.inverse_video = *INVVID;
        look.colour_depth = *COLDPT;
        look.palette_entries = *NUMCOL;
        look.bands = *NBAND;
        look.sun = {*T1, *T2, *T3, *CMIN, *CMAX};
        look.slope_sines = {SUN_SX, 64};
        look.colour_table_rows = *NCOLTAB;
        look.colour_table = COLTAB;
        imaging::CompositionGrids grids{};
        grids.selected = four(IMGSEL);
        // INVCOL is read per grid and reverses colours one grid at a time, whereas the single
        // INVVID above belongs to the look of the whole image. The two are easily mixed up.
        grids.reversed = four(INVCOL);
        grids.equalised = four(HSTEQU);
        grids.column_offset = four(IMGIOFF);
        grids.row_offset = four(IMGJOFF);
        grids.value_offset = four(IMGZOFF);
        // One table for all grids together, five times composition_levels entries long, so it is
        // not split by the helper that copies per-grid values.
        grids.cell = {CELL, std::size_t{5} * imaging::composition_levels};
        grids.zmin = *ZMIN;
        grids.zmax = *ZMAX;
        // Both name texts are passed on whole, including trailing blanks, while BMPNAME is trimmed
        // at the call below. Each holds the names of several grids, so cutting its end would
        // change the text the core divides.
        grids.grid_names = text(GRDNAMS, GRDNAMS_length);
        grids.slope_names = text(DRVNAMS, DRVNAMS_length);
        for (int g = 0; g < imaging::composed_grids; ++g) {
            // IGR and RGR hold one descriptor for each grid, picked out by the index g from 0. All
            // of them are loaded before the core is called, so a load that throws ends the entry
            // with its status and no image work has begun.
            const auto d = Descriptor<float>::load_column(IGR, RGR, g);
            grids.igr[static_cast<std::size_t>(g)] = d.ints;
            grids.rgr[static_cast<std::size_t>(g)] = d.reals;
        }
        // The number of values copied is set by the destination, so DZHIST must hold at least as
        // many as step does.
        std::copy_n(DZHIST, grids.step.size(), grids.step.begin());
        imaging::IMG2BMP(look, grids, {*NX, *NY, *IXSKP, *IYSKP}, file_name(BMPNAME, BMPNAME_length));
    });
}

// ---- end of image composition ----

}  // extern "C"

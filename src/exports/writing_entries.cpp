// Entry points of grid writing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "exports/arguments.hpp"
#include "exports/guard.hpp"
#include "writing/geosoft_writer.hpp"
#include "writing/output_engine.hpp"
#include "zoradid32/zoradid32.h"

using namespace zoradid;
using namespace zoradid::exports;

namespace {

// The output name ends at its first NUL and its last non-blank character.
std::string_view output_name(const char* chars, int32_t length) {
    // The result is a view and not a string, so the host's characters must stay in place as long
    // as the name is in use.
    std::string_view name = text(chars, length);
    // The cut at the NUL has to come first: "a.grd  " followed by a NUL and leftovers is cut to
    // "a.grd  " and then trimmed to "a.grd". Trimming first would leave the blanks before the NUL.
    // Without a NUL, find gives npos and substr keeps the whole text.
    return reading::without_trailing_blanks(name.substr(0, name.find('\0')));
}

// The value of igrid decides where the cells come from: above 0 it is a file handle, 0 means rows
// in memory, -1 reversed rows, and any lower value, such as -2, columns.
template <class Value>
writing::GeosoftInput<Value> geosoft_input(int32_t igrid, int32_t idir, bool columns_file, const Value* values,
                                           int32_t nc, int32_t nr) {
    writing::GeosoftInput<Value> input;
    // For a file the function returns early, so values, nc and nr are not looked at and the array
    // stays at its default.
    if (igrid > 0) {
        input.source =
            columns_file && idir == -1 ? writing::GeosoftSource::file_columns : writing::GeosoftSource::file_rows;
        input.file = platform::Handle(igrid);
        return input;
    }
    input.source = igrid == 0    ? writing::GeosoftSource::rows
                   : igrid == -1 ? writing::GeosoftSource::reversed_rows
                                 : writing::GeosoftSource::columns;
    // Counts whose array could not exist in this address space leave the span empty, which the
    // writer refuses.
    const uint64_t cells = static_cast<uint64_t>(std::max(nc, 0)) * static_cast<uint64_t>(std::max(nr, 0));
    // Compares cells with cells, so the byte size is never formed and cannot wrap. With 32-bit
    // sizes, 40000 by 40000 floats are 1600000000 cells against a limit of 1073741823, so the span
    // stays empty. The product itself fits 64 bits, since each factor is below 2^31.
    const bool addressable = cells <= SIZE_MAX / sizeof(Value);
    input.array =
        std::span<const Value>(values, values == nullptr || !addressable ? 0 : static_cast<std::size_t>(cells));
    return input;
}

// Common body of the four Geosoft entries: Value is the cell type, Coordinate the type of origin
// and spacing, which are widened to double. These entries have no IERR argument, hence guarded and
// not status_of. DATMIN and DATMAX are assigned only once the writer has returned.
template <class Value, class Coordinate>
void geosoft_out(int32_t igrid, const char* OUTFIL, int32_t OUTFIL_length, int32_t nc, int32_t nr, const Value* values,
                 Coordinate xo, Coordinate yo, Coordinate dx, Coordinate dy, int32_t iglog, int32_t idir, Value dval,
                 float* DATMIN, float* DATMAX) {
    guarded([&] {
        const writing::GeosoftGeometry geometry{
            nc, nr, static_cast<double>(xo), static_cast<double>(yo), static_cast<double>(dx), static_cast<double>(dy)};
        writing::GeosoftOptions options;
        // Only 2 and 3 select a transform; every other iglog, 0 and 1 included, means none.
        options.transform = iglog == 2   ? writing::GeosoftTransform::exponential
                            : iglog == 3 ? writing::GeosoftTransform::signed_exponential
                                         : writing::GeosoftTransform::none;
        // Only an idir of exactly 1 sets this. The value -1 matters elsewhere, in geosoft_input,
        // where it can select columns of a file.
        options.first_row_first = idir == 1;
        // The size test is true for the int16_t entries and false for the float ones, so a float
        // grid from a file is taken by rows whatever idir says.
        const auto input = geosoft_input(igrid, idir, sizeof(Value) == 2, values, nc, nr);
        const auto range = writing::write_geosoft_grid(writing::geosoft_file_name(text(OUTFIL, OUTFIL_length)),
                                                       geometry, input, options, dval);
        *DATMIN = range.minimum;
        *DATMAX = range.maximum;
    });
}

}  // namespace

extern "C" {

// Sorts the flat argument list into three bundles: the request says what to write, the inputs say
// which grids and sun settings it is made from, and the colours carry the palette state.
// OUTPUT_ZNULL and PALETTE_NUM_COLOURS are read on the way in and overwritten after the export
// returns.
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
       int32_t* PALETTE_NUM_COLOURS, int32_t* COLOUR_RGB, const int32_t* COLDEF, int32_t* IERR) {
    (void)I2BUFF;  // work storage of the caller: the rows are held in storage sized from the call
    (void)IMAGE_RBUFF;
    *IERR = status_of([&] {
        // The bundles are filled inside the guarded call, so a failure while reading the arguments
        // also ends up in IERR.
        writing::ExportRequest request;
        request.output_name = output_name(OUTPUT_GRID_FILE, OUTPUT_GRID_FILE_length);
        request.format = *OUTPUT_GRID_FORMAT;
        request.intensity = *OUTPUT_INTENSITY;
        request.window = {*OUTPUT_XMIN, *OUTPUT_XMAX, *OUTPUT_YMIN, *OUTPUT_YMAX,
                          *OUTPUT_DX,   *OUTPUT_DY,   *OUTPUT_NX,   *OUTPUT_NY};
        request.z_min = *OUTPUT_ZMIN;
        request.z_max = *OUTPUT_ZMAX;
        request.z_null = *OUTPUT_ZNULL;
        request.clip_null = *IMAGE_CLIP_NULL != 0;
        request.zone = *PROJECTION_ZONE;
        // Passed on as text gives it, without the cut at a NUL and the trimming that the output
        // name gets.
        request.projection = text(PROJSTR, PROJSTR_length);
        // Only the lowest bit counts: 1, 3 and -1 set it, 0 and 2 do not.
        request.big_endian = (*OUTPUT_UNIX_GRID & 1) != 0;
        // One table is 257 * 4 = 1028 integers. The offset below skips the first table and takes
        // the second, matching element 1 of the counts, so LAYOUT_BMP_PALETTE must hold at least
        // 2056 integers.
        constexpr std::size_t palette_table = 257 * 4;  // one byte colour table (0:256, 0:3)
        request.palette = {LAYOUT_BMP_NUMPALETTE[1],
                           std::span<const int32_t>(LAYOUT_BMP_PALETTE + palette_table, palette_table)};

        writing::ExportInputs inputs;
        inputs.grid_names = text(GRDNAMS, GRDNAMS_length);
        inputs.derivative_names = text(DRVNAMS, DRVNAMS_length);
        // GRDSEL is read from element 1 on and so needs four elements, while the descriptors and
        // IMAGE_BASE_OFFSET are indexed from 0. Mixing the two bases would pair a grid with its
        // neighbour's settings.
        for (int k = 0; k < 3; ++k) {
            const auto s = static_cast<std::size_t>(k);
            inputs.used[s] = GRDSEL[k + 1] > 0;
            // IGR and RGR hold several descriptors here, one per column. All three are loaded,
            // even for grids that are not selected.
            inputs.descriptors[s] = Descriptor<float>::load_column(IGR, RGR, k);
            inputs.base_offsets[s] = IMAGE_BASE_OFFSET[k];
        }
        inputs.first_grid = *FIRST_GRID;
        inputs.style = *IMAGE_STYLE;
        // Only elements 2 and 3 of GRID_VIEW are used, so it must have at least four.
        inputs.view_south = GRID_VIEW[2];
        inputs.view_north = GRID_VIEW[3];
        inputs.azimuth = *SUN_AZIMUTH;
        inputs.inclination = *SUN_INCLINATION;
        // The length comes from the destination, so SUN_SX must supply as many values as
        // slope_sines holds.
        std::copy_n(SUN_SX, inputs.slope_sines.size(), inputs.slope_sines.begin());

        // Initialised by position, so the order must follow the members of SceneColours. It is not
        // const, because the export updates the palette count in it. HIST_VAL must hold 4096
        // integers and COLDEF 768.
        writing::SceneColours colours{
            *REVERSE_COLOUR,
            primitives::UserColourTable(COLTAB, *NCOLTAB),
            *GRID_MINIMUM,
            *GRID_MAXIMUM,
            *PLOT_SCALE,
            *CURRENT_PALETTE,
            *EQUALISE_HISTOGRAM,
            DZ_HIST[0],
            std::span<const int32_t>(HIST_VAL, 4096),  // column 0 of the equalisation tables
            std::span<const int32_t>(COLDEF, 3 * 256),
            *PALETTE_NUM_COLOURS,
            std::span<int32_t, primitives::palette_values>(COLOUR_RGB, primitives::palette_values)};

        // New palette colours go into COLOUR_RGB through the span, so only the count has to be
        // copied back afterwards.
        const writing::ExportResult result = writing::GRDWRG(request, inputs, colours);
        *OUTPUT_ZNULL = result.z_null;
        *PALETTE_NUM_COLOURS = colours.palette_count;
        // Flags are only raised: an element whose handle was not used keeps the caller's value and
        // is not reset to 0. Element 0 is left alone, the same offset as in GRDSEL.
        for (int k = 0; k < 3; ++k) {
            const auto s = static_cast<std::size_t>(k);
            if (result.grid_handles_used[s]) IMAGE_HANDLE[k + 1] = 1;
            if (result.derivative_handles_used[s]) DERIV_HANDLE[k + 1] = 1;
        }
    });
}

// Float cells with float coordinates. ZS is accepted to keep the argument list, but its value has
// no effect.
void ZORADID_CALL GEOOUT(const int32_t* IGRID, const char* OUTFIL, int32_t OUTFIL_length, const float* ZS,
                         const int32_t* NC, const int32_t* NR, const float* G, const float* XO, const float* YO,
                         const float* DELX, const float* DELY, const int32_t* IGLOG, const int32_t* IDIR,
                         const float* DVAL, float* DATMIN, float* DATMAX) {
    (void)ZS;
    geosoft_out(*IGRID, OUTFIL, OUTFIL_length, *NC, *NR, G, *XO, *YO, *DELX, *DELY, *IGLOG, *IDIR, *DVAL, DATMIN,
                DATMAX);
}

// Differs from GEOOUT only in its double origin and spacing, which reach the geometry without
// passing through float.
void ZORADID_CALL GEOSOFT_OUT(const int32_t* IGRID, const char* OUTFIL, int32_t OUTFIL_length, const float* ZS,
                              const int32_t* NC, const int32_t* NR, const float* G, const double* XO, const double* YO,
                              const double* DELX, const double* DELY, const int32_t* IGLOG, const int32_t* IDIR,
                              const float* DVAL, float* DATMIN, float* DATMAX) {
    (void)ZS;
    geosoft_out(*IGRID, OUTFIL, OUTFIL_length, *NC, *NR, G, *XO, *YO, *DELX, *DELY, *IGLOG, *IDIR, *DVAL, DATMIN,
                DATMAX);
}

// With int16_t cells, a positive IGRID and an IDIR of -1 make the file be read by columns. DVAL
// has the cell type as well, and there is no ZS argument.
void ZORADID_CALL GEOOUTI2(const int32_t* IGRID, const char* OUTFIL, int32_t OUTFIL_length, const int32_t* NC,
                           const int32_t* NR, const int16_t* IG, const float* XO, const float* YO, const float* DELX,
                           const float* DELY, const int32_t* IGLOG, const int32_t* IDIR, const int16_t* DVAL,
                           float* DATMIN, float* DATMAX) {
    geosoft_out(*IGRID, OUTFIL, OUTFIL_length, *NC, *NR, IG, *XO, *YO, *DELX, *DELY, *IGLOG, *IDIR, *DVAL, DATMIN,
                DATMAX);
}

// The int16_t counterpart of GEOSOFT_OUT: file columns are possible as in GEOOUTI2, and the
// coordinates are already double.
void ZORADID_CALL GEOSOFT_OUTI2(const int32_t* IGRID, const char* OUTFIL, int32_t OUTFIL_length, const int32_t* NC,
                                const int32_t* NR, const int16_t* IG, const double* XO, const double* YO,
                                const double* DELX, const double* DELY, const int32_t* IGLOG, const int32_t* IDIR,
                                const int16_t* DVAL, float* DATMIN, float* DATMAX) {
    geosoft_out(*IGRID, OUTFIL, OUTFIL_length, *NC, *NR, IG, *XO, *YO, *DELX, *DELY, *IGLOG, *IDIR, *DVAL, DATMIN,
                DATMAX);
}

}  // extern "C"

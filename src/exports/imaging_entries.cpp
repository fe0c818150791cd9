// Entry points of grid analysis and imaging: each converts its arguments and calls the core.
#include <cstdint>
#include <span>

#include "exports/arguments.hpp"
#include "exports/guard.hpp"
#include "imaging/analysis/grid_analysis.hpp"
#include "imaging/bmp/bmp_file.hpp"
#include "imaging/render/colour_index.hpp"
#include "imaging/render/grid_renderers.hpp"
#include "zoradid32/zoradid32.h"

using namespace zoradid;
using namespace zoradid::exports;

namespace {

imaging::DisplayPalette display_palette(const int32_t* NUMPAL, const int32_t* COLPAL) {
    return {*NUMPAL, std::span<const int32_t, primitives::palette_values>(COLPAL, primitives::palette_values)};
}

std::span<const int32_t> equalisation_table(const int32_t* CELL) { return {CELL, std::size_t{imaging::colour_levels}}; }

}  // namespace

extern "C" {

void ZORADID_CALL GRD2BMP(const char* GSNAME, int32_t GSNAME_length, const char* BMPNAME, int32_t BMPNAME_length,
                          int32_t* IGR, const float* RGR, const int32_t* HSTEQU, const int32_t* CELL,
                          const int32_t* NUMPAL, const int32_t* COLPAL, const int32_t* COLDEPTH, int32_t* IERR) {
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        imaging::GRD2BMP({text(GSNAME, GSNAME_length), {}, text(BMPNAME, BMPNAME_length)}, d.ints, IGR[12], d.reals,
                         {*HSTEQU, equalisation_table(CELL)}, display_palette(NUMPAL, COLPAL), *COLDEPTH);
    });
}

void ZORADID_CALL GRDHST(const char* GSNAME, int32_t GSNAME_length, const int32_t* IGR, float* RGR, const float* HCLIP,
                         int32_t* CELL, int32_t* IERR) {
    *IERR = status_of([&] {
        const auto d = Descriptor<float>::load(IGR, RGR);
        imaging::GRDHST(text(GSNAME, GSNAME_length), d.ints, d.reals, {RGR[13], RGR[14]}, *HCLIP,
                        {CELL, std::size_t{imaging::colour_levels}});
    });
}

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
        const auto s = imaging::GRDSTAT(text(GSNAME, GSNAME_length), Descriptor<float>::load(IGR, RGR).ints);
        *ZMIN = RGR[9] = s.minimum;
        *ZMAX = RGR[10] = s.maximum;
        *ZMEAN = RGR[11] = s.mean;
        *ZSTD = RGR[12] = s.deviation;
        *NDAT = s.values;
        *NNULL = s.nulls;
    });
}

}  // extern "C"

// Entry points of contouring.
#include <span>

#include "contour/contour_driver.hpp"
#include "contour/contour_mask.hpp"
#include "exports/arguments.hpp"
#include "exports/guard.hpp"
#include "primitives/polygon.hpp"
#include "zoradid32/descriptor.hpp"
#include "zoradid32/zoradid32.h"

using namespace zoradid;
using namespace zoradid::exports;

extern "C" {

// Returns the status as the function's result, where CONTMSK stores it in IERR. The grid is put
// together from the descriptor's sizes, bounds, cell sizes and null value, and both names lose
// their trailing blanks.
int32_t ZORADID_CALL CONTGRID(const char* GFILE, int32_t GFILE_length, const int32_t* IGFMT, const float* RGFMT,
                              const char* CFILE, int32_t CFILE_length, const int32_t* NL, const float* CLVL) {
    return status_of([&] {
        const auto descriptor = Descriptor<float>::load(IGFMT, RGFMT);
        const GridIntegers& igr = descriptor.ints;
        const GridReals<float>& rgr = descriptor.reals;
        const contour::ContourGrid grid{igr.columns, igr.rows,   {rgr.x_min, rgr.x_max, rgr.y_min, rgr.y_max},
                                        rgr.cell_x,  rgr.cell_y, rgr.file_null};
        // A count of zero or less gives an empty span that covers no element of CLVL, while *NL
        // itself still goes on unchanged.
        const std::span<const float> levels(CLVL, *NL > 0 ? static_cast<std::size_t>(*NL) : 0);
        contour::CONTGRID(file_name(GFILE, GFILE_length), grid, file_name(CFILE, CFILE_length), *NL, levels);
    });
}

void ZORADID_CALL CONTMSK(const char* INNAME, int32_t INNAME_length, const char* OUTNAME, int32_t OUTNAME_length,
                          const int32_t* MSKINT, const int32_t* NCORN, const double* POLCOF, const float* EPS,
                          int32_t* IERR) {
    *IERR = status_of([&] {
        // Widened before the negation, since the negative of the least int32_t does not fit in 32
        // bits. NCORN = -5 sizes the table for 5 edges, and the polygon still carries -5.
        const int64_t edges = *NCORN < 0 ? -static_cast<int64_t>(*NCORN) : *NCORN;
        const contour::MaskPolygon polygon{
            *NCORN, std::span<const double>(POLCOF, static_cast<std::size_t>(primitives::polygon_table_size(edges))),
            *EPS};
        contour::CONTMSK(file_name(INNAME, INNAME_length), file_name(OUTNAME, OUTNAME_length), *MSKINT, polygon);
    });
}

}  // extern "C"

// Entry points of grid reading.
#include <cstring>
#include <vector>

#include "exports/arguments.hpp"
#include "exports/guard.hpp"
#include "reading/headers/header_reader.hpp"
#include "reading/import/grid_import.hpp"
#include "reading/rows/row_access.hpp"
#include "reading/vulcan_decoder.hpp"
#include "zoradid32/zoradid32.h"

using namespace zoradid;
using namespace zoradid::exports;

extern "C" {

double ZORADID_CALL DECODE_VULCAN_BINARY(const char* BVAL, int32_t BVAL_length, const int32_t* IORD) {
    (void)BVAL_length;  // always the first eight bytes
    std::array<std::byte, 8> bytes{};
    // Copying bytes puts no alignment demand on BVAL. Eight bytes must be readable there even when
    // BVAL_length says fewer.
    std::memcpy(bytes.data(), BVAL, bytes.size());
    return reading::DECODE_VULCAN_BINARY(bytes, *IORD);
}

void ZORADID_CALL GRDRDG(const char* GNAME, int32_t GNAME_length, const char* GSNAME, int32_t GSNAME_length,
                         int32_t* IGR, float* RGR, const float* XMIN, const float* XMAX, const int32_t* IXSKIP,
                         const float* YMIN, const float* YMAX, const int32_t* IYSKIP, int32_t* IERR) {
    // The descriptor is a working copy: the import changes it, and IGR and RGR see nothing of that
    // until the store at the end.
    auto descriptor = Descriptor<float>::load(IGR, RGR);
    const reading::ImportWindow window{*XMIN, *XMAX, *IXSKIP, *YMIN, *YMAX, *IYSKIP};
    *IERR =
        status_of([&] { reading::GRDRDG(text(GNAME, GNAME_length), text(GSNAME, GSNAME_length), descriptor, window); });
    // Runs whatever status came back, so fields the import had set before it failed still reach
    // IGR and RGR.
    descriptor.store(IGR, RGR);
}

void ZORADID_CALL GRDRDL(const int32_t* LGRSFL, const int32_t* IGR, const float* RGR, const int32_t* NLINE, float* ZARR,
                         int32_t* IERR) {
    // The row entries use only the integer half of the descriptor; RGR is passed because load
    // takes both arrays. Nothing is stored back, so IGR and RGR stay as they were.
    const auto igr = Descriptor<float>::load(IGR, RGR).ints;
    // The span has max_row_cells elements whatever the grid's width, so its size says nothing
    // about the length of this row. The reader is handed *IERR itself, where GRDRDG assigns the
    // result of status_of.
    reading::GRDRDL(platform::Handle(*LGRSFL), igr, *NLINE, std::span(ZARR, reading::max_row_cells), *IERR);
}

void ZORADID_CALL GRDWRL(const int32_t* LGRSFL, const int32_t* IGR, const float* RGR, const int32_t* NLINE,
                         const float* ZARR, int32_t* IERR) {
    // Row writing loads the descriptor afresh on each call, so a change the host makes to IGR
    // between two rows takes effect at once.
    const auto igr = Descriptor<float>::load(IGR, RGR).ints;
    reading::GRDWRL(platform::Handle(*LGRSFL), igr, *NLINE, std::span(ZARR, reading::max_row_cells), *IERR);
}

void ZORADID_CALL DRVRDL(const int32_t* IDUN, const int32_t* IGR, const float* RGR, const int32_t* NLINE,
                         int16_t* LINEX, int16_t* LINEY, int32_t* IERR) {
    const auto igr = Descriptor<float>::load(IGR, RGR).ints;
    // LINEX and LINEY are separate buffers, each wrapped at the full max_row_cells.
    reading::DRVRDL(platform::Handle(*IDUN), igr, *NLINE, std::span(LINEX, reading::max_row_cells),
                    std::span(LINEY, reading::max_row_cells), *IERR);
}

void ZORADID_CALL BYTRDL(const int32_t* IDUN, const int32_t* IGR, const float* RGR, const int32_t* NLINE,
                         const int32_t* IX, const int32_t* IY, const int32_t* IZ, int16_t* LINEX, int16_t* LINEY,
                         int16_t* LINEZ, int32_t* IERR) {
    const auto igr = Descriptor<float>::load(IGR, RGR).ints;
    // Initialised by position: the three integers first, then the three buffers in the same X, Y,
    // Z order. The buffers share one type, so swapping two of them would still compile.
    const reading::ByteBands bands{*IX,
                                   *IY,
                                   *IZ,
                                   std::span(LINEX, reading::max_row_cells),
                                   std::span(LINEY, reading::max_row_cells),
                                   std::span(LINEZ, reading::max_row_cells)};
    reading::BYTRDL(platform::Handle(*IDUN), igr, *NLINE, bands, *IERR);
}

}  // extern "C"

namespace {

// GRDRDH and READ_GRID_HEADER: one reader over both widths of RGR. PIXSTR is 16 texts of
// 512 characters, whatever length the host passes with it.
template <class Real>
int32_t grid_header(const char* GRID, int32_t GRID_length, int32_t* IGR, Real* RGR, char* PIXSTR) {
    // Loading, the allocation and the parsing all sit inside the guarded call, so a failure in any
    // of them comes back as the status.
    return status_of([&] {
        auto descriptor = Descriptor<Real>::load(IGR, RGR);
        // Parsers always find room for the 16 band texts; without PIXSTR they are dropped.
        std::vector<char> unused;
        // With PIXSTR given the vector stays empty and nothing is allocated.
        if (PIXSTR == nullptr) unused.assign(band_texts_size, ' ');
        const std::span<char> texts(PIXSTR == nullptr ? unused.data() : PIXSTR, band_texts_size);
        const int32_t result = reading::headers::read_grid_header(text(GRID, GRID_length), descriptor, texts);
        // Stored before the result is tested, so a header that was read with a status other than
        // ok still hands its fields to the caller.
        descriptor.store(IGR, RGR);
        if (result != status::ok) fail(result);
    });
}

}  // namespace

extern "C" {

void ZORADID_CALL GRDRDH(const char* GRID, int32_t GRID_length, int32_t* IGR, float* RGR, char* PIXSTR,
                         int32_t PIXSTR_length, int32_t* IERR) {
    (void)PIXSTR_length;
    *IERR = grid_header(GRID, GRID_length, IGR, RGR, PIXSTR);
}

// Takes the same path as GRDRDH; the double RGR alone selects the other instance of the template.
void ZORADID_CALL READ_GRID_HEADER(const char* GRID, int32_t GRID_length, int32_t* IGR, double* RGR, char* PIXSTR,
                                   int32_t PIXSTR_length, int32_t* IERR) {
    (void)PIXSTR_length;
    *IERR = grid_header(GRID, GRID_length, IGR, RGR, PIXSTR);
}

}  // extern "C"

// Header plus import: the grid file and its companion from the input, GRDRDH (and, by a
// flag, READ_GRID_HEADER), then GRDRDG of a window when the header was read.
#include <array>
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "fuzz/harnesses/harnesses.hpp"
#include "fuzz/harnesses/scratch.hpp"
#include "zoradid32/descriptor.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::fuzzing {
namespace {

bool byte_raster(int32_t code) { return code == format_pcidsk || code == format_esri_bil || code == format_esri_bip; }

// GRDRDG over the whole grid or its south-western quarter, every or every other node.
void import(const Scratch& scratch, const std::string& grid, std::array<int32_t, 15>& igr, std::array<float, 22>& rgr,
            uint8_t flags) {
    const std::string source = text(grid), target = text(scratch.file("work.grd"));
    const float x0 = rgr[0], x1 = rgr[1], y0 = rgr[2], y1 = rgr[3];
    const bool quarter = (flags & 2) != 0;
    const float xmax = quarter ? x0 + (x1 - x0) / 2 : x1, ymax = quarter ? y0 + (y1 - y0) / 2 : y1;
    const int32_t skip = (flags & 4) != 0 ? 2 : 1;
    int32_t ierr = 99;
    GRDRDG(source.data(), length(source), target.data(), length(target), igr.data(), rgr.data(), &x0, &xmax, &skip, &y0,
           &ymax, &skip, &ierr);
    check(ierr <= 0, "GRDRDG status above 0");
    if (ierr != 0) return;
    // A sound native grid: its header's counts, the descriptor's, and every row.
    const std::string out = file_content(scratch.file("work.grd"));
    check(out.size() >= 512, "native grid without its header");
    int32_t columns = 0, rows = 0;
    std::memcpy(&columns, out.data() + 8, 4);
    std::memcpy(&rows, out.data() + 12, 4);
    check(columns == igr[7] && rows == igr[8], "native grid counts differ from the descriptor");
    check(out.size() == 512 + 4 * static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows),
          "native grid size differs from its counts");
}

}  // namespace

int header_import(const uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    const FuzzInput in = split_input({data, size});
    if (in.names == nullptr) return 0;
    scratch.clear();
    const std::string grid = scratch.write(in.names->grid, in.grid, in.names->grid_size);
    std::string companion;
    if (!in.names->companion.empty()) companion = scratch.write(in.names->companion, in.companion);
    const FileSnapshot inputs({grid, companion});
    const int64_t handles = open_handles();

    std::array<int32_t, 15> igr{};
    std::array<float, 22> rgr{};
    std::string pixstr(16 * 512, ' ');
    igr[0] = (in.flags & 8) != 0 ? 13 : 0;  // a preset code the content must confirm
    const std::string name = text(grid);
    int32_t ierr = 99;
    GRDRDH(name.data(), length(name), igr.data(), rgr.data(), pixstr.data(), 512, &ierr);
    check(ierr <= 0, "GRDRDH status above 0");
    if ((in.flags & 1) != 0) {
        std::array<int32_t, 15> wide_igr{};
        std::array<double, 22> wide_rgr{};
        std::string wide_pixstr(16 * 512, ' ');
        int32_t wide_ierr = 99;
        READ_GRID_HEADER(name.data(), length(name), wide_igr.data(), wide_rgr.data(), wide_pixstr.data(), 512,
                         &wide_ierr);
        check(wide_ierr <= 0, "READ_GRID_HEADER status above 0");
    }
    if (ierr == 0 && !byte_raster(igr[0])) import(scratch, grid, igr, rgr, in.flags);

    check(open_handles() == handles, "a handle is left open");
    check(inputs.changed().empty(), "an input file was changed");
    return 0;
}

}  // namespace zoradid::fuzzing

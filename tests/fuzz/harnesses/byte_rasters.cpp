// Byte rasters: the raster and its companion header from the input, GRDRDH, then RASHST,
// RAS2BMP and BYTRDL on what it described; by a flag, with counts of the descriptor taken
// from the input as well.
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "fuzz/harnesses/harnesses.hpp"
#include "fuzz/harnesses/scratch.hpp"
#include "platform/file.hpp"
#include "zoradid32/descriptor.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::fuzzing {
namespace {

// Writes the input's raster and any companion header to a scratch folder, has GRDRDH fill one
// shared descriptor, and hands that descriptor to the histogram, bitmap and line-reading steps.
// Those steps run only when GRDRDH returns 0 and the format code is PCIDSK, BIL or BIP. Whatever
// the format, the open handle count and the input files must end as they were before the first
// call.
constexpr std::size_t row_cells = 20480;

struct Raster {
    std::array<int32_t, 15> igr{};
    std::array<float, 22> rgr{};
    std::string pixstr = std::string(16 * 512, ' ');
};

// Bands, data offset, interleave and file size of the descriptor from the input's bytes.
void take_counts(Raster& r, std::string_view bytes) {
    // Bytes the input lacks stay 0, so 6 bytes set v[0] and half of v[1].
    std::array<int32_t, 5> v{};
    std::memcpy(v.data(), bytes.data(), std::min(bytes.size(), sizeof v));
    // The remainder keeps its sign, so negative values get through: -9 gives -1, and the range
    // here is -7 to 7. igr[3] below takes its value whole.
    r.igr[1] = v[0] % 8;
    r.igr[3] = v[1];
    r.igr[4] = v[2] % 5;
    r.igr[13] = v[3] % 30000;
    r.igr[14] = v[4] % 30000;
}

void histogram(const std::string& grid, const Raster& r) {
    const std::string name = text(grid);
    const float xmin = 1, xmax = 0, ymin = 1, ymax = 0;  // the whole raster
    std::vector<int32_t> cell(4096 * 4);
    // Starts above 0, so a routine that never sets its status fails the check too.
    int32_t ierr = 99;
    RASHST(name.data(), length(name), r.igr.data(), r.rgr.data(), r.pixstr.data(), 512, cell.data(), &xmin, &xmax,
           &ymin, &ymax, &ierr);
    check(ierr <= 0, "RASHST status above 0");
}

void render(const Scratch& scratch, const std::string& grid, const Raster& r, uint8_t flags) {
    const std::string name = text(grid), out = text(scratch.file("raster.bmp"));
    const float xmin = r.rgr[0], xmax = r.rgr[1], ymin = r.rgr[2], ymax = r.rgr[3];
    const std::size_t size = file_content(grid).size();
    // The skips and the depth come from the file's size, as the low three flag bits are spent on
    // the next line: a size of 1027 gives skips of 2 and depth 8.
    int32_t xskip = (size & 2) != 0 ? 2 : 1, yskip = xskip;
    const int32_t itype = flags & 1, nband = (flags & 2) != 0 ? 1 : 3, hstequ = (flags & 4) != 0 ? 2 : 1;
    const int32_t depth = (size & 1) != 0 ? 8 : 24, revcol = 0, numcol = 256;
    std::vector<int32_t> clrmap(257 * 5), colrgb(257 * 4);
    for (std::size_t k = 0; k < clrmap.size(); ++k) clrmap[k] = static_cast<int32_t>(k % 256);
    int32_t ierr = 99;
    RAS2BMP(&itype, name.data(), length(name), out.data(), length(out), r.igr.data(), r.rgr.data(), r.pixstr.data(),
            512, &xmin, &xmax, &xskip, &ymin, &ymax, &yskip, &nband, &hstequ, clrmap.data(), &depth, &revcol, &numcol,
            colrgb.data(), &ierr);
    check(ierr <= 0, "RAS2BMP status above 0");
}

void lines(const std::string& grid, const Raster& r) {
    // Must stay open through the loop, since BYTRDL reads by its handle, and be released on
    // return, before the caller counts handles again.
    auto file = platform::File::open(grid);
    if (!file) return;
    const int32_t unit = file->handle().value();
    std::vector<int16_t> x(row_cells), y(row_cells), z(row_cells);
    const int32_t red = 1, green = 2, blue = 3;
    // The last line and the one past it (the count may be the largest int32 already).
    const int32_t last = r.igr[14];
    // With 100 lines the loop asks for 1, 2, 100 and 101. At the int32 maximum, adding 1 would
    // overflow, so the last line is asked for twice.
    const int32_t past = last < std::numeric_limits<int32_t>::max() ? last + 1 : last;
    for (const int32_t line : {1, 2, last, past}) {
        int32_t ierr = 99;
        BYTRDL(&unit, r.igr.data(), r.rgr.data(), &line, &red, &green, &blue, x.data(), y.data(), z.data(), &ierr);
        check(ierr <= 0, "BYTRDL status above 0");
    }
}

}  // namespace

int byte_rasters(const uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    const FuzzInput in = split_input({data, size});
    if (in.names == nullptr) return 0;
    scratch.clear();
    const std::string grid = scratch.write(in.names->grid, in.grid, in.names->grid_size);
    std::string companion;
    if (!in.names->companion.empty()) companion = scratch.write(in.names->companion, in.companion);
    // Taken after both files are written and before the first routine runs, so a change made by
    // any of them shows.
    const FileSnapshot inputs({grid, companion});
    const int64_t handles = open_handles();

    Raster r;
    const std::string name = text(grid);
    int32_t ierr = 99;
    GRDRDH(name.data(), length(name), r.igr.data(), r.rgr.data(), r.pixstr.data(), 512, &ierr);
    check(ierr <= 0, "GRDRDH status above 0");
    const int32_t code = r.igr[0];
    if (ierr == 0 && (code == format_pcidsk || code == format_esri_bil || code == format_esri_bip)) {
        // Comes after GRDRDH, which would otherwise overwrite these counts; the bytes are the same
        // ones written as the companion file.
        if ((in.flags & 8) != 0) take_counts(r, in.companion);
        histogram(grid, r);
        render(scratch, grid, r, in.flags);
        lines(grid, r);
    }

    check(open_handles() == handles, "a handle is left open");
    check(inputs.changed().empty(), "an input file was changed");
    return 0;
}

}  // namespace zoradid::fuzzing

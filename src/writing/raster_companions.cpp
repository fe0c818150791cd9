// Companion files of the image outputs (BIL, RGB TIFF, BMP): the .hdr header, the MapInfo
// .tab, the .clr palette, the world file, and the data file that the pixels go to.
#include <algorithm>
#include <cstdint>
#include <string>

#include "reading/text/toolkit.hpp"
#include "writing/header_writer.hpp"
#include "writing/number_text.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::writing {
namespace {

// A name left empty means that the format has no such file; raster_file_names and
// write_raster_companions both test for that before they use it.
struct RasterNames {
    std::string header, table, palette, world, data;
};

RasterNames raster_names(std::string_view stem, OutputFormat format) {
    const std::string s(stem);
    RasterNames names{s + ".hdr", s + ".tab", s + ".clr", "", ""};
    if (format == OutputFormat::rgb_tiff) {
        names.world = s + ".tifw";
        names.data = s + ".tif";
    } else if (format == OutputFormat::bmp) {
        // BMP gets no data name, so no image file is created for it here, although the table file
        // still refers to stem.bmp through image_suffix.
        names.world = s + ".bmpw";
    } else {
        // Any format other than TIFF and BMP ends up here and is named as BIL, with a data file
        // but no world file.
        names.data = s + ".bil";
    }
    return names;
}

std::string_view image_suffix(OutputFormat format) {
    if (format == OutputFormat::rgb_tiff) return ".tif";
    if (format == OutputFormat::bmp) return ".bmp";
    return ".bil";
}

// Runs body on a buffered writer over a new file. finish comes before close so that the buffered
// text reaches the file while its handle is still open, and the result of close is checked too, so
// that a failure reported only there is not lost.
template <class Body>
void text_file(OutputFiles& files, const std::string& name, Body&& body) {
    platform::File file = files.create(name);
    platform::BufferedWriter out(file.handle());
    body(out);
    out.finish();
    require(file.close());
}

// A control-point coordinate: ten columns unless that would move the point.
std::string control_text(float value, double tolerance) {
    NumberText text = real_text(value, 10, 2);
    // The cut may drop decimals or whole digits, so the shortened text is read back before it is
    // used. 12345678.00 cut to 12345678.0 still gives the same number, while 12345678901.00 would
    // lose a digit and come out about ten times too small.
    if (text.length > 10) text.length = 10;
    // Both differences must hold, which bounds the error on either side. A NaN fails both
    // comparisons and goes on to placed_text.
    if (read_back(text.view()) - value <= tolerance && value - read_back(text.view()) <= tolerance) {
        return std::string(text.view());
    }
    return std::string(placed_text(value, 10, 2, tolerance).view());
}

std::string pixel_count_text(int32_t count) {
    // The count passes through a float, which holds whole numbers exactly up to 16777216.
    const NumberText text = real_text(static_cast<float>(count), 8, 0);
    return std::string(text.view().substr(0, 8));
}

void write_header_file(platform::BufferedWriter& out, const HeaderRequest& request, int32_t bands) {
    const OutputGeometry& w = request.window;
    const auto line = [&](std::string_view keyword, std::string_view value, std::string_view tail = {}) {
        out.put(keyword);
        out.put(value);
        put_line(out, tail);
    };
    put_line(out, "DELTA_X_ORIGIN    0.0 M");
    put_line(out, "DELTA_Y_ORIGIN    0.0 M");
    put_line(out, "MAPUNITS          METERS");
    // The origin is the north-west corner, x_min with y_max, since the image's rows run from north
    // to south.
    line("ULXMAP            ", placed_text(w.x_min, 16, 2, origin_tolerance(w.dx)).view(), " M");
    line("ULYMAP            ", placed_text(w.y_max, 16, 2, origin_tolerance(w.dy)).view(), " M");
    // The tolerance of a spacing takes the cell count as well, because an error in the spacing
    // adds up across the image: 0.004 too much per cell is 4 units after 1000 cells.
    line("XDIM              ", placed_text(w.dx, 16, 2, spacing_tolerance(w.dx, w.nx)).view(), " M");
    line("YDIM              ", placed_text(w.dy, 16, 2, spacing_tolerance(w.dy, w.ny)).view(), " M");
    const std::string columns(integer_text(w.nx).view());
    const std::string rows(integer_text(w.ny).view());
    line("NCOLS             ", columns);
    line("NROWS             ", rows);
    line("NBANDS            ", integer_text(bands).view());
    put_line(out, "!");
    put_line(out, "NW_X_PIXEL        1");
    put_line(out, "NW_Y_PIXEL        1");
    // Corner pixels are counted from 1, so the south-east one is (columns, rows). The table file's
    // control points count from 0 instead.
    line("NE_X_PIXEL        ", columns);
    put_line(out, "NE_Y_PIXEL        1");
    put_line(out, "SW_X_PIXEL        1");
    line("SW_Y_PIXEL        ", rows);
    line("SE_X_PIXEL        ", columns);
    line("SE_Y_PIXEL        ", rows);
    put_line(out, "!");
    put_line(out, "NBITS             8");
    put_line(out, "BYTEORDER         I");
    const bool tiff = request.format == OutputFormat::rgb_tiff;
    // The TIFF's pixels follow a header whose size depends on the row count; the other formats
    // declare no bytes to skip.
    const int64_t skip = tiff ? tiff_pixel_start(w.ny) : 0;
    line("SKIPBYTES         ", integer_text(static_cast<int32_t>(skip)).view());
    put_line(out, "RECORDSKIPBYTES   0");
    line("BANDROWBYTES      ", columns);
    // A negative column count is written as given; its product must not overflow.
    const int64_t row_bytes = std::clamp<int64_t>(int64_t{w.nx} * bands, INT32_MIN, INT32_MAX);
    // With 8 bits per band a row takes columns x bands bytes: 1000 columns in 3 bands give 3000,
    // against 1000 in BANDROWBYTES.
    line("TOTALROWBYTES     ", integer_text(static_cast<int32_t>(row_bytes)).view());
    put_line(out, tiff ? "LAYOUT            BIP" : "LAYOUT            BIL");
    put_line(out, "!");
    // A single band feeds red, green and blue alike.
    put_line(out, bands == 1 ? "BAND_RGB          1 1 1" : "BAND_RGB          1 2 3");
    put_line(out, "!");
    put_line(out, "PRE_PROCESSING_LEVEL \"2A\"");
    put_line(out, "!");
}

// Ties the image to the ground by three corners, which are enough to fix shift and scale along
// both axes. The stem is written as given, so the File entry carries the same folders as the stem.
void write_table_file(platform::BufferedWriter& out, std::string_view stem, const HeaderRequest& request) {
    const OutputGeometry& w = request.window;
    const double tx = origin_tolerance(w.dx);
    const double ty = origin_tolerance(w.dy);
    put_line(out, "!table");
    put_line(out, "!version 300");
    put_line(out, "!charset WindowsLatin1");
    put_line(out, " ");
    put_line(out, "Definition Table");
    out.put("  File \"");
    out.put(stem);
    out.put(image_suffix(request.format));
    put_line(out, "\"");
    put_line(out, "  Type \"RASTER\"");
    const std::string west = control_text(w.x_min, tx);
    const std::string east = control_text(w.x_max, tx);
    const std::string north = control_text(w.y_max, ty);
    const std::string south = control_text(w.y_min, ty);
    put_line(out, "  (" + west + "," + north + ") (0,0) Label \"Pt 1\",");
    // The east edge x_max is paired with column nx, not nx - 1: the control points sit on the
    // outer edges of the pixels. For 100 columns the pixel coordinates run from 0 to 100.
    put_line(out, "  (" + east + "," + north + ") (" + pixel_count_text(w.nx) + ",0) Label \"Pt 2\",");
    put_line(out, "  (" + west + "," + south + ") (0," + pixel_count_text(w.ny) + ") Label \"Pt 3\"");
    // The caller's projection clause, as given, with its own line ends.
    out.put(reading::without_trailing_blanks(request.projection));
    put_line(out, "  Units \"m\"");
}

// Writes one line per colour: its index from 0, then three values from the table.
void write_palette_file(platform::BufferedWriter& out, const RasterPalette& palette) {
    constexpr int32_t table_rows = 257;
    // The table has 257 rows per column, so a larger count would run on into the next column's
    // values.
    const int32_t count = std::min(palette.count, table_rows);
    for (int32_t i = 0; i < count; ++i) {
        out.put(integer_text(i).view());
        for (int32_t column = 1; column <= 3; ++column) {
            // The table is stored column by column, and its column 0 is not read. Colour 2 takes
            // its first value from 2 + 257 = 259, its second from 516 and its third from 773.
            const std::size_t at =
                static_cast<std::size_t>(i) + std::size_t{table_rows} * static_cast<std::size_t>(column);
            out.put(' ');
            // A table shorter than the count asks for yields zeros instead of a read past its end.
            out.put(integer_text(at < palette.table.size() ? palette.table[at] : 0).view());
        }
        out.put("\r\n");
    }
}

// The order of the six lines is fixed by the world file format: x size, two rotation terms, y
// size, then the x and y of the origin.
void write_world_file(platform::BufferedWriter& out, const OutputGeometry& w) {
    put_line(out, placed_text(w.dx, 12, 3, spacing_tolerance(w.dx, w.nx)).view());
    put_line(out, "0");
    put_line(out, "0");
    // The y size is negative because y falls as the row number grows.
    put_line(out, placed_text(-w.dy, 12, 3, spacing_tolerance(w.dy, w.ny)).view());
    put_line(out, placed_text(w.x_min, 12, 2, origin_tolerance(w.dx)).view());
    put_line(out, placed_text(w.y_max, 12, 2, origin_tolerance(w.dy)).view());
}

}  // namespace

// Lists the names without creating anything. Its conditions mirror those of
// write_raster_companions and must change together with them, or the list no longer matches the
// files written.
std::vector<std::string> raster_file_names(std::string_view stem, const HeaderRequest& request) {
    RasterNames names = raster_names(stem, request.format);
    std::vector<std::string> out{names.header, names.table};
    if (request.palette.count > 0) out.push_back(names.palette);
    if (!names.world.empty()) out.push_back(names.world);
    if (!names.data.empty()) out.push_back(names.data);
    return out;
}

// Writes the companions first and then opens the data file, so a failure in a companion leaves no
// data file behind. The caller takes over the open file and puts the pixels at rows_start; for BMP
// it gets nothing, and rows_start is 0.
std::optional<platform::File> write_raster_companions(OutputFiles& files, std::string_view stem,
                                                      const HeaderRequest& request, int64_t& rows_start) {
    const RasterNames names = raster_names(stem, request.format);
    const int32_t bands = raster_bands(request.format, request.palette);
    text_file(files, names.header, [&](auto& out) { write_header_file(out, request, bands); });
    text_file(files, names.table, [&](auto& out) { write_table_file(out, stem, request); });
    if (request.palette.count > 0) {
        text_file(files, names.palette, [&](auto& out) { write_palette_file(out, request.palette); });
    }
    if (!names.world.empty()) text_file(files, names.world, [&](auto& out) { write_world_file(out, request.window); });
    rows_start = 0;
    if (names.data.empty()) return std::nullopt;
    platform::File data = files.create(names.data);
    if (request.format == OutputFormat::rgb_tiff) {
        platform::BufferedWriter out(data.handle());
        write_tiff_header(out, request.window.nx, request.window.ny);
        // The header must be flushed before the file is handed on, since the caller writes the
        // pixels through the same file but not through this writer.
        out.finish();
        rows_start = out.position();
    }
    return data;
}

}  // namespace zoradid::writing

/*
 * Refuses outputs their format cannot hold, then creates the files of one pass and writes the
 * header that goes before the rows. Control branches on the format: ER Mapper gets a separate .ers
 * header and a data file, image formats go to the raster companions, and the others get one file
 * that starts with its header. A HeaderResult carries the open file, the offset of the first row,
 * the null and the format's extra values to the row encoder. OutputFiles remembers each created
 * name and deletes those files on destruction unless keep() was called, so check_output should run
 * first and keep() last.
 */
#include "writing/header_writer.hpp"

#include <algorithm>
#include <cstdint>

#include "reading/text/toolkit.hpp"
#include "writing/number_text.hpp"
#include "zoradid32/descriptor.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::writing {
namespace {

bool needs_zone(OutputFormat format) {
    return format == OutputFormat::er_mapper || format == OutputFormat::esri_bil || format == OutputFormat::bmp;
}

// The TIFF header stores sizes as 16-bit fields and offsets as 32-bit ones.
bool tiff_can_hold(const OutputGeometry& window) {
    if (window.nx < 1 || window.nx > 65535 || window.ny < 1 || window.ny > 65535) return false;
    // The 64-bit factor comes first so that the product cannot wrap: 30000 x 30000 cells need
    // 2,700,000,000 bytes, over the limit of 2,147,483,648, and are refused.
    const int64_t bytes = tiff_pixel_start(window.ny) + int64_t{3} * window.nx * window.ny;
    return bytes < (int64_t{1} << 31);
}

std::string ers_name(std::string_view data_name) { return std::string(data_name) + ".ers"; }

}  // namespace

void check_output(const HeaderRequest& request) {
    if (needs_zone(request.format) && (request.zone < 1 || request.zone > 60)) fail(output_status::bad_zone);
    const OutputGeometry& w = request.window;
    // The rows are held in storage sized from the window: a row longer than any grid the
    // interface reads is refused rather than allocated.
    require(w.nx <= max_output_columns);
    switch (request.format) {
        case OutputFormat::arcinfo_ascii:
            require(w.dx == w.dy, output_status::impossible_size);  // one cellsize serves both axes
            break;
        case OutputFormat::encoded_text:
            require(w.nx <= 9999 && w.ny <= 9999, output_status::impossible_size);  // four columns each
            break;
        case OutputFormat::rgb_tiff:
            require(tiff_can_hold(w), output_status::impossible_size);
            break;
        case OutputFormat::geosoft:  // the header counts the values in 32 bits
            // Counts below zero are taken as 0, so two negative counts cannot multiply to a large
            // positive one. A window of 50000 x 50000 gives 2,500,000,000 and is refused.
            require(int64_t{std::max(w.nx, 0)} * std::max(w.ny, 0) <= INT32_MAX, output_status::impossible_size);
            break;
        case OutputFormat::vrml:  // point numbers are 32-bit in the face list
            require(int64_t{std::max(w.nx, 0)} * std::max(w.ny, 0) <= INT32_MAX, output_status::impossible_size);
            break;
        default:
            break;
    }
}

// These names must stay in step with the ones write_grid_header creates, because the caller
// compares them with the input names before any file is made.
std::vector<std::string> output_names(const HeaderRequest& request, std::string_view name) {
    name = reading::without_trailing_blanks(name);
    if (request.format == OutputFormat::er_mapper) return {ers_name(name), std::string(name)};
    if (traits(request.format).image) return raster_file_names(name, request);
    return {completed_name(name, request.format)};
}

// Runs on every way out of a pass, including an exception. The files should be closed by then, so
// the object must be declared before whatever holds them open.
OutputFiles::~OutputFiles() {
    if (kept_) return;
    for (const auto& name : names_) platform::remove_file(name);
}

platform::File OutputFiles::create(const std::string& name) {
    platform::File file = platform::File::create_or_fail(name);
    // Recorded only after creation succeeded: a file that could not be created is not deleted by
    // the destructor.
    names_.push_back(name);
    return file;
}

int32_t raster_bands(OutputFormat format, const RasterPalette& palette) {
    if (format == OutputFormat::rgb_tiff) return 3;
    return palette.count > 0 ? 1 : 3;
}

// Compares numbers, not characters: both texts are read back as floats, and the header keeps its
// own form only when they agree. Otherwise it takes the 14-wide text with 6 decimals, padded on
// the left; 14 characters in a width of 16 get two blanks.
std::string header_null_text(float z_null, int32_t width, int32_t decimals) {
    const NumberText own = real_text(z_null, width, decimals);
    const NumberText rows = real_text(z_null, 14, 6);
    if (read_back(own.view()) == read_back(rows.view())) return std::string(own.view());
    std::string text(rows.view());
    if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

HeaderResult write_grid_header(OutputFiles& files, std::string_view name, const HeaderRequest& request) {
    // The files of a pass are named without the blanks that end the name.
    name = reading::without_trailing_blanks(name);
    HeaderResult result;
    // Geosoft rows take the fixed null whatever the request says. The copy below passes the chosen
    // null to the header writers, so that header and rows name the same value.
    result.z_null = request.format == OutputFormat::geosoft ? null_value : request.z_null;
    HeaderRequest effective = request;
    effective.z_null = result.z_null;

    if (request.format == OutputFormat::er_mapper) {
        // Sun-shading intensities 0..1 would truncate to 0 in integer cells.
        result.cell = request.intensity ? CellType::real4 : er_mapper_cell_type(request);
        {
            // The header is finished and closed inside this block, before the data file exists.
            // The data file holds cells only, so rows_start stays 0.
            platform::File header = files.create(ers_name(name));
            platform::BufferedWriter out(header.handle());
            write_er_mapper_header(out, effective, result.cell);
            out.finish();
            require(header.close());
        }
        result.rows = files.create(std::string(name));
        return result;
    }
    if (traits(request.format).image) {
        // The companions may return no data file; the caller must test `rows` before using it.
        result.rows = write_raster_companions(files, name, effective, result.rows_start);
        return result;
    }

    platform::File file = files.create(completed_name(name, request.format));
    platform::BufferedWriter out(file.handle());
    switch (request.format) {
        case OutputFormat::geosoft:
            write_geosoft_grid_header(out, effective);
            break;
        case OutputFormat::record_binary:
            write_record_grid_header(out, effective);
            break;
        case OutputFormat::gxf:
            write_gxf_header(out, effective, header_null_text(effective.z_null, 16, 6));
            break;
        case OutputFormat::one_line_text:
            write_one_line_header(out, effective, header_null_text(effective.z_null, 16, 6));
            break;
        case OutputFormat::encoded_text:
            // The step is worked out once and returned, since the row encoder must code values
            // with the same step the header declares.
            result.dz_hist = encoded_text_step(effective);
            write_encoded_text_header(out, effective, result.dz_hist);
            break;
        case OutputFormat::arcinfo_ascii:
            write_arcinfo_header(out, effective, header_null_text(effective.z_null, 16, 6));
            break;
        case OutputFormat::vrml:
            write_vrml_head(out, effective, name);
            break;
        default:  // the XYZ point file has no header
            break;
    }
    // Buffered header text must reach the file before the file is handed on; the position then
    // marks the byte where the first row goes.
    out.finish();
    result.rows_start = out.position();
    result.rows = std::move(file);
    return result;
}

}  // namespace zoradid::writing

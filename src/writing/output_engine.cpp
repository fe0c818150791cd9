/*
 * Runs an export as one or two passes, values and sun-shading intensities, each producing its own
 * files. GRDWRG validates the request and compares output names with input names before anything
 * is created. Each pass then opens its inputs, writes the header, and streams rows from the
 * RowGenerator through a RowEncoder, or hands the generator to the VRML writer. Image formats read
 * no inputs and write no rows here. The null chosen by the header writer feeds both generator and
 * encoder, so the header must come before the rows.
 */
#include "writing/output_engine.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "reading/native_grid.hpp"
#include "reading/text/toolkit.hpp"
#include "writing/geosoft_header.hpp"
#include "writing/row_encoder.hpp"
#include "zoradid32/byte_view.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::writing {
namespace {

// Text past this many characters is ignored: a name whose carriage return lies beyond it counts as
// absent.
constexpr std::size_t scanned_name_characters = 65523;

struct Pass {
    bool intensity;
    std::string name;  // the name the header writer receives
};

bool reads_inputs(OutputFormat format) { return !traits(format).image; }

// A descriptor that promises more than its file holds is refused before buffers are sized by it.
void check_grid_size(const platform::File& file, const GridIntegers& igr, int64_t header, int64_t cell_bytes) {
    // Only the first row is measured against the file: 1000 columns of 4 bytes after a 512-byte
    // header need at least 4512 bytes. A grid without rows or columns passes whatever its file
    // size.
    require(igr.file_columns >= 0 && igr.file_rows >= 0);
    if (igr.file_rows == 0 || igr.file_columns == 0) return;
    require(file.size() >= header + cell_bytes * igr.file_columns);
}

}  // namespace

// Skips k carriage returns and returns the text up to the next one. A last name without its
// carriage return counts as absent. The result is a view into `names` and lives no longer than
// that text.
std::string_view listed_name(std::string_view names, int32_t k) {
    names = names.substr(0, std::min(names.size(), scanned_name_characters));
    for (int32_t i = 0; i < k; ++i) {
        const auto end = names.find('\r');
        if (end == std::string_view::npos) return {};
        names.remove_prefix(end + 1);
    }
    const auto end = names.find('\r');
    if (end == std::string_view::npos) return {};
    const std::string_view name = names.substr(0, end);
    // A NUL inside the entry ends the name early; without one the whole entry is returned.
    return name.substr(0, name.find('\0'));
}

namespace {

// The passes of an export, each with the name the header writer receives.
std::vector<Pass> passes_of(const ExportRequest& request, std::string_view stem) {
    // Intensities alone take the plain stem; only when both are asked for does the second pass get
    // the suffix. Stem "map" with code 2 gives "map" and then "map.shd".
    if (request.intensity == 1) return {{true, std::string(stem)}};
    std::vector<Pass> passes{{false, std::string(stem)}};
    if (request.intensity == 2) passes.push_back({true, std::string(stem) + ".shd"});
    return passes;
}

// The intensity flag is left false here and set by the caller for each pass. The projection and
// palette table are views, so the request's data must outlive the result.
HeaderRequest header_request(const ExportRequest& request, const ExportInputs& inputs, OutputFormat format) {
    HeaderRequest header;
    header.format = format;
    header.window = request.window;
    header.z_min = request.z_min;
    header.z_max = request.z_max;
    header.z_null = request.z_null;
    header.zone = request.zone;
    header.big_endian = request.big_endian;
    const int32_t first = inputs.first_grid;
    // A primary slot outside 1..3 has no descriptor to read, so the type falls back to 0.
    header.value_type =
        first >= 1 && first <= 3 ? inputs.descriptors[static_cast<std::size_t>(first - 1)].ints.value_type : 0;
    header.projection = request.projection;
    header.palette = request.palette;
    return header;
}

// No output may be one of the inputs it is made from.
void refuse_inputs_as_outputs(HeaderRequest header, const std::vector<Pass>& passes, const ExportInputs& inputs) {
    if (!reads_inputs(header.format)) return;
    // Names of all passes are gathered first, so a clash in the intensity pass stops the export
    // before the value pass has written anything. Grid and derivative names of a used slot are
    // both compared, whichever of them a pass reads.
    std::vector<std::string> outputs;
    for (const Pass& pass : passes) {
        header.intensity = pass.intensity;
        for (auto& name : output_names(header, pass.name)) outputs.push_back(std::move(name));
    }
    for (int32_t k = 0; k < 3; ++k) {
        if (!inputs.used[static_cast<std::size_t>(k)]) continue;
        for (const std::string_view input :
             {listed_name(inputs.grid_names, k), listed_name(inputs.derivative_names, k)}) {
            if (input.empty()) continue;
            for (const auto& output : outputs) require(!platform::same_file(input, output));
        }
    }
}

// The files one pass reads, open for the pass, and the row generator's view of them.
struct PassInputs {
    // The slots hold bare handles of the files below, so a generator built from this setup must
    // not be used after this object is gone.
    RowGeneratorSetup setup;
    std::array<std::optional<platform::File>, 3> files;
};

// Opens what a pass reads: the grids in the value pass, the derivative files in the
// intensity pass.
void open_inputs(PassInputs& opened, const ExportInputs& inputs, bool intensity) {
    // The null is not set here: it is known only once the header has been written, and the caller
    // fills it in before building the generator.
    RowGeneratorSetup& setup = opened.setup;
    setup.style = inputs.style;
    setup.first_grid = inputs.first_grid;
    setup.view_south = inputs.view_south;
    setup.view_north = inputs.view_north;
    setup.sun = primitives::sun_vector(inputs.azimuth, inputs.inclination);
    setup.slope_sines = inputs.slope_sines;
    for (std::size_t k = 0; k < 3; ++k) {
        if (!inputs.used[k]) continue;
        GridSlot& slot = setup.slots[k];
        slot.used = true;
        slot.descriptor = inputs.descriptors[k];
        slot.base_offset = inputs.base_offsets[k];
        const auto k32 = static_cast<int32_t>(k);
        const std::string_view name =
            intensity ? listed_name(inputs.derivative_names, k32) : listed_name(inputs.grid_names, k32);
        opened.files[k] = platform::File::open_or_fail(name);
        // A grid has its 512-byte header; a derivative file may have none. A cell is a float,
        // or two 16-bit slope codes.
        check_grid_size(*opened.files[k], slot.descriptor.ints, intensity ? 0 : reading::native_header_size, 4);
        (intensity ? slot.derivative : slot.grid) = opened.files[k]->handle();
    }
}

// The rows of a data format, in its order; the valid count of a Geosoft grid after them.
void write_rows(platform::BufferedWriter& out, const ExportRequest& request, OutputFormat format, bool intensity,
                const HeaderResult& made, RowGenerator& generator) {
    const OutputGeometry& w = request.window;
    EncoderSettings settings;
    settings.format = format;
    settings.intensity = intensity;
    settings.window = w;
    settings.z_null = made.z_null;
    settings.z_min = request.z_min;
    settings.z_max = request.z_max;
    settings.dz_hist = made.dz_hist;
    settings.cell = made.cell;
    settings.big_endian = request.big_endian;
    settings.clip_null = request.clip_null;
    RowEncoder encoder(settings, out);
    OutputRow row(std::max(w.nx, 0));
    const bool north_first = traits(format).rows == RowOrder::north_first;
    for (int32_t j = 0; j < w.ny; ++j) {
        // Computed from the row number instead of adding dy repeatedly, so rounding does not build
        // up. With y_min 100, y_max 300 and dy 25, row j = 2 lies at 150 from the south or 250
        // from the north.
        const float step = static_cast<float>(j) * w.dy;
        const float y = north_first ? w.y_max - step : w.y_min + step;
        if (intensity) {
            generator.intensities(y, row);
        } else {
            generator.values(y, row);
        }
        encoder.write(row.values, y, j + 1);
    }
    if (format == OutputFormat::geosoft) {
        // The valid count is known only after the last row, while its field lies in the header
        // already written. The buffer is finished first, then the four bytes are written straight
        // to their offset, least significant first.
        out.finish();
        ByteRecord count(4);
        count.little<int32_t>(0, static_cast<int32_t>(std::min<int64_t>(encoder.valid_count(), INT32_MAX)));
        made.rows->write_all(static_cast<int64_t>(geosoft_valid_count_at), count.bytes());
    }
}

// Used only for reporting: under these styles a value pass also marks the derivative handles as
// used.
bool shades_with_slopes(int32_t style) {
    return style == primitives::image_style::slope_shading || style == primitives::image_style::sun_shaded ||
           style == primitives::image_style::shaded_grey;
}

}  // namespace

ExportResult GRDWRG(const ExportRequest& request, const ExportInputs& inputs, SceneColours& colours) {
    const std::optional<OutputFormat> chosen = output_format(request.format);
    require(chosen.has_value());
    const OutputFormat format = *chosen;
    const std::string_view stem = output_stem(request.output_name);
    const std::string_view named = reading::without_trailing_blanks(stem);
    // Trailing blanks are dropped before the test, so a name made of blanks alone is refused too.
    require(named.size() > leaf_start(named));  // a name with nothing before its extension

    const std::vector<Pass> passes = passes_of(request, stem);
    HeaderRequest header = header_request(request, inputs, format);
    check_output(header);
    refuse_inputs_as_outputs(header, passes, inputs);

    ExportResult result;
    result.z_null = request.z_null;
    const bool reads = reads_inputs(format);
    for (const Pass& pass : passes) {
        header.intensity = pass.intensity;
        // The inputs a pass reads are opened first.
        PassInputs opened;
        // Opening comes before the outputs are created, so an input that cannot be opened fails
        // the pass without leaving new files.
        if (reads) open_inputs(opened, inputs, pass.intensity);

        // Must be declared before `made`: on an exception `made` is destroyed first and closes its
        // file, and then this object deletes it.
        OutputFiles files;
        HeaderResult made = write_grid_header(files, pass.name, header);
        result.z_null = made.z_null;
        // The header writer may replace the requested null, as it does for Geosoft; the generator
        // must mark empty cells with the value the encoder expects.
        opened.setup.z_null = made.z_null;
        if (reads && made.rows) {
            const OutputGeometry& w = request.window;
            // Rows go out in large writes: text exports run to hundreds of megabytes.
            platform::BufferedWriter out(made.rows->handle(), made.rows_start, std::size_t{1} << 20);
            RowGenerator generator(opened.setup, w.x_min, w.dx, w.nx);
            if (format == OutputFormat::vrml) {
                const SceneBody scene{w,
                                      request.z_min,
                                      request.z_max,
                                      made.z_null,
                                      inputs.style,
                                      pass.intensity,
                                      inputs.azimuth,
                                      inputs.inclination};
                write_vrml_body(out, scene, generator, colours);
            } else {
                write_rows(out, request, format, pass.intensity, made, generator);
            }
            out.finish();
        }
        // A failed close counts as a failed pass, so it is checked before keep(). Keeping is per
        // pass: if the intensity pass fails, the files of the completed value pass remain.
        if (made.rows) require(made.rows->close());
        files.keep();
        for (std::size_t k = 0; k < 3; ++k) {
            if (!inputs.used[k]) continue;
            // Flags add up over the passes and are set only once a pass is complete, for image
            // formats as well, although these open no inputs.
            result.grid_handles_used[k] = true;
            if (pass.intensity || shades_with_slopes(inputs.style)) result.derivative_handles_used[k] = true;
        }
    }
    return result;
}

}  // namespace zoradid::writing

// The header writer: checks what makes an output impossible, names and creates the output
// files of one pass, writes the header of the format and hands back the file for the rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.hpp"
#include "writing/output_format.hpp"

namespace zoradid::writing {

// Statuses of the grid exports.
namespace output_status {
inline constexpr int32_t bad_zone = -1001;         // UTM zone outside 1..60
inline constexpr int32_t impossible_size = -1002;  // the format cannot hold the window
}  // namespace output_status

// Longest output row, in cells.
inline constexpr int32_t max_output_columns = 1 << 20;

// The output window: node positions, spacings and counts.
struct OutputGeometry {
    float x_min = 0, x_max = 0;  // x of the first and last column nodes
    float y_min = 0, y_max = 0;  // y of the southern and northern row nodes
    float dx = 0, dy = 0;
    int32_t nx = 0, ny = 0;
};

// Byte colour table 1 of the layout palettes: `count` entries, entry i holding red, green
// and blue at i + 257 * column (columns 1..3).
struct RasterPalette {
    int32_t count = 0;
    std::span<const int32_t> table;
};

// Cell types of the ER Mapper data file.
enum class CellType : int32_t { real4 = 0, integer2 = 1, byte = 2 };

struct HeaderRequest {
    OutputFormat format = OutputFormat::geosoft;
    bool intensity = false;  // the values are sun-shading intensities 0..1
    OutputGeometry window;
    float z_min = 0, z_max = 0;
    float z_null = 0;         // code 2 makes it -1.0E32
    int32_t zone = 0;         // UTM zone
    bool big_endian = false;  // ER Mapper cells most significant byte first
    int32_t value_type = 0;   // value type code of the primary grid (ER Mapper cell type)
    std::string_view projection;
    RasterPalette palette;

    // The value range a header declares: the intensities' 0..1 in the intensity pass.
    float shown_minimum() const { return intensity ? 0.0f : z_min; }
    float shown_maximum() const { return intensity ? 1.0f : z_max; }
};

// The file a pass writes its rows to, with what the row encoder needs.
struct HeaderResult {
    std::optional<platform::File> rows;
    int64_t rows_start = 0;  // where the first row goes
    float dz_hist = 0;       // value step of the encoded text grid
    CellType cell = CellType::real4;
    float z_null = 0;  // the null value of the rows
};

// Throws the status of an output that cannot be made, before anything is created.
void check_output(const HeaderRequest& request);

// Every file a pass under `name` makes (for the test against the inputs).
std::vector<std::string> output_names(const HeaderRequest& request, std::string_view name);

// Files made by one pass: removed again unless the pass completes.
class OutputFiles {
public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    ~OutputFiles();
    platform::File create(const std::string& name);
    void keep() { kept_ = true; }

private:
    std::vector<std::string> names_;
    bool kept_ = false;
};

// Creates the files of one pass under `name` and writes the header.
HeaderResult write_grid_header(OutputFiles& files, std::string_view name, const HeaderRequest& request);

// The band count of the raster companions: 3 for RGB TIFF; for BIL and BMP 1 with a palette.
int32_t raster_bands(OutputFormat format, const RasterPalette& palette);

// Per-format header writers, each on the file just created.
void write_geosoft_grid_header(platform::BufferedWriter& out, const HeaderRequest& request);
void write_record_grid_header(platform::BufferedWriter& out, const HeaderRequest& request);
void write_gxf_header(platform::BufferedWriter& out, const HeaderRequest& request, std::string_view null_text);
void write_one_line_header(platform::BufferedWriter& out, const HeaderRequest& request, std::string_view null_text);
float encoded_text_step(const HeaderRequest& request);
void write_encoded_text_header(platform::BufferedWriter& out, const HeaderRequest& request, float step);
void write_arcinfo_header(platform::BufferedWriter& out, const HeaderRequest& request, std::string_view null_text);
CellType er_mapper_cell_type(const HeaderRequest& request);
void write_er_mapper_header(platform::BufferedWriter& out, const HeaderRequest& request, CellType cell);
void write_vrml_head(platform::BufferedWriter& out, const HeaderRequest& request, std::string_view name);
// Raster companions (.hdr, .tab, .clr, world file); returns the data file, if any.
std::optional<platform::File> write_raster_companions(OutputFiles& files, std::string_view stem,
                                                      const HeaderRequest& request, int64_t& rows_start);
std::vector<std::string> raster_file_names(std::string_view stem, const HeaderRequest& request);
void write_tiff_header(platform::BufferedWriter& out, int32_t columns, int32_t rows);
int64_t tiff_pixel_start(int32_t rows);

// The text of the null value in a text header: the rows' own text whenever the header's
// fixed form would read back as another number.
std::string header_null_text(float z_null, int32_t width, int32_t decimals);

// Writes text and the line end.
inline void put_line(platform::BufferedWriter& out, std::string_view text) {
    out.put(text);
    out.put("\r\n");
}

}  // namespace zoradid::writing

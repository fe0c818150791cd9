// The output format codes, what each produces, and how output files are named.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zoradid::writing {

enum class OutputFormat : int32_t {
    er_mapper = 1,
    geosoft = 2,
    gxf = 3,
    one_line_text = 4,  // one-line header text grid
    esri_bil = 5,
    rgb_tiff = 6,
    encoded_text = 7,
    record_binary = 8,
    arcinfo_ascii = 9,
    xyz = 10,
    bmp = 11,
    vrml = 12,
};

// Order in which rows are handed to the file.
enum class RowOrder { none, north_first, south_first };

struct FormatTraits {
    std::string_view extension;  // default extension, without the dot; empty for none
    RowOrder rows;
    bool image;  // header and companions only; the pixels come from elsewhere
};

// The code as a format, or nothing for a code outside 1..12.
std::optional<OutputFormat> output_format(int32_t code);
const FormatTraits& traits(OutputFormat format);

// Separators of folders in a name on this platform.
#if defined(_WIN32)
inline constexpr std::string_view path_separators = "\\/";
#else
inline constexpr std::string_view path_separators = "/";
#endif

// Where the last part of a name (after its folders) starts.
std::size_t leaf_start(std::string_view name);
// The name before the first "." of its last part (the whole name when that part has none).
std::string_view output_stem(std::string_view name);
// Whether the last part of the name holds a ".".
bool has_extension(std::string_view name);

// Marker of the host's temporary files: such names are used as given.
inline constexpr std::string_view temporary_marker = "~QN";

// The name a header goes under: unchanged when it has an extension or the marker, else with
// the format's default extension ("name." for a format without one).
std::string completed_name(std::string_view name, OutputFormat format);

}  // namespace zoradid::writing

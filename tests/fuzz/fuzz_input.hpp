// How a fuzz input becomes files: byte 0 chooses the file names from a table (so that every
// format, by extension or by content, and every companion header is reached), bytes 1..2
// give the length of the companion file, which follows; the rest is the grid file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zoradid::fuzzing {

struct FileNames {
    std::string_view grid;
    std::string_view companion;  // empty: none
    std::size_t grid_size = 0;   // above 0: the grid file is padded with zeros to this size
};

// SRTM tiles are known by their size; DTED tiles by a size of at least 1201 x 601 posts.
constexpr std::size_t srtm_size = 2 * 1201 * 1201;
constexpr std::size_t dted_size = 3428 + 2 * 1201 * 601 + 2;

constexpr std::array<FileNames, 16> file_names{{
    {"grid.ers", "grid"},
    {"grid.dat", ""},
    {"grid.gxf", ""},
    {"image.pix", ""},
    {"image.bil", "image.hdr"},
    {"image.bip", "image.hdr"},
    {"grid.bgd", ""},
    {"grid.asc", ""},
    {"grid.flt", "grid.hdr"},
    {"N45E006.hgt", "", srtm_size},
    {"e006n45.dt1", "", dted_size},
    {"grid.grd", ""},
    {"GRID.ERS", "GRID.erm"},
    {"grid.ARC", ""},
    {"IMAGE.BIL", "IMAGE.HDR"},
    {"grid.nc", ""},
}};

// Flags in the high bits of byte 0, for the harness to vary its calls.
struct FuzzInput {
    const FileNames* names = nullptr;
    uint8_t flags = 0;  // byte 0 divided by the table size
    std::string_view companion;
    std::string_view grid;
};

inline FuzzInput split_input(std::span<const uint8_t> data) {
    FuzzInput in;
    if (data.size() < 3) return in;
    in.names = &file_names[data[0] % file_names.size()];
    in.flags = static_cast<uint8_t>(data[0] / file_names.size());
    const std::size_t wanted = static_cast<std::size_t>(data[1]) | (static_cast<std::size_t>(data[2]) << 8);
    const auto rest = std::string_view(reinterpret_cast<const char*>(data.data()) + 3, data.size() - 3);
    const std::size_t length = wanted < rest.size() ? wanted : rest.size();
    in.companion = rest.substr(0, length);
    in.grid = rest.substr(length);
    return in;
}

// The input that split_input turns back into these files (the grid without its padding).
inline std::string join_input(std::size_t table_entry, uint8_t flags, std::string_view companion,
                              std::string_view grid) {
    std::string out;
    out.push_back(static_cast<char>(table_entry + file_names.size() * flags));
    out.push_back(static_cast<char>(companion.size() & 0xff));
    out.push_back(static_cast<char>((companion.size() >> 8) & 0xff));
    out.append(companion);
    out.append(grid);
    return out;
}

}  // namespace zoradid::fuzzing

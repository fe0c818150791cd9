// Seed inputs of the harnesses, made from every format's sample and its companion files and
// from a contour file the library traced itself.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "fuzz/harnesses/arguments.hpp"
#include "reading/native_grid.hpp"
#include "support/format_samples.hpp"
#include "zoradid32/zoradid32.h"

namespace zoradid::fuzzing {

using Seed = std::pair<std::string, std::string>;  // name, input

// The table entry that gives a sample's file names: by extension, else by content.
inline std::size_t entry_of(const testing::FormatSample& sample) {
    const std::string& leaf = sample.grid.leaf;
    for (std::size_t k = 0; k < file_names.size(); ++k) {
        const std::string_view names = file_names[k].grid;
        if (names.substr(names.find('.')) == leaf.substr(leaf.find('.')) && names != "grid.grd") return k;
    }
    return leaf.ends_with(".grd") ? 11 : 1;
}

// The grid's bytes up to where only its padding follows.
inline std::string_view unpadded(const testing::FormatSample& sample) {
    std::string_view bytes = sample.grid.bytes;
    const std::size_t padding = file_names[entry_of(sample)].grid_size;
    if (padding > 0) bytes = bytes.substr(0, std::min(bytes.size(), bytes.find_last_not_of('\0') + 1));
    return bytes;
}

inline std::vector<Seed> header_import_seeds() {
    std::vector<Seed> seeds;
    for (const auto& sample : testing::format_samples()) {
        const std::size_t entry = entry_of(sample);
        const std::string companion = sample.companions.empty() ? std::string() : sample.companions.front().bytes;
        for (const uint8_t flags : {uint8_t{0}, uint8_t{7}})
            seeds.emplace_back(sample.grid.leaf + "-" + std::to_string(flags),
                               join_input(entry, flags, companion, unpadded(sample)));
    }
    // The upper-case spellings of the companion names.
    const auto ers = testing::samples::er_mapper();
    seeds.emplace_back("upper.ers", join_input(12, 0, ers.companions.front().bytes, ers.grid.bytes));
    const auto bil = testing::samples::esri_raster(false);
    seeds.emplace_back("upper.bil", join_input(14, 0, bil.companions.front().bytes, bil.grid.bytes));
    return seeds;
}

inline std::vector<Seed> byte_raster_seeds() {
    std::vector<Seed> seeds;
    for (const auto& sample :
         {testing::samples::esri_raster(false), testing::samples::esri_raster(true), testing::samples::pcidsk()}) {
        const std::string companion = sample.companions.empty() ? std::string() : sample.companions.front().bytes;
        for (const uint8_t flags : {uint8_t{0}, uint8_t{3}, uint8_t{5}})
            seeds.emplace_back(sample.grid.leaf + "-" + std::to_string(flags),
                               join_input(entry_of(sample), flags, companion, sample.grid.bytes));
    }
    return seeds;
}

// Contour mask inputs: a contour file of a cone traced into `folder`, given as it is with two
// polygons of float vertices, and cone grids for CONTGRID to trace, with byte vertices, on each
// route (as traced, patched, cut short) and with the modes and options that matter.
inline std::vector<Seed> contour_mask_seeds(const std::filesystem::path& folder) {
    constexpr int32_t n = 12;
    const auto cone = [](int32_t c, int32_t r) {
        return 50.0f - static_cast<float>((c - 6.5) * (c - 6.5) + (r - 6.5) * (r - 6.5));
    };
    const std::string grid = (folder / "cone.grd").string(), lines = (folder / "cone.cnt").string();
    {
        reading::NativeGridWriter writer(grid, {n, n, 10, 10, 100, 500});
        reading::GridStatistics statistics;
        std::vector<float> row(n);
        for (int32_t r = 1; r <= n; ++r) {
            for (int32_t c = 1; c <= n; ++c) row[static_cast<std::size_t>(c - 1)] = cone(c, r);
            writer.write_row(r, row);
            statistics.add(row);
        }
        writer.finish(statistics);
    }
    std::array<int32_t, 15> igr{};
    igr[0] = 2;
    igr[7] = igr[8] = n;
    const std::array<float, 22> rgr{100, 210, 500, 610, 10, 10, -1.0e32f};
    const std::vector<float> levels{10, 20, 30, 40, 45};
    const std::string g = grid + "   ", c = lines + "   ";
    const auto count = static_cast<int32_t>(levels.size());
    CONTGRID(g.data(), static_cast<int32_t>(g.size()), igr.data(), rgr.data(), c.data(), static_cast<int32_t>(c.size()),
             &count, levels.data());
    std::ifstream in(lines, std::ios::binary);
    const std::string contours{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    enum : uint8_t { raw = 0, traced = 1 << 3, patched = 2 << 3, cut = 3 << 3, float_vertices = 1 << 5 };
    std::vector<Seed> seeds;
    const std::vector<std::vector<float>> polygons{{150, 480, 250, 480, 250, 620, 150, 620},
                                                   {100, 500, 210, 500, 155, 610}};
    for (std::size_t p = 0; p < polygons.size(); ++p) {
        const auto vertices = static_cast<uint8_t>(polygons[p].size() / 2);
        for (const int mode : {1, 2}) {
            std::string input{static_cast<char>(raw | float_vertices | mode), static_cast<char>(vertices - 3)};
            input.append(reinterpret_cast<const char*>(polygons[p].data()), polygons[p].size() * sizeof(float));
            seeds.emplace_back("cone-" + std::to_string(p) + "-" + std::to_string(mode), input + contours);
        }
    }

    // A cone of bytes with a null node, its levels, a square and a star over its window.
    const auto grid_bytes = [&](uint8_t magnify_code, uint8_t null_kind) {
        std::string bytes{char{n - 2}, char{n - 2}, static_cast<char>(magnify_code), char{6},
                          char{39},    char{39},    static_cast<char>(null_kind)};
        for (const int level : {20, 60, 100, 140, 180, 200}) bytes.push_back(static_cast<char>(level));
        for (int32_t r = 1; r <= n; ++r)
            for (int32_t col = 1; col <= n; ++col)
                bytes.push_back(r == 3 && col == 9 ? '\xff'
                                                   : static_cast<char>(static_cast<int>(2 * cone(col, r) + 60)));
        return bytes;
    };
    const std::string square{'\x80', '\x20', '\xe0', '\x20', '\xe0', '\xe0', '\x80', '\xe0'};
    const std::string star{'\x80', '\x10', '\x98', '\x68', '\xf0', '\x70', '\xa8', '\xa0', '\xc0', '\xf0',
                           '\x80', '\xc0', '\x40', '\xf0', '\x58', '\xa0', '\x10', '\x70', '\x68', '\x68'};
    const auto byte_seed = [&](const std::string& name, int flags, const std::string& polygon, uint8_t magnify_code,
                               uint8_t null_kind, const std::string& tail) {
        std::string input{static_cast<char>(flags), static_cast<char>(polygon.size() / 2 - 3)};
        seeds.emplace_back(name, input + polygon + grid_bytes(magnify_code, null_kind) + tail);
    };
    for (const int mode : {0, 1, 2}) {
        byte_seed("traced-square-" + std::to_string(mode), traced | mode, square, 0, 0, "");
        byte_seed("traced-star-" + std::to_string(mode), traced | mode | 4, star, 0, 0, "");
    }
    // Long lines, cut into several point records, under a tolerance of five cells.
    byte_seed("traced-long-lines", traced | 1 | 0xc0, star, 15, 0, "");  // twelve times
    byte_seed("traced-nan-null", traced | 2 | 0x80, square, 11, 2, "");  // three times
    byte_seed("patched-count", patched | 1, square, 1, 0, std::string{'\x5a', '\0', '\x7f', '\x3b', '\0', '\x80'});
    byte_seed("cut-in-points", cut | 2, star, 8, 0, std::string{'\x00', '\x02'});
    return seeds;
}

// A valid call of every export: its routine's byte alone (every later selector reads 0); for
// the routines whose first byte chooses a code of a list, one for each code.
inline std::vector<Seed> argument_seeds() {
    const std::vector<std::pair<std::string, int>> choices{
        {"COLORMAP", 12}, {"GRDWRG", 12}, {"MOD2GRD", 16}, {"IMG2BMP", 7}, {"MRGBMP", 2}};
    std::vector<Seed> seeds;
    for (std::size_t k = 0; k < calls::routines.size(); ++k) {
        const std::string name = calls::routines[k].name;
        seeds.emplace_back(name, std::string(1, static_cast<char>(k)));
        for (const auto& [chooser, count] : choices)
            if (chooser == name)
                for (int j = 1; j < count; ++j)
                    seeds.emplace_back(name + "-" + std::to_string(j),
                                       std::string{static_cast<char>(k), static_cast<char>(j)});
    }
    return seeds;
}

}  // namespace zoradid::fuzzing

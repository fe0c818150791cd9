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

// A contour file of a cone, traced into `folder`, with two polygons and modes before it.
inline std::vector<Seed> contour_mask_seeds(const std::filesystem::path& folder) {
    constexpr int32_t n = 12;
    const std::string grid = (folder / "cone.grd").string(), lines = (folder / "cone.cnt").string();
    {
        reading::NativeGridWriter writer(grid, {n, n, 10, 10, 100, 500});
        reading::GridStatistics statistics;
        std::vector<float> row(n);
        for (int32_t r = 1; r <= n; ++r) {
            for (int32_t c = 1; c <= n; ++c)
                row[static_cast<std::size_t>(c - 1)] =
                    50.0f - static_cast<float>((c - 6.5) * (c - 6.5) + (r - 6.5) * (r - 6.5));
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

    std::vector<Seed> seeds;
    const std::vector<std::vector<float>> polygons{{150, 480, 250, 480, 250, 620, 150, 620},
                                                   {100, 500, 210, 500, 155, 610}};
    for (std::size_t p = 0; p < polygons.size(); ++p) {
        const auto vertices = static_cast<uint8_t>(polygons[p].size() / 2);
        for (const int mode : {1, 2}) {
            std::string input(1, static_cast<char>(mode | ((vertices - 3) << 2)));
            input.append(reinterpret_cast<const char*>(polygons[p].data()), polygons[p].size() * sizeof(float));
            seeds.emplace_back("cone-" + std::to_string(p) + "-" + std::to_string(mode), input + contours);
        }
    }
    return seeds;
}

}  // namespace zoradid::fuzzing

// Writes the seed corpora of the harnesses: make_seeds FOLDER gives FOLDER/header_import,
// FOLDER/byte_rasters, FOLDER/contour_mask and FOLDER/arguments.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/seeds.hpp"

namespace {

// A file that already has a seed's name is replaced and other files in the folder stay, so inputs
// a fuzzer has added survive a second run.
void write_all(const std::filesystem::path& folder, const std::vector<zoradid::fuzzing::Seed>& seeds) {
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::printf("%zu seeds in %s\n", seeds.size(), folder.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    write_all(folder / "header_import", zoradid::fuzzing::header_import_seeds());
    write_all(folder / "byte_rasters", zoradid::fuzzing::byte_raster_seeds());
    write_all(folder / "arguments", zoradid::fuzzing::argument_seeds());
    // The contour mask seeds are traced from a grid written to disk, so this folder must exist
    // before the call. The seeds hold their bytes in memory, so it can go once they are written.
    const auto work = folder / "work";
    std::filesystem::create_directories(work);
    write_all(folder / "contour_mask", zoradid::fuzzing::contour_mask_seeds(work));
    std::filesystem::remove_all(work);
    return 0;
}

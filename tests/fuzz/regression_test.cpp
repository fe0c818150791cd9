// The fuzz harnesses in the ordinary test build: every seed, and every input a fuzzer once
// found a fault with (kept under fuzz/cases/HARNESS/), runs through the harness entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/harnesses/harnesses.hpp"
#include "fuzz/seeds.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::fuzzing {
namespace {

using Entry = int (*)(const uint8_t*, std::size_t);

void run(Entry entry, const std::string& input) { entry(reinterpret_cast<const uint8_t*>(input.data()), input.size()); }

// Inputs kept under fuzz/cases/`harness`; none is fine.
std::vector<Seed> kept_cases(const std::string& harness) {
    std::vector<Seed> cases;
    const std::filesystem::path folder = std::filesystem::path(ZORADID_FUZZ_CASES) / harness;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        cases.emplace_back(entry.path().filename().string(),
                           std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
    return cases;
}

TEST(FuzzCases, HeaderAndImport) {
    for (const auto& [name, input] : header_import_seeds()) run(header_import, input);
    for (const auto& [name, input] : kept_cases("header_import")) run(header_import, input);
}

TEST(FuzzCases, ByteRasters) {
    for (const auto& [name, input] : byte_raster_seeds()) run(byte_rasters, input);
    for (const auto& [name, input] : kept_cases("byte_rasters")) run(byte_rasters, input);
}

TEST(FuzzCases, ContourMask) {
    testing::TempDir dir;
    for (const auto& [name, input] : contour_mask_seeds(dir.file(""))) run(contour_mask, input);
    for (const auto& [name, input] : kept_cases("contour_mask")) run(contour_mask, input);
}

TEST(FuzzCases, Arguments) {
    for (const auto& [name, input] : argument_seeds()) run(arguments, input);
    for (const auto& [name, input] : kept_cases("arguments")) run(arguments, input);
}

}  // namespace
}  // namespace zoradid::fuzzing

// Every format's sample cut short at every length that matters: the header reader and the
// import end in a negative status or a sound success, hold no handle afterwards and leave
// their input as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "reading/headers/header_call.hpp"
#include "reading/import/import_support.hpp"
#include "support/file_watch.hpp"
#include "support/format_samples.hpp"
#include "support/temp_dir.hpp"

namespace zoradid::testing {
namespace {

// Every length up to `every` bytes; beyond, a spread of lengths and the last few.
std::vector<std::size_t> cut_lengths(std::size_t size, std::size_t every = 1024) {
    constexpr std::size_t spread = 64;
    constexpr std::size_t tail = 16;
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n < std::min(size, every); ++n) lengths.push_back(n);
    if (size > every) {
        for (std::size_t k = 0; k < spread; ++k) lengths.push_back(every + (size - every) * k / spread);
        for (std::size_t n = size - std::min(size - every, tail); n < size; ++n) lengths.push_back(n);
    }
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    return lengths;
}

void write_file(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Outcome {
    int32_t header = 1;
    int32_t import = 1;  // 1: not run
};

// GRDRDH on the grid, then GRDRDG when the header was read and the format imports.
Outcome read_and_import(const TempDir& dir, const FormatSample& sample, const std::string& where) {
    const std::string grid = dir.file(sample.grid.leaf);
    const std::string target = dir.file("work.grd");
    std::filesystem::remove(target);
    std::vector<std::string> inputs{grid};
    for (const auto& companion : sample.companions) inputs.push_back(dir.file(companion.leaf));
    const FileSnapshot before(inputs);
    const int64_t handles = open_handles();

    Outcome outcome;
    const auto header = read_header<float>(grid);
    outcome.header = header.status;
    EXPECT_LE(header.status, 0) << where;
    if (header.status == 0) {
        EXPECT_GE(header.igr[0], 1) << where;
        EXPECT_LE(header.igr[0], 22) << where;
    }
    if (header.status == 0 && sample.importable) {
        auto d = header.descriptor();
        outcome.import = run_import(grid, target, d);
        EXPECT_LE(outcome.import, 0) << where;
        if (outcome.import == 0) {
            // A sound native grid: the header's geometry and every row it promises.
            const NativeFile out(target);
            EXPECT_EQ(out.columns(), d.ints.columns) << where;
            EXPECT_EQ(out.rows(), d.ints.rows) << where;
            EXPECT_EQ(out.bytes.size(),
                      512u + 4u * static_cast<std::size_t>(d.ints.columns) * static_cast<std::size_t>(d.ints.rows))
                << where;
        }
    }
    EXPECT_EQ(open_handles(), handles) << where;
    EXPECT_EQ(before.changed(), "") << where;
    return outcome;
}

[[maybe_unused]] void PrintTo(const FormatSample& sample, std::ostream* out) { *out << sample.what; }

class TruncationSweep : public ::testing::TestWithParam<FormatSample> {};

TEST_P(TruncationSweep, CutGridAndCompanionsFailCleanly) {
    const FormatSample& sample = GetParam();
    TempDir dir;
    for (const auto& companion : sample.companions) write_file(dir.file(companion.leaf), companion.bytes);
    const std::string grid = dir.file(sample.grid.leaf);

    // The whole sample reads and imports: the sweep starts from a valid file.
    write_file(grid, sample.grid.bytes);
    const Outcome whole = read_and_import(dir, sample, sample.what + " whole");
    ASSERT_EQ(whole.header, 0) << sample.what;
    EXPECT_EQ(read_header<float>(grid).igr[0], sample.code) << sample.what;
    if (sample.importable) {
        ASSERT_EQ(whole.import, 0) << sample.what;
    }

    int32_t failures = 0;
    for (const std::size_t length : cut_lengths(sample.grid.bytes.size(), sample.header_bytes)) {
        write_file(grid, std::string_view(sample.grid.bytes).substr(0, length));
        const Outcome cut = read_and_import(dir, sample, sample.what + " cut at " + std::to_string(length));
        if (cut.header < 0 || cut.import < 0) ++failures;
    }
    // Cutting the file is noticed, unless only the companion header is read.
    if (sample.importable || sample.companions.empty()) {
        EXPECT_GT(failures, 0) << sample.what;
    }

    write_file(grid, sample.grid.bytes);
    for (const auto& companion : sample.companions) {
        const std::string name = dir.file(companion.leaf);
        for (const std::size_t length : cut_lengths(companion.bytes.size())) {
            write_file(name, std::string_view(companion.bytes).substr(0, length));
            read_and_import(dir, sample, sample.what + " " + companion.leaf + " cut at " + std::to_string(length));
        }
        write_file(name, companion.bytes);
    }
}

// A test name from the format's: letters and digits only.
std::string sample_name(const ::testing::TestParamInfo<FormatSample>& sample) {
    std::string name = sample.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, TruncationSweep, ::testing::ValuesIn(format_samples()), sample_name);

}  // namespace
}  // namespace zoradid::testing

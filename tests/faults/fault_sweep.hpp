// The file fault sweep: a call is run with its Nth file call failing, for N = 0, 1, 2, ...
// until it gets through. Each disturbed run holds no handle afterwards, leaves its inputs as
// they were, and either ends in a negative status or gives exactly what the undisturbed run
// gives (a failed probe, such as the identity test of a file not yet made, may be passed
// over). The first undisturbed run succeeds and gives what the reference run gave.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fault_seam.hpp"
#include "support/file_watch.hpp"
#include "support/temp_dir.hpp"
#include "support/working_folder.hpp"

namespace zoradid::testing {

// What a routine without a status returns from its call.
constexpr int32_t no_status = 1;

// What a call gave: its status (or no_status) and its results in memory, as bytes.
struct CallResult {
    int32_t status = no_status;
    std::string memory;
};

// The bytes of some arrays, to compare what two calls left in them.
template <class... Arrays>
std::string bytes_of(const Arrays&... arrays) {
    std::string out;
    (out.append(reinterpret_cast<const char*>(arrays.data()), arrays.size() * sizeof(*arrays.data())), ...);
    return out;
}

struct FaultCase {
    std::string what;
    // Makes the call's files in the folder, after its outputs are removed; run before every
    // attempt, never disturbed.
    std::function<void(const TempDir&)> prepare;
    // The call itself.
    std::function<CallResult(const TempDir&)> call;
    std::vector<std::string> inputs;  // leaves that no run may change; every other file is an output
};

inline void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.what; }

// A test name from a case's: letters and digits only.
inline std::string fault_case_name(const ::testing::TestParamInfo<FaultCase>& info) {
    std::string name = info.param.what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

namespace fault_sweep_detail {

inline std::vector<std::string> full_names(const TempDir& dir, const std::vector<std::string>& leaves) {
    std::vector<std::string> names;
    for (const auto& leaf : leaves) names.push_back(dir.file(leaf));
    return names;
}

// Every file of the folder but the inputs, by name, with its content.
inline std::map<std::string, std::string> outputs(const TempDir& dir, const std::vector<std::string>& inputs) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) {
        const std::string leaf = entry.path().filename().string();
        // Contouring's progress log: its failures are ignored, and so is a log left behind.
        if (leaf == "cont.log") continue;
        if (std::find(inputs.begin(), inputs.end(), leaf) == inputs.end())
            files.emplace(leaf, file_content(entry.path().string()));
    }
    return files;
}

inline void empty_folder(const TempDir& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) std::filesystem::remove_all(entry);
}

}  // namespace fault_sweep_detail

// Runs the sweep of one case; returns the number of file calls of the undisturbed call.
inline int64_t run_fault_sweep(const FaultCase& c) {
    namespace seam = platform::fault_seam;
    using namespace fault_sweep_detail;
    TempDir dir;
    const WorkingFolder folder(std::filesystem::path(dir.file("")));

    empty_folder(dir);
    c.prepare(dir);
    seam::arm(-1);
    const CallResult reference = c.call(dir);
    const int64_t calls = seam::calls_made;
    seam::disarm();
    EXPECT_TRUE(reference.status == 0 || reference.status == no_status) << c.what << ": " << reference.status;
    const auto reference_files = outputs(dir, c.inputs);
    EXPECT_GT(calls, 0) << c.what << " makes no file call";

    for (int64_t n = 0; n <= calls; ++n) {
        empty_folder(dir);
        c.prepare(dir);
        const auto prepared = outputs(dir, c.inputs);
        const FileSnapshot inputs(full_names(dir, c.inputs));
        const int64_t handles = open_handles();
        seam::arm(n);
        const CallResult result = c.call(dir);
        const bool disturbed = seam::calls_before_failure < 0;
        seam::disarm();
        const std::string where = c.what + " with file call " + std::to_string(n + 1) + " failing";
        EXPECT_EQ(open_handles(), handles) << where;
        EXPECT_EQ(inputs.changed(), "") << where;
        const auto files = outputs(dir, c.inputs);
        const bool same =
            result.status == reference.status && result.memory == reference.memory && files == reference_files;
        if (disturbed) {
            if (result.status == no_status) {
                // Without a status, a failure leaves no output behind (or the files it was given).
                EXPECT_TRUE(same || files == prepared) << where << ": a partial output is left";
            } else if (result.status >= 0) {
                EXPECT_TRUE(same) << where << ": a success that differs from the undisturbed call";
            }
            continue;
        }
        // Past the call's file calls: it gets through and gives what the reference gave.
        EXPECT_EQ(n, calls) << c.what;
        EXPECT_TRUE(same) << c.what;
        return calls;
    }
    ADD_FAILURE() << c.what << " still fails after " << calls << " file calls";
    return calls;
}

}  // namespace zoradid::testing

// The harnesses' files: one scratch folder per process, emptied before every input, and the
// properties every call must keep (no handle left open, inputs unchanged).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/file_watch.hpp"

namespace zoradid::fuzzing {

using testing::file_content;
using testing::FileSnapshot;
using testing::open_handles;

// Stops the run so that the fuzzer keeps the input that broke a property.
[[noreturn]] inline void broken(const char* property) {
    std::fputs(property, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

inline void check(bool holds, const char* property) {
    if (!holds) broken(property);
}

class Scratch {
public:
    Scratch() {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        do {
            folder_ = base / ("zoradid-fuzz-" + std::to_string(seed()) + std::to_string(seed()));
        } while (!std::filesystem::create_directory(folder_));
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    void clear() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder_, ignored))
            std::filesystem::remove_all(entry.path(), ignored);
    }
    std::string file(std::string_view leaf) const { return (folder_ / std::string(leaf)).string(); }
    // Writes `bytes`, padded with zeros (sparse where the file system allows) to `size`.
    std::string write(std::string_view leaf, std::string_view bytes, std::size_t size = 0) const {
        const std::string name = file(leaf);
        {
            std::ofstream out(name, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        if (size > bytes.size()) std::filesystem::resize_file(name, size);
        return name;
    }

private:
    std::filesystem::path folder_;
};

// A text argument as hosts pass it: blank-padded.
inline std::string text(const std::string& name) { return name + std::string(6, ' '); }
inline int32_t length(const std::string& t) { return static_cast<int32_t>(t.size()); }

}  // namespace zoradid::fuzzing

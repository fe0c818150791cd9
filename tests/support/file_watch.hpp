// What a call may not leave behind: handles still open, and input files it changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zoradid::testing {

// Handles this process holds; -1 where the platform cannot tell (Windows, Wine).
inline int64_t open_handles() {
#if defined(__linux__)
    std::error_code error;
    int64_t count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error))
        ++count;
    return error ? -1 : count;
#else
    return -1;
#endif
}

// The whole content of a file; empty when it cannot be read.
inline std::string file_content(const std::string& name) {
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The contents of some files, taken before a call and compared after it.
class FileSnapshot {
public:
    explicit FileSnapshot(std::vector<std::string> names) {
        for (auto& name : names) {
            std::string bytes = file_content(name);
            files_.emplace_back(std::move(name), std::move(bytes));
        }
    }
    // The first file whose content differs now, or an empty text.
    std::string changed() const {
        for (const auto& [name, bytes] : files_)
            if (file_content(name) != bytes) return name;
        return {};
    }

private:
    std::vector<std::pair<std::string, std::string>> files_;
};

}  // namespace zoradid::testing

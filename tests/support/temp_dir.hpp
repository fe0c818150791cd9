// A scratch folder per test, removed with everything in it when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace zoradid::testing {

class TempDir {
public:
    TempDir() {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            path_ = base / ("zoradid-" + std::to_string(seed()) + std::to_string(seed()));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The full name of `leaf` inside the folder, as the library is given names.
    std::string file(const std::string& leaf) const { return (path_ / leaf).string(); }

    std::string write(const std::string& leaf, const std::string& content) const {
        const std::string name = file(leaf);
        std::ofstream(name, std::ios::binary) << content;
        return name;
    }
    std::string write(const std::string& leaf, const std::vector<unsigned char>& content) const {
        const std::string name = file(leaf);
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        return name;
    }
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

// The value of type T stored at byte `at` of a file's bytes; 0 when the bytes end before it.
template <class T>
T field(const std::string& bytes, std::size_t at) {
    T value{};
    if (at <= bytes.size() && sizeof value <= bytes.size() - at) std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// A text argument blank-padded to `length`, as hosts pass them.
inline std::string padded(const std::string& text, std::size_t length) {
    std::string out = text;
    out.resize(length, ' ');
    return out;
}

}  // namespace zoradid::testing

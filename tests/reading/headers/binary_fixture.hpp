// Small binary files for the header reader tests: records built field by field, and files of
// a given size whose bulk is never written (sparse where the file system allows).
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/temp_dir.hpp"
#include "zoradid32/byte_view.hpp"

namespace zoradid::testing {

inline std::string bytes_text(const ByteRecord& record) {
    const auto bytes = record.bytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A file of `size` bytes beginning with `head`, zeros after it.
inline std::string sized_file(const TempDir& dir, const std::string& leaf, std::uintmax_t size,
                              std::string_view head = {}) {
    const std::string name = dir.write(leaf, std::string(head));
    std::filesystem::resize_file(name, size);
    return name;
}

}  // namespace zoradid::testing

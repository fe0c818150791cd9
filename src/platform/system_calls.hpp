// The operating system's file calls, one small set per platform (posix_calls.cpp, win32_calls.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file.hpp"

namespace zoradid::platform::sys {

// Each returns -1 (or false) on failure. Names are NUL-terminated.
int32_t open(const std::string& name, Access access);
int32_t create(const std::string& name);
bool close(int32_t handle);
int64_t read(int32_t handle, void* data, std::size_t count);
int64_t write(int32_t handle, const void* data, std::size_t count);
int64_t seek(int32_t handle, int64_t offset, Whence whence);
int64_t size(int32_t handle);
bool exists(const std::string& name);
bool remove(const std::string& name);

// What makes a file the same file: device (volume) and file number.
struct Identity {
    uint64_t device;
    uint64_t index;
    bool operator==(const Identity&) const = default;
};
std::optional<Identity> identity(int32_t handle);

}  // namespace zoradid::platform::sys

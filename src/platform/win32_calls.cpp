// File calls on 32-bit Windows. A handle from _lopen or _lcreat is the kernel's file handle
// as an integer, so the 64-bit calls below work on the host's handles too.
#if defined(_WIN32)

#include <cstdint>

#include "platform/system_calls.hpp"

namespace {

// The few KERNEL32 entry points the library uses, declared here.
struct FileTime {
    uint32_t low, high;
};
// Filled in by the kernel, so field order and sizes must match the Windows layout. Times are split
// into 32-bit halves because a 64-bit field could bring in padding after `attributes`.
struct FileInformation {
    uint32_t attributes;
    FileTime created, accessed, written;
    uint32_t volume_serial;
    uint32_t size_high, size_low;
    uint32_t links;
    uint32_t index_high, index_low;
};

constexpr uint32_t generic_read = 0x80000000u;
constexpr uint32_t generic_write = 0x40000000u;
// Others may read and write the file while it is open here. Deletion is not shared, so Windows
// refuses to remove the file until the handle is closed.
constexpr uint32_t share_read_write = 0x1u | 0x2u;
constexpr uint32_t create_new = 1;
constexpr uint32_t create_always = 2;
constexpr uint32_t open_existing = 3;
constexpr uint32_t attribute_normal = 0x80;
constexpr uint32_t attribute_directory = 0x10;
constexpr uint32_t invalid_attributes = 0xFFFFFFFFu;

}  // namespace

extern "C" {
// These declarations must agree with KERNEL32 in argument sizes and in __stdcall, where the callee
// clears the stack. The int results are Windows BOOLs: compare them with zero, since success is
// any nonzero value.
__declspec(dllimport) void* __stdcall CreateFileA(const char* name, uint32_t access, uint32_t share, void* security,
                                                  uint32_t disposition, uint32_t flags, void* templ);
__declspec(dllimport) int __stdcall CloseHandle(void* handle);
__declspec(dllimport) int __stdcall ReadFile(void* handle, void* data, uint32_t count, uint32_t* done,
                                             void* overlapped);
__declspec(dllimport) int __stdcall WriteFile(void* handle, const void* data, uint32_t count, uint32_t* done,
                                              void* overlapped);
__declspec(dllimport) int __stdcall SetFilePointerEx(void* handle, int64_t distance, int64_t* position,
                                                     uint32_t method);
__declspec(dllimport) int __stdcall GetFileSizeEx(void* handle, int64_t* size);
__declspec(dllimport) int __stdcall GetFileInformationByHandle(void* handle, FileInformation* info);
__declspec(dllimport) int __stdcall DeleteFileA(const char* name);
__declspec(dllimport) uint32_t __stdcall GetFileAttributesA(const char* name);
}

namespace zoradid::platform::sys {
namespace {

// Widening through intptr_t keeps the sign, so -1 becomes the kernel's invalid handle value.
void* kernel_handle(int32_t handle) { return reinterpret_cast<void*>(static_cast<intptr_t>(handle)); }

// CreateFileA signals failure with the invalid handle value, which is -1 as an integer and not
// null, so it matches the -1 that callers test for.
int32_t host_handle(void* handle) {
    const auto value = reinterpret_cast<intptr_t>(handle);
    return value == -1 ? -1 : static_cast<int32_t>(value);
}

// ReadFile and WriteFile take 32-bit counts, so larger requests are split: 2.5 GiB would go out as
// 1, 1 and 0.5 GiB.
constexpr uint32_t chunk = 1u << 30;

}  // namespace

// CreateFileA refuses a directory unless a special flag is passed, so no separate check is needed
// to turn directories away.
int32_t open(const std::string& name, Access access) {
    const uint32_t rights = access == Access::read ? generic_read : generic_read | generic_write;
    return host_handle(
        CreateFileA(name.c_str(), rights, share_read_write, nullptr, open_existing, attribute_normal, nullptr));
}

int32_t create(const std::string& name) {
    // A new name is made without the emptying that create_always implies: on Wine that is a
    // truncation, after which closing the written file waits for the start of its write-back.
    const auto made = [&](uint32_t disposition) {
        return host_handle(CreateFileA(name.c_str(), generic_read | generic_write, share_read_write, nullptr,
                                       disposition, attribute_normal, nullptr));
    };
    const int32_t fresh = made(create_new);
    // create_new fails when the name exists, and create_always then empties that file. Other
    // failures, such as a missing folder, also reach the second attempt, which fails in turn and
    // gives -1.
    return fresh != -1 ? fresh : made(create_always);
}

bool close(int32_t handle) { return CloseHandle(kernel_handle(handle)) != 0; }

int64_t read(int32_t handle, void* data, std::size_t count) {
    auto* out = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < count) {
        const auto want = static_cast<uint32_t>(count - done < chunk ? count - done : chunk);
        uint32_t got = 0;
        if (!ReadFile(kernel_handle(handle), out + done, want, &got, nullptr)) return -1;
        // A successful call that delivers nothing marks the end of the file; without the break the
        // loop would not finish.
        if (got == 0) break;
        done += got;
    }
    return static_cast<int64_t>(done);
}

int64_t write(int32_t handle, const void* data, std::size_t count) {
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < count) {
        const auto want = static_cast<uint32_t>(count - done < chunk ? count - done : chunk);
        uint32_t put = 0;
        // Accepting zero bytes counts as failure, because the loop would otherwise repeat the same
        // request without progress.
        if (!WriteFile(kernel_handle(handle), in + done, want, &put, nullptr) || put == 0) return -1;
        done += put;
    }
    return static_cast<int64_t>(done);
}

int64_t seek(int32_t handle, int64_t offset, Whence whence) {
    // The numbers are the kernel's move methods for start, current position and end. The returned
    // position is measured from the start whichever one is used.
    const uint32_t method = whence == Whence::start ? 0 : whence == Whence::current ? 1 : 2;
    int64_t position = 0;
    if (!SetFilePointerEx(kernel_handle(handle), offset, &position, method)) return -1;
    return position;
}

// Asks the kernel directly, so the file position stays where it was, unlike measuring by a seek to
// the end.
int64_t size(int32_t handle) {
    int64_t bytes = 0;
    if (!GetFileSizeEx(kernel_handle(handle), &bytes)) return -1;
    return bytes;
}

// Looks at the name's attributes without opening the file, so a file that another program holds
// exclusively is still reported. Directories do not count, in line with open.
bool exists(const std::string& name) {
    const uint32_t attributes = GetFileAttributesA(name.c_str());
    return attributes != invalid_attributes && (attributes & attribute_directory) == 0;
}

bool remove(const std::string& name) { return DeleteFileA(name.c_str()) != 0; }

std::optional<Identity> identity(int32_t handle) {
    FileInformation info{};
    if (!GetFileInformationByHandle(kernel_handle(handle), &info)) return std::nullopt;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    return Identity{info.volume_serial, (static_cast<uint64_t>(info.index_high) << 32) | info.index_low};
}

}  // namespace zoradid::platform::sys

#endif

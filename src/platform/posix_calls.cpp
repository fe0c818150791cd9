// File calls on Linux: descriptors, pread-free positioning through lseek.
#if !defined(_WIN32)

// Offsets and sizes are 64-bit on every target, a 32-bit build included: the C library then
// gives off_t, lseek and fstat their 64-bit forms.
#define _FILE_OFFSET_BITS 64

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_calls.hpp"

namespace zoradid::platform::sys {

// Holds because _FILE_OFFSET_BITS is defined ahead of the first system header; moved below one, a
// 32-bit build could get a 32-bit off_t.
static_assert(sizeof(off_t) == 8, "file offsets must have 64 bits");

int32_t open(const std::string& name, Access access) {
    const int flags = (access == Access::read ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    int fd;
    // A signal can interrupt the call before anything is opened, so EINTR means try again.
    do fd = ::open(name.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat info {};
    // Linux lets a directory be opened for reading, so it is turned away here, and the descriptor
    // is closed first to avoid a leak.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int32_t create(const std::string& name) {
    int fd;
    do fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? -1 : fd;
}

// Not repeated on EINTR: Linux has already released the descriptor by then, and its number may
// belong to another file.
bool close(int32_t handle) { return ::close(handle) == 0; }

// Keeps reading until `count` bytes have arrived or the file ends, so a short result means end of
// file. An error after some bytes still gives -1, though the file position has moved.
int64_t read(int32_t handle, void* data, std::size_t count) {
    auto* out = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(handle, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t write(int32_t handle, const void* data, std::size_t count) {
    const auto* in = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < count) {
        // The kernel may accept part of the data; the next round continues behind it.
        const ssize_t n = ::write(handle, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t seek(int32_t handle, int64_t offset, Whence whence) {
    const int origin = whence == Whence::start ? SEEK_SET : whence == Whence::current ? SEEK_CUR : SEEK_END;
    const off_t result = ::lseek(handle, static_cast<off_t>(offset), origin);
    return result < 0 ? -1 : static_cast<int64_t>(result);
}

int64_t size(int32_t handle) {
    struct stat info {};
    if (::fstat(handle, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

bool exists(const std::string& name) {
    struct stat info {};
    return ::stat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool remove(const std::string& name) { return ::unlink(name.c_str()) == 0; }

// Hard links to one file share device and inode, so they compare equal under different names.
std::optional<Identity> identity(int32_t handle) {
    struct stat info {};
    if (::fstat(handle, &info) != 0) return std::nullopt;
    return Identity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

}  // namespace zoradid::platform::sys

#endif

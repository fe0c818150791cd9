// Files by handle: the host's borrowed handles and the library's own, with 64-bit offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zoradid32/byte_view.hpp"
#include "zoradid32/failure.hpp"

namespace zoradid::platform {

enum class Access { read, read_write };
enum class Whence { start, current, end };

// A host's handle: what _lopen and _lcreat return on Windows, a descriptor on Linux.
// Borrowed: never closed here. Calls return a byte count or position, or -1 on failure.
class Handle {
public:
    constexpr explicit Handle(int32_t value = -1) : value_(value) {}
    constexpr int32_t value() const { return value_; }
    constexpr bool valid() const { return value_ != -1; }

    int64_t read(std::span<std::byte> out) const;
    int64_t write(std::span<const std::byte> data) const;
    int64_t seek(int64_t offset, Whence whence = Whence::start) const;
    int64_t size() const;

    // Positioned forms; the file position afterwards has no meaning to the caller.
    int64_t read_at(int64_t offset, std::span<std::byte> out) const;
    int64_t write_at(int64_t offset, std::span<const std::byte> data) const;

    template <class T>
    int64_t read_at(int64_t offset, std::span<T> out) const {
        return read_at(offset, std::as_writable_bytes(out));
    }
    template <class T>
    int64_t write_at(int64_t offset, std::span<const T> data) const {
        return write_at(offset, std::as_bytes(data));
    }

private:
    int32_t value_;
};

// A file the library opened itself; closed when the object ends.
class File {
public:
    static std::optional<File> open(std::string_view name, Access access = Access::read);
    // Creates the file, or empties an existing one, open for reading and writing.
    static std::optional<File> create(std::string_view name);

    // The same, throwing Failure{status} when the platform refuses.
    static File open_or_fail(std::string_view name, int32_t status = status::failed, Access access = Access::read);
    static File create_or_fail(std::string_view name, int32_t status = status::failed);

    File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = Handle(); }
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    Handle handle() const { return handle_; }

    // Size in bytes; throws `status` on failure.
    int64_t size(int32_t status = status::failed) const;
    // Exactly `count` bytes from `offset`; throws `status` when the file is shorter.
    Bytes read_bytes(int64_t offset, std::size_t count, int32_t status = status::failed) const;
    // Up to out.size() bytes; returns how many were read; throws `status` on a failed call.
    std::size_t read_some(int64_t offset, std::span<std::byte> out, int32_t status = status::failed) const;
    // All of `data`; throws `status` on a failed or short write.
    void write_all(int64_t offset, std::span<const std::byte> data, int32_t status = status::failed) const;
    // Closes now and reports whether the platform accepted it.
    bool close();

private:
    explicit File(Handle handle) : handle_(handle) {}
    Handle handle_;
};

bool file_exists(std::string_view name);
// Whether two names lead to one existing file (by identity, not spelling).
bool same_file(std::string_view first, std::string_view second);
bool remove_file(std::string_view name);

// Sequential output through a buffer; the first failure is kept and reported by finish().
class BufferedWriter {
public:
    explicit BufferedWriter(Handle handle, int64_t start = 0, std::size_t capacity = 1 << 16);
    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;
    ~BufferedWriter();

    void write(std::span<const std::byte> data);
    void put(std::string_view text) { write(std::as_bytes(std::span(text.data(), text.size()))); }
    void put(char c) {
        if (used_ == capacity_) drain();
        buffer_[used_++] = static_cast<std::byte>(c);
    }
    template <class T>
    void put_values(std::span<const T> values) {
        write(std::as_bytes(values));
    }

    // Writes what is buffered; throws `status` if this or any earlier write failed.
    void finish(int32_t status = status::failed);
    bool failed() const { return failed_; }
    int64_t position() const { return position_ + static_cast<int64_t>(used_); }

private:
    void drain();
    // Writes `data` at the position and moves past it; a failure is kept for finish().
    void put_at_position(std::span<const std::byte> data);
    Handle handle_;
    int64_t position_;
    std::size_t capacity_;
    // Left uninitialised, so that a small output touches few of its pages: fresh pages cost a
    // fault each, and on Wine a large block is fresh on every call.
    std::unique_ptr<std::byte[]> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace zoradid::platform

/*
 * Opens, reads, writes, compares and removes files through the system calls. A Handle passes
 * single calls on and answers -1 on failure, while a File owns its handle, closes it when
 * destroyed and turns failures into fail(status) where a status is given. BufferedWriter gathers
 * small writes and places them at a file position it tracks itself. Its failures stay silent until
 * finish, so that must follow the last write.
 */
#include "platform/file.hpp"

#include <algorithm>

#include "platform/fault_seam.hpp"
#include "platform/system_calls.hpp"

namespace zoradid::platform {

#if defined(ZORADID_FAULT_SEAM)
namespace fault_seam {
// Counts down to one failure: armed with 2, two calls pass, the third fails and leaves -1, so
// later calls pass again.
int64_t calls_before_failure = -1;
int64_t calls_made = 0;
}  // namespace fault_seam
#endif

namespace {
// A string_view need not end in a zero byte; the copy does.
std::string terminated(std::string_view name) { return std::string(name); }
}  // namespace

int64_t Handle::read(std::span<std::byte> out) const {
    if (fault_seam::injected_failure()) return -1;
    return sys::read(value_, out.data(), out.size());
}

int64_t Handle::write(std::span<const std::byte> data) const {
    if (fault_seam::injected_failure()) return -1;
    return sys::write(value_, data.data(), data.size());
}

int64_t Handle::seek(int64_t offset, Whence whence) const {
    if (fault_seam::injected_failure()) return -1;
    return sys::seek(value_, offset, whence);
}

int64_t Handle::size() const {
    if (fault_seam::injected_failure()) return -1;
    return sys::size(value_);
}

// Seek and read are two calls on one file position, so nothing else may move that position between
// them. The seam counts them separately as well.
int64_t Handle::read_at(int64_t offset, std::span<std::byte> out) const {
    if (offset < 0 || seek(offset) < 0) return -1;
    return read(out);
}

int64_t Handle::write_at(int64_t offset, std::span<const std::byte> data) const {
    if (offset < 0 || seek(offset) < 0) return -1;
    return write(data);
}

std::optional<File> File::open(std::string_view name, Access access) {
    if (name.empty() || fault_seam::injected_failure()) return std::nullopt;
    // Only -1 means failure; any other value is kept as a handle.
    const int32_t handle = sys::open(terminated(name), access);
    if (handle == -1) return std::nullopt;
    return File(Handle(handle));
}

std::optional<File> File::create(std::string_view name) {
    if (name.empty() || fault_seam::injected_failure()) return std::nullopt;
    const int32_t handle = sys::create(terminated(name));
    if (handle == -1) return std::nullopt;
    return File(Handle(handle));
}

// Relies on fail not returning, since the optional is empty on that path.
File File::open_or_fail(std::string_view name, int32_t status, Access access) {
    auto file = open(name, access);
    if (!file) fail(status);
    return std::move(*file);
}

File File::create_or_fail(std::string_view name, int32_t status) {
    auto file = create(name);
    if (!file) fail(status);
    return std::move(*file);
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // The old handle is closed before it is overwritten, and the source is emptied so that its
        // destructor does not close the same handle again.
        close();
        handle_ = other.handle_;
        other.handle_ = Handle();
    }
    return *this;
}

File::~File() { close(); }

bool File::close() {
    if (!handle_.valid()) return true;
    // An injected failure changes only the result: the handle is still closed, and forgotten even
    // if closing fails, so it is never closed twice.
    const bool injected = fault_seam::injected_failure();
    const bool closed = sys::close(handle_.value());
    handle_ = Handle();
    return closed && !injected;
}

int64_t File::size(int32_t status) const {
    const int64_t bytes = handle_.size();
    if (bytes < 0) fail(status);
    return bytes;
}

Bytes File::read_bytes(int64_t offset, std::size_t count, int32_t status) const {
    std::vector<std::byte> storage(count);
    // A short read fails here: 60 bytes got for a count of 100 ends in fail, where read_some would
    // return 60.
    if (read_some(offset, storage, status) != count) fail(status);
    return Bytes(std::move(storage), status);
}

std::size_t File::read_some(int64_t offset, std::span<std::byte> out, int32_t status) const {
    const int64_t got = handle_.read_at(offset, out);
    if (got < 0) fail(status);
    return static_cast<std::size_t>(got);
}

void File::write_all(int64_t offset, std::span<const std::byte> data, int32_t status) const {
    if (handle_.write_at(offset, data) != static_cast<int64_t>(data.size())) fail(status);
}

bool file_exists(std::string_view name) {
    if (name.empty() || fault_seam::injected_failure()) return false;
    return sys::exists(terminated(name));
}

// False also covers a file that cannot be opened or identified, so it does not prove that the
// files differ.
bool same_file(std::string_view first, std::string_view second) {
    auto a = File::open(first);
    if (!a) return false;
    auto b = File::open(second);
    if (!b) return false;
    // Files of different sizes are different files. Asking for identity costs far more (on Wine,
    // a volume query of some hundred microseconds for each handle).
    const int64_t size_a = sys::size(a->handle().value());
    const int64_t size_b = sys::size(b->handle().value());
    // A size that could not be read settles nothing and leaves the decision to the identities.
    if (size_a >= 0 && size_b >= 0 && size_a != size_b) return false;
    const auto ida = sys::identity(a->handle().value());
    const auto idb = sys::identity(b->handle().value());
    return ida && idb && *ida == *idb;
}

bool remove_file(std::string_view name) {
    if (name.empty() || fault_seam::injected_failure()) return false;
    return sys::remove(terminated(name));
}

// The handle is not closed here, so it must stay open until the writer is destroyed.
BufferedWriter::BufferedWriter(Handle handle, int64_t start, std::size_t capacity)
    : handle_(handle),
      position_(start),
      capacity_(std::max<std::size_t>(capacity, 64)),
      buffer_(std::make_unique_for_overwrite<std::byte[]>(capacity_)) {}

BufferedWriter::~BufferedWriter() {
    if (used_ > 0 && !failed_) drain();
}

void BufferedWriter::write(std::span<const std::byte> data) {
    // A block as large as the buffer goes to the file as it is, after what is buffered: copying
    // it through the buffer first would only move every byte once more.
    if (data.size() >= capacity_) {
        // Draining first moves position_ past the buffered bytes: with 10 buffered at position 0,
        // a block of 100 lands at 10.
        drain();
        put_at_position(data);
        return;
    }
    while (!data.empty()) {
        // With capacity 64 and 40 bytes buffered, a write of 50 copies 24, drains 64 and leaves
        // 26.
        if (used_ == capacity_) drain();
        const std::size_t n = std::min(data.size(), capacity_ - used_);
        std::copy_n(data.begin(), n, buffer_.get() + used_);
        used_ += n;
        data = data.subspan(n);
    }
}

void BufferedWriter::drain() {
    if (used_ == 0) return;
    put_at_position(std::span<const std::byte>(buffer_.get(), used_));
    used_ = 0;
}

void BufferedWriter::put_at_position(std::span<const std::byte> data) {
    // After one failed or short write nothing more is written, though the position still advances.
    if (!failed_ && handle_.write_at(position_, data) != static_cast<int64_t>(data.size())) failed_ = true;
    position_ += static_cast<int64_t>(data.size());
}

void BufferedWriter::finish(int32_t status) {
    drain();
    if (failed_) fail(status);
}

}  // namespace zoradid::platform

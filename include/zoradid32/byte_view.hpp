// Checked views of binary records: a header is read in one piece and decoded field by field.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "zoradid32/failure.hpp"

namespace zoradid {

// The bytes of a value in the other byte order, bit patterns unchanged.
template <class T>
constexpr T byte_swapped(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    // Going through a byte array lets integers and floating-point values share one routine: a
    // uint32_t 0x01020304 comes back as 0x04030201.
    auto bytes = std::bit_cast<std::array<std::byte, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<T>(bytes);
}

// Reads fixed-width fields from a byte range; an access beyond the range throws `status`.
class ByteView {
public:
    ByteView() = default;
    // The view does not own its bytes: whoever holds them must outlive it and whatever text() or
    // sub() hands out.
    explicit ByteView(std::span<const std::byte> bytes, int32_t status = status::failed)
        : bytes_(bytes), status_(status) {}

    std::size_t size() const { return bytes_.size(); }
    std::span<const std::byte> bytes() const { return bytes_; }
    int32_t failure_status() const { return status_; }

    template <class T>
    T little(std::size_t offset) const {
        T value;
        // memcpy lets a field start at an unaligned offset, and at() checks the whole width before
        // a byte is copied.
        std::memcpy(&value, at(offset, sizeof(T)), sizeof(T));
        if constexpr (std::endian::native == std::endian::big) value = byte_swapped(value);
        return value;
    }
    template <class T>
    T big(std::size_t offset) const {
        T value;
        std::memcpy(&value, at(offset, sizeof(T)), sizeof(T));
        // On a little-endian host the bytes 00 00 01 00 read as int32_t give 256 here and 65536
        // through little().
        if constexpr (std::endian::native == std::endian::little) value = byte_swapped(value);
        return value;
    }
    uint8_t byte(std::size_t offset) const { return static_cast<uint8_t>(*at(offset, 1)); }
    std::string_view text(std::size_t offset, std::size_t length) const {
        return {reinterpret_cast<const char*>(at(offset, length)), length};
    }
    ByteView sub(std::size_t offset, std::size_t length) const {
        // Offsets in the result count from 0 again, and its failures carry the same status as the
        // parent's.
        return ByteView(std::span<const std::byte>(at(offset, length), length), status_);
    }

private:
    const std::byte* at(std::size_t offset, std::size_t length) const {
        // Subtracting instead of adding offset and length avoids wraparound, and the first test
        // keeps the subtraction from going below zero. With 10 bytes, offset 8 and length 4 fails
        // (4 > 2), while offset 10 and length 0 passes.
        if (offset > bytes_.size() || length > bytes_.size() - offset) fail(status_);
        return bytes_.data() + offset;
    }
    std::span<const std::byte> bytes_;
    int32_t status_ = status::failed;
};

// An owned block of bytes read from a file, decoded through ByteView.
class Bytes : public ByteView {
public:
    Bytes() = default;
    Bytes(std::vector<std::byte> storage, int32_t status) : storage_(std::move(storage)) {
        // The base is constructed before storage_, so the view can be set only here, once the
        // vector holds its buffer.
        static_cast<ByteView&>(*this) = ByteView(storage_, status);
    }
    // A memberwise copy would leave the new object's view pointing into the source's storage.
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    Bytes(Bytes&& other) noexcept { *this = std::move(other); }
    Bytes& operator=(Bytes&& other) noexcept {
        const auto status = other.failure_status();
        storage_ = std::move(other.storage_);
        static_cast<ByteView&>(*this) = ByteView(storage_, status);
        return *this;
    }

private:
    // The base view points into this buffer, so code that resizes it must rebuild the view.
    std::vector<std::byte> storage_;
};

// Builds a binary record field by field, little-endian.
class ByteRecord {
public:
    explicit ByteRecord(std::size_t size, std::byte fill = std::byte{0}) : bytes_(size, fill) {}
    template <class T>
    void little(std::size_t offset, T value) {
        // T, deduced from the argument, sets the width written: little(0, 2) stores four bytes, so
        // a 16-bit field needs an int16_t argument.
        if constexpr (std::endian::native == std::endian::big) value = byte_swapped(value);
        std::memcpy(at(offset, sizeof(T)), &value, sizeof(T));
    }
    template <class T>
    void big(std::size_t offset, T value) {
        if constexpr (std::endian::native == std::endian::little) value = byte_swapped(value);
        std::memcpy(at(offset, sizeof(T)), &value, sizeof(T));
    }
    void text(std::size_t offset, std::string_view value) {
        // No terminator or padding is added; the rest of the field keeps its earlier bytes.
        std::memcpy(at(offset, value.size()), value.data(), value.size());
    }
    std::span<const std::byte> bytes() const { return bytes_; }
    std::span<std::byte> bytes() { return bytes_; }

private:
    std::byte* at(std::size_t offset, std::size_t length) {
        if (offset > bytes_.size() || length > bytes_.size() - offset) fail(status::failed);
        return bytes_.data() + offset;
    }
    std::vector<std::byte> bytes_;
};

}  // namespace zoradid

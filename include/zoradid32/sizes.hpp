// Sizes and file offsets formed from counts: a host's arguments and a descriptor's fields.
// Each is formed here, in 64 bits, whatever the width of size_t (32 bits in the DLL); what does
// not fit is refused (or, for a place in a file, put beyond any file) before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "zoradid32/failure.hpp"

namespace zoradid {

inline constexpr int64_t largest_size = std::numeric_limits<int64_t>::max();

// The most one work buffer may take: the host has a 32-bit address space, and the library
// keeps within 64 MiB beyond the caller's arrays.
inline constexpr int64_t largest_buffer_bytes = int64_t{64} << 20;

// The product of counts, each at least 0; a negative count or a product beyond 64 bits is
// refused with `code`.
constexpr int64_t size_product(int64_t a, int64_t b, int32_t code = status::failed) {
    int64_t product = 0;
    if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &product)) fail(code);
    return product;
}

// The sum of sizes, each at least 0; refused like size_product().
constexpr int64_t size_sum(int64_t a, int64_t b, int32_t code = status::failed) {
    int64_t sum = 0;
    if (a < 0 || b < 0 || __builtin_add_overflow(a, b, &sum)) fail(code);
    return sum;
}

// The byte at which record `index` (from 0) of `length` bytes lies when the records start at
// byte `start`: -1 (before the file) when any of the three is negative, and largest_size
// (beyond any file) when the place does not fit in 64 bits. Reads and size checks at such a
// place then fail as for any place the file does not reach.
constexpr int64_t record_offset(int64_t start, int64_t index, int64_t length) {
    if (start < 0 || index < 0 || length < 0) return -1;
    int64_t step = 0;
    int64_t place = 0;
    if (__builtin_mul_overflow(index, length, &step) || __builtin_add_overflow(start, step, &place))
        return largest_size;
    return place;
}

// The same for any signed record index: a negative one counts back from `start`, as a host's
// row number may ask; -1 when that lies before the file.
constexpr int64_t signed_record_offset(int64_t start, int64_t index, int64_t length) {
    if (index >= 0) return record_offset(start, index, length);
    if (start < 0 || length < 0) return -1;
    int64_t step = 0;
    if (__builtin_mul_overflow(-index, length, &step) || step > start) return -1;
    return start - step;
}

// The element count of a work buffer of `count` elements of type T: refused with `code` when
// negative or when the buffer would take more than largest_buffer_bytes, so that it fits any
// size_t.
template <class T>
constexpr std::size_t buffer_length(int64_t count, int32_t code = status::failed) {
    if (count < 0 || count > largest_buffer_bytes / static_cast<int64_t>(sizeof(T))) fail(code);
    return static_cast<std::size_t>(count);
}

}  // namespace zoradid

// Byte reversal of 2-, 4- and 8-byte values: raw bytes, every bit pattern kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "zoradid32/byte_view.hpp"

namespace zoradid::reading {

// Reverses the bytes of `x` where it lies in memory: a floating-point value never passes
// through a register, which on 32-bit x86 could quiet a signalling NaN pattern.
template <class T>
void reverse_in_place(T& x) {
    static_assert(std::is_trivially_copyable_v<T>);
    auto* bytes = reinterpret_cast<std::byte*>(&x);
    std::reverse(bytes, bytes + sizeof(T));
}

inline void REVBYT2(int16_t& x) { reverse_in_place(x); }
inline void REVBYT(float& x) { reverse_in_place(x); }
inline void REVBYT8(double& x) { reverse_in_place(x); }
inline int16_t REVI2(int16_t x) { return byte_swapped(x); }
inline int32_t REVI4(int32_t x) { return byte_swapped(x); }
inline float REVR4(float x) { return byte_swapped(x); }
inline double REVR8(double x) { return byte_swapped(x); }

// Reverses each of the first `count` items in place; a count of 0 or less does nothing.
template <class T>
void reverse_each(int32_t count, T* items) {
    for (int32_t i = 0; i < count; ++i) reverse_in_place(items[i]);
}
template <class T>
void reverse_each(std::span<T> items) {
    for (T& item : items) reverse_in_place(item);
}

inline void CHREVARR2(int32_t count, int16_t* items) { reverse_each(count, items); }
// 4-byte items: declared floats; 32-bit integers pass the same way.
template <class Word>
void CHREVARR(int32_t count, Word* items) {
    static_assert(sizeof(Word) == 4);
    reverse_each(count, items);
}
template <class Word>
void CHREVARR8(int32_t count, Word* items) {
    static_assert(sizeof(Word) == 8);
    reverse_each(count, items);
}

}  // namespace zoradid::reading

// Byte reversal of 2-, 4- and 8-byte values: raw bytes, every bit pattern kept.
#pragma once

#include <cstdint>
#include <span>

#include "zoradid32/byte_view.hpp"

namespace zoradid::reading {

inline void REVBYT2(int16_t& x) { x = byte_swapped(x); }
inline void REVBYT(float& x) { x = byte_swapped(x); }
inline void REVBYT8(double& x) { x = byte_swapped(x); }
inline int16_t REVI2(int16_t x) { return byte_swapped(x); }
inline int32_t REVI4(int32_t x) { return byte_swapped(x); }
inline float REVR4(float x) { return byte_swapped(x); }
inline double REVR8(double x) { return byte_swapped(x); }

// Reverses each of the first `count` items in place; a count of 0 or less does nothing.
template <class T>
void reverse_each(int32_t count, T* items) {
    for (int32_t i = 0; i < count; ++i) items[i] = byte_swapped(items[i]);
}
template <class T>
void reverse_each(std::span<T> items) {
    for (T& item : items) item = byte_swapped(item);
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

// Stored binary values widened to 32-bit floats, a whole record at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "zoradid32/byte_view.hpp"
#include "zoradid32/conversions.hpp"

namespace zoradid::reading::import {

enum class ByteOrder { little, big };

// Value `i` of a record of `Stored` values in the given byte order.
template <class Stored>
inline Stored stored_at(const std::byte* record, std::size_t i, ByteOrder order) {
    Stored value;
    std::memcpy(&value, record + i * sizeof(Stored), sizeof(Stored));
    const bool swap = (order == ByteOrder::big) == (std::endian::native == std::endian::little);
    return swap ? byte_swapped(value) : value;
}

// out[i] := stored value i, converted to float (doubles rounded, integers as numbers).
template <class Stored>
void widen(const std::byte* record, ByteOrder order, std::span<float> out) {
    if ((order == ByteOrder::big) == (std::endian::native == std::endian::little)) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            Stored value;
            std::memcpy(&value, record + i * sizeof(Stored), sizeof(Stored));
            out[i] = to_single(static_cast<double>(byte_swapped(value)));
        }
    } else {
        for (std::size_t i = 0; i < out.size(); ++i) {
            Stored value;
            std::memcpy(&value, record + i * sizeof(Stored), sizeof(Stored));
            out[i] = to_single(static_cast<double>(value));
        }
    }
}

// Integers of `bytes` width, signed or unsigned.
inline void widen_integers(const std::byte* record, int32_t bytes, bool is_signed, ByteOrder order,
                           std::span<float> out) {
    switch (bytes) {
        case 1:
            if (is_signed)
                widen<int8_t>(record, order, out);
            else
                widen<uint8_t>(record, order, out);
            break;
        case 2:
            if (is_signed)
                widen<int16_t>(record, order, out);
            else
                widen<uint16_t>(record, order, out);
            break;
        default:
            if (is_signed)
                widen<int32_t>(record, order, out);
            else
                widen<uint32_t>(record, order, out);
            break;
    }
}

}  // namespace zoradid::reading::import

// The eight-byte float decoder through which 8-byte real fields of files become numbers.
#pragma once

#include <cstdint>
#include <span>

namespace zoradid::reading {

inline constexpr int32_t most_significant_first = 1;
inline constexpr int32_t least_significant_first = -1;

// The IEEE 754 binary64 value of `bytes` (eight), most significant first when `order` is 1,
// least significant first otherwise.
double DECODE_VULCAN_BINARY(std::span<const std::byte, 8> bytes, int32_t order);

}  // namespace zoradid::reading

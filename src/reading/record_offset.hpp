// Where a record lies in a file, computed without overflow from counts a descriptor gives.
#pragma once

#include <cstdint>
#include <limits>

namespace zoradid::reading {

// The byte at which record `index` (from 0) of `length` bytes lies when the records start at
// byte `start`: -1 (before the file) when any of the three is negative, and the largest offset
// (beyond any file) when the place does not fit in 64 bits.
constexpr int64_t record_offset(int64_t start, int64_t index, int64_t length) {
    constexpr int64_t beyond = std::numeric_limits<int64_t>::max();
    if (start < 0 || index < 0 || length < 0) return -1;
    if (length > 0 && index > (beyond - start) / length) return beyond;
    return start + index * length;
}

}  // namespace zoradid::reading

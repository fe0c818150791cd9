// The largest single allocation the test program (and, on Linux, the library it loads) asked
// for since the last reset.
#pragma once

#include <cstddef>

namespace zoradid::testing {

void reset_largest_allocation();
std::size_t largest_allocation();

// Whether largest_allocation() sees the library's own requests: not those of a DLL, which has
// an allocator of its own.
#if defined(_WIN32)
inline constexpr bool library_allocations_watched = false;
#else
inline constexpr bool library_allocations_watched = true;
#endif

}  // namespace zoradid::testing

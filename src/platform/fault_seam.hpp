// Test-only seam: makes the Nth file call fail. Compiled to nothing in the shipped library.
#pragma once

#include <cstdint>

namespace zoradid::platform::fault_seam {

#if defined(ZORADID_FAULT_SEAM)
// Calls left before one fails; negative: never fail.
extern int64_t calls_before_failure;
// Counts file calls since the last arm().
extern int64_t calls_made;
inline void arm(int64_t n) {
    calls_before_failure = n;
    calls_made = 0;
}
inline void disarm() { calls_before_failure = -1; }
inline bool injected_failure() {
    ++calls_made;
    if (calls_before_failure < 0) return false;
    return calls_before_failure-- == 0;
}
#else
constexpr bool injected_failure() { return false; }
#endif

}  // namespace zoradid::platform::fault_seam

// The one failure type of the core: it carries the status that the routine returns.
#pragma once

#include <cstdint>

namespace zoradid {

// Thrown by the core, caught by the guard of each entry point; never crosses the interface.
struct Failure {
    int32_t status;
};

// Statuses shared by many routines.
namespace status {
inline constexpr int32_t ok = 0;
inline constexpr int32_t failed = -1;  // failed open, create, read, write, close or allocation
}  // namespace status

[[noreturn]] inline void fail(int32_t code) { throw Failure{code}; }

// Throws `code` unless `condition` holds.
inline void require(bool condition, int32_t code = status::failed) {
    if (!condition) fail(code);
}

}  // namespace zoradid

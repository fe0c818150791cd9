// The guard of every entry point: the core's failures become statuses, nothing crosses over.
#pragma once

#include <cstdint>
#include <exception>
#include <new>

#include "zoradid32/failure.hpp"

namespace zoradid::exports {

// Runs `body`; returns 0, the status a Failure carries, or -1 for any other exception
// (an allocation that failed among them).
template <class Body>
int32_t status_of(Body&& body) noexcept {
    try {
        body();
        return status::ok;
    } catch (const Failure& failure) {
        return failure.status;
    } catch (...) {
        return status::failed;
    }
}

// For routines without a status: a failure leaves the outputs as they stand.
template <class Body>
void guarded(Body&& body) noexcept {
    (void)status_of(static_cast<Body&&>(body));
}

// For functions: the body's result, or `fallback` when it fails.
template <class Result, class Body>
Result result_of(Result fallback, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

}  // namespace zoradid::exports

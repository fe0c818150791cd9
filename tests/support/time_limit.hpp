// A call that must return within a time limit. A call that never returns cannot be stopped:
// it is reported and the test program ends, so that the rest of the run does not wait on it.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <type_traits>

namespace zoradid::testing {

// Runs `work` on a thread of its own and returns its result; when it has not returned after
// `seconds`, names `what` and ends the program with a failure.
template <class Work>
auto within_seconds(double seconds, const char* what, Work work) {
    using Result = std::invoke_result_t<Work&>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    auto result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED: %s did not return within %g s\n", what, seconds);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    return result.get();
}

}  // namespace zoradid::testing

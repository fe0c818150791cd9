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

// Runs `work` on a thread of its own and returns its result; when it has not returned within
// `seconds` of starting, names `what` and ends the program with a failure. The limit counts from
// the moment the thread runs, so a slow start of the thread (under Wine on a busy machine) is
// not taken for a slow call.
template <class Work>
auto within_seconds(double seconds, const char* what, Work work) {
    using Result = std::invoke_result_t<Work&>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    auto started = std::make_shared<std::promise<void>>();
    auto result = task->get_future();
    auto running = started->get_future();
    std::thread([task, started] {
        started->set_value();
        (*task)();
    }).detach();
    running.wait();
    if (result.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED: %s did not return within %g s\n", what, seconds);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    return result.get();
}

}  // namespace zoradid::testing

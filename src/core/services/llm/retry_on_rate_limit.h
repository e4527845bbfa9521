#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <QCoroTask>

#include "core/async/clock.h"
#include "core/error/exceptions.h"

namespace tandiq {

struct RateLimitRetry {
    // The wait when a 429 names none.
    std::chrono::milliseconds fallbackWait{0};
    // A 429 asking for a longer wait fails at once.
    std::chrono::milliseconds maxWait{std::chrono::seconds(20)};
    // Retries after the first call; the call runs at most retries + 1 times.
    int retries = 1;
};

namespace detail {

// The wait before the next attempt, or none when `error` must reach the caller.
std::optional<std::chrono::milliseconds> rateLimitWait(std::exception_ptr error, int attempts,
                                                       const RateLimitRetry& options);

template <class T>
struct TaskValue;
template <class T>
struct TaskValue<QCoro::Task<T>> {
    using Type = T;
};

}  // namespace detail

// Runs `call` (a function giving a QCoro::Task) and answers its value. An
// LlmException with status 429 is retried while attempts remain and its wait
// (its Retry-After, else fallbackWait) is not longer than maxWait, after
// sleeping that wait on `sleeper`; every other error passes on unchanged.
template <class Call>
auto retryOnRateLimit(std::shared_ptr<Sleeper> sleeper, Call call, RateLimitRetry options = {})
    -> QCoro::Task<typename detail::TaskValue<std::invoke_result_t<Call&>>::Type> {
    using T = typename detail::TaskValue<std::invoke_result_t<Call&>>::Type;
    int attempts = 0;
    while (true) {
        std::exception_ptr error;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await call();
                co_return;
            } else {
                T value = co_await call();
                co_return value;
            }
        } catch (...) {
            error = std::current_exception();
        }
        const std::optional<std::chrono::milliseconds> wait =
            detail::rateLimitWait(error, attempts, options);
        if (!wait) {
            std::rethrow_exception(error);
        }
        co_await sleeper->sleep(*wait);
        ++attempts;
    }
}

}  // namespace tandiq

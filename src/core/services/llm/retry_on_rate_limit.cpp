/*
 * Decides whether a failed call may be repeated, by rethrowing the stored exception to learn its
 * type.
 */
#include "core/services/llm/retry_on_rate_limit.h"

namespace tandiq::detail {

std::optional<std::chrono::milliseconds> rateLimitWait(std::exception_ptr error, int attempts,
                                                       const RateLimitRetry& options) {
    try {
        std::rethrow_exception(error);
    } catch (const LlmException& refusal) {
        // `attempts` counts the retries already made: with retries = 1, the first 429 (attempts 0)
        // may wait, the second (attempts 1) may not.
        if (refusal.statusCode() != 429 || attempts >= options.retries) {
            return std::nullopt;
        }
        const std::chrono::milliseconds wait =
            refusal.retryAfter() ? std::chrono::milliseconds(*refusal.retryAfter())
                                 : options.fallbackWait;
        if (wait > options.maxWait) {
            return std::nullopt;
        }
        return wait;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace tandiq::detail

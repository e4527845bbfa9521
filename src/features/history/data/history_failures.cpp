#include "features/history/data/history_failures.h"

#include "core/error/common_failures.h"

namespace tandiq {

namespace {

// History has no text of its own for an expired sign-in: such a refusal
// reads as any other refusal of the AI endpoint.
const CommonFailureTexts kHistoryTexts{
    .rateLimited = QStringLiteral("AI rate limit reached. Try again in a minute."),
    .signInExpired = std::nullopt,
};

}  // namespace

Failure historyFailureOf(std::exception_ptr error) {
    if (auto common = commonFailureOf(error, kHistoryTexts)) {
        return *common;
    }
    try {
        std::rethrow_exception(error);
    } catch (const MissingSession&) {
        return StorageFailure(QStringLiteral("That session no longer exists."));
    } catch (...) {
        return unknownFailureOf<StorageFailure>(error);
    }
}

}  // namespace tandiq

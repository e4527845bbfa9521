/*
 * Turns an exception from a practice operation into the failure the user sees. The shared table in
 * commonFailureOf is asked first, then the practice errors are matched by type, and whatever is
 * left gets the unknown-error wording. practiceGuard passes this function to guardResult.
 */
#include "features/practice/data/practice_guard.h"

#include <nlohmann/json.hpp>

#include "core/ai/ai_json.h"
#include "core/error/common_failures.h"
#include "core/error/format_exception.h"
#include "core/services/llm/llm_service.h"
#include "core/services/llm/retry_on_rate_limit.h"

namespace tandiq {

namespace {

const CommonFailureTexts kPracticeTexts{
    .rateLimited = QStringLiteral("The free AI limit is busy. Wait a few seconds and retry."),
    .signInExpired = QStringLiteral("Your sign-in expired. Sign out and sign in again."),
    .databaseErrors = true,
    .signInServiceRefusal = SignInServiceRefusal::SignInExpired,
};

const UnknownFailureTexts kPracticeUnknownTexts{
    .prefix = QStringLiteral("Something went wrong: "),
    .unknown = QStringLiteral("unknown error"),
};

}  // namespace

Failure practiceFailureOf(std::exception_ptr error) {
    if (auto common = commonFailureOf(error, kPracticeTexts)) {
        return *common;
    }
    try {
        // Rethrowing is how an exception_ptr's type can be examined. The pointer must not be null,
        // since std::rethrow_exception requires a real exception.
        std::rethrow_exception(error);
    } catch (const PracticeInvalid& invalid) {
        return ValidationFailure(invalid.message());
    } catch (const FormatException&) {
        // Malformed reply text and JSON of the wrong shape get the same advice, as trying again is
        // the remedy for both.
        return UnknownFailure(QStringLiteral("The AI reply was unreadable. Try again."));
    } catch (const nlohmann::json::exception&) {
        return UnknownFailure(QStringLiteral("The AI reply was unreadable. Try again."));
    } catch (const PracticeMissing&) {
        return StorageFailure(QStringLiteral("That practice day no longer exists."));
    } catch (...) {
        return unknownFailureOf(error, kPracticeUnknownTexts);
    }
}

}  // namespace tandiq

/*
 * Turns an exception of the coaching job into the failure the user reads. The mapping shared with
 * other features is asked first, so the types caught here count only when it has no answer. The
 * exception is then rethrown on the spot, which lets the catch clauses sort it by type.
 */
#include "features/coaching/data/coaching_failures.h"

#include <nlohmann/json.hpp>

#include "core/error/common_failures.h"
#include "core/error/exceptions.h"
#include "core/error/format_exception.h"

namespace tandiq {

namespace {

const CommonFailureTexts kCoachingTexts{
    .rateLimited = QStringLiteral("The free AI limit is busy. Press Retry in a minute."),
    .signInExpired = QStringLiteral("Your sign-in expired. Sign out and sign in again."),
};

}  // namespace

Failure coachingFailureOf(std::exception_ptr error) {
    if (auto common = commonFailureOf(error, kCoachingTexts)) {
        return *common;
    }
    try {
        // The pointer must hold an exception, since rethrowing a null one is undefined; the job
        // calls this only with a caught error.
        std::rethrow_exception(error);
    } catch (const RecordingMissing&) {
        return StorageFailure(QStringLiteral("The mic recording is missing."));
    } catch (const SpeechToTextException& speech) {
        return AudioFailure(speech.message());
    } catch (const FormatException&) {
        return ServerFailure(
            QStringLiteral("The AI sent a review we could not read. Press Retry."));
    } catch (const nlohmann::json::exception&) {
        return ServerFailure(
            QStringLiteral("The AI sent a review we could not read. Press Retry."));
    } catch (...) {
        return unknownFailureOf(error);
    }
}

}  // namespace tandiq

/*
 * Turns an exception from listening or answering into the failure the user reads. Common failures
 * are tried first, with live assist's own texts; then come speech and audio-capture errors, and
 * whatever is left becomes an unknown failure.
 */
#include "features/live_assist/data/live_failures.h"

#include "core/error/common_failures.h"
#include "core/error/exceptions.h"
#include "loopcatch/client/platform_exception.h"

namespace tandiq {

namespace {

const CommonFailureTexts kLiveTexts{
    .rateLimited = QStringLiteral("The free AI limit is busy. Wait a few seconds, then click the "
                                  "question in the transcript to retry."),
    .signInExpired = QStringLiteral("Your sign-in expired. Sign out and sign in again."),
    .signInServiceRefusal = SignInServiceRefusal::ServiceMessage,
};

}  // namespace

Failure liveFailureOf(std::exception_ptr error) {
    if (auto common = commonFailureOf(error, kLiveTexts)) {
        return *common;
    }
    try {
        // Throwing it again is how the handlers below can tell its type. The pointer must hold an
        // exception, since rethrowing a null one is undefined.
        std::rethrow_exception(error);
    } catch (const SpeechToTextException& speech) {
        return AudioFailure(speech.message());
    } catch (const loopcatch::PlatformException& channel) {
        return AudioFailure(QStringLiteral("Could not capture system audio: ") +
                            QString::fromStdString(channel.message()));
    } catch (...) {
        return unknownFailureOf(error);
    }
}

}  // namespace tandiq

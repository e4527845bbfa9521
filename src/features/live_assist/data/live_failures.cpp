#include "features/live_assist/data/live_failures.h"

#include "core/backend/backend_exceptions.h"
#include "core/error/exceptions.h"
#include "loopcatch/client/platform_exception.h"

namespace tandiq {

Failure liveFailureOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const SpeechToTextException& speech) {
        return AudioFailure(speech.message());
    } catch (const loopcatch::PlatformException& channel) {
        return AudioFailure(QStringLiteral("Could not capture system audio: ") +
                            QString::fromStdString(channel.message()));
    } catch (const LlmException& refused) {
        if (refused.statusCode() == 401 || refused.statusCode() == 403) {
            return AuthFailure(QStringLiteral("Your sign-in expired. Sign out and sign in again."));
        }
        if (refused.statusCode() == 429) {
            return QuotaFailure(
                QStringLiteral("The free AI limit is busy. Wait a few seconds, then click the "
                               "question in the transcript to retry."));
        }
        return ServerFailure(QStringLiteral("AI error: ") + refused.message());
    } catch (const AuthApiException& auth) {
        return AuthFailure(auth.message());
    } catch (const SocketException&) {
        return NetworkFailure();
    } catch (const ServiceException& other) {
        return UnknownFailure(other.toString());
    } catch (const std::exception& other) {
        return UnknownFailure(QString::fromUtf8(other.what()));
    } catch (...) {
        return UnknownFailure(QStringLiteral("Unknown error"));
    }
}

}  // namespace tandiq

#include "core/error/common_failures.h"

#include "core/backend/backend_exceptions.h"
#include "core/error/exceptions.h"

namespace tandiq {

std::optional<Failure> commonFailureOf(std::exception_ptr error, const CommonFailureTexts& texts) {
    try {
        std::rethrow_exception(error);
    } catch (const LlmException& refused) {
        const bool signInRefused = refused.statusCode() == 401 || refused.statusCode() == 403;
        if (signInRefused && texts.signInExpired) {
            return AuthFailure(*texts.signInExpired);
        }
        if (refused.statusCode() == 429 && texts.rateLimited) {
            return QuotaFailure(*texts.rateLimited);
        }
        return ServerFailure(texts.refusedPrefix + refused.message());
    } catch (const SocketException&) {
        // The AI client reports every transport error (refused connection,
        // aborted request) as a socket error.
        return NetworkFailure();
    } catch (...) {
        return std::nullopt;
    }
}

Failure unknownFailureOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ServiceException& service) {
        return UnknownFailure(service.toString());
    } catch (const std::exception& other) {
        return UnknownFailure(QString::fromUtf8(other.what()));
    } catch (...) {
        return UnknownFailure(QStringLiteral("Unknown error"));
    }
}

}  // namespace tandiq

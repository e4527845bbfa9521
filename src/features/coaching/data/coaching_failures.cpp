#include "features/coaching/data/coaching_failures.h"

#include <nlohmann/json.hpp>

#include "core/backend/backend_exceptions.h"
#include "core/database/sqlite/database_exception.h"
#include "core/error/exceptions.h"
#include "core/error/format_exception.h"

namespace tandiq {

Failure coachingFailureOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RecordingMissing&) {
        return StorageFailure(QStringLiteral("The mic recording is missing."));
    } catch (const SpeechToTextException& speech) {
        return AudioFailure(speech.message());
    } catch (const LlmException& refused) {
        if (refused.statusCode() == 429) {
            return QuotaFailure(
                QStringLiteral("The free AI limit is busy. Press Retry in a minute."));
        }
        if (refused.statusCode() == 401 || refused.statusCode() == 403) {
            return AuthFailure(QStringLiteral("Your sign-in expired. Sign out and sign in again."));
        }
        return ServerFailure(QStringLiteral("AI error: ") + refused.message());
    } catch (const FormatException&) {
        return ServerFailure(
            QStringLiteral("The AI sent a review we could not read. Press Retry."));
    } catch (const nlohmann::json::exception&) {
        return ServerFailure(
            QStringLiteral("The AI sent a review we could not read. Press Retry."));
    } catch (const SocketException&) {
        return NetworkFailure();
    } catch (const ServiceException& other) {
        return UnknownFailure(other.toString());
    } catch (const DatabaseException& database) {
        return UnknownFailure(database.message());
    } catch (const std::exception& other) {
        return UnknownFailure(QString::fromUtf8(other.what()));
    } catch (...) {
        return UnknownFailure(QStringLiteral("Unknown error"));
    }
}

}  // namespace tandiq

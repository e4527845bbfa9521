#include "features/history/data/history_failures.h"

#include "core/backend/backend_exceptions.h"
#include "core/error/exceptions.h"

namespace tandiq {

Failure historyFailureOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const LlmException& refused) {
        if (refused.statusCode() == 429) {
            return QuotaFailure(QStringLiteral("AI rate limit reached. Try again in a minute."));
        }
        return ServerFailure(QStringLiteral("AI error: ") + refused.message());
    } catch (const SocketException&) {
        // The AI client reports every transport error (refused connection,
        // aborted request) as a socket error.
        return NetworkFailure();
    } catch (const MissingSession&) {
        return StorageFailure(QStringLiteral("That session no longer exists."));
    } catch (const std::exception& other) {
        return StorageFailure(QString::fromUtf8(other.what()));
    }
}

}  // namespace tandiq

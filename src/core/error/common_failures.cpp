/*
 * Turns a captured exception into a Failure, or into its text, by rethrowing it and letting the
 * catch clauses sort it by type. commonFailureOf returns nullopt for what the feature's own cases
 * must map, and unknownErrorText words an error that none of them names. The two storage failures
 * share one prefix, so they read alike.
 */
#include "core/error/common_failures.h"

#include "core/backend/backend_exceptions.h"
#include "core/database/sqlite/database_exception.h"
#include "core/error/exceptions.h"

namespace tandiq {

namespace {

const QString kDatabaseErrorPrefix = QStringLiteral("Database error: ");

}  // namespace

// `error` must hold an exception, since rethrowing a null pointer is undefined behaviour.
std::optional<Failure> commonFailureOf(std::exception_ptr error, const CommonFailureTexts& texts) {
    try {
        std::rethrow_exception(error);
    } catch (const LlmException& refused) {
        const bool signInRefused = refused.statusCode() == 401 || refused.statusCode() == 403;
        // With both optional texts set, 403 gives an AuthFailure and 429 a QuotaFailure; with
        // neither, both reach the ServerFailure below, as "AI error: " plus the message under the
        // default prefix.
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
    } catch (const DatabaseException& database) {
        if (texts.databaseErrors) {
            return databaseFailureOf(database);
        }
        return std::nullopt;
    } catch (const InvalidDataException& refused) {
        if (texts.databaseErrors) {
            return StorageFailure(kDatabaseErrorPrefix + refused.message());
        }
        return std::nullopt;
    } catch (const AuthApiException& refused) {
        switch (texts.signInServiceRefusal) {
            case SignInServiceRefusal::SignInExpired:
                return AuthFailure(texts.signInExpired.value_or(refused.message()));
            case SignInServiceRefusal::ServiceMessage:
                return AuthFailure(refused.message());
            case SignInServiceRefusal::FeatureCase:
                return std::nullopt;
        }
        // Reached only by a value outside the enumerators.
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

Failure databaseFailureOf(const DatabaseException& error) {
    return StorageFailure(kDatabaseErrorPrefix + error.message());
}

QString detail::unknownErrorText(std::exception_ptr error, const UnknownFailureTexts& texts) {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const ServiceException& service) {
        // toString() keeps the class name, as in "LlmException(500): busy", where commonFailureOf
        // would show only "busy" after its prefix.
        return texts.prefix + service.toString();
    } catch (const DatabaseException& database) {
        return texts.prefix + database.message();
    } catch (const std::exception& other) {
        return texts.prefix + QString::fromUtf8(other.what());
    } catch (...) {
        return texts.prefix + texts.unknown;
    }
}

}  // namespace tandiq

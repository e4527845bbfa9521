#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <utility>

#include "core/error/failure.h"

namespace tandiq {

class DatabaseException;

// How a refusal of the backend's sign-in service reads in a feature.
enum class SignInServiceRefusal {
    // Not a common error: the feature's own cases map it.
    FeatureCase,
    // As the feature's signInExpired text (the service's message without one).
    SignInExpired,
    // As the service's own message.
    ServiceMessage,
};

// A feature's own texts for the errors every feature meets; the choice among
// them is commonFailureOf's alone.
struct CommonFailureTexts {
    // A request refused for being over the AI rate limit; without it, such a
    // refusal reads as any other refusal of the AI endpoint.
    std::optional<QString> rateLimited;
    // A request refused because the sign-in expired; without it, such a refusal
    // reads as any other refusal of the AI endpoint.
    std::optional<QString> signInExpired;
    // What any other refusal reads as, before the endpoint's own message.
    QString refusedPrefix = QStringLiteral("AI error: ");
    // Whether a database error (SQLite's, or a write the table's check refused)
    // is a common one, read as databaseFailureOf reads it; without it, the
    // feature's own cases map it.
    bool databaseErrors = false;
    SignInServiceRefusal signInServiceRefusal = SignInServiceRefusal::FeatureCase;
};

// The failure for an error every feature meets (the AI endpoint refusing a
// request, the network failing, and where the texts say so the database
// failing or the sign-in service refusing), in the feature's texts; nothing for
// any other error, which the feature's own cases then map.
std::optional<Failure> commonFailureOf(std::exception_ptr error, const CommonFailureTexts& texts);

// A database error as users read it: a storage failure with the database's text.
Failure databaseFailureOf(const DatabaseException& error);

// A feature's own wording of an error none of its cases names.
struct UnknownFailureTexts {
    // What goes before the error's text.
    QString prefix;
    // The text of an error that has none of its own (one that is not a
    // std::exception).
    QString unknown = QStringLiteral("Unknown error");
};

namespace detail {
QString unknownErrorText(std::exception_ptr error, const UnknownFailureTexts& texts);
}  // namespace detail

// The failure for an error none of a feature's cases names: a service's own
// text, the database's text, any other exception's message, or the texts'
// `unknown`, after the texts' prefix. Its kind is the one the feature reads
// such errors as (unknown unless it says otherwise).
template <class KindOfFailure = UnknownFailure>
Failure unknownFailureOf(std::exception_ptr error, const UnknownFailureTexts& texts = {}) {
    return KindOfFailure(detail::unknownErrorText(std::move(error), texts));
}

}  // namespace tandiq

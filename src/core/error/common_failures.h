#pragma once

#include <QString>
#include <exception>
#include <optional>

#include "core/error/failure.h"

namespace tandiq {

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
};

// The failure for an error every feature meets (the AI endpoint refusing a
// request, the network failing), in the feature's texts; nothing for any other
// error, which the feature's own cases then map.
std::optional<Failure> commonFailureOf(std::exception_ptr error, const CommonFailureTexts& texts);

// The failure for an error none of a feature's cases names: a service's own
// text, any other exception's message, or "Unknown error".
Failure unknownFailureOf(std::exception_ptr error);

}  // namespace tandiq

#pragma once

#include <optional>

#include <QString>
#include <nlohmann/json.hpp>

namespace tandiq {

// A user record of the backend's auth server, as far as this client reads it.
struct BackendUser {
    QString id;
    std::optional<QString> email;  // none when the server gives none or an empty one
    bool isAnonymous = false;
    nlohmann::ordered_json userMetadata = nlohmann::ordered_json::object();

    // Throws std::invalid_argument when the record has no id.
    static BackendUser fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const BackendUser&) const = default;
};

// A signed-in session: tokens, their expiry (seconds since the epoch) and the user.
struct BackendSession {
    QString accessToken;
    QString refreshToken;
    QString tokenType = QStringLiteral("bearer");
    qint64 expiresIn = 0;
    qint64 expiresAt = 0;
    BackendUser user;

    // From the auth server's session reply; now (seconds) fills a missing expiresAt.
    // Throws std::invalid_argument when a token or the user is missing.
    static BackendSession fromJson(const nlohmann::ordered_json& json, qint64 nowSeconds);

    // The session's own text form, as the session storage keeps it.
    QString serialize() const;
    // None for text that is not a complete session (damaged or foreign).
    static std::optional<BackendSession> deserialize(const QString& text);

    bool operator==(const BackendSession&) const = default;
};

}  // namespace tandiq

/*
 * Converts users and sessions between JSON and their structs, both for the auth server's replies
 * and for the text kept in session storage. Required parts (the tokens, the user and its id) throw
 * when absent, while optional ones fall back to defaults. serialize and deserialize form a round
 * trip through the same fromJson that reads server replies, so a key renamed on one side must be
 * renamed on the other.
 */
#include "core/backend/backend_session.h"

#include <stdexcept>

namespace tandiq {
namespace {

using nlohmann::ordered_json;

// A value of another type counts as missing, so a numeric id is refused by the callers' empty
// checks rather than converted.
QString text(const ordered_json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string()) {
        return {};
    }
    return QString::fromStdString(found->get<std::string>());
}

// Fractions are cut off, so 3600.5 gives 3600; a number written as a string gives the fallback.
qint64 integer(const ordered_json& json, const char* key, qint64 fallback) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number()) {
        return fallback;
    }
    return found->get<qint64>();
}

}  // namespace

BackendUser BackendUser::fromJson(const ordered_json& json) {
    if (!json.is_object()) {
        throw std::invalid_argument("user record is not an object");
    }
    BackendUser user;
    user.id = text(json, "id");
    if (user.id.isEmpty()) {
        throw std::invalid_argument("user record has no id");
    }
    const QString email = text(json, "email");
    if (!email.isEmpty()) {
        user.email = email;
    }
    const auto anonymous = json.find("is_anonymous");
    user.isAnonymous = anonymous != json.end() && anonymous->is_boolean() && anonymous->get<bool>();
    // Metadata that is null or not an object leaves the default empty object in place, so readers
    // can count on an object.
    const auto metadata = json.find("user_metadata");
    if (metadata != json.end() && metadata->is_object()) {
        user.userMetadata = *metadata;
    }
    return user;
}

ordered_json BackendUser::toJson() const {
    ordered_json json = ordered_json::object();
    json["id"] = id.toStdString();
    // No e-mail is written as an empty string, which fromJson turns back into none.
    json["email"] = email ? email->toStdString() : std::string();
    json["user_metadata"] = userMetadata;
    json["is_anonymous"] = isAnonymous;
    return json;
}

BackendSession BackendSession::fromJson(const ordered_json& json, qint64 nowSeconds) {
    if (!json.is_object()) {
        throw std::invalid_argument("session is not an object");
    }
    BackendSession session;
    session.accessToken = text(json, "access_token");
    session.refreshToken = text(json, "refresh_token");
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty()) {
        throw std::invalid_argument("session lacks its tokens");
    }
    const QString tokenType = text(json, "token_type");
    if (!tokenType.isEmpty()) {
        session.tokenType = tokenType;
    }
    session.expiresIn = integer(json, "expires_in", 0);
    // The server's own expiry wins. Without it, a reply read at 1000 with expires_in 3600 expires
    // at 4600; with neither, the expiry is the moment of reading.
    session.expiresAt = integer(json, "expires_at", nowSeconds + session.expiresIn);
    const auto user = json.find("user");
    if (user == json.end()) {
        throw std::invalid_argument("session has no user");
    }
    session.user = BackendUser::fromJson(*user);
    return session;
}

QString BackendSession::serialize() const {
    ordered_json json = ordered_json::object();
    json["access_token"] = accessToken.toStdString();
    json["token_type"] = tokenType.toStdString();
    json["expires_in"] = expiresIn;
    json["expires_at"] = expiresAt;
    json["refresh_token"] = refreshToken.toStdString();
    json["user"] = user.toJson();
    return QString::fromStdString(json.dump());
}

std::optional<BackendSession> BackendSession::deserialize(const QString& text) {
    const ordered_json json = ordered_json::parse(text.toStdString(), nullptr, false);
    // Stored text must bring its own expiry, since the time it was received is no longer known:
    // with 0 passed as now, a missing one would come out as 0 + 3600, an hour into 1970.
    if (json.is_discarded() || !json.is_object() || !json.contains("expires_at")) {
        return std::nullopt;
    }
    try {
        return fromJson(json, 0);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace tandiq

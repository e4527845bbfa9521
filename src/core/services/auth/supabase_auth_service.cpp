/*
 * Translates between the backend client's sign-in calls and the system's AuthUser. currentUser()
 * and changes() both go through toAuthUser(), so a user it rejects looks the same as nobody signed
 * in. The request methods hold the client by a shared pointer of their own across the wait.
 */
#include "core/services/auth/supabase_auth_service.h"

#include <QRegularExpression>

namespace tandiq {

std::optional<AuthUser> toAuthUser(const std::optional<BackendUser>& user) {
    // An id like a1-b2 passes; an empty one, a_b or a/b does not.
    static const QRegularExpression safeId(QStringLiteral("^[A-Za-z0-9-]+$"));
    if (!user || user->isAnonymous || !safeId.match(user->id).hasMatch()) {
        return std::nullopt;
    }
    QString name;
    // A missing or non-string value leaves the name empty; get<std::string>() would throw on
    // another type.
    const auto fullName = user->userMetadata.find("full_name");
    if (fullName != user->userMetadata.end() && fullName->is_string()) {
        name = QString::fromStdString(fullName->get<std::string>());
    }
    return AuthUser{user->email.value_or(QString()), user->id, name};
}

SupabaseAuthService::SupabaseAuthService(std::shared_ptr<BackendClient> client)
    : client_(std::move(client)) {}

std::optional<AuthUser> SupabaseAuthService::currentUser() const {
    return toAuthUser(client_->auth().currentUser());
}

Stream<std::optional<AuthUser>> SupabaseAuthService::changes() {
    return client_->auth().onAuthStateChange().map([](const AuthChange& change) {
        // A change without a session still reaches listeners, as an empty value.
        return change.session ? toAuthUser(change.session->user) : std::optional<AuthUser>();
    });
}

QCoro::Task<> SupabaseAuthService::sendCode(QString email, std::optional<QString> name) {
    const std::shared_ptr<BackendClient> client = client_;
    std::optional<nlohmann::ordered_json> data;
    if (name) {
        data = nlohmann::ordered_json{{"full_name", name->toStdString()}};
    }
    // Without a name, data stays unset and the last argument is false; a name that is present but
    // empty still counts as one.
    co_await client->auth().signInWithOtp(std::move(email), std::move(data), name.has_value());
}

QCoro::Task<> SupabaseAuthService::verifyCode(QString email, QString code) {
    const std::shared_ptr<BackendClient> client = client_;
    co_await client->auth().verifyOtp(std::move(email), std::move(code));
}

QCoro::Task<> SupabaseAuthService::signOut() {
    const std::shared_ptr<BackendClient> client = client_;
    co_await client->auth().signOut();
}

}  // namespace tandiq

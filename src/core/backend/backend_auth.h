#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>

#include "core/async/clock.h"
#include "core/async/shared_completion.h"
#include "core/async/stream.h"
#include "core/backend/auth_change.h"
#include "core/backend/backend_session.h"
#include "core/backend/http_client.h"
#include "core/backend/preferences_store.h"
#include "core/backend/session_storage.h"

namespace tandiq {

struct BackendAuthOptions {
    QString baseUrl;  // the project's address, no trailing slash
    QString apiKey;
    QString storageKey;  // names the PKCE code verifier in the preferences store
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<SessionStorage> storage;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Sleeper> sleeper;
    bool autoRefreshToken = true;
    // Longest one request may take from sending to the end of its reply.
    std::chrono::milliseconds requestDeadline = std::chrono::seconds(60);
};

// The auth part of the backend client: e-mail one-time codes in the PKCE flow,
// code verification, code exchange, refresh (rotating refresh tokens, one
// refresh at a time), sign-out, the current session, and the announced
// changes. Errors: AuthApiException for refusals, SocketException when the
// server cannot be reached. Lives in a shared_ptr (its background refresh
// holds it weakly).
class BackendAuth : public std::enable_shared_from_this<BackendAuth> {
public:
    // Refresh this long before expiry (at most half the token's lifetime).
    static constexpr std::chrono::seconds kRefreshMargin{60};

    static std::shared_ptr<BackendAuth> create(BackendAuthOptions options);

    // Runs the storage's initialisation, makes a stored session current (a
    // damaged one is removed) and starts the background refresh without
    // waiting for it.
    QCoro::Task<> initialize();

    std::optional<BackendSession> currentSession() const { return session_; }
    std::optional<BackendUser> currentUser() const;
    bool isExpired(const BackendSession& session) const;

    // Each call gives a stream of its own. Its first event, InitialSession with
    // the session current at that moment, comes on the event loop after
    // listen(), never inside it; every later announced change follows.
    Stream<AuthChange> onAuthStateChange();

    // Asks for an e-mailed one-time code (and, in the PKCE flow, a link whose
    // code is exchanged with the verifier kept in the preferences store).
    QCoro::Task<> signInWithOtp(QString email, std::optional<nlohmann::ordered_json> data,
                                bool createUser);
    // Verifies an e-mailed code; on success the new session is stored and
    // announced (SignedIn) before this completes.
    QCoro::Task<BackendSession> verifyOtp(QString email, QString token);
    // Exchanges the code of a sign-in link (PKCE) for a session.
    QCoro::Task<BackendSession> exchangeCodeForSession(QString authCode);
    // Rotates the refresh token. A refusal of the token itself (the session was
    // revoked or the token used) ends the session (SignedOut) and is rethrown.
    // Concurrent calls share one request.
    QCoro::Task<BackendSession> refreshSession();
    // The bearer token for a data request: the session's access token
    // (refreshed first when expired), or the API key when nobody is signed in.
    QCoro::Task<QString> accessTokenForRequest();
    // The user record as the server has it now.
    QCoro::Task<BackendUser> getUser();
    // Ends the session here first (removed, SignedOut announced), then tells the
    // server; when that fails the device stays signed out and the error is raised.
    QCoro::Task<> signOut();

    QString codeVerifierKey() const;

private:
    explicit BackendAuth(BackendAuthOptions options);

    struct Listener;

    HttpRequest request(const QByteArray& method, const QString& pathAndQuery,
                        const nlohmann::ordered_json& body, const QString& bearer) const;
    QCoro::Task<nlohmann::ordered_json> call(HttpRequest request);
    QCoro::Task<BackendSession> takeSession(nlohmann::ordered_json reply, AuthChangeEvent event);
    QCoro::Task<> saveSession(BackendSession session, bool afterRefresh);
    QCoro::Task<> dropSession();
    QCoro::Task<> runRefresh(SharedCompletion done);
    QCoro::Task<> refreshOnce();
    void announce(AuthChangeEvent event);
    void startRefreshLoop(bool afterRefresh);
    std::chrono::milliseconds untilRefreshDue(const BackendSession& session) const;
    qint64 nowSeconds() const;
    void forgetCodeVerifier();

    static QCoro::Task<> refreshLoop(std::weak_ptr<BackendAuth> weak,
                                     std::shared_ptr<Sleeper> sleeper, quint64 generation,
                                     bool afterRefresh);

    BackendAuthOptions options_;
    std::optional<BackendSession> session_;
    quint64 generation_ = 0;  // changes with every new or dropped session
    std::optional<SharedCompletion> refreshing_;
    StreamController<AuthChange> changes_;
};

}  // namespace tandiq

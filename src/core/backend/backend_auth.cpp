/*
 * Signs a user in and out over HTTP and keeps the resulting session in memory, in storage and
 * fresh. Replies to a sign-in or a refresh go through takeSession(), which makes the session
 * current, stores it and then announces it. Each change of session_ raises generation_, and work
 * that was suspended meanwhile compares its own number to learn whether its session is still the
 * current one. Refreshes share one request through refreshing_, and a detached loop starts them
 * before the token expires. Public coroutines hold a strong reference to the object while they
 * wait; the loop and the change streams hold a weak one.
 */
#include "core/backend/backend_auth.h"

#include <algorithm>

#include "core/async/detach.h"
#include "core/async/event_loop.h"
#include "core/backend/backend_exceptions.h"
#include "core/backend/pkce.h"

namespace tandiq {
namespace {

using nlohmann::ordered_json;
using namespace std::chrono_literals;

constexpr auto kMinimumRefreshGap = 1s;  // even for tokens that arrive already expired
constexpr auto kFirstRetry = 5s;
constexpr auto kLongestRetry = 60s;

// Gives the first key that holds a non-empty string: {"msg": "", "message": "x"} gives "x". A
// number is passed over, so "code": 400 yields an empty result.
QString textField(const ordered_json& json, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto found = json.find(key);
        if (found != json.end() && found->is_string() && !found->get<std::string>().empty()) {
            return QString::fromStdString(found->get<std::string>());
        }
    }
    return {};
}

AuthApiException refusal(const HttpResponse& response) {
    // Parsing without exceptions turns a body that is not JSON into a discarded value, which
    // is_object() rejects. A 502 with an HTML page thus becomes "Request failed with status 502"
    // and has no code.
    const ordered_json body = ordered_json::parse(response.body.toStdString(), nullptr, false);
    QString message;
    std::optional<QString> code;
    if (body.is_object()) {
        message = textField(body, {"msg", "message", "error_description", "error"});
        const QString errorCode = textField(body, {"error_code", "code"});
        if (!errorCode.isEmpty()) {
            code = errorCode;
        }
    }
    if (message.isEmpty()) {
        message = QStringLiteral("Request failed with status %1").arg(response.status);
    }
    return AuthApiException(message, QString::number(response.status), code);
}

// A refusal that no retry can mend: the refresh token is gone or used.
bool endsSession(const AuthApiException& error) {
    if (!error.status()) {
        return false;
    }
    // A 429 asks for a slower pace and a 5xx is the server's trouble, so both leave the session
    // alone. Text that is not a number converts to 0 and does too.
    const int status = error.status()->toInt();
    return status >= 400 && status < 500 && status != 429;
}

// Doubles from the first wait up to the cap: failures 1 to 5 give 5, 10, 20, 40 and 60 s (80 cut
// to 60). Doubling stops once the cap is reached, so a long outage cannot overflow the value.
std::chrono::milliseconds retryWait(int failures) {
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(kFirstRetry);
    for (int i = 1; i < failures && wait < kLongestRetry; ++i) {
        wait *= 2;
    }
    return std::min<std::chrono::milliseconds>(wait, kLongestRetry);
}

}  // namespace

// The object must be owned by a shared_ptr from the start: shared_from_this() in the coroutines
// throws without one.
std::shared_ptr<BackendAuth> BackendAuth::create(BackendAuthOptions options) {
    return std::shared_ptr<BackendAuth>(new BackendAuth(std::move(options)));
}

BackendAuth::BackendAuth(BackendAuthOptions options)
    : options_(std::move(options)), changes_(StreamController<AuthChange>::broadcast()) {}

QString BackendAuth::codeVerifierKey() const {
    return options_.storageKey + QStringLiteral("-code-verifier");
}

qint64 BackendAuth::nowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               options_.clock->now().time_since_epoch())
        .count();
}

std::optional<BackendUser> BackendAuth::currentUser() const {
    if (!session_) {
        return std::nullopt;
    }
    return session_->user;
}

// The very second of expiry already counts as expired.
bool BackendAuth::isExpired(const BackendSession& session) const {
    return session.expiresAt <= nowSeconds();
}

// Restores the stored session without announcing it; a listener that arrives afterwards receives
// it as its initial event. Failures of hasSession() and readSession() reach the caller, while an
// unreadable copy is removed and leaves the user signed out.
QCoro::Task<> BackendAuth::initialize() {
    auto self = shared_from_this();
    try {
        co_await options_.storage->initialize();
    } catch (...) {
        // The storage's own preparation is best effort; its reads still work.
    }
    std::optional<QString> stored;
    if (co_await options_.storage->hasSession()) {
        stored = co_await options_.storage->readSession();
    }
    if (!stored) {
        co_return;
    }
    std::optional<BackendSession> session = BackendSession::deserialize(*stored);
    if (!session) {
        try {
            co_await options_.storage->removeSession();
        } catch (...) {
            // Unreadable either way; the next sign-in overwrites it.
        }
        co_return;
    }
    session_ = std::move(session);
    ++generation_;
    // Not after a refresh, so a stored token that is already due is refreshed without the minimum
    // gap.
    startRefreshLoop(false);
}

Stream<AuthChange> BackendAuth::onAuthStateChange() {
    // A stream per listener: when it is listened to, the session current then
    // is queued as its initial event (delivered from the event loop, as every
    // stream event is), and the shared changes follow it.
    return relayStream<AuthChange>(false, [weak = weak_from_this()](StreamSink<AuthChange> sink) {
        // A stream may outlive this object without keeping it alive; listening to it then gives an
        // empty subscription and no event.
        const auto self = weak.lock();
        if (!self) {
            return Subscription();
        }
        sink.add(AuthChange{AuthChangeEvent::InitialSession, self->session_});
        // Nothing suspends between reading session_ and listening here, so a change is neither
        // missed nor told twice.
        return self->changes_.stream().listen(
            [sink](const AuthChange& change) { sink.add(change); });
    });
}

// An empty bearer falls back to the API key, for calls made without a user. A null body sends
// neither content nor Content-Type, as getUser() and signOut() need; an empty object would still
// be sent as "{}".
HttpRequest BackendAuth::request(const QByteArray& method, const QString& pathAndQuery,
                                 const ordered_json& body, const QString& bearer) const {
    HttpRequest request;
    request.method = method;
    request.url = QUrl(options_.baseUrl + pathAndQuery);
    request.deadline = options_.requestDeadline;
    request.headers = {
        {"apikey", options_.apiKey.toUtf8()},
        {"Authorization", "Bearer " + (bearer.isEmpty() ? options_.apiKey : bearer).toUtf8()},
        {"Accept", "application/json"},
    };
    if (!body.is_null()) {
        request.headers.append(
            qMakePair(QByteArray("Content-Type"), QByteArray("application/json;charset=UTF-8")));
        request.body = QByteArray::fromStdString(body.dump());
    }
    return request;
}

// Turns a status outside 200 to 299 into an AuthApiException; errors thrown by send() pass through
// unchanged. An empty success body gives null JSON, so calls that expect no content can ignore the
// result.
QCoro::Task<ordered_json> BackendAuth::call(HttpRequest request) {
    const HttpResponse response = co_await options_.http->send(std::move(request));
    if (response.status < 200 || response.status >= 300) {
        throw refusal(response);
    }
    if (response.body.isEmpty()) {
        co_return ordered_json();
    }
    ordered_json json = ordered_json::parse(response.body.toStdString(), nullptr, false);
    if (json.is_discarded()) {
        throw AuthApiException(QStringLiteral("The server's reply is not JSON"),
                               QString::number(response.status));
    }
    co_return json;
}

QCoro::Task<> BackendAuth::signInWithOtp(QString email, std::optional<ordered_json> data,
                                         bool createUser) {
    auto self = shared_from_this();
    const QString verifier = generateCodeVerifier();
    // Stored before the request goes out, so it is there when the link comes back, even in a later
    // run. It replaces the verifier of an earlier request, whose link can then no longer be
    // exchanged with a matching one.
    options_.preferences->setValue(codeVerifierKey(), verifier);
    ordered_json body = ordered_json::object();
    body["email"] = email.toStdString();
    if (data) {
        body["data"] = *data;
    }
    body["create_user"] = createUser;
    body["code_challenge"] = codeChallengeS256(verifier).toStdString();
    body["code_challenge_method"] = "s256";
    co_await call(request("POST", QStringLiteral("/auth/v1/otp"), body, QString()));
}

QCoro::Task<BackendSession> BackendAuth::verifyOtp(QString email, QString token) {
    auto self = shared_from_this();
    ordered_json body = ordered_json::object();
    body["email"] = email.toStdString();
    body["token"] = token.toStdString();
    body["type"] = "email";
    ordered_json reply =
        co_await call(request("POST", QStringLiteral("/auth/v1/verify"), body, QString()));
    // Reached only when the server accepted the code: call() throws on a refusal, and the verifier
    // then stays for another attempt.
    forgetCodeVerifier();
    co_return co_await takeSession(std::move(reply), AuthChangeEvent::SignedIn);
}

QCoro::Task<BackendSession> BackendAuth::exchangeCodeForSession(QString authCode) {
    auto self = shared_from_this();
    // Must read the same key that signInWithOtp() wrote. Without a verifier no request is made,
    // and the exception carries no status.
    const std::optional<QString> verifier = options_.preferences->value(codeVerifierKey());
    if (!verifier || verifier->isEmpty()) {
        throw AuthApiException(QStringLiteral(
            "PKCE code verifier not found in storage. The sign-in link must be opened on the "
            "device that asked for it."));
    }
    ordered_json body = ordered_json::object();
    body["auth_code"] = authCode.toStdString();
    body["code_verifier"] = verifier->toStdString();
    ordered_json reply = co_await call(
        request("POST", QStringLiteral("/auth/v1/token?grant_type=pkce"), body, QString()));
    forgetCodeVerifier();
    co_return co_await takeSession(std::move(reply), AuthChangeEvent::SignedIn);
}

void BackendAuth::forgetCodeVerifier() {
    try {
        options_.preferences->remove(codeVerifierKey());
    } catch (...) {
        // A stale verifier is harmless: the next code request replaces it.
    }
}

// Shared by both sign-in paths and the refresh. announce() reads session_, so saving has to come
// first. A reply that cannot be read throws before anything changes, leaving the previous session
// current.
QCoro::Task<BackendSession> BackendAuth::takeSession(ordered_json reply, AuthChangeEvent event) {
    BackendSession session;
    try {
        session = BackendSession::fromJson(reply, nowSeconds());
    } catch (const std::exception&) {
        throw AuthApiException(QStringLiteral("The server's reply carries no session"));
    }
    co_await saveSession(session, event == AuthChangeEvent::TokenRefreshed);
    announce(event);
    co_return session;
}

QCoro::Task<> BackendAuth::saveSession(BackendSession session, bool afterRefresh) {
    // Set before the first suspension, so callers see the new session while the storage is still
    // writing. Raising the generation retires the old session's loop and any refresh reply still
    // on its way.
    session_ = session;
    ++generation_;
    const quint64 generation = generation_;
    try {
        co_await options_.storage->storeSession(session.serialize());
    } catch (...) {
        // The session stays current for this run; only the stored copy is missing.
    }
    // A sign-out or another sign-in may have happened during the write. The number then differs,
    // and starting a loop here would duplicate the newer session's loop or serve none.
    if (generation == generation_) {
        startRefreshLoop(afterRefresh);
    }
}

// Memory is cleared and the generation raised before the storage is awaited, so from the first
// step on no request uses the old token and its loop ends at its next check.
QCoro::Task<> BackendAuth::dropSession() {
    session_.reset();
    ++generation_;
    try {
        co_await options_.storage->removeSession();
    } catch (...) {
        // Signed out here all the same; a copy left behind is replaced or refused later.
    }
}

// Sends whatever session_ holds at this moment; after dropSession() the SignedOut event therefore
// carries none.
void BackendAuth::announce(AuthChangeEvent event) {
    changes_.add(AuthChange{event, session_});
}

QCoro::Task<BackendSession> BackendAuth::refreshSession() {
    auto self = shared_from_this();
    // Callers that arrive during a refresh wait for that one, so the same refresh token is not
    // sent twice. The work runs detached, on behalf of all of them.
    if (!refreshing_) {
        SharedCompletion done;
        refreshing_ = done;
        detach(runRefresh(done));
    }
    const SharedCompletion waiting = *refreshing_;
    co_await waiting.wait();
    if (!session_) {
        throw AuthApiException(QStringLiteral("Auth session missing!"));
    }
    // A copy, never the member itself: QCoro's co_return moves from lvalues.
    co_return BackendSession(*session_);
}

QCoro::Task<> BackendAuth::runRefresh(SharedCompletion done) {
    auto self = shared_from_this();
    std::exception_ptr error;
    try {
        co_await refreshOnce();
    } catch (...) {
        error = std::current_exception();
    }
    // Cleared before the waiters are woken: one that asks for another refresh straight away must
    // start a new one, not join this finished one.
    refreshing_.reset();
    if (error) {
        // The error goes to the waiters through the completion and not out of this detached task.
        done.fail(error);
    } else {
        done.complete();
    }
}

QCoro::Task<> BackendAuth::refreshOnce() {
    if (!session_) {
        throw AuthApiException(QStringLiteral("Auth session missing!"));
    }
    // Remembers which session the token belongs to. If this is 4 and a sign-out makes it 5 while
    // the request runs, neither a refusal nor a new session in the reply touches the current
    // state.
    const quint64 generation = generation_;
    ordered_json body = ordered_json::object();
    body["refresh_token"] = session_->refreshToken.toStdString();
    ordered_json reply;
    std::exception_ptr refused;
    bool sessionEnded = false;
    try {
        reply = co_await call(request(
            "POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token"), body, QString()));
    } catch (const AuthApiException& error) {
        // co_await is not allowed inside a catch block, so the refusal is kept and handled below.
        // Other exceptions, such as a lost connection, leave directly with the session untouched.
        refused = std::current_exception();
        sessionEnded = endsSession(error);
    }
    if (refused) {
        if (sessionEnded && generation == generation_) {
            co_await dropSession();
            announce(AuthChangeEvent::SignedOut);
        }
        std::rethrow_exception(refused);
    }
    if (generation != generation_) {
        co_return;  // signed out or in anew meanwhile: this reply belongs to nobody
    }
    co_await takeSession(std::move(reply), AuthChangeEvent::TokenRefreshed);
}

// Signed out, requests carry the API key. An expired token is refreshed first, and a failed
// refresh is thrown to the caller instead of handing out the old token.
QCoro::Task<QString> BackendAuth::accessTokenForRequest() {
    auto self = shared_from_this();
    if (!session_) {
        co_return QString(options_.apiKey);
    }
    if (isExpired(*session_)) {
        const BackendSession refreshed = co_await refreshSession();
        co_return refreshed.accessToken;
    }
    co_return QString(session_->accessToken);
}

QCoro::Task<BackendUser> BackendAuth::getUser() {
    auto self = shared_from_this();
    const QString token = co_await accessTokenForRequest();
    // Checked after the wait: without a session the token is merely the API key, and a session may
    // also have ended while it was being refreshed.
    if (!session_) {
        throw AuthApiException(QStringLiteral("Auth session missing!"));
    }
    const ordered_json reply =
        co_await call(request("GET", QStringLiteral("/auth/v1/user"), ordered_json(), token));
    try {
        co_return BackendUser::fromJson(reply);
    } catch (const std::exception&) {
        throw AuthApiException(QStringLiteral("The server's reply carries no user"));
    }
}

QCoro::Task<> BackendAuth::signOut() {
    auto self = shared_from_this();
    // A copy, because dropSession() clears the member while the logout request below still needs
    // its access token.
    const std::optional<BackendSession> ending = session_;
    // The local sign-out comes first and does not depend on the server: if the request fails, the
    // user is signed out here and the caller still gets the error. Without a session, the stored
    // copy is removed and the event sent all the same.
    co_await dropSession();
    forgetCodeVerifier();
    announce(AuthChangeEvent::SignedOut);
    if (!ending) {
        co_return;
    }
    try {
        co_await call(request("POST", QStringLiteral("/auth/v1/logout?scope=global"),
                              ordered_json(), ending->accessToken));
    } catch (const AuthApiException& error) {
        // An expired or already revoked session is as signed out as it gets.
        const int status = error.status() ? error.status()->toInt() : 0;
        if (status != 401 && status != 403 && status != 404) {
            throw;
        }
    }
}

std::chrono::milliseconds BackendAuth::untilRefreshDue(const BackendSession& session) const {
    // At most half the lifetime, so a short-lived token is not due the moment it arrives. With
    // expiresIn 10 the margin is at most 5: if it is 5, expiresAt 1000 and the time 990, the wait
    // is 5000 ms. A negative lifetime gives no margin, and an overdue refresh waits 0.
    const qint64 margin =
        std::min<qint64>(kRefreshMargin.count(), std::max<qint64>(session.expiresIn, 0) / 2);
    const qint64 dueInSeconds = session.expiresAt - margin - nowSeconds();
    return std::chrono::milliseconds(std::max<qint64>(dueInSeconds, 0) * 1000);
}

void BackendAuth::startRefreshLoop(bool afterRefresh) {
    if (!options_.autoRefreshToken) {
        return;
    }
    // The loop is bound to the present generation, so the caller must have raised generation_ for
    // its session beforehand.
    detach(refreshLoop(weak_from_this(), options_.sleeper, generation_, afterRefresh));
}

// Waits until the session is due, refreshes it and ends, or backs off after a failure. The sleeper
// is passed separately because the object may be destroyed during a sleep.
QCoro::Task<> BackendAuth::refreshLoop(std::weak_ptr<BackendAuth> weak,
                                       std::shared_ptr<Sleeper> sleeper, quint64 generation,
                                       bool afterRefresh) {
    int failures = 0;
    for (;;) {
        std::chrono::milliseconds wait{0};
        {
            // The strong reference lasts only for this block. Held across the sleep, it would keep
            // the object alive until the token is due.
            const auto self = weak.lock();
            if (!self || self->generation_ != generation || !self->session_) {
                co_return;
            }
            wait = failures > 0 ? retryWait(failures) : self->untilRefreshDue(*self->session_);
            // A refreshed token that arrives expired gives a wait of 0 and would set off one
            // refresh after another without a pause; here it waits 1 s. Retries already wait at
            // least 5 s.
            if (afterRefresh && failures == 0) {
                wait = std::max<std::chrono::milliseconds>(wait, kMinimumRefreshGap);
            }
        }
        if (wait > std::chrono::milliseconds::zero()) {
            co_await sleeper->sleep(wait);
        }
        // Everything may have changed during the sleep, so the same checks are made again. This
        // reference is held until the refresh has finished.
        const auto self = weak.lock();
        if (!self || self->generation_ != generation || !self->session_) {
            co_return;
        }
        try {
            co_await self->refreshSession();
            co_return;  // the refreshed session runs a loop of its own
        } catch (const AuthApiException& error) {
            // refreshOnce() has already dropped the session and announced the sign-out, unless a
            // newer session took its place, and that one has its own loop.
            if (endsSession(error)) {
                co_return;
            }
        } catch (...) {
            // Offline or a server hiccup: keep the session and try again later.
        }
        ++failures;
    }
}

}  // namespace tandiq

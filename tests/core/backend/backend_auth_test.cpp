#include <gtest/gtest.h>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include "backend_test_kit.h"
#include "core/backend/backend_exceptions.h"
#include "standin.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "support/stream_recorder.h"

namespace tandiq {
namespace {

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using test::ClientKit;
using test::runTask;
using test::Standin;
using test::StreamRecorder;
using test::waitUntil;

// Brings a dead loopback port back to life: every connection to it is relayed
// to the stand-in, byte for byte both ways.
class LoopbackRelay {
public:
    // The port must be free again when the relay is built. A failed listen is recorded as a test
    // failure but does not stop the constructor.
    LoopbackRelay(quint16 port, int target) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, port));
        QObject::connect(&server_, &QTcpServer::newConnection, [this, target] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket* client = server_.nextPendingConnection()) {
                // The upstream socket is a child of the client socket, so deleting the client
                // removes the pair.
                auto* upstream = new QTcpSocket(client);
                QObject::connect(client, &QTcpSocket::readyRead, upstream,
                                 [client, upstream] { upstream->write(client->readAll()); });
                QObject::connect(upstream, &QTcpSocket::readyRead, client,
                                 [client, upstream] { client->write(upstream->readAll()); });
                QObject::connect(upstream, &QTcpSocket::disconnected, client,
                                 &QTcpSocket::disconnectFromHost);
                QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
                upstream->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(target));
                // Bytes that reached the client socket early and are still unread are passed on
                // once the upstream connection stands, because readyRead is not emitted again for
                // old data. With nothing unread this writes nothing.
                QObject::connect(upstream, &QTcpSocket::connected, client,
                                 [client, upstream] { upstream->write(client->readAll()); });
            }
        });
    }

private:
    QTcpServer server_;
};

class BackendAuthTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = Standin::fromEnvironment();
        kit = std::make_unique<ClientKit>(standin.baseUrl, standin.apiKey);
        runTask(kit->client->initialize());
        email = Standin::uniqueEmail("backend");
    }

    BackendAuth& auth() { return kit->client->auth(); }

    BackendSession signIn() {
        runTask(auth().signInWithOtp(email, ordered_json{{"full_name", "Ada"}}, true));
        return runTask(auth().verifyOtp(email, standin.lastCode(email)));
    }

    std::optional<QString> stored() { return runTask(kit->storage->readSession()); }

    // Runs the call and hands back the AuthApiException it throws, so that tests can look at
    // status and code. Other exception types pass through to the caller. If nothing is thrown, a
    // failure is recorded and an exception with an empty message is returned, so the test goes on
    // to its remaining checks.
    template <class F>
    AuthApiException refusal(F&& call) {
        try {
            call();
        } catch (const AuthApiException& error) {
            return error;
        }
        ADD_FAILURE() << "expected an AuthApiException";
        return AuthApiException(QString());
    }

    Standin standin;
    std::unique_ptr<ClientKit> kit;
    QString email;
};

TEST_F(BackendAuthTest, CodeRequestWithoutAccountCreationIsRefusedForAnUnknownAddress) {
    // The address has never been used and the last argument forbids creating an account, so the
    // request itself is refused.
    const AuthApiException error =
        refusal([&] { runTask(auth().signInWithOtp(email, std::nullopt, false)); });
    EXPECT_EQ(error.status(), std::optional<QString>("422"));
    EXPECT_EQ(error.code(), std::optional<QString>("otp_disabled"));
}

TEST_F(BackendAuthTest, WrongAndExpiredCodesAreRefusedAndNothingIsStored) {
    runTask(auth().signInWithOtp(email, std::nullopt, true));
    const QString code = standin.lastCode(email);
    // The wrong code must differ from the real one: it is "000000" unless that happens to be the
    // real code, and then "111111".
    const QString wrong = code == "000000" ? "111111" : "000000";
    AuthApiException error = refusal([&] { runTask(auth().verifyOtp(email, wrong)); });
    EXPECT_EQ(error.status(), std::optional<QString>("403"));
    EXPECT_EQ(error.code(), std::optional<QString>("otp_expired"));
    // The message must not repeat the code that was entered, since messages can end up in logs.
    EXPECT_FALSE(QString::fromUtf8(error.what()).contains(wrong));

    // The right code is now refused because of its age alone. The server reports a mistyped code
    // as otp_expired too, so the error code does not tell the two cases apart.
    standin.expireCode(email);
    error = refusal([&] { runTask(auth().verifyOtp(email, code)); });
    EXPECT_EQ(error.status(), std::optional<QString>("403"));
    EXPECT_FALSE(auth().currentSession());
    EXPECT_FALSE(stored());
}

TEST_F(BackendAuthTest, VerifyStoresAndAnnouncesTheSessionBeforeItReturns) {
    StreamRecorder<AuthChange> changes;
    changes.listenTo(auth().onAuthStateChange());
    // Waiting for the initial event first fixes the order of the list: index 0 is the state before
    // sign-in, index 1 the sign-in.
    ASSERT_TRUE(waitUntil([&] { return changes.values.size() == 1; }));
    EXPECT_EQ(changes.values[0].event, AuthChangeEvent::InitialSession);
    EXPECT_FALSE(changes.values[0].session);

    const BackendSession session = signIn();
    // The current session and its stored copy are checked directly after signIn, without turning
    // the loop in between. The recorder's event is waited for instead.
    EXPECT_EQ(auth().currentSession(), session);
    EXPECT_EQ(session.user.email, std::optional<QString>(email));
    EXPECT_EQ(session.user.userMetadata["full_name"], "Ada");
    ASSERT_TRUE(stored());
    EXPECT_EQ(BackendSession::deserialize(*stored()), session);
    ASSERT_TRUE(waitUntil([&] { return changes.values.size() == 2; }));
    EXPECT_EQ(changes.values[1].event, AuthChangeEvent::SignedIn);
    EXPECT_EQ(changes.values[1].session, session);

    const BackendUser user = runTask(auth().getUser());
    EXPECT_EQ(user.id, session.user.id);
    runTask(changes.subscription.cancel());
}

TEST_F(BackendAuthTest, TheInitialStateComesFromTheEventLoopNeverInsideListen) {
    signIn();
    StreamRecorder<AuthChange> changes;
    changes.listenTo(auth().onAuthStateChange());
    // Listening must return before the first event arrives, even though a session already exists.
    // Otherwise a listener could be called before its caller has kept the subscription.
    EXPECT_TRUE(changes.values.empty());
    ASSERT_TRUE(waitUntil([&] { return !changes.values.empty(); }));
    EXPECT_EQ(changes.values[0].event, AuthChangeEvent::InitialSession);
    EXPECT_EQ(changes.values[0].session, auth().currentSession());
    runTask(changes.subscription.cancel());
}

TEST_F(BackendAuthTest, RefreshRotatesTheRefreshTokenAndTheOldOneIsRefused) {
    const BackendSession first = signIn();
    const BackendSession second = runTask(auth().refreshSession());
    EXPECT_NE(second.refreshToken, first.refreshToken);
    EXPECT_EQ(second.user.id, first.user.id);
    EXPECT_EQ(BackendSession::deserialize(*stored()), second);
    // The old token is sent straight to the server, past the client, to show that the server
    // itself no longer accepts it.
    EXPECT_EQ(standin.status("POST", "/auth/v1/token?grant_type=refresh_token",
                             {{"refresh_token", first.refreshToken.toStdString()}}),
              400);
}

TEST_F(BackendAuthTest, RefreshesOfTheSameSessionAtOnceShareOneRequest) {
    signIn();
    const auto both = [](BackendAuth& auth) -> QCoro::Task<std::pair<QString, QString>> {
        // Both refreshes are started before either is awaited, so the second meets the first one
        // still under way. Awaiting the first before starting the second would rotate the token
        // twice and give two different tokens.
        auto one = auth.refreshSession();
        auto two = auth.refreshSession();
        const BackendSession a = co_await std::move(one);
        const BackendSession b = co_await std::move(two);
        co_return std::make_pair(a.refreshToken, b.refreshToken);
    };
    const auto [first, second] = runTask(both(auth()));
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(auth().currentSession()->refreshToken, first);
}

TEST_F(BackendAuthTest, RefreshesAutomaticallyAMinuteBeforeExpiry) {
    const BackendSession first = signIn();
    StreamRecorder<AuthChange> changes;
    changes.listenTo(auth().onAuthStateChange());
    ASSERT_TRUE(waitUntil([&] { return changes.values.size() == 1; }));
    ASSERT_FALSE(kit->sleeper->requested().empty());
    // The expected wait is the token's lifetime less the margin: a lifetime of 3600 s with a
    // margin of 60 s gives 3540 s. The tolerance of 2 s leaves room for a difference between the
    // server's clock and the kit's.
    const auto due = std::chrono::seconds(first.expiresIn) - BackendAuth::kRefreshMargin;
    EXPECT_NEAR(
        std::chrono::duration_cast<std::chrono::seconds>(kit->sleeper->requested().back()).count(),
        due.count(), 2);

    // This stops 5 s before the due time, which is more than the tolerance above, so no refresh
    // may happen yet. Turning the loop gives a refresh that came too early the chance to show
    // itself.
    kit->clock->advance(std::chrono::duration_cast<std::chrono::milliseconds>(due) - 5s);
    test::processPostedEvents();
    EXPECT_EQ(auth().currentSession()->refreshToken, first.refreshToken);

    // The clock now stands 5 s past the due time, so the sleeping refresh loop wakes up.
    kit->clock->advance(10s);
    ASSERT_TRUE(waitUntil([&] { return changes.values.size() == 2; }));
    EXPECT_EQ(changes.values[1].event, AuthChangeEvent::TokenRefreshed);
    EXPECT_NE(auth().currentSession()->refreshToken, first.refreshToken);
    EXPECT_EQ(BackendSession::deserialize(*stored()), auth().currentSession());
    runTask(changes.subscription.cancel());
}

TEST_F(BackendAuthTest, ShortLivedTokensAreRefreshedHalfwayThroughTheirLife) {
    runTask(auth().signInWithOtp(email, std::nullopt, true));
    // The lifetime has to be set before verifyOtp, which brings back the session. 20 s is less
    // than the one-minute margin, so subtracting the margin would give a wait of -40 s; half the
    // lifetime is used instead.
    standin.setTokenLifetime(email, 20);
    const BackendSession session = runTask(auth().verifyOtp(email, standin.lastCode(email)));
    EXPECT_EQ(session.expiresIn, 20);
    ASSERT_FALSE(kit->sleeper->requested().empty());
    // Half of 20 s, give or take the second the server's clock may be ahead.
    const std::chrono::milliseconds wait = kit->sleeper->requested().back();
    EXPECT_GE(wait, 9s);
    EXPECT_LE(wait, 11s);
    kit->clock->advance(wait);
    ASSERT_TRUE(
        waitUntil([&] { return auth().currentSession()->refreshToken != session.refreshToken; }));
}

TEST_F(BackendAuthTest, ARevokedSessionEndsAtItsNextRefresh) {
    const BackendSession session = signIn();
    StreamRecorder<AuthChange> changes;
    changes.listenTo(auth().onAuthStateChange());
    ASSERT_TRUE(waitUntil([&] { return changes.values.size() == 1; }));
    // The session is revoked directly on the server, so the client knows nothing of it until it
    // tries to refresh.
    EXPECT_EQ(standin.status("POST", "/auth/v1/logout?scope=global", {}, session.accessToken), 204);

    const AuthApiException error = refusal([&] { runTask(auth().refreshSession()); });
    EXPECT_EQ(error.status(), std::optional<QString>("400"));
    // A refusal by the server ends the session in memory and in storage. A failed connection must
    // not do that, as the offline test shows.
    EXPECT_FALSE(auth().currentSession());
    EXPECT_FALSE(stored());
    ASSERT_TRUE(waitUntil([&] { return changes.values.size() == 2; }));
    EXPECT_EQ(changes.values[1].event, AuthChangeEvent::SignedOut);
    EXPECT_FALSE(changes.values[1].session);
    runTask(changes.subscription.cancel());
}

TEST_F(BackendAuthTest, SignOutEndsTheSessionHereFirstThenOnTheServer) {
    const BackendSession session = signIn();
    StreamRecorder<AuthChange> changes;
    changes.listenTo(auth().onAuthStateChange());
    ASSERT_TRUE(waitUntil([&] { return changes.values.size() == 1; }));
    runTask(auth().signOut());
    EXPECT_FALSE(auth().currentSession());
    EXPECT_FALSE(stored());
    // Both old tokens are tried directly against the server: the access token must be refused as
    // well as the refresh token, so signing out has to do more than forget them locally.
    EXPECT_EQ(standin.status("GET", "/auth/v1/user", {}, session.accessToken), 403);
    EXPECT_EQ(standin.status("POST", "/auth/v1/token?grant_type=refresh_token",
                             {{"refresh_token", session.refreshToken.toStdString()}}),
              400);
    ASSERT_TRUE(waitUntil([&] { return changes.values.size() == 2; }));
    EXPECT_EQ(changes.values[1].event, AuthChangeEvent::SignedOut);
    runTask(changes.subscription.cancel());
}

TEST_F(BackendAuthTest, ARestartResumesTheStoredSessionWithoutANewCode) {
    const BackendSession session = signIn();
    // The second kit shares the first one's folder, and so its secret store and preferences. The
    // base URL must be the same too, because the storage key is derived from it.
    ClientKit restarted(standin.baseUrl, standin.apiKey, kit->folder);
    runTask(restarted.client->initialize());
    EXPECT_EQ(restarted.client->auth().currentSession(), session);
    EXPECT_EQ(runTask(restarted.client->auth().getUser()).id, session.user.id);
}

TEST_F(BackendAuthTest, ADamagedStoredSessionLeavesNobodySignedInAndIsRemoved) {
    // The samples go from unreadable to nearly complete: no JSON, an empty object, one without a
    // refresh token, and one with both tokens but an empty user and an expiry time long past.
    const std::vector<QString> damaged = {"not json", "{}", R"({"access_token":"a"})",
                                          R"({"access_token":"a","refresh_token":"r",)"
                                          R"("expires_at":1,"user":{}})"};
    for (const QString& text : damaged) {
        ClientKit device(standin.baseUrl, standin.apiKey);
        // The text is stored before initialize, which is the step that reads it. Each sample gets
        // a kit with its own temporary folder, so no sample affects the next.
        runTask(device.storage->storeSession(text));
        runTask(device.client->initialize());
        EXPECT_FALSE(device.client->auth().currentSession()) << text.toStdString();
        EXPECT_FALSE(runTask(device.storage->hasSession())) << text.toStdString();
    }
}

TEST_F(BackendAuthTest, ASignInLinkIsExchangedWithTheStoredCodeVerifier) {
    runTask(auth().signInWithOtp(email, std::nullopt, true));
    // Requesting the code also leaves a verifier in the preferences. The link's code can be
    // exchanged only together with it.
    const std::optional<QString> verifier = kit->preferences->value(auth().codeVerifierKey());
    ASSERT_TRUE(verifier);
    EXPECT_EQ(verifier->size(), 64);
    const QString location = standin.openLink(standin.lastLink(email), "tandiq://sign-in");
    ASSERT_TRUE(location.startsWith("tandiq://sign-in?code=")) << location.toStdString();
    const QString authCode = location.section("code=", 1);

    // A wrong verifier must be refused without using up the link's code, because the same authCode
    // is exchanged successfully below.
    kit->preferences->setValue(auth().codeVerifierKey(), "a-verifier-that-does-not-match-0000");
    AuthApiException error = refusal([&] { runTask(auth().exchangeCodeForSession(authCode)); });
    EXPECT_EQ(error.code(), std::optional<QString>("bad_code_verifier"));

    // The right verifier is put back here, so the second attempt does not depend on what the
    // refused one left in the preferences. Success removes it.
    kit->preferences->setValue(auth().codeVerifierKey(), *verifier);
    const BackendSession session = runTask(auth().exchangeCodeForSession(authCode));
    EXPECT_EQ(session.user.email, std::optional<QString>(email));
    EXPECT_FALSE(kit->preferences->value(auth().codeVerifierKey()));
}

TEST_F(BackendAuthTest, OfflineTheSessionIsKeptAndTheRefreshRetriedLater) {
    const BackendSession session = signIn();
    // Listening without a port number lets the system pick a free one. Once the server is closed
    // nothing answers there, so connections fail, and the number is kept for the relay at the end.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 deadPort = closed.serverPort();
    const QString deadUrl = QStringLiteral("http://127.0.0.1:%1").arg(deadPort);
    closed.close();
    ClientKit offline(deadUrl, standin.apiKey);
    runTask(offline.storage->storeSession(session.serialize()));
    runTask(offline.client->initialize());
    ASSERT_EQ(offline.client->auth().currentSession(), session);

    try {
        runTask(offline.client->auth().refreshSession());
        FAIL() << "refresh must fail offline";
    } catch (const SocketException& error) {
        // The error text must carry neither token.
        EXPECT_FALSE(error.message().contains(session.refreshToken));
        EXPECT_FALSE(error.message().contains(session.accessToken));
    }
    EXPECT_EQ(offline.client->auth().currentSession(), session);
    EXPECT_TRUE(runTask(offline.storage->hasSession()));

    // The loop that refreshes on its own retries too: when the refresh falls
    // due offline it fails, sleeps a retry wait, fails again after it and
    // doubles the wait, and once the server answers again the session is
    // refreshed.
    const std::vector<std::chrono::milliseconds>& waits = offline.sleeper->requested();
    // Advancing the clock helps only once the loop is asleep, so the test first waits for its one
    // pending sleep.
    ASSERT_TRUE(waitUntil([&] { return offline.clock->pendingSleeps() == 1; }));
    const std::size_t before = waits.size();
    // The list of waits grows while the loop runs. The due time and the first retry are therefore
    // copied, so that they can still be compared after more entries arrive.
    const std::chrono::milliseconds due = waits.back();
    EXPECT_GT(due, 30min);
    offline.clock->advance(due);
    // A new entry in the list shows that the refresh failed and the loop went back to sleep, so it
    // is the signal to go on.
    ASSERT_TRUE(waitUntil([&] { return waits.size() == before + 1; }));
    const std::chrono::milliseconds firstRetry = waits.back();
    EXPECT_GT(firstRetry, 0ms);
    EXPECT_LT(firstRetry, due);
    EXPECT_EQ(offline.client->auth().currentSession(), session);
    offline.clock->advance(firstRetry);
    ASSERT_TRUE(waitUntil([&] { return waits.size() == before + 2; }));
    // The wait doubles after the second failure: a first retry after 10 s, say, would be followed
    // by one after 20 s.
    EXPECT_EQ(waits.back(), 2 * firstRetry);
    EXPECT_EQ(offline.client->auth().currentSession(), session);

    // The relay opens the same port the client has been trying, so the client recovers without any
    // change to its settings. It must be listening before the clock moves, or the next attempt
    // fails too.
    LoopbackRelay relay(deadPort, QUrl(standin.baseUrl).port());
    offline.clock->advance(waits.back());
    ASSERT_TRUE(waitUntil([&] {
        // The session is checked for presence before its token is read, since reading through an
        // empty optional is undefined.
        return offline.client->auth().currentSession() &&
               offline.client->auth().currentSession()->refreshToken != session.refreshToken;
    }));
    EXPECT_EQ(BackendSession::deserialize(*runTask(offline.storage->readSession())),
              offline.client->auth().currentSession());
}

TEST_F(BackendAuthTest, AWrongApiKeyIsRefused) {
    ClientKit wrongKey(standin.baseUrl, "sb_publishable_not_the_key");
    // Initializing succeeds even with a wrong key; the refusal comes with the first sign-in
    // request.
    runTask(wrongKey.client->initialize());
    const AuthApiException error =
        refusal([&] { runTask(wrongKey.client->auth().signInWithOtp(email, std::nullopt, true)); });
    EXPECT_EQ(error.status(), std::optional<QString>("401"));
    EXPECT_EQ(error.message(), "Invalid API key");
}

}  // namespace
}  // namespace tandiq

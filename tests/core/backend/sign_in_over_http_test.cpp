#include <gtest/gtest.h>

#include <functional>

#include "backend_test_kit.h"
#include "core/backend/backend_exceptions.h"
#include "support/loopback_http_server.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using namespace std::chrono_literals;
using test::ClientKit;
using test::LoopbackHttpServer;
using test::runTask;

template <class T>
QCoro::Task<> ignoringValue(QCoro::Task<T> task) {
    co_await std::move(task);
}

// Each request the sign-in part of the client sends.
struct SignInCall {
    const char* name;
    std::function<QCoro::Task<>(BackendAuth&)> run;
};

std::vector<SignInCall> signInCalls() {
    return {
        {"code request",
         [](BackendAuth& auth) {
             return auth.signInWithOtp(QStringLiteral("ada@example.com"), std::nullopt, true);
         }},
        {"code check",
         [](BackendAuth& auth) {
             return ignoringValue(
                 auth.verifyOtp(QStringLiteral("ada@example.com"), QStringLiteral("123456")));
         }},
        {"link exchange",
         [](BackendAuth& auth) {
             return ignoringValue(auth.exchangeCodeForSession(QStringLiteral("auth-code")));
         }},
        {"refresh", [](BackendAuth& auth) { return ignoringValue(auth.refreshSession()); }},
        {"user", [](BackendAuth& auth) { return ignoringValue(auth.getUser()); }},
        {"sign-out", [](BackendAuth& auth) { return auth.signOut(); }},
    };
}

// The sign-in requests against a loopback server that answers as each test
// says, each call from a client with a stored session and a code verifier.
class SignInOverHttpTest : public ::testing::Test {
protected:
    std::unique_ptr<ClientKit> signedInClient(
        std::chrono::milliseconds deadline = BackendClientOptions().requestDeadline) {
        auto kit = std::make_unique<ClientKit>(server.url(), "sb_publishable_test_key", QString(),
                                               nullptr, nullptr, deadline);
        BackendSession session;
        session.accessToken = QStringLiteral("access-token-of-ada");
        session.refreshToken = QStringLiteral("refresh-token-of-ada");
        session.expiresIn = 3600;
        session.expiresAt =
            std::chrono::duration_cast<std::chrono::seconds>(kit->clock->now().time_since_epoch())
                .count() +
            session.expiresIn;
        session.user.id = QStringLiteral("user-1");
        runTask(kit->storage->storeSession(session.serialize()));
        kit->preferences->setValue(kit->client->auth().codeVerifierKey(),
                                   QStringLiteral("code-verifier"));
        runTask(kit->client->initialize());
        return kit;
    }

    LoopbackHttpServer server;
};

// A redirect to another server is not followed: neither the key nor a token
// reaches it, and the call fails without naming them.
TEST_F(SignInOverHttpTest, ARedirectToAnotherServerFailsEveryCall) {
    LoopbackHttpServer stranger(QHostAddress(QStringLiteral("127.0.0.2")));
    server.answerWith([&stranger](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Reply::redirectTo(stranger.url().toUtf8() + "/steal");
    });
    const std::vector<SignInCall> calls = signInCalls();
    for (const SignInCall& call : calls) {
        const std::unique_ptr<ClientKit> kit = signedInClient();
        try {
            runTask(call.run(kit->client->auth()));
            ADD_FAILURE() << call.name << ": expected a SocketException";
        } catch (const SocketException& error) {
            EXPECT_EQ(error.message(), "The server redirected the request to another server")
                << call.name;
        }
        EXPECT_TRUE(stranger.requests().empty()) << call.name;
    }
    EXPECT_EQ(server.requests().size(), calls.size());
}

// A reply that keeps coming a byte at a time is never idle long enough for the
// transfer time-out: the request's deadline ends it.
TEST_F(SignInOverHttpTest, EveryCallEndsAtTheRequestDeadline) {
    server.answerWith([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Reply{200, QByteArray(100000, ' '), 10ms};
    });
    for (const SignInCall& call : signInCalls()) {
        const std::unique_ptr<ClientKit> kit = signedInClient(300ms);
        try {
            runTask(call.run(kit->client->auth()));
            ADD_FAILURE() << call.name << ": expected a SocketException";
        } catch (const SocketException& error) {
            EXPECT_EQ(error.message(), "The request timed out") << call.name;
        }
    }
}

}  // namespace
}  // namespace tandiq

/*
 * Checks how a backend user maps to an app user, then runs the auth service against a test server
 * whose address and key come from the environment. The fixture gives a test its own client and a
 * unique e-mail, so accounts do not clash. Signing in takes sendCode, then verifyCode with the
 * last code the server holds for that address. The client keeps its session in storage, which lets
 * a test start a second client from the same folder or session text.
 */
#include <gtest/gtest.h>

#include "backend_test_kit.h"
#include "core/backend/backend_exceptions.h"
#include "core/services/auth/supabase_auth_service.h"
#include "standin.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "support/stream_recorder.h"

namespace tandiq {
namespace {

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using test::runTask;
using test::Standin;
using test::StreamRecorder;
using test::waitUntil;

// Metadata defaults to an empty JSON object, so cases about the other fields need not name it.
BackendUser user(QString id, std::optional<QString> email, bool anonymous,
                 ordered_json metadata = ordered_json::object()) {
    return BackendUser{std::move(id), std::move(email), anonymous, std::move(metadata)};
}

TEST(AuthUserMappingTest, MapsTheBackendUserOrCountsItAsNobody) {
    const QString uuid = QStringLiteral("0b9c6c3e-1f2a-4d5e-8f90-123456789abc");
    struct Case {
        const char* what;
        std::optional<BackendUser> input;
        std::optional<AuthUser> expected;
    };
    // The id and the anonymous flag decide whether there is a user at all: an empty id or one with
    // a slash, dot or space gives nobody. A missing e-mail or name just becomes empty text. With
    // full_name 7, for example, the value is not text, so the name is empty and the user still
    // counts.
    const std::vector<Case> cases = {
        {"no user", std::nullopt, std::nullopt},
        {"anonymous", user(uuid, "a@b.co", true), std::nullopt},
        {"full", user(uuid, "a@b.co", false, {{"full_name", "Ada L"}}),
         AuthUser{"a@b.co", uuid, "Ada L"}},
        {"no e-mail", user(uuid, std::nullopt, false), AuthUser{"", uuid, ""}},
        {"no full_name", user(uuid, "a@b.co", false, {{"other", 1}}), AuthUser{"a@b.co", uuid, ""}},
        {"full_name not text", user(uuid, "a@b.co", false, {{"full_name", 7}}),
         AuthUser{"a@b.co", uuid, ""}},
        {"id with a slash", user("../x", "a@b.co", false), std::nullopt},
        {"id with a dot", user("a.b", "a@b.co", false), std::nullopt},
        {"id with a space", user("a b", "a@b.co", false), std::nullopt},
        {"empty id", user("", "a@b.co", false), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toAuthUser(c.input), c.expected) << c.what;
    }
}

class SupabaseAuthServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin = Standin::fromEnvironment();
        kit = std::make_unique<test::ClientKit>(standin.baseUrl, standin.apiKey);
        // The client has finished its start before the service is built on it.
        runTask(kit->client->initialize());
        service = std::make_shared<SupabaseAuthService>(kit->client);
        email = Standin::uniqueEmail("service");
    }

    Standin standin;
    std::unique_ptr<test::ClientKit> kit;
    std::shared_ptr<SupabaseAuthService> service;
    QString email;
};

TEST_F(SupabaseAuthServiceTest, WithoutANameNoAccountIsMadeWithANameItIsAndCarriesTheName) {
    // The address is new and no name is given, so the request fails instead of creating an
    // account.
    EXPECT_THROW(runTask(service->sendCode(email, std::nullopt)), AuthApiException);
    runTask(service->sendCode(email, QStringLiteral("Grace H")));
    runTask(service->verifyCode(email, standin.lastCode(email)));
    const std::optional<AuthUser> signedIn = service->currentUser();
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->email, email);
    EXPECT_EQ(signedIn->name, "Grace H");

    // An existing account gets its code without a name.
    runTask(service->sendCode(email, std::nullopt));
}

TEST_F(SupabaseAuthServiceTest, ChangesGiveOneValuePerChangeTheSameUserAgainAfterARefresh) {
    StreamRecorder<std::optional<AuthUser>> changes;
    changes.listenTo(service->changes());
    // Listening gives the present state first, here nobody. Waiting for it keeps it apart from the
    // values of the sign-in that follows.
    ASSERT_TRUE(waitUntil([&] { return changes.values.size() == 1; }));
    EXPECT_EQ(changes.values[0], std::nullopt);

    runTask(service->sendCode(email, QStringLiteral("N")));
    runTask(service->verifyCode(email, standin.lastCode(email)));
    runTask(kit->client->auth().refreshSession());
    runTask(service->signOut());
    // Four values are the starting state, the sign-in, the refresh and the sign-out; sendCode adds
    // none. The refresh has to give an equal user again rather than be dropped as a repeat.
    ASSERT_TRUE(waitUntil([&] { return changes.values.size() == 4; }));
    ASSERT_TRUE(changes.values[1]);
    EXPECT_EQ(changes.values[2], changes.values[1]);
    EXPECT_EQ(changes.values[3], std::nullopt);
    EXPECT_EQ(service->currentUser(), std::nullopt);
    // The recorder is local to this test, so listening ends before it is destroyed.
    runTask(changes.subscription.cancel());
}

TEST_F(SupabaseAuthServiceTest, AnAnonymousSessionCountsAsNobody) {
    const ordered_json anonymous = standin.anonymousSession();
    // The session is written straight into the storage, past the running client; the second client
    // picks it up from the shared folder when it is initialized.
    runTask(kit->storage->storeSession(
        QString::fromStdString(BackendSession::fromJson(anonymous, 0).serialize().toStdString())));
    test::ClientKit restarted(standin.baseUrl, standin.apiKey, kit->folder);
    runTask(restarted.client->initialize());
    // The client does hold a session here, so the missing user comes from the mapping and not from
    // an empty storage.
    ASSERT_TRUE(restarted.client->auth().currentSession());
    SupabaseAuthService anonymousService(restarted.client);
    EXPECT_EQ(anonymousService.currentUser(), std::nullopt);
    StreamRecorder<std::optional<AuthUser>> changes;
    changes.listenTo(anonymousService.changes());
    ASSERT_TRUE(waitUntil([&] { return changes.values.size() == 1; }));
    EXPECT_EQ(changes.values[0], std::nullopt);
    runTask(changes.subscription.cancel());
}

TEST_F(SupabaseAuthServiceTest, ASignOutWhoseServerCallFailsStillSignsThisDeviceOut) {
    runTask(service->sendCode(email, QStringLiteral("N")));
    runTask(service->verifyCode(email, standin.lastCode(email)));
    // The session text comes from a real sign-in, because the client below has no server to get
    // one from.
    const QString text = *runTask(kit->storage->readSession());

    // This local address plays a server that cannot be reached, so calls to it fail at the socket.
    test::ClientKit offline("http://127.0.0.1:9", standin.apiKey);
    // The session has to be stored before initialize, which restores it; the assertion below shows
    // that the user is then known without a server.
    runTask(offline.storage->storeSession(text));
    runTask(offline.client->initialize());
    SupabaseAuthService offlineService(offline.client);
    ASSERT_TRUE(offlineService.currentUser());
    // The failure reaches the caller, yet the user and the stored session are gone by then, so a
    // caller that catches it can treat this device as signed out.
    EXPECT_THROW(runTask(offlineService.signOut()), SocketException);
    EXPECT_EQ(offlineService.currentUser(), std::nullopt);
    EXPECT_FALSE(runTask(offline.storage->hasSession()));
}

}  // namespace
}  // namespace tandiq

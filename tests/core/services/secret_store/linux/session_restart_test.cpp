#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "backend_test_kit.h"
#include "core/services/auth/supabase_auth_service.h"
#include "core/services/secret_store/linux/secret_service_secret_cipher.h"
#include "core/services/secret_store/unavailable_secret_cipher.h"
#include "standin.h"
#include "support/run_task.h"

// The signed-in session across a restart of the sign-in stack, with the
// secrets sealed by the Linux cipher in the private keyring.
namespace tandiq {
namespace {

using test::runTask;
using test::Standin;

class SessionRestartTest : public ::testing::Test {
protected:
    void SetUp() override { standin = Standin::fromEnvironment(); }

    // Signs in through a fresh sign-in stack over the profile folder.
    void signIn(const QString& email, std::shared_ptr<const SecretCipher> cipher) {
        test::ClientKit kit(standin.baseUrl, standin.apiKey, profile.path(), {}, cipher);
        runTask(kit.client->initialize());
        SupabaseAuthService service(kit.client);
        runTask(service.sendCode(email, QStringLiteral("Ada L")));
        runTask(service.verifyCode(email, standin.lastCode(email)));
        ASSERT_TRUE(service.currentUser());
    }

    // Starts the sign-in stack again over the same profile folder.
    std::optional<AuthUser> userAfterRestart(std::shared_ptr<const SecretCipher> cipher) {
        test::ClientKit kit(standin.baseUrl, standin.apiKey, profile.path(), {}, cipher);
        runTask(kit.client->initialize());
        return SupabaseAuthService(kit.client).currentUser();
    }

    Standin standin;
    QTemporaryDir profile;
};

TEST_F(SessionRestartTest, TheSignedInSessionIsKeptAcrossARestart) {
    const QString email = Standin::uniqueEmail("restart");
    signIn(email, std::make_shared<SecretServiceSecretCipher>());
    const std::optional<AuthUser> user =
        userAfterRestart(std::make_shared<SecretServiceSecretCipher>());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->email, email);
}

TEST_F(SessionRestartTest, WithoutProtectionTheSessionIsNotKept) {
    const QString email = Standin::uniqueEmail("unkept");
    signIn(email, std::make_shared<UnavailableSecretCipher>());
    EXPECT_FALSE(userAfterRestart(std::make_shared<UnavailableSecretCipher>()));
}

}  // namespace
}  // namespace tandiq

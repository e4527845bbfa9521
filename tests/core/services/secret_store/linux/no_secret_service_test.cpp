/*
 * Checks that, with no Secret Service reachable, a write fails with a readable message and leaves
 * no file, while a read quietly gives none. The store and cipher are the real ones; only the
 * session bus has no listener.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/services/secret_store/device_secret_store.h"
#include "core/services/secret_store/linux/secret_service_secret_cipher.h"
#include "support/run_task.h"

// Runs with a session bus address where nothing listens.
namespace tandiq {
namespace {

using test::runTask;

TEST(NoSecretServiceTest, ProtectingFailsWithAClearErrorAndWritesNothing) {
    QTemporaryDir folder;
    DeviceSecretStore store(std::make_shared<SecretServiceSecretCipher>(),
                            [&folder] { return folder.path(); });
    try {
        runTask(store.write(QStringLiteral("sb-127-auth-token"), QStringLiteral("session")));
        FAIL() << "the write must fail without a Secret Service";
    } catch (const std::runtime_error& error) {
        EXPECT_TRUE(
            QString::fromUtf8(error.what())
                .startsWith(
                    "The desktop's Secret Service is not reachable, so secrets are not saved"))
            << error.what();
    }
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/secrets/sb-127-auth-token.bin"));
    // The folder may have been created before the sealing failed, so it is checked for leftovers
    // under other names too.
    EXPECT_TRUE(QDir(folder.path() + "/secrets").isEmpty());
    EXPECT_EQ(runTask(store.read(QStringLiteral("sb-127-auth-token"))), std::nullopt);
}

}  // namespace
}  // namespace tandiq

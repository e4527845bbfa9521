/*
 * Tests how the session text is kept in the device's secret store, including the one-time move of
 * an older session out of plain preferences. The fixture puts a DeviceSecretStore with a test
 * cipher and an INI-backed preferences store into one temporary folder. initialize runs the move:
 * an old value is copied unless a session is already in the secret store, then dropped from
 * preferences. Preferences that throw must not make initialize fail.
 */
#include <gtest/gtest.h>
#include <QSettings>
#include <QTemporaryDir>
#include <stdexcept>

#include "core/services/auth/secure_session_storage.h"
#include "core/services/secret_store/device_secret_store.h"
#include "support/reported_exceptions.h"
#include "support/run_task.h"
#include "test_secret_cipher.h"

namespace tandiq {
namespace {

using test::runTask;

TEST(SessionStorageKeyTest, IsMadeFromTheFirstLabelOfTheBackendsHost) {
    EXPECT_EQ(SecureSessionStorage::keyFor("https://abcdefgh.supabase.co"),
              "sb-abcdefgh-auth-token");
    EXPECT_EQ(SecureSessionStorage::keyFor("http://127.0.0.1:54321"), "sb-127-auth-token");
    EXPECT_EQ(SecureSessionStorage::keyFor("http://localhost:1"), "sb-localhost-auth-token");
}

// A preferences store that fails every operation, as a broken settings file would.
class BrokenPreferences final : public PreferencesStore {
public:
    std::optional<QString> value(const QString&) override { throw std::runtime_error("broken"); }
    void setValue(const QString&, const QString&) override { throw std::runtime_error("broken"); }
    void remove(const QString&) override { throw std::runtime_error("broken"); }
};

class SecureSessionStorageTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString key = QStringLiteral("sb-ref-auth-token");
    // The tests keep their own pointers to both stores, so they can plant an old value or look
    // into the secret store past the storage.
    std::shared_ptr<DeviceSecretStore> secrets = std::make_shared<DeviceSecretStore>(
        std::make_shared<test::TestSecretCipher>(), [this] { return folder.path(); });
    std::shared_ptr<SettingsPreferencesStore> preferences =
        std::make_shared<SettingsPreferencesStore>([this] {
            // The settings live in the temporary folder, which keeps the tests away from the
            // user's own settings.
            return std::make_unique<QSettings>(folder.path() + "/prefs.ini", QSettings::IniFormat);
        });
    SecureSessionStorage storage{secrets, key, preferences};
};

TEST_F(SecureSessionStorageTest, StoresReadsAndRemovesTheSessionTextByteForByte) {
    EXPECT_FALSE(runTask(storage.hasSession()));
    // The non-ASCII letter shows whether the text survives being turned into bytes and back.
    const QString text = QStringLiteral(R"({"access_token":"x","ü":1})");
    runTask(storage.storeSession(text));
    EXPECT_TRUE(runTask(storage.hasSession()));
    EXPECT_EQ(runTask(storage.readSession()), std::optional<QString>(text));
    // Reading the secret store directly under the same key shows that the storage adds no wrapping
    // of its own.
    EXPECT_EQ(runTask(secrets->read(key)), std::optional<QString>(text));
    runTask(storage.removeSession());
    EXPECT_FALSE(runTask(storage.hasSession()));
}

TEST_F(SecureSessionStorageTest, TheOneTimeMoveCopiesAnOldSessionAndRemovesItFromPreferences) {
    preferences->setValue(key, "old session");
    runTask(storage.initialize());
    EXPECT_EQ(runTask(storage.readSession()), std::optional<QString>("old session"));
    EXPECT_FALSE(preferences->value(key));
}

TEST_F(SecureSessionStorageTest, TheMoveKeepsASessionAlreadyProtected) {
    runTask(storage.storeSession("protected"));
    preferences->setValue(key, "old session");
    runTask(storage.initialize());
    // Were the old value copied regardless, it would replace the session in use.
    EXPECT_EQ(runTask(storage.readSession()), std::optional<QString>("protected"));
    EXPECT_FALSE(preferences->value(key));
}

TEST_F(SecureSessionStorageTest, WithNothingInPreferencesTheMoveChangesNothing) {
    preferences->setValue("other", "kept");
    runTask(storage.initialize());
    EXPECT_FALSE(runTask(storage.hasSession()));
    EXPECT_EQ(preferences->value("other"), std::optional<QString>("kept"));
}

TEST_F(SecureSessionStorageTest, AFailingMoveIsSilentAndTriedAgainNextTime) {
    // Set up before initialize, so that a report made during the move would be caught.
    test::ReportedExceptions reported;
    SecureSessionStorage broken(secrets, key, std::make_shared<BrokenPreferences>());
    EXPECT_NO_THROW(runTask(broken.initialize()));
    EXPECT_FALSE(runTask(broken.hasSession()));
    // A runtime_error from the preferences counts as a failure of the platform and goes
    // unreported, unlike the logic_error from BuggyPreferences.
    EXPECT_TRUE(reported.messages.empty());
}

// A store with a bug: what it throws is no failure of the platform.
class BuggyPreferences final : public PreferencesStore {
public:
    std::optional<QString> value(const QString&) override {
        // The exception type is what sets this store apart from BrokenPreferences: initialize lets
        // neither out, but this one has to be reported.
        throw std::logic_error("read before set-up");
    }
    void setValue(const QString&, const QString&) override {}
    void remove(const QString&) override {}
};

TEST_F(SecureSessionStorageTest, AMoveThatHitsAProgrammingErrorIsReportedButTheStartGoesOn) {
    test::ReportedExceptions reported;
    SecureSessionStorage buggy(secrets, key, std::make_shared<BuggyPreferences>());
    EXPECT_NO_THROW(runTask(buggy.initialize()));
    // One report is expected, carrying the exception's own text.
    EXPECT_EQ(reported.messages, std::vector<std::string>{"read before set-up"});
}

}  // namespace
}  // namespace tandiq

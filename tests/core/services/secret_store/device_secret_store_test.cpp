/*
 * Checks that DeviceSecretStore seals secrets with a cipher into files under a "secrets" folder
 * and gets them back. The tests hold it to an uneven rule: a read that cannot be served gives
 * none, while a write that cannot be done throws. Each test has its own temporary folder and
 * drives the store's coroutines to their end with runTask. Further stores with other ciphers point
 * at the same folder, to meet files sealed by someone else.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <stdexcept>

#include "core/services/secret_store/device_secret_store.h"
#include "core/services/secret_store/unavailable_secret_cipher.h"
#include "support/file_modes.h"
#include "support/reported_exceptions.h"
#include "support/run_task.h"
#include "test_secret_cipher.h"

namespace tandiq {
namespace {

using test::runTask;

class DeviceSecretStoreTest : public ::testing::Test {
protected:
    // Declared before the store, so the folder outlives it: members are destroyed in reverse
    // order. The cipher must also come first, because the store is built from it.
    QTemporaryDir folder;
    std::shared_ptr<test::TestSecretCipher> cipher = std::make_shared<test::TestSecretCipher>();
    DeviceSecretStore store{cipher, [this] { return folder.path(); }};
};

TEST_F(DeviceSecretStoreTest, ReadsNoneForAKeyNeverWrittenAndDeletesItQuietly) {
    EXPECT_EQ(runTask(store.read(QStringLiteral("never"))), std::nullopt);
    EXPECT_NO_THROW(runTask(store.remove(QStringLiteral("never"))));
}

TEST_F(DeviceSecretStoreTest, WritesIntoAFreshProfileAndReadsBack) {
    // With no umask, a mode left to it would come out readable by everyone.
    const test::ScopedUmask noUmask(0);
    // The folder must not exist yet; otherwise the mode checked below would not be the one the
    // store gives when creating it.
    ASSERT_FALSE(QFileInfo::exists(folder.path() + "/secrets"));
    runTask(store.write(QStringLiteral("voiceprint.velvane"), QStringLiteral("héllo ✓")));
    EXPECT_EQ(runTask(store.read(QStringLiteral("voiceprint.velvane"))),
              std::optional<QString>(QStringLiteral("héllo ✓")));
    // Both modes are octal and grant access to the owner alone.
    EXPECT_EQ(test::modeOf(folder.path() + "/secrets"), 0700);
    EXPECT_EQ(test::modeOf(folder.path() + "/secrets/voiceprint.velvane.bin"), 0600);
}

TEST_F(DeviceSecretStoreTest, TheFileHoldsOnlySealedBytesNeverTheText) {
    runTask(store.write(QStringLiteral("k"), QStringLiteral("a secret token")));
    QFile file(folder.path() + "/secrets/k.bin");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("a secret token"));
    // The whole file is handed to the cipher, so the store may add no header or trailer of its own
    // around the sealed bytes.
    EXPECT_EQ(runTask(cipher->unprotect(bytes)), QByteArray("a secret token"));
}

TEST_F(DeviceSecretStoreTest, NamesFilesByTheKeyWithOtherCharactersReplaced) {
    // Lower-case ASCII letters, digits, dots, hyphens and underscores stay, and each other
    // character here becomes one underscore. In "../up" the slash is replaced, so the name stays
    // inside the folder. The emoji takes two UTF-16 units yet gives a single underscore, so
    // replacement goes by whole characters.
    const std::vector<std::pair<QString, QString>> cases = {
        {"sb-abc-auth-token", "sb-abc-auth-token.bin"},
        {"voiceprint.velvane_1f2e", "voiceprint.velvane_1f2e.bin"},
        {"a/b:c d", "a_b_c_d.bin"},
        {"../up", ".._up.bin"},
        {"é", "_.bin"},
        {"a\U0001F600b", "a_b.bin"},
    };
    for (const auto& [key, name] : cases) {
        EXPECT_EQ(DeviceSecretStore::fileNameFor(key), name) << key.toStdString();
    }
    EXPECT_EQ(store.fileFor(QStringLiteral("a/b")), folder.path() + "/secrets/a_b.bin");
}

TEST_F(DeviceSecretStoreTest, KeysDifferingOnlyInReplacedCharactersShareOneFile) {
    // Both keys map to a_b.bin, so the second write replaces the first and either key reads the
    // newer value.
    runTask(store.write(QStringLiteral("a/b"), QStringLiteral("first")));
    runTask(store.write(QStringLiteral("a:b"), QStringLiteral("second")));
    EXPECT_EQ(runTask(store.read(QStringLiteral("a/b"))),
              std::optional<QString>(QStringLiteral("second")));
}

TEST_F(DeviceSecretStoreTest, ChangedForeignOrUndecodableFilesReadAsNone) {
    runTask(store.write(QStringLiteral("k"), QStringLiteral("value")));
    const QString path = folder.path() + "/secrets/k.bin";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Flipping one bit of the last byte keeps the length, so writing from position 0 replaces the
    // old content completely.
    bytes[bytes.size() - 1] = static_cast<char>(bytes[bytes.size() - 1] ^ 0x01);
    file.seek(0);
    file.write(bytes);
    // Closing flushes the change to disk before the store reads the file.
    file.close();
    EXPECT_EQ(runTask(store.read(QStringLiteral("k"))), std::nullopt);

    // The same kind of cipher under another identity: its file is intact, but the fixture's cipher
    // cannot open it.
    DeviceSecretStore foreign(std::make_shared<test::TestSecretCipher>("another user"),
                              [this] { return folder.path(); });
    runTask(foreign.write(QStringLiteral("f"), QStringLiteral("theirs")));
    EXPECT_EQ(runTask(store.read(QStringLiteral("f"))), std::nullopt);

    // Sealed properly, but not UTF-8 inside.
    const QByteArray sealed = runTask(cipher->protect(QByteArray("\xff\xfe", 2)));
    // Written past the store under the name that the key "bad" maps to. The cipher opens it, so
    // the step that must give none is the decoding of the text.
    QFile bad(folder.path() + "/secrets/bad.bin");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(sealed);
    bad.close();
    EXPECT_EQ(runTask(store.read(QStringLiteral("bad"))), std::nullopt);
}

// A cipher with a bug: its unprotect throws what no cipher should.
class BrokenCipher final : public SecretCipher {
public:
    QCoro::Task<QByteArray> protect(QByteArray bytes) const override { co_return bytes; }
    QCoro::Task<QByteArray> unprotect(QByteArray) const override {
        throw std::logic_error("cipher used before set-up");
        // Not reached, but a co_return makes this function a coroutine: the exception is then kept
        // in the task and comes out when it is awaited, not at the call itself.
        co_return QByteArray();
    }
};

TEST_F(DeviceSecretStoreTest, UnreadableFilesAreQuietButAProgrammingErrorIsReported) {
    // Must exist before the reads, so that it collects what they report.
    test::ReportedExceptions reported;
    runTask(store.write(QStringLiteral("k"), QStringLiteral("value")));
    DeviceSecretStore foreign(std::make_shared<test::TestSecretCipher>("another user"),
                              [this] { return folder.path(); });
    EXPECT_EQ(runTask(foreign.read(QStringLiteral("k"))), std::nullopt);
    EXPECT_TRUE(reported.messages.empty());

    // Reads the k written above, so that the read gets as far as unprotect. The caller still sees
    // none; only the report tells this apart from a file sealed by another user.
    DeviceSecretStore broken(std::make_shared<BrokenCipher>(), [this] { return folder.path(); });
    EXPECT_EQ(runTask(broken.read(QStringLiteral("k"))), std::nullopt);
    EXPECT_EQ(reported.messages, std::vector<std::string>{"cipher used before set-up"});
}

TEST_F(DeviceSecretStoreTest, DeleteRemovesTheFile) {
    runTask(store.write(QStringLiteral("k"), QStringLiteral("v")));
    runTask(store.remove(QStringLiteral("k")));
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/secrets/k.bin"));
    EXPECT_EQ(runTask(store.read(QStringLiteral("k"))), std::nullopt);
}

TEST_F(DeviceSecretStoreTest, WithoutProtectionNothingIsWrittenAndTheErrorSaysWhy) {
    DeviceSecretStore unprotected(std::make_shared<UnavailableSecretCipher>(),
                                  [this] { return folder.path(); });
    try {
        runTask(unprotected.write(QStringLiteral("k"), QStringLiteral("clear text")));
        // Reached only if the write does not throw; FAIL then leaves the test.
        FAIL() << "write must fail without protection";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), UnavailableSecretCipher::kMessage);
    }
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/secrets/k.bin"));
    // A properly sealed file is really there, so the none below comes from the cipher being
    // unavailable, not from an absent file.
    runTask(store.write(QStringLiteral("sealed"), QStringLiteral("v")));
    EXPECT_EQ(runTask(unprotected.read(QStringLiteral("sealed"))), std::nullopt);
}

TEST_F(DeviceSecretStoreTest, AWriteThatCannotCreateTheFolderFails) {
    // A plain file stands where the store expects its folder, so "secrets" cannot be created
    // beneath it. Unlike removed permissions, this also stops a privileged user.
    QFile blocker(folder.path() + "/blocked");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DeviceSecretStore blocked(cipher, [this] { return folder.path() + "/blocked"; });
    EXPECT_THROW(runTask(blocked.write(QStringLiteral("k"), QStringLiteral("v"))),
                 std::runtime_error);
}

}  // namespace
}  // namespace tandiq

/*
 * Runs DeviceSecretStore with the Secret Service cipher against a real keyring, covering the path
 * from text to sealed file and back. The files hold the sealed secrets while the key stays in the
 * keyring, so the tests tamper with each side in turn: they alter, cut, copy and replace files,
 * and clear the key. Reads that cannot be served must give none, and a failed write must leave the
 * earlier secret in place.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "core/services/secret_store/device_secret_store.h"
#include "core/services/secret_store/linux/secret_service_secret_cipher.h"
#include "core/services/secret_store/unavailable_secret_cipher.h"
#include "support/run_task.h"

// Runs against the private keyring of the "secret_service" fixture.
namespace tandiq {
namespace {

using test::runTask;

// A file that cannot be opened gives empty bytes, so callers that need real content must check for
// that.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertion leaves only this helper, not the calling test. Truncation matters when shorter
// bytes are written, as the old tail would otherwise remain. The file is flushed and closed when
// it goes out of scope.
void overwrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class SecretServiceCipherTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::shared_ptr<SecretServiceSecretCipher> cipher =
        std::make_shared<SecretServiceSecretCipher>();
    DeviceSecretStore store{cipher, [this] { return folder.path(); }};
    QString secretFile(const QString& name) const {
        return folder.path() + "/secrets/" + name + ".bin";
    }
};

TEST_F(SecretServiceCipherTest, RoundTripsThroughTheKeyringWithoutTheTextOnDisk) {
    const QString session = QStringLiteral(R"({"access_token":"tok-ä","refresh_token":"r"})");
    runTask(store.write(QStringLiteral("sb-127-auth-token"), session));
    EXPECT_EQ(runTask(store.read(QStringLiteral("sb-127-auth-token"))),
              std::optional<QString>(session));
    const QByteArray onDisk = contents(secretFile("sb-127-auth-token"));
    // Looks for the ASCII part of the token only, so the encoding of the letter after it does not
    // matter.
    EXPECT_FALSE(onDisk.contains("tok-"));
    EXPECT_FALSE(onDisk.contains("access_token"));

    const QFileInfo file(secretFile("sb-127-auth-token"));
    // Qt reports the owner's rights and the current user's rights as separate flags, so both are
    // masked out. Whatever remains, execute rights included, must be zero.
    EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadUser | QFileDevice::WriteUser),
              0);
    const QFileInfo secrets(folder.path() + "/secrets");
    EXPECT_EQ(secrets.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                   QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              0);

    // A second cipher (as after a restart) finds the same key in the keyring.
    DeviceSecretStore again(std::make_shared<SecretServiceSecretCipher>(),
                            [this] { return folder.path(); });
    EXPECT_EQ(runTask(again.read(QStringLiteral("sb-127-auth-token"))),
              std::optional<QString>(session));
}

TEST_F(SecretServiceCipherTest, EveryFlippedByteAndEveryTruncationOfTheFileReadsAsNone) {
    runTask(store.write(QStringLiteral("k"), QStringLiteral("value")));
    const QString path = secretFile("k");
    const QByteArray good = contents(path);
    // With an empty file both loops below would run zero times and prove nothing.
    ASSERT_FALSE(good.isEmpty());
    for (qsizetype i = 0; i < good.size(); ++i) {
        QByteArray changed = good;
        changed[i] = static_cast<char>(changed[i] ^ 0x20);
        overwrite(path, changed);
        EXPECT_EQ(runTask(store.read(QStringLiteral("k"))), std::nullopt) << "byte " << i;
    }
    for (qsizetype length = 0; length < good.size(); ++length) {
        overwrite(path, good.left(length));
        EXPECT_EQ(runTask(store.read(QStringLiteral("k"))), std::nullopt) << "length " << length;
    }
    // Putting the good bytes back shows that the none results came from the changes and not from a
    // key lost along the way.
    overwrite(path, good);
    EXPECT_EQ(runTask(store.read(QStringLiteral("k"))), std::optional<QString>("value"));
}

TEST_F(SecretServiceCipherTest, AFileMovedToAnotherKeyOrForeignBytesReadAsNone) {
    runTask(store.write(QStringLiteral("voiceprint.a"), QStringLiteral("print of a")));
    QDir().mkpath(folder.path() + "/secrets");
    // The copy is intact and sealed with the same key, but under the name of voiceprint.a, so it
    // must not open as voiceprint.b.
    QFile::copy(secretFile("voiceprint.a"), secretFile("voiceprint.b"));
    EXPECT_EQ(runTask(store.read(QStringLiteral("voiceprint.b"))), std::nullopt);
    overwrite(secretFile("clear"), QByteArray("plain text put there by someone"));
    EXPECT_EQ(runTask(store.read(QStringLiteral("clear"))), std::nullopt);
    // Keys that differ only in replaced characters name the same secret.
    EXPECT_EQ(runTask(store.read(QStringLiteral("voiceprint a"))), std::nullopt);
    // Both keys map to a_b.bin. The name bound into the sealed bytes must therefore be the same
    // for both, or the read through a:b would give none.
    runTask(store.write(QStringLiteral("a/b"), QStringLiteral("shared")));
    EXPECT_EQ(runTask(store.read(QStringLiteral("a:b"))), std::optional<QString>("shared"));
}

TEST_F(SecretServiceCipherTest, WritesAreWholeAndAFailedWriteKeepsTheOldSecret) {
    runTask(store.write(QStringLiteral("k"), QStringLiteral("first")));
    runTask(store.write(QStringLiteral("k"), QStringLiteral("second, longer than the first")));
    EXPECT_EQ(runTask(store.read(QStringLiteral("k"))),
              std::optional<QString>("second, longer than the first"));

    // Its cipher refuses to seal, so the write fails after a good file already exists. The old
    // content must survive, which it would not if the file were emptied before sealing.
    DeviceSecretStore refusing(std::make_shared<UnavailableSecretCipher>(),
                               [this] { return folder.path(); });
    EXPECT_THROW(runTask(refusing.write(QStringLiteral("k"), QStringLiteral("third"))),
                 std::runtime_error);
    EXPECT_EQ(runTask(store.read(QStringLiteral("k"))),
              std::optional<QString>("second, longer than the first"));
    // Only the secret files themselves: no temporary file left behind.
    EXPECT_EQ(QDir(folder.path() + "/secrets").entryList(QDir::Files | QDir::Hidden),
              QStringList{"k.bin"});
}

TEST_F(SecretServiceCipherTest, WhenTheKeyringLosesTheKeyOldSecretsReadAsNoneAndNewOnesWork) {
    runTask(store.write(QStringLiteral("k"), QStringLiteral("before")));
    QProcess clear;
    // Deletes the key from the keyring by its attribute, from outside this process; the sealed
    // file stays on disk. The attribute must match the one the cipher stores its key under.
    clear.start("secret-tool", {"clear", "purpose", "secret-store-key"});
    ASSERT_TRUE(clear.waitForFinished(20000));
    ASSERT_EQ(clear.exitCode(), 0) << clear.readAllStandardError().toStdString();
    // The cipher object has already used the key for the write above, so a copy kept in memory and
    // used unchecked would make this read succeed.
    EXPECT_EQ(runTask(store.read(QStringLiteral("k"))), std::nullopt);
    // Writing again needs a new key in the keyring, and the read after it shows that the same
    // cipher object picks it up.
    runTask(store.write(QStringLiteral("k"), QStringLiteral("after")));
    EXPECT_EQ(runTask(store.read(QStringLiteral("k"))), std::optional<QString>("after"));
}

}  // namespace
}  // namespace tandiq

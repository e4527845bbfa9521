/*
 * Keeps each secret as one sealed file: the key becomes a file name, the value's UTF-8 goes
 * through the cipher, and the sealed bytes go to disk; reading follows the same path backwards.
 * The sanitised name serves both as the path and as the name given to the cipher, so write and
 * read must derive it the same way. Reading answers none when something fails, while writing and
 * removing throw.
 */
#include "core/services/secret_store/device_secret_store.h"

#include <stdexcept>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include "core/async/escaped_exception.h"
#include "core/platform/owner_only_files.h"

namespace tandiq {
namespace {

// Stateless makes the decoder treat the bytes as the whole text, so a sequence cut off at the end
// is an error instead of being held back for more input.
std::optional<QString> strictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode returns a lazy object; turning it into a QString runs the conversion, so hasError
    // means something only after this line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

DeviceSecretStore::DeviceSecretStore(std::shared_ptr<const SecretCipher> cipher,
                                     FolderLookup applicationSupport)
    : cipher_(std::move(cipher)), applicationSupport_(std::move(applicationSupport)) {}

QString DeviceSecretStore::fileNameFor(const QString& key) {
    return nameFor(key) + QStringLiteral(".bin");
}

// Each character (a surrogate pair is one) other than A-Z, a-z, 0-9, '.', '_'
// and '-' becomes '_'. Plain code, not a regular expression: start-up names a
// file here, and a pattern would bring in the expression engine for it.
QString DeviceSecretStore::nameFor(const QString& key) {
    QString name;
    name.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        const bool kept = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                          (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
        name.append(kept ? c : QChar(u'_'));
        // Steps over the low half so that a pair gives one underscore. The key "mail/ü😀" becomes
        // "mail___": one for the slash, one for the letter and one for the emoji's two code units.
        if (c.isHighSurrogate() && i + 1 < key.size() && key.at(i + 1).isLowSurrogate()) {
            ++i;
        }
    }
    return name;
}

QString DeviceSecretStore::fileFor(const QString& key) const {
    return applicationSupport_() + QStringLiteral("/secrets/") + fileNameFor(key);
}

QCoro::Task<std::optional<QString>> DeviceSecretStore::read(QString key) {
    // The coroutine's own reference keeps the cipher alive across co_await even if the store is
    // destroyed meanwhile; after that point only locals and parameters are used.
    const std::shared_ptr<const SecretCipher> cipher = cipher_;
    try {
        const QString path = fileFor(key);
        if (!QFileInfo::exists(path)) {
            co_return std::nullopt;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            co_return std::nullopt;
        }
        const QByteArray sealed = file.readAll();
        file.close();
        const QByteArray plain = co_await cipher->unprotectFor(nameFor(key), sealed);
        co_return strictUtf8(plain);
    } catch (const std::runtime_error&) {
        co_return std::nullopt;  // sealed elsewhere, changed, or no key: unreadable
    } catch (...) {
        reportEscapedException(std::current_exception());
        co_return std::nullopt;
    }
}

QCoro::Task<> DeviceSecretStore::write(QString key, QString value) {
    const std::shared_ptr<const SecretCipher> cipher = cipher_;
    const QString path = fileFor(key);
    const QString folder = QFileInfo(path).absolutePath();
    // The folder comes first, so a failure here ends the write before the cipher is asked for
    // anything.
    if (!makeOwnerOnlyFolder(folder)) {
        throw std::runtime_error("Could not create the secrets folder");
    }
    const QByteArray sealed = co_await cipher->protectFor(nameFor(key), value.toUtf8());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error("Could not write the secret file: " +
                                 file.errorString().toStdString());
    }
    // Set while the temporary file is still empty, before the sealed bytes go in.
    file.setPermissions(kOwnerOnlyFile);
    // QSaveFile replaces the target only in commit, so a short write or a failed commit leaves the
    // previous secret in place.
    if (file.write(sealed) != sealed.size() || !file.commit()) {
        throw std::runtime_error("Could not write the secret file: " +
                                 file.errorString().toStdString());
    }
}

QCoro::Task<> DeviceSecretStore::remove(QString key) {
    const QString path = fileFor(key);
    // Removing a secret that does not exist counts as success.
    if (!QFileInfo::exists(path)) {
        co_return;
    }
    QFile file(path);
    if (!file.remove()) {
        throw std::runtime_error("Could not delete the secret file: " +
                                 file.errorString().toStdString());
    }
}

}  // namespace tandiq

/*
 * Seals bytes by XOR with a stream made from the key, and puts a marker and a message
 * authentication code in front; opening checks both before it undoes the XOR. The layout is 4
 * bytes of marker, 32 of code, then as many sealed bytes as were given, so empty input seals to 36
 * bytes.
 */
#include "test_secret_cipher.h"

#include <stdexcept>

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace tandiq::test {
namespace {

const QByteArray kMagic = QByteArrayLiteral("TQT1");
constexpr qsizetype kMacSize = 32;

}  // namespace

TestSecretCipher::TestSecretCipher(QByteArray key) : key_(std::move(key)) {}

QByteArray TestSecretCipher::keystream(qsizetype length) const {
    QByteArray stream;
    // Each SHA-256 block adds 32 bytes, so a length of 40 takes blocks 0 and 1 and drops the last
    // 24 bytes.
    for (quint32 block = 0; stream.size() < length; ++block) {
        stream +=
            QCryptographicHash::hash(key_ + QByteArray::number(block), QCryptographicHash::Sha256);
    }
    return stream.left(length);
}

QCoro::Task<QByteArray> TestSecretCipher::protect(QByteArray bytes) const {
    const QByteArray stream = keystream(bytes.size());
    QByteArray sealed = bytes;
    for (qsizetype i = 0; i < sealed.size(); ++i) {
        sealed[i] = static_cast<char>(sealed[i] ^ stream[i]);
    }
    const QByteArray mac =
        QMessageAuthenticationCode::hash(sealed, key_, QCryptographicHash::Sha256);
    co_return kMagic + mac + sealed;
}

QCoro::Task<QByteArray> TestSecretCipher::unprotect(QByteArray bytes) const {
    // Exactly 36 bytes pass, as sealed empty input; fewer hold no full code to compare.
    if (!bytes.startsWith(kMagic) || bytes.size() < kMagic.size() + kMacSize) {
        throw std::runtime_error("not sealed by this cipher");
    }
    const QByteArray mac = bytes.mid(kMagic.size(), kMacSize);
    QByteArray sealed = bytes.mid(kMagic.size() + kMacSize);
    if (QMessageAuthenticationCode::hash(sealed, key_, QCryptographicHash::Sha256) != mac) {
        throw std::runtime_error("sealed bytes were changed or sealed with another key");
    }
    const QByteArray stream = keystream(sealed.size());
    for (qsizetype i = 0; i < sealed.size(); ++i) {
        sealed[i] = static_cast<char>(sealed[i] ^ stream[i]);
    }
    co_return sealed;
}

}  // namespace tandiq::test

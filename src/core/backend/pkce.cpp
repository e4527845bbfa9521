/*
 * The caller keeps the verifier and derives the challenge from that same text, so the two stay a
 * matching pair; nothing is stored here.
 */
#include "core/backend/pkce.h"

#include <array>

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace tandiq {
namespace {

constexpr auto kUrlSafe = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

}

QString generateCodeVerifier() {
    std::array<quint32, 12> words{};  // 48 random bytes: 64 characters in base64
    QRandomGenerator::system()->generate(words.begin(), words.end());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()),
                           static_cast<qsizetype>(sizeof(words)));
    return QString::fromLatin1(bytes.toBase64(kUrlSafe));
}

// Hashes the verifier's characters, not the random bytes behind them. The 32-byte digest gives 43
// characters without its trailing "=".
QString codeChallengeS256(const QString& verifier) {
    const QByteArray digest =
        QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(kUrlSafe));
}

}  // namespace tandiq

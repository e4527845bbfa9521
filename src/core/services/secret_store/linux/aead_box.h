#pragma once

#include <optional>

#include <QByteArray>

namespace tandiq {

// The sealed form of a secret file: a format byte, a fresh random nonce, and
// the XChaCha20-Poly1305 ciphertext with its tag. The associated data (the
// secret's name) is bound in but not stored, so a file moved under another
// name no longer opens.
namespace aead_box {

constexpr std::size_t kKeySize = 32;
constexpr char kFormat = 0x01;

// Throws std::runtime_error when the key has the wrong size.
QByteArray seal(const QByteArray& key, const QByteArray& associatedData, const QByteArray& plain);

// None for anything that was not sealed with this key and associated data:
// damaged, truncated, foreign or empty input.
std::optional<QByteArray> open(const QByteArray& key, const QByteArray& associatedData,
                               const QByteArray& sealed);

}  // namespace aead_box
}  // namespace tandiq

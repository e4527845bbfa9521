/*
 * Packs plain bytes into one self-contained sealed buffer with libsodium, and unpacks them again.
 * Both directions first make sure the library is initialised, then check the key's size, but they
 * refuse differently: sealing throws on a bad key, opening answers none.
 */
#include "core/services/secret_store/linux/aead_box.h"

#include <stdexcept>

#include <sodium.h>

namespace tandiq::aead_box {
namespace {

constexpr qsizetype kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Offset of the ciphertext: 1 + 24 = 25 bytes. With the 16-byte tag, a 10-byte text seals to 51
// bytes and an empty one to 41.
constexpr qsizetype kHeaderSize = 1 + kNonceSize;

static_assert(kKeySize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

const unsigned char* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// sodium_init may be called repeatedly; it returns 1 when already initialised, so only a negative
// result is a failure.
void ensureSodium() {
    if (sodium_init() < 0) {
        throw std::runtime_error("The cryptography library could not start");
    }
}

}  // namespace

QByteArray seal(const QByteArray& key, const QByteArray& associatedData, const QByteArray& plain) {
    ensureSodium();
    if (key.size() != static_cast<qsizetype>(kKeySize)) {
        throw std::runtime_error("The secret store's key has the wrong size");
    }
    // Leaving the buffer uninitialised is fine because the format byte, the nonce and the
    // encryption together fill it.
    QByteArray sealed(kHeaderSize + plain.size() + kTagSize, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(sealed.data());
    out[0] = static_cast<unsigned char>(kFormat);
    unsigned char* nonce = out + 1;
    randombytes_buf(nonce, kNonceSize);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        out + kHeaderSize, &written, bytesOf(plain), static_cast<unsigned long long>(plain.size()),
        bytesOf(associatedData), static_cast<unsigned long long>(associatedData.size()), nullptr,
        nonce, bytesOf(key));
    sealed.resize(kHeaderSize + static_cast<qsizetype>(written));
    return sealed;
}

std::optional<QByteArray> open(const QByteArray& key, const QByteArray& associatedData,
                               const QByteArray& sealed) {
    ensureSodium();
    // The length test comes before at(0), which needs a non-empty array, and keeps the plain size
    // below from going negative. The shortest accepted input, 41 bytes, holds an empty text.
    if (key.size() != static_cast<qsizetype>(kKeySize) || sealed.size() < kHeaderSize + kTagSize ||
        sealed.at(0) != kFormat) {
        return std::nullopt;
    }
    const unsigned char* in = bytesOf(sealed);
    const qsizetype cipherSize = sealed.size() - kHeaderSize;
    QByteArray plain(cipherSize - kTagSize, Qt::Uninitialized);
    unsigned long long read = 0;
    // A non-zero result means the tag did not verify: another key, another name or changed bytes.
    // The output buffer is then dropped unread.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(plain.data()), &read, nullptr, in + kHeaderSize,
            static_cast<unsigned long long>(cipherSize), bytesOf(associatedData),
            static_cast<unsigned long long>(associatedData.size()), in + 1, bytesOf(key)) != 0) {
        return std::nullopt;
    }
    plain.resize(static_cast<qsizetype>(read));
    return plain;
}

}  // namespace tandiq::aead_box

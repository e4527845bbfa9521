#pragma once

#include "core/services/secret_store/secret_cipher.h"

namespace tandiq {

// The Linux cipher: a random 256-bit key kept in the desktop's Secret Service,
// each secret sealed with an AEAD under it (a fresh nonce per write, the
// secret's name bound as associated data). The Secret Service is asked off the
// event loop, every time (nothing is cached). No Secret Service reachable:
// protect fails with a clear error, unprotect fails (the store reads none).
class SecretServiceSecretCipher final : public SecretCipher {
public:
    QCoro::Task<QByteArray> protect(QByteArray bytes) const override;
    QCoro::Task<QByteArray> unprotect(QByteArray bytes) const override;
    QCoro::Task<QByteArray> protectFor(QString name, QByteArray bytes) const override;
    QCoro::Task<QByteArray> unprotectFor(QString name, QByteArray bytes) const override;
};

}  // namespace tandiq

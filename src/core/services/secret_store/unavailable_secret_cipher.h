#pragma once

#include "core/services/secret_store/secret_cipher.h"

namespace tandiq {

// The cipher of a platform where no protection is available (yet): protecting
// fails with a clear error, so nothing is ever written in the clear; nothing
// can be unprotected either, so every stored secret reads as none.
class UnavailableSecretCipher final : public SecretCipher {
public:
    static constexpr char kMessage[] =
        "No protected storage is available on this system, so secrets are not saved.";

    QCoro::Task<QByteArray> protect(QByteArray bytes) const override;
    QCoro::Task<QByteArray> unprotect(QByteArray bytes) const override;
};

}  // namespace tandiq

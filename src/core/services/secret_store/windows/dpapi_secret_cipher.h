#pragma once

#include "core/services/secret_store/secret_cipher.h"

namespace tandiq {

// The Windows cipher: a constant, stateless SecretCipher that forwards to
// Dpapi, for the current Windows user. The work runs synchronously before the
// task is returned.
class DpapiSecretCipher final : public SecretCipher {
public:
    QCoro::Task<QByteArray> protect(QByteArray bytes) const override;
    QCoro::Task<QByteArray> unprotect(QByteArray bytes) const override;
};

}  // namespace tandiq

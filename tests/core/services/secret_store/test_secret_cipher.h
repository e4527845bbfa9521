#pragma once

#include "core/services/secret_store/secret_cipher.h"

namespace tandiq::test {

// A cipher for tests, where the platform's protection cannot run: seals with a
// fixed key and a message authentication code, so changed or foreign bytes
// are refused like the real cipher refuses them. Never used outside tests.
class TestSecretCipher final : public SecretCipher {
public:
    explicit TestSecretCipher(QByteArray key = QByteArrayLiteral("tandiq test cipher key"));

    QCoro::Task<QByteArray> protect(QByteArray bytes) const override;
    QCoro::Task<QByteArray> unprotect(QByteArray bytes) const override;

private:
    QByteArray keystream(qsizetype length) const;
    QByteArray key_;
};

}  // namespace tandiq::test

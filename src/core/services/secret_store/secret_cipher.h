#pragma once

#include <QByteArray>
#include <QCoroTask>

namespace tandiq {

// Seals bytes so that only this user on this device can open them again.
// protect fails (throws) rather than hand back anything readable in the clear;
// unprotect throws for bytes it did not seal or that were changed.
class SecretCipher {
public:
    virtual ~SecretCipher() = default;
    virtual QCoro::Task<QByteArray> protect(QByteArray bytes) const = 0;
    virtual QCoro::Task<QByteArray> unprotect(QByteArray bytes) const = 0;
};

}  // namespace tandiq

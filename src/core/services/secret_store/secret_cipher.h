#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace tandiq {

// Seals bytes so that only this user on this device can open them again.
// protect fails (throws) rather than hand back anything readable in the clear;
// unprotect throws for bytes it did not seal or that were changed.
class SecretCipher {
public:
    virtual ~SecretCipher() = default;
    virtual QCoro::Task<QByteArray> protect(QByteArray bytes) const = 0;
    virtual QCoro::Task<QByteArray> unprotect(QByteArray bytes) const = 0;

    // The same for the secret called `name` (its file's name without the
    // extension). A cipher that can bind the name into the sealed bytes, so
    // that a file moved to another name no longer opens, overrides these.
    virtual QCoro::Task<QByteArray> protectFor(QString /*name*/, QByteArray bytes) const {
        return protect(std::move(bytes));
    }
    virtual QCoro::Task<QByteArray> unprotectFor(QString /*name*/, QByteArray bytes) const {
        return unprotect(std::move(bytes));
    }
};

}  // namespace tandiq

/*
 * Converts between Qt byte arrays and the vectors of the DPAPI wrapper, and hands back the result
 * as a task. The two methods are not coroutines themselves, so a failure throws from the call,
 * before there is a task to await.
 */
#include "core/services/secret_store/windows/dpapi_secret_cipher.h"

#include "dpapi.h"

namespace tandiq {
namespace {

Dpapi::Bytes toBytes(const QByteArray& bytes) {
    return Dpapi::Bytes(bytes.begin(), bytes.end());
}

QByteArray fromBytes(const Dpapi::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// Has nothing to wait for, so the task it returns is already complete.
QCoro::Task<QByteArray> ready(QByteArray bytes) {
    co_return bytes;
}

}  // namespace

QCoro::Task<QByteArray> DpapiSecretCipher::protect(QByteArray bytes) const {
    return ready(fromBytes(Dpapi::protect(toBytes(bytes))));
}

QCoro::Task<QByteArray> DpapiSecretCipher::unprotect(QByteArray bytes) const {
    return ready(fromBytes(Dpapi::unprotect(toBytes(bytes))));
}

}  // namespace tandiq

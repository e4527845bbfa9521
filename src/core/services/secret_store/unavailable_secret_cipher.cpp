/*
 * Answers both directions with the same exception.
 */
#include "core/services/secret_store/unavailable_secret_cipher.h"

#include <stdexcept>

namespace tandiq {

QCoro::Task<QByteArray> UnavailableSecretCipher::protect(QByteArray) const {
    throw std::runtime_error(kMessage);
    // Unreachable, but co_return makes this a coroutine, so the exception is kept in the task and
    // appears when it is awaited.
    co_return QByteArray();
}

QCoro::Task<QByteArray> UnavailableSecretCipher::unprotect(QByteArray) const {
    throw std::runtime_error(kMessage);
    co_return QByteArray();
}

}  // namespace tandiq

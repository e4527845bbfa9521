#include "core/services/secret_store/linux/secret_service_secret_cipher.h"

#include <stdexcept>

#include <qcorofuture.h>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "core/services/secret_store/linux/aead_box.h"
#include "core/services/secret_store/linux/secret_service_key.h"

namespace tandiq {
namespace {

// What a worker answers: the bytes, or the error it met (an exception must not
// cross the thread pool, which would wrap it and lose its message).
struct Outcome {
    std::optional<QByteArray> bytes;
    std::exception_ptr error;
};

// The Secret Service may keep a caller waiting for long (a locked keyring
// asks its user to unlock it): its calls have threads of their own, never the
// shared pool's, which Qt's painting waits on and the program keeps small.
QThreadPool& secretServiceThreads() {
    static QThreadPool threads;
    return threads;
}

template <class Work>
QCoro::Task<std::optional<QByteArray>> offTheEventLoop(Work work) {
    QFuture<Outcome> running = QtConcurrent::run(&secretServiceThreads(), [work]() -> Outcome {
        try {
            return Outcome{work(), nullptr};
        } catch (...) {
            return Outcome{std::nullopt, std::current_exception()};
        }
    });
    const Outcome outcome = co_await running;
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    co_return outcome.bytes;
}

}  // namespace

QCoro::Task<QByteArray> SecretServiceSecretCipher::protect(QByteArray bytes) const {
    return protectFor(QString(), std::move(bytes));
}

QCoro::Task<QByteArray> SecretServiceSecretCipher::unprotect(QByteArray bytes) const {
    return unprotectFor(QString(), std::move(bytes));
}

QCoro::Task<QByteArray> SecretServiceSecretCipher::protectFor(QString name,
                                                              QByteArray bytes) const {
    // A named task: g++ 12 destroys temporaries made inside co_await twice.
    QCoro::Task<std::optional<QByteArray>> sealing =
        offTheEventLoop([name, bytes]() -> std::optional<QByteArray> {
            return aead_box::seal(secret_service_key::lookupOrCreate(), name.toUtf8(), bytes);
        });
    const std::optional<QByteArray> sealed = co_await std::move(sealing);
    co_return *sealed;
}

QCoro::Task<QByteArray> SecretServiceSecretCipher::unprotectFor(QString name,
                                                                QByteArray bytes) const {
    QCoro::Task<std::optional<QByteArray>> opening =
        offTheEventLoop([name, bytes]() -> std::optional<QByteArray> {
            const std::optional<QByteArray> key = secret_service_key::lookup();
            if (!key) {
                return std::nullopt;
            }
            return aead_box::open(*key, name.toUtf8(), bytes);
        });
    const std::optional<QByteArray> plain = co_await std::move(opening);
    if (!plain) {
        throw std::runtime_error("The secret was not sealed with this user's key");
    }
    co_return *plain;
}

}  // namespace tandiq

/*
 * Keeps the session text in the secret store under one key and carries over a value found in the
 * preferences. initialize() runs that move and stops its exceptions, while the other session
 * methods let the secret store's errors through to the caller. Coroutines that use a store hold
 * their own shared pointer to it, which keeps it alive while they wait.
 */
#include "core/services/auth/secure_session_storage.h"

#include <QUrl>
#include <stdexcept>

#include "core/async/escaped_exception.h"
#include "core/config/app_config.h"

namespace tandiq {

SecureSessionStorage::SecureSessionStorage(std::shared_ptr<SecretStore> secretStore, QString key,
                                           std::shared_ptr<PreferencesStore> preferences)
    : secretStore_(std::move(secretStore)),
      key_(std::move(key)),
      preferences_(std::move(preferences)) {}

QString SecureSessionStorage::keyFor() {
    return keyFor(AppConfig::fromEnvironment().baseUrl);
}

QString SecureSessionStorage::keyFor(const QString& baseUrl) {
    // A host of abc.def.ghi gives sb-abc-auth-token. Splitting an empty host still yields one
    // empty part, so first() is valid there too.
    const QString reference = QUrl(baseUrl).host().split(QLatin1Char('.')).first();
    return QStringLiteral("sb-") + reference + QStringLiteral("-auth-token");
}

QCoro::Task<> SecureSessionStorage::initialize() {
    try {
        co_await moveFromPreferences();
    } catch (const std::runtime_error&) {
        // Tried again at the next start; the client starts all the same.
    } catch (...) {
        reportEscapedException(std::current_exception());
    }
}

QCoro::Task<> SecureSessionStorage::moveFromPreferences() {
    const std::shared_ptr<SecretStore> secrets = secretStore_;
    const std::shared_ptr<PreferencesStore> preferences = preferences_;
    const QString key = key_;
    const std::optional<QString> old = preferences->value(key);
    if (!old) {
        co_return;
    }
    // A session already in the secret store wins; the old copy is then just dropped.
    if (!co_await secrets->read(key)) {
        co_await secrets->write(key, *old);
    }
    // Removed last: if the read or write throws, the old copy stays and the next initialize()
    // finds it again.
    preferences->remove(key);
}

QCoro::Task<bool> SecureSessionStorage::hasSession() {
    const std::shared_ptr<SecretStore> secrets = secretStore_;
    co_return (co_await secrets->read(key_)).has_value();
}

QCoro::Task<std::optional<QString>> SecureSessionStorage::readSession() {
    const std::shared_ptr<SecretStore> secrets = secretStore_;
    co_return co_await secrets->read(key_);
}

QCoro::Task<> SecureSessionStorage::storeSession(QString session) {
    const std::shared_ptr<SecretStore> secrets = secretStore_;
    co_await secrets->write(key_, std::move(session));
}

QCoro::Task<> SecureSessionStorage::removeSession() {
    const std::shared_ptr<SecretStore> secrets = secretStore_;
    co_await secrets->remove(key_);
}

}  // namespace tandiq

#pragma once

#include <memory>

#include "core/backend/preferences_store.h"
#include "core/backend/session_storage.h"
#include "core/services/secret_store/secret_store.h"

namespace tandiq {

// The backend client's session storage, kept in the protected secret store
// under one key instead of the preferences store. initialize() moves a
// session left in the preferences store under the same key (an older build
// kept it there) into the secret store, once.
class SecureSessionStorage final : public SessionStorage {
public:
    SecureSessionStorage(std::shared_ptr<SecretStore> secretStore, QString key,
                         std::shared_ptr<PreferencesStore> preferences);

    // "sb-", the first label of the backend's host, "-auth-token".
    static QString keyFor();
    static QString keyFor(const QString& baseUrl);

    const QString& key() const { return key_; }

    QCoro::Task<> initialize() override;
    QCoro::Task<bool> hasSession() override;
    QCoro::Task<std::optional<QString>> readSession() override;
    QCoro::Task<> storeSession(QString session) override;
    QCoro::Task<> removeSession() override;

private:
    QCoro::Task<> moveFromPreferences();

    std::shared_ptr<SecretStore> secretStore_;
    QString key_;
    std::shared_ptr<PreferencesStore> preferences_;
};

}  // namespace tandiq

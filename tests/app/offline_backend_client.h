#pragma once

#include <memory>

#include <QSettings>
#include <QString>

#include "core/backend/backend_client.h"
#include "core/services/auth/secure_session_storage.h"
#include "core/services/secret_store/device_secret_store.h"
#include "support/fake_clock.h"

namespace tandiq::test {

// A backend client for wiring tests: its session and preferences live in
// `folder`, its clock is fake, and its address answers nothing, so it never
// goes online.
inline std::shared_ptr<BackendClient> makeOfflineBackendClient(
    const QString& folder, std::shared_ptr<SecretCipher> cipher) {
    auto preferences = std::make_shared<SettingsPreferencesStore>([folder] {
        return std::make_unique<QSettings>(folder + "/preferences.ini", QSettings::IniFormat);
    });
    auto clock = std::make_shared<FakeClock>();
    const QString baseUrl = "http://127.0.0.1:9";
    return BackendClient::create(BackendClientOptions{
        .baseUrl = baseUrl,
        .apiKey = "sb_publishable_offline",
        .sessionStorage = std::make_shared<SecureSessionStorage>(
            std::make_shared<DeviceSecretStore>(std::move(cipher), [folder] { return folder; }),
            SecureSessionStorage::keyFor(baseUrl), preferences),
        .storageKey = SecureSessionStorage::keyFor(baseUrl),
        .preferences = preferences,
        .http = std::make_shared<HttpClient>(),
        .clock = clock,
        .sleeper = std::make_shared<FakeSleeper>(clock),
    });
}

}  // namespace tandiq::test

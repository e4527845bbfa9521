#pragma once

#include <chrono>
#include <memory>

#include <QSettings>
#include <QTemporaryDir>

#include "core/backend/backend_client.h"
#include "core/services/auth/secure_session_storage.h"
#include "core/services/secret_store/device_secret_store.h"
#include "support/fake_clock.h"
#include "test_secret_cipher.h"

namespace tandiq::test {

// One device's worth of backend client: a profile folder with its secret
// store and preferences file, fake time, and a client over them. The secrets
// are sealed with the test cipher unless another is given; each request may
// take the client's usual time unless a deadline is given.
struct ClientKit {
    explicit ClientKit(
        QString baseUrl, QString apiKey, QString folderPath = {},
        std::shared_ptr<FakeClock> sharedClock = {},
        std::shared_ptr<const SecretCipher> cipher = {},
        std::chrono::milliseconds requestDeadline = BackendClientOptions().requestDeadline)
        : folder(folderPath.isEmpty() ? ownFolder.path() : folderPath),
          clock(sharedClock ? sharedClock
                            : std::make_shared<FakeClock>(std::chrono::system_clock::now())),
          sleeper(std::make_shared<FakeSleeper>(clock)),
          secrets(std::make_shared<DeviceSecretStore>(
              cipher ? cipher : std::make_shared<TestSecretCipher>(), [f = folder] { return f; })),
          preferences(std::make_shared<SettingsPreferencesStore>([f = folder] {
              return std::make_unique<QSettings>(f + "/preferences.ini", QSettings::IniFormat);
          })),
          key(SecureSessionStorage::keyFor(baseUrl)),
          storage(std::make_shared<SecureSessionStorage>(secrets, key, preferences)),
          client(BackendClient::create(BackendClientOptions{
              .baseUrl = baseUrl,
              .apiKey = apiKey,
              .sessionStorage = storage,
              .storageKey = key,
              .preferences = preferences,
              .http = std::make_shared<HttpClient>(),
              .clock = clock,
              .sleeper = sleeper,
              .autoRefreshToken = true,
              .requestDeadline = requestDeadline,
          })) {}

    QTemporaryDir ownFolder;
    QString folder;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<FakeSleeper> sleeper;
    std::shared_ptr<DeviceSecretStore> secrets;
    std::shared_ptr<SettingsPreferencesStore> preferences;
    QString key;
    std::shared_ptr<SecureSessionStorage> storage;
    std::shared_ptr<BackendClient> client;
};

}  // namespace tandiq::test

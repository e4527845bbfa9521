#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "app/startup/account_controls.h"
#include "core/async/clock.h"
#include "core/backend/backend_client.h"
#include "core/backend/preferences_store.h"
#include "core/config/app_config.h"
#include "core/database/scope/user_scope.h"
#include "core/di/service_locator.h"
#include "core/services/auth/auth_service.h"
#include "core/services/secret_store/secret_cipher.h"
#include "features/auth/presentation/auth_cubit.h"

namespace tandiq {

// What start-up takes from the platform and the application around it.
struct StartupEnvironment {
    std::function<void()> initialiseToolkit;
    std::function<AppConfig()> configuration = [] { return AppConfig::fromEnvironment(); };
    std::function<QCoro::Task<>()> initialiseWindowManager;
    std::shared_ptr<const SecretCipher> secretCipher;
    std::function<QString()> applicationSupportFolder;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Sleeper> sleeper;
    // Fills the service locator; the initialised backend client is handed in.
    std::function<ServiceLocator&(std::shared_ptr<BackendClient>)> configureDependencies;
    std::function<void()> showRootView;
};

// The application's way from nothing to its first screen, in this order:
// toolkit, configuration, window management, secret store and session storage,
// the backend client (a stored session restored), the service locator, the
// mode and sign-in listeners, the practice-mode signal, the account hooks, the
// switch to the stored account, and the root view. Lives for the process: it
// keeps the listeners and the start-up flag that the enter hook reads.
class StartupSequence : public std::enable_shared_from_this<StartupSequence> {
public:
    static constexpr std::chrono::seconds kFirstSyncWait{10};

    static std::shared_ptr<StartupSequence> create(StartupEnvironment environment);

    // Completes after the root view is shown. Errors end start-up unhandled.
    QCoro::Task<> run();

    // True from just before the hooks are added until the first switch ends.
    bool isStarting() const { return starting_; }
    const std::shared_ptr<BackendClient>& backendClient() const { return client_; }

    // Run by the user scope after each switch of the account's database.
    QCoro::Task<> enterHook();
    // Tells live assist and coaching whether practice mode is on; not awaited.
    void syncHotkeys(bool practice);

private:
    explicit StartupSequence(StartupEnvironment environment);

    // The session storage over the secret store, and the client over it.
    std::shared_ptr<BackendClient> makeBackendClient(const AppConfig& config) const;
    // The mode holder cleared on sign-out, the practice-mode signal kept.
    void listenToModeAndSignIn(ServiceLocator& locator);
    // The account hooks, then the switch to the stored account.
    QCoro::Task<> openStoredAccount();
    void addAccountHooks(UserScope& scope);

    StartupEnvironment environment_;
    std::shared_ptr<BackendClient> client_;
    ServiceLocator* locator_ = nullptr;
    std::shared_ptr<ModeControl> mode_;
    std::shared_ptr<AuthCubit> authCubit_;
    Subscription authStates_;
    Subscription modeStates_;
    bool starting_ = false;
};

}  // namespace tandiq

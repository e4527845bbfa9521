/*
 * Brings the application up step by step and then stays on to serve account switches. run builds
 * the backend client, hands it to the dependency setup, and takes the mode, sign-in and account
 * services from the resulting locator. openStoredAccount then registers the hooks and switches to
 * the stored user, which leads into enterHook. Later switches take the same hook, and starting_
 * tells it which case it is in. The locator is held by plain pointer and must outlive the
 * sequence.
 */
#include "app/startup/startup_sequence.h"

#include "app/startup/user_scope_account_scope.h"
#include "core/async/detach.h"
#include "core/services/auth/secure_session_storage.h"
#include "core/services/secret_store/device_secret_store.h"

namespace tandiq {

std::shared_ptr<StartupSequence> StartupSequence::create(StartupEnvironment environment) {
    // The private constructor rules out make_shared, and the object must be owned by a shared_ptr
    // for shared_from_this to work.
    return std::shared_ptr<StartupSequence>(new StartupSequence(std::move(environment)));
}

StartupSequence::StartupSequence(StartupEnvironment environment)
    : environment_(std::move(environment)) {}

QCoro::Task<> StartupSequence::run() {
    // Held in the coroutine's frame, so the members stay valid across each suspension even if the
    // caller lets go.
    const auto self = shared_from_this();
    StartupEnvironment& env = environment_;
    // The toolkit, window manager and root view steps may be left empty; configuration and
    // configureDependencies are called without a check and must be set.
    if (env.initialiseToolkit) {
        env.initialiseToolkit();
    }
    const AppConfig config = env.configuration();
    if (env.initialiseWindowManager) {
        co_await env.initialiseWindowManager();
    }
    client_ = makeBackendClient(config);
    co_await client_->initialize();
    listenToModeAndSignIn(env.configureDependencies(client_));
    co_await openStoredAccount();
    if (env.showRootView) {
        env.showRootView();
    }
}

std::shared_ptr<BackendClient> StartupSequence::makeBackendClient(const AppConfig& config) const {
    const StartupEnvironment& env = environment_;
    auto secretStore =
        std::make_shared<DeviceSecretStore>(env.secretCipher, env.applicationSupportFolder);
    // The storage and the client get the same key, derived from the base URL, so both refer to the
    // same stored session.
    const QString storageKey = SecureSessionStorage::keyFor(config.baseUrl);
    auto sessionStorage =
        std::make_shared<SecureSessionStorage>(secretStore, storageKey, env.preferences);
    return BackendClient::create(BackendClientOptions{
        .baseUrl = config.baseUrl,
        .apiKey = config.apiKey,
        .sessionStorage = sessionStorage,
        .storageKey = storageKey,
        .preferences = env.preferences,
        .http = env.http,
        .clock = env.clock,
        .sleeper = env.sleeper,
        .autoRefreshToken = true,
    });
}

void StartupSequence::listenToModeAndSignIn(ServiceLocator& locator) {
    // Set before anything else here, since syncHotkeys looks up its controls through it.
    locator_ = &locator;
    mode_ = locator.get<ModeControl>();
    authCubit_ = locator.get<AuthCubit>();
    const std::weak_ptr<ModeControl> weakMode = mode_;
    authStates_ = authCubit_->stream().listen([weakMode](const AuthState& state) {
        if (state.status == AuthStatus::signedOut) {
            if (const auto mode = weakMode.lock()) {
                mode->clear();
            }
        }
    });
    // The practice-mode signal now and on every state of the mode holder.
    syncHotkeys(mode_->isPractice());
    // The sequence owns the mode holder, and a strong pointer in that holder's listener could
    // close a cycle that keeps both alive.
    const std::weak_ptr<StartupSequence> weakSelf = shared_from_this();
    modeStates_ = mode_->practiceStates().listen([weakSelf](const bool& practice) {
        if (const auto owner = weakSelf.lock()) {
            owner->syncHotkeys(practice);
        }
    });
}

QCoro::Task<> StartupSequence::openStoredAccount() {
    ServiceLocator& locator = *locator_;
    // Raised before the switch, because the enter hook that runs within it reads the flag.
    starting_ = true;
    const std::shared_ptr<UserScope> scope = locator.get<UserScope>();
    // The hooks must be in place before switchTo, or the first account would be entered without
    // them.
    addAccountHooks(*scope);
    const std::optional<ScopeUser> stored = toScopeUser(locator.get<AuthService>()->currentUser());
    co_await scope->switchTo(stored);
    starting_ = false;
    if (!stored) {
        // No switch opened the signed-out file: it is checked before the first
        // screen all the same; a file that cannot be read ends start-up here.
        co_await locator.get<UserDatabaseExecutor>()->openCurrent();
    }
}

void StartupSequence::addAccountHooks(UserScope& scope) {
    const std::shared_ptr<CoachingControl> coaching = locator_->get<CoachingControl>();
    const std::shared_ptr<LiveAssistControl> liveAssist = locator_->get<LiveAssistControl>();
    const std::shared_ptr<SyncControl> sync = locator_->get<SyncControl>();
    scope.leaveHooks().push_back([coaching] { return coaching->leaveAccount(); });
    scope.leaveHooks().push_back([liveAssist] { return liveAssist->leaveAccount(); });
    scope.leaveHooks().push_back([sync] { return sync->stop(); });
    // Weak, so that the scope's hook list does not keep the sequence alive. The locked owner stays
    // in the hook's frame until enterHook completes.
    const std::weak_ptr<StartupSequence> weakSelf = shared_from_this();
    scope.enterHooks().push_back([weakSelf]() -> QCoro::Task<> {
        if (const auto owner = weakSelf.lock()) {
            co_await owner->enterHook();
        }
    });
}

void StartupSequence::syncHotkeys(bool practice) {
    detach(locator_->get<LiveAssistControl>()->setPracticeMode(practice));
    detach(locator_->get<CoachingControl>()->hold(practice));
}

QCoro::Task<> StartupSequence::enterHook() {
    const auto self = shared_from_this();
    ServiceLocator& locator = *locator_;
    // Clearing also emits a state, so the listener tells live assist and coaching that practice is
    // off.
    mode_->clear();
    std::exception_ptr failure;
    // A failed sync start skips the profile load, but the failure is held back until the restarts
    // below have been made, so an account whose sync fails still gets coaching and live assist
    // again.
    try {
        const std::shared_ptr<SyncControl> sync = locator.get<SyncControl>();
        if (!locator.get<AuthService>()->currentUser()) {
            co_await sync->stop();
        } else if (starting_) {
            // During start-up the first sync run is not waited for, so it does not delay the root
            // view. A later switch waits up to 10 seconds, which gives the account's data a chance
            // to arrive before the flag is loaded.
            detach(sync->start(std::chrono::milliseconds::zero()));
        } else {
            co_await sync->start(kFirstSyncWait);
        }
        co_await locator.get<ProfileSetupControl>()->load();
    } catch (...) {
        failure = std::current_exception();
    }
    // Coaching restarts in the background, while the hook completes only after live assist has
    // restarted.
    detach(locator.get<CoachingControl>()->restart());
    co_await locator.get<LiveAssistControl>()->restart();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace tandiq

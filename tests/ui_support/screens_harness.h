#pragma once

#include <memory>

#include "app/mode/app_mode_cubit.h"
#include "app/router/app_router.h"
#include "core/di/service_locator.h"
#include "features/history/domain/session_history_repository.h"
#include "features/live_assist/live_world.h"
#include "features/profile/presentation/profile_setup_cubit.h"
#include "ui_support/fake_session_coaching.h"
#include "ui_support/fake_sign_in.h"
#include "ui_support/profile_services.h"
#include "ui_support/quick_harness.h"

namespace tandiq::testing {

// The real screens (Main.qml and everything below it) over a service locator
// with the real mode, profile-setup, router and sign-in holders, the sign-in
// holder over a fake backend, the real live holder over fakes, and the real
// profile over a database of its own.
class ScreensHarness {
public:
    ScreensHarness();
    ~ScreensHarness();

    // Loads the main window at `size`; false with the errors in
    // quick().lastErrors() when it fails.
    bool start(QSize size = {1280, 800});

    QuickHarness& quick() { return *quick_; }
    ServiceLocator& locator() { return locator_; }
    // The sign-in backend, and the holder over it.
    FakeSignIn& auth() { return *auth_; }
    AuthCubit& authHolder() { return *locator_.get<AuthCubit>(); }
    // Signs `user` in as a session from elsewhere would, and waits until the
    // holder shows it.
    bool signInAs(const AuthUser& user);
    AppModeCubit& mode() { return *locator_.get<AppModeCubit>(); }
    ProfileSetupCubit& profileSetup() { return *locator_.get<ProfileSetupCubit>(); }
    AppRouter& router() { return *locator_.get<AppRouter>(); }
    // The profile page's database and AI client.
    ProfileServices& profile() { return *profile_; }

    // The sessions the history pages show (none unless a test gives some);
    // read each time a page makes its holder.
    std::shared_ptr<SessionHistoryRepository> history;
    // The coaching reports the detail pages show (none unless a test sets one).
    std::shared_ptr<FakeSessionCoaching> coaching = std::make_shared<FakeSessionCoaching>();

    // The profile the profile-setup flag reads: none means no résumé.
    std::shared_ptr<std::optional<QString>> resumeName =
        std::make_shared<std::optional<QString>>(QStringLiteral("cv.pdf"));

    // Waits until the router is at `path` and its page has faded in.
    bool waitForPath(const QString& path);
    // The first item named `name` that is shown and laid out, once there is
    // one (QuickHarness::waitForShown).
    QQuickItem* waitForShown(const QString& name);

    // The live page's holder and the fakes under it, which the test drives.
    test::LiveWorld live;

private:
    // Made first and gone last: the locator's services use its database.
    std::unique_ptr<ProfileServices> profile_ = std::make_unique<ProfileServices>();
    ServiceLocator locator_;
    std::shared_ptr<FakeSignIn> auth_ = std::make_shared<FakeSignIn>();
    std::unique_ptr<QuickHarness> quick_;
};

}  // namespace tandiq::testing

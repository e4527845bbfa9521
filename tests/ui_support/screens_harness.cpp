#include "ui_support/screens_harness.h"

#include "app/di/register_pages.h"
#include "app/root/screen_plugins.h"
#include "app/root/screens.h"
#include "features/history/presentation/history_cubit.h"
#include "features/history/presentation/session_detail_cubit.h"
#include "ui_support/empty_history.h"
#include "ui_support/quiet_practice.h"

namespace tandiq::testing {
namespace {

// Whether a shell page below `item` is still fading out.
bool hasLeavingPage(const QQuickItem* item) {
    for (const QQuickItem* child : item->childItems()) {
        if (child->objectName().startsWith(QStringLiteral("leavingPage:")) ||
            hasLeavingPage(child)) {
            return true;
        }
    }
    return false;
}

}  // namespace

ScreensHarness::ScreensHarness() : history(std::make_shared<EmptyHistory>()) {
    ScreensModule module;
    module.registerPages = registerFeaturePages;
    module.readResumeName = [name = resumeName]() -> QCoro::Task<Result<std::optional<QString>>> {
        co_return *name;
    };
    registerScreens(locator_, module);
    locator_.registerSingleton<AuthCubit>(FakeSignIn::holderOver(auth_));
    locator_.registerFactory<HistoryCubit>([this](ServiceLocator&) {
        return HistoryCubit::create(std::make_shared<GetSessions>(history),
                                    std::make_shared<DeleteSession>(history));
    });
    locator_.registerSingleton<SessionCoachingSources>(coaching);
    locator_.registerFactory<SessionDetailCubit>([this](ServiceLocator&) {
        return SessionDetailCubit::create(std::make_shared<GetSessionDetail>(history),
                                          std::make_shared<SummarizeSession>(history));
    });
    locator_.registerSingleton<LiveAssistCubit>(live.cubit);
    registerQuietPractice(locator_);
    profile_->registerIn(locator_);
    quick_ = std::make_unique<QuickHarness>();
    installScreens(quick_->engine(), locator_);
}

ScreensHarness::~ScreensHarness() {
    // A page keeps showing its visit while it fades out. Torn down before
    // the fade has run, the shell's list view leaves that page undeleted,
    // and the application deletes it last, after the fonts its texts lay out
    // with are gone: the test lets the fade end first.
    if (quick_->root() != nullptr) {
        QuickHarness::waitFor([&] { return !hasLeavingPage(quick_->root()); });
    }
    // While the window stands: closing waits on the event loop.
    profile_->close();
}

bool ScreensHarness::signInAs(const AuthUser& user) {
    auth_->signIn(user);
    return QuickHarness::waitFor(
        [&] { return authHolder().state().status == AuthStatus::signedIn; });
}

bool ScreensHarness::start(QSize size) {
    return quick_->loadUrl(kRootQmlUrl, size) != nullptr;
}

bool ScreensHarness::waitForPath(const QString& path) {
    return QuickHarness::waitFor([&] {
        if (router().path() != path) {
            return false;
        }
        QQuickItem* page = quick_->find(QStringLiteral("rootPage"));
        auto* slot = page ? page->property("current").value<QQuickItem*>() : nullptr;
        if (!slot || !slot->property("item").value<QQuickItem*>() || slot->opacity() < 1) {
            return false;
        }
        // Inside the shell, the top page must have faded in too.
        if (router().rootPage() && router().rootPage()->page() == AppRouter::kShellPage) {
            PageScope* top = router().shellPages()->top();
            QQuickItem* frame = top ? quick_->find(QStringLiteral("page:") + top->key()) : nullptr;
            return frame && frame->opacity() >= 1;
        }
        return true;
    });
}

QQuickItem* ScreensHarness::waitForShown(const QString& name) {
    return quick_->waitForShown(name);
}

}  // namespace tandiq::testing

#include <gtest/gtest.h>

#include <QFile>

#include "app/mode/app_mode_cubit.h"
#include "app/mode/profile_resume_cubit.h"
#include "app/mode/profile_setup_cubit.h"
#include "app/root/screens.h"
#include "app/router/app_router.h"
#include "app/router/page_registry.h"
#include "app/startup/account_controls.h"
#include "support/run_task.h"
#include "ui_support/fake_sign_in.h"

namespace tandiq {
namespace {

TEST(ScreensWiring, TheScreensGraphResolves) {
    ServiceLocator locator;
    registerScreens(locator);
    registerScreenStartupControls(locator);
    locator.registerSingleton<AuthCubit>(
        testing::FakeSignIn::holderOver(std::make_shared<testing::FakeSignIn>()));
    EXPECT_TRUE(locator.builtTypeNames().size() == 1u)
        << "only the sign-in holder exists before a request";
    EXPECT_EQ(locator.resolveAll(), 8u);
    EXPECT_EQ(locator.get<AppModeCubit>(), locator.get<AppModeCubit>());
    EXPECT_EQ(locator.get<ProfileSetupCubit>(), locator.get<ProfileSetupCubit>());
    EXPECT_EQ(locator.get<ProfileResumeCubit>(), locator.get<ProfileResumeCubit>());
    EXPECT_EQ(locator.get<AppRouter>(), locator.get<AppRouter>());
    EXPECT_EQ(locator.get<AppRouter>()->location(), "/sign-in");

    // Start-up clears the mode holder the screens read.
    locator.get<AppModeCubit>()->setMode(AppMode::practice);
    EXPECT_TRUE(locator.get<ModeControl>()->isPractice());
    locator.get<ModeControl>()->clear();
    EXPECT_EQ(locator.get<AppModeCubit>()->state(), std::nullopt);
}

TEST(ScreensWiring, EveryShellPageHasAScreen) {
    ServiceLocator locator;
    registerScreens(locator);
    const auto pages = locator.get<PageRegistry>();
    for (const char* page : {"LiveAssistPage", "HistoryPage", "SessionDetailPage",
                             "PracticeHomePage", "PracticeSessionPage", "TopicsPage",
                             "PracticeHistoryPage", "PracticeDayPage", "ProfilePage"}) {
        const PageSpec* spec = pages->find(page);
        ASSERT_NE(spec, nullptr) << page;
        const QString file = QStringLiteral(":") + spec->component.path();
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_FALSE(spec->holder.has_value()) << "a stand-in page makes no holder";
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(":") + kRootQmlUrl.path()));
}

TEST(ScreensWiring, UntilTheProfileCanBeReadTheSetupFlagStaysFalse) {
    ServiceLocator locator;
    registerScreens(locator);
    registerScreenStartupControls(locator);
    test::runTask(locator.get<ProfileSetupControl>()->load());
    EXPECT_FALSE(locator.get<ProfileSetupCubit>()->state());
}

}  // namespace
}  // namespace tandiq

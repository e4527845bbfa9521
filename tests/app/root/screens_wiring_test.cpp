/*
 * Tests that the service locator, once filled by the registration functions, can build the
 * screens' objects and that the pieces agree with each other. The sign-in holder is registered by
 * the first test itself, over a fake. Holders asked for twice must be the same object, since the
 * start-up controls and the screens work on shared state. The page registry is compared with the
 * route table, so that no route can lead to a page without a screen.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/di/register_pages.h"
#include "app/mode/app_mode_cubit.h"
#include "app/mode/profile_resume_cubit.h"
#include "app/root/screens.h"
#include "app/router/app_router.h"
#include "app/router/route_table.h"
#include "app/startup/account_controls.h"
#include "core/navigation/page_registry.h"
#include "features/profile/presentation/profile_setup_cubit.h"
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
    // Registering a factory builds nothing; the ready-made sign-in instance is the only one
    // counted before resolveAll() makes the rest.
    EXPECT_TRUE(locator.builtTypeNames().size() == 1u)
        << "only the sign-in holder exists before a request";
    // The expected number is fixed, so a change in what resolveAll() builds has to be carried over
    // here.
    EXPECT_EQ(locator.resolveAll(), 8u);
    EXPECT_EQ(locator.get<AppModeCubit>(), locator.get<AppModeCubit>());
    EXPECT_EQ(locator.get<ProfileSetupCubit>(), locator.get<ProfileSetupCubit>());
    EXPECT_EQ(locator.get<ProfileResumeCubit>(), locator.get<ProfileResumeCubit>());
    EXPECT_EQ(locator.get<AppRouter>(), locator.get<AppRouter>());
    EXPECT_EQ(locator.get<AppRouter>()->location(), "/sign-in");

    // Start-up clears the mode holder the screens read.
    locator.get<AppModeCubit>()->setMode(AppMode::practice);
    // A mode set on the cubit is seen through the control, and clearing the control empties the
    // cubit: both must work on one holder.
    EXPECT_TRUE(locator.get<ModeControl>()->isPractice());
    locator.get<ModeControl>()->clear();
    EXPECT_EQ(locator.get<AppModeCubit>()->state(), std::nullopt);
}

// Appends to the caller's list, a route before its children, so several route trees can be
// gathered into one list.
void collectPages(const QList<RouteDefinition>& routes, QStringList& pages) {
    for (const RouteDefinition& route : routes) {
        pages << route.page;
        collectPages(route.children, pages);
    }
}

// Every page of the route table (root pages and shell pages alike) and the
// router's error page have a screen in the one registry.
TEST(ScreensWiring, EveryPageOfTheRoutesHasAScreen) {
    ServiceLocator locator;
    registerScreens(locator,
                    ScreensModule{.readResumeName = {}, .registerPages = registerFeaturePages});
    const auto pages = locator.get<PageRegistry>();
    QStringList names{AppRouter::kErrorPage};
    collectPages(appRoutes().topLevel, names);
    collectPages(appRoutes().inShell, names);
    // Two known names guard against an empty collection, with which the loop below would check
    // little and still pass.
    EXPECT_TRUE(names.contains("SignInPage"));
    EXPECT_TRUE(names.contains("PracticeHomePage"));
    const QStringList withHolders{"PracticeHomePage", "TopicsPage",          "PracticeHistoryPage",
                                  "PracticeDayPage",  "PracticeSessionPage", "ProfilePage",
                                  "HistoryPage",      "SessionDetailPage"};
    for (const QString& page : names) {
        const PageSpec* spec = pages->find(page);
        ASSERT_NE(spec, nullptr) << page.toStdString();
        // A resource URL such as qrc:/a/B.qml has the path /a/B.qml, and QFile opens the same
        // resource as :/a/B.qml.
        const QString file = QStringLiteral(":") + spec->component.path();
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        // Checks both directions: a listed page without a holder fails, and so does an unlisted
        // page that has one.
        EXPECT_EQ(spec->holder.has_value(), withHolders.contains(page)) << page.toStdString();
        // The session screen's holder is made, and its session begun, as the page shows.
        if (page == QStringLiteral("PracticeSessionPage")) {
            EXPECT_TRUE(spec->holder->createAtOnce);
        }
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(":") + kRootQmlUrl.path()));
}

TEST(ScreensWiring, UntilTheProfileCanBeReadTheSetupFlagStaysFalse) {
    ServiceLocator locator;
    registerScreens(locator);
    registerScreenStartupControls(locator);
    // No résumé reader was passed in. The load must still finish, and must not take that for a
    // missing résumé, which would raise the flag.
    test::runTask(locator.get<ProfileSetupControl>()->load());
    EXPECT_FALSE(locator.get<ProfileSetupCubit>()->state());
}

}  // namespace
}  // namespace tandiq

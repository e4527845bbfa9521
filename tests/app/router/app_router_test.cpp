/*
 * Drives a real router with fake sources and checks where it ends up: its location, root page,
 * stack of shell pages and the life of the page holders. A test sets a RedirectState, announces it
 * on a stream and lets posted events run; after that the router has applied the redirect for the
 * new state. Fixture and router share the sources, so the state can change after the router is
 * built. The tests on holders pass a registry of fakes that write to a HolderLog, from which the
 * order of making, loading and closing is read.
 */
#include "app/router/app_router.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/router/fake_page_holders.h"
#include "support/event_loop_helpers.h"

namespace tandiq {
namespace {

using test::HolderLog;

// Sources whose state the test sets and whose changes it announces.
class FakeRouterSources final : public RouterSources {
public:
    RedirectState read() const override { return state; }
    Stream<Unit> changes() const override { return changed.stream(); }
    QCoro::Task<> beforeModePick() override { co_return; }

    // The default state counts as signed out, so a router built on it starts at /sign-in.
    RedirectState state;
    StreamController<Unit> changed = StreamController<Unit>::broadcast();
};

class AppRouterTest : public ::testing::Test {
protected:
    // Without a registry the router gets an empty one: its pages still have names and keys, but no
    // component and no holder.
    std::unique_ptr<AppRouter> makeRouter(std::shared_ptr<PageRegistry> pages = nullptr) {
        return std::make_unique<AppRouter>(sources,
                                           pages ? pages : std::make_shared<PageRegistry>());
    }

    // Changes what the router reads and tells it, as a holder's new state does.
    void change(RedirectState next) {
        // The state has to be set before the announcement, because the event carries only a unit
        // and the router reads the new values from the sources.
        sources->state = next;
        sources->changed.add(unit);
        test::processPostedEvents();
    }

    QStringList shellKeys(const AppRouter& router) const { return router.shellPages()->keys(); }

    std::shared_ptr<FakeRouterSources> sources = std::make_shared<FakeRouterSources>();
};

// No go() is needed: building the router already applies the redirect. /sign-in lies outside the
// shell, so it shows as the root page and the shell's stack stays empty.
TEST_F(AppRouterTest, StartsAtTheRootAndLetsTheRedirectDecide) {
    auto router = makeRouter();
    EXPECT_EQ(router->location(), "/sign-in");
    ASSERT_NE(router->rootPage(), nullptr);
    EXPECT_EQ(router->rootPage()->page(), "SignInPage");
    EXPECT_EQ(router->shellPages()->rowCount(), 0);
}

TEST_F(AppRouterTest, EveryLocationLeadsToSignInWhileTheFormIsBusy) {
    auto router = makeRouter();
    for (const char* location : {"/", "/history", "/mode", "/profile", "/practice/topics"}) {
        router->go(location);
        EXPECT_EQ(router->location(), "/sign-in") << location;
    }
}

TEST_F(AppRouterTest, SignInThenModeThenShellThenSignOut) {
    auto router = makeRouter();
    // The values are signedIn, profileSetup and mode, in that order: an account with no profile
    // step to do and no mode yet.
    change({true, false, std::nullopt});
    EXPECT_EQ(router->location(), "/mode") << "the mode is cleared on every account switch";
    EXPECT_EQ(router->rootPage()->page(), "ModePickerPage");

    change({true, false, AppMode::practice});
    EXPECT_EQ(router->location(), "/mode") << "a mode set while at /mode stays there";
    router->go("/");
    // The target of / depends on the mode: practice sends it on to /practice, while live would
    // leave it at /.
    EXPECT_EQ(router->location(), "/practice");
    EXPECT_EQ(router->rootPage()->page(), AppRouter::kShellPage);
    EXPECT_EQ(shellKeys(*router), QStringList{"/practice"});

    router->go("/history");
    EXPECT_EQ(router->location(), "/history") << "practice mode keeps /history reachable";

    // Being signed out wins over the mode, which is still set here, and leaving the shell empties
    // its stack.
    change({false, false, AppMode::practice});
    EXPECT_EQ(router->location(), "/sign-in");
    EXPECT_EQ(router->shellPages()->rowCount(), 0);
}

TEST_F(AppRouterTest, TheProfileStepComesFirstAndComesBack) {
    auto router = makeRouter();
    // Both the profile step and the mode are open. The profile step is asked for first, and /mode
    // follows only once its flag is cleared.
    change({true, true, std::nullopt});
    EXPECT_EQ(router->location(), "/profile");
    router->go("/history");
    EXPECT_EQ(router->location(), "/profile") << "leaving /profile during setup comes back";
    change({true, false, std::nullopt});
    EXPECT_EQ(router->location(), "/mode");
}

TEST_F(AppRouterTest, UnknownLocationShowsTheErrorPage) {
    auto router = makeRouter();
    change({true, false, AppMode::live});
    // With an account and a mode no redirect applies to /nowhere, so the location reaches the
    // route table, which has no match for it.
    router->go("/nowhere");
    EXPECT_EQ(router->rootPage()->page(), AppRouter::kErrorPage);
    EXPECT_EQ(router->errorReason(), AppRouter::ErrorReason::NotFound);
    EXPECT_EQ(router->errorLocation(), "/nowhere");
    router->go("/history");
    EXPECT_EQ(router->rootPage()->page(), AppRouter::kShellPage);
    EXPECT_EQ(router->errorReason(), AppRouter::ErrorReason::None);
    EXPECT_TRUE(router->errorLocation().isEmpty());
}

TEST_F(AppRouterTest, LocationSignalsOnlyWhenItChanges) {
    auto router = makeRouter();
    change({true, false, AppMode::live});
    router->go("/history");
    QSignalSpy spy(router.get(), &AppRouter::locationChanged);
    // Neither the same location again nor a refresh with an unchanged state may emit. The spy is
    // made after the first go(), so that change isn't counted.
    router->go("/history");
    router->refresh();
    EXPECT_EQ(spy.count(), 0);
    router->go("/history/3");
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(AppRouterTest, HoldersAreMadeWhenShownAndClosedWhenLeft) {
    auto log = std::make_shared<HolderLog>();
    // Five pages have fake holders, but only ProfilePage asks to be made at once; the others wait
    // for the first holder() call on their scope.
    auto router = makeRouter(test::fakePages(log,
                                             {"HistoryPage", "SessionDetailPage", "ProfilePage",
                                              "PracticeHomePage", "PracticeSessionPage"},
                                             {"ProfilePage"}));
    change({true, false, AppMode::live});
    // The sign-in led from /sign-in to /, whose LiveAssistPage has no fake holder, so nothing
    // could be logged.
    EXPECT_TRUE(log->events.empty());

    router->go("/history");
    PageScope* history = router->shellPages()->at(0);
    EXPECT_TRUE(log->events.empty()) << "made when the page first asks";
    ASSERT_NE(history->holder(), nullptr);
    EXPECT_EQ(history->holder()->objectName(), "HistoryPage");
    EXPECT_EQ(log->events, (std::vector<QString>{"make HistoryPage", "load HistoryPage"}));
    history->holder();
    EXPECT_EQ(log->events.size(), 2u) << "one holder per visit";

    router->go("/history/abc");
    EXPECT_EQ(router->shellPages()->at(0), history) << "the page below keeps its holder";
    router->shellPages()->at(1)->holder();
    // The text abc is no whole number, so the page still opens and its id falls back to -1.
    EXPECT_EQ(log->events.back(), "load SessionDetailPage -1");

    router->go("/history");
    test::processPostedEvents();
    EXPECT_EQ(log->events.back(), "close SessionDetailPage");

    router->go("/history/5");
    router->shellPages()->at(1)->holder();
    EXPECT_EQ(log->events.back(), "load SessionDetailPage 5") << "a return makes a new holder";

    log->events.clear();
    router->go("/profile");
    test::processPostedEvents();
    // The old stack, /history below /history/5, closes from the top down, and both closes come
    // before the profile's holder is made.
    EXPECT_EQ(log->events, (std::vector<QString>{"close SessionDetailPage", "close HistoryPage",
                                                 "make ProfilePage", "load ProfilePage"}))
        << "the profile's holder is made at once";

    log->events.clear();
    // This stacks PracticeSessionPage on PracticeHomePage. Only the top scope is asked for its
    // holder, so the home page never gets one, and the query value arrives as the text abc.
    router->go("/practice/session/2?minutes=abc");
    router->shellPages()->top()->holder();
    EXPECT_EQ(log->events.back(), "load PracticeSessionPage 2 abc");

    log->events.clear();
    router->go("/mode");
    test::processPostedEvents();
    EXPECT_EQ(log->events, (std::vector<QString>{"close PracticeSessionPage"}))
        << "leaving the shell closes its pages; the practice home was never read";
}

TEST_F(AppRouterTest, AClosedScopeMakesNoHolder) {
    auto log = std::make_shared<HolderLog>();
    auto router = makeRouter(test::fakePages(log, {"HistoryPage"}));
    change({true, false, AppMode::live});
    router->go("/history");
    // A QPointer becomes null when its object is deleted, so the test can watch the scope outlive
    // go() and vanish later without touching freed memory.
    QPointer<PageScope> scope = router->shellPages()->at(0);
    router->go("/");
    ASSERT_FALSE(scope.isNull()) << "deleted later, after the view let go";
    EXPECT_TRUE(scope->isClosed());
    // The holder was not asked for before the scope closed. Asking now gives null and logs
    // nothing, although HistoryPage has a registration.
    EXPECT_EQ(scope->holder(), nullptr);
    EXPECT_TRUE(log->events.empty());
    ASSERT_TRUE(test::waitUntil([&] { return scope.isNull(); }));
}

TEST_F(AppRouterTest, APageWithoutARegistrationHasNoComponentAndNoHolder) {
    auto router = makeRouter();
    change({true, false, AppMode::live});
    router->go("/history/1");
    // The route table alone decides the stack, so both pages are there even with an empty
    // registry.
    EXPECT_EQ(router->shellPages()->rowCount(), 2);
    EXPECT_TRUE(router->shellPages()->top()->component().isEmpty());
    EXPECT_EQ(router->shellPages()->top()->holder(), nullptr);
}

}  // namespace
}  // namespace tandiq

/*
 * Checks that sign-in, app mode and profile setup are read together as one RedirectState, and that
 * a new state of any of them is announced once. A single test steps the three through an account's
 * course and after each step compares the state read and the number of changes so far.
 */
#include "app/router/holder_router_sources.h"

#include <gtest/gtest.h>

#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "support/stream_recorder.h"
#include "ui_support/fake_sign_in.h"

namespace tandiq {
namespace {

// A successful load that finds nothing. As the test shows, loading with this result turns the
// profile step on.
QCoro::Task<Result<std::optional<QString>>> noResume() {
    co_return std::optional<QString>();
}

TEST(HolderRouterSources, ReadsTheThreeHoldersAndAnnouncesEachNewState) {
    auto backend = std::make_shared<testing::FakeSignIn>();
    auto signIn = testing::FakeSignIn::holderOver(backend);
    auto mode = AppModeCubit::create();
    auto profileSetup = ProfileSetupCubit::create(noResume);
    HolderRouterSources sources(signIn, mode, profileSetup);
    test::StreamRecorder<Unit> changes;
    changes.listenTo(sources.changes());

    // The recorder is not cleared between steps, so changeCount is a running total: a step that
    // announces twice, or not at all, fails here.
    const auto expect = [&](RedirectState want, size_t changeCount, const char* step) {
        test::processPostedEvents();
        const RedirectState read = sources.read();
        EXPECT_EQ(read.signedIn, want.signedIn) << step;
        EXPECT_EQ(read.profileSetup, want.profileSetup) << step;
        EXPECT_EQ(read.mode, want.mode) << step;
        EXPECT_EQ(changes.values.size(), changeCount) << step;
    };
    expect({false, false, std::nullopt}, 0, "at first");
    backend->signIn(AuthUser{QStringLiteral("ann@example.com"), QStringLiteral("user-1"), {}});
    ASSERT_TRUE(test::waitUntil([&] { return !changes.values.empty(); }));
    expect({true, false, std::nullopt}, 1, "signed in");
    test::runTask(profileSetup->load());
    expect({true, true, std::nullopt}, 2, "profile step");
    profileSetup->finish();
    expect({true, false, std::nullopt}, 3, "step done");
    mode->setMode(AppMode::live);
    expect({true, false, AppMode::live}, 4, "mode set");
    test::runTask(signIn->signOut());
    // Signing out changes only signedIn; the mode stays live, since nothing in this test clears
    // it.
    expect({false, false, AppMode::live}, 5, "signed out");
}

}  // namespace
}  // namespace tandiq

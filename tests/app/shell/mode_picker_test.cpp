/*
 * Checks that picking a mode waits for an asynchronous step, then sets the mode and navigates to
 * that mode's home. A real router and mode holder run over a source whose step is held back by a
 * stream, so each test decides when the step ends.
 */
#include "app/shell/mode_picker.h"

#include <gtest/gtest.h>

#include "app/mode/app_mode_cubit.h"
#include "app/mode/qml_app_mode.h"
#include "app/router/app_router.h"
#include "support/event_loop_helpers.h"

namespace tandiq {
namespace {

// Signed in, past the profile step, in the mode holder's mode; the mode
// pick waits for the gate's first event.
class GatedRouterSources final : public RouterSources {
public:
    GatedRouterSources(std::shared_ptr<AppModeCubit> mode, Stream<int> gate)
        : mode_(std::move(mode)), gate_(std::move(gate)) {}

    // The mode is read afresh on each call, so a redirect after the pick sees the new mode.
    RedirectState read() const override { return RedirectState{true, false, mode_->state()}; }
    Stream<Unit> changes() const override { return Stream<Unit>::empty(); }
    // Completes with the first gate event, so a pick stays suspended until a test adds one.
    QCoro::Task<> beforeModePick() override { co_await gate_.first(); }

private:
    std::shared_ptr<AppModeCubit> mode_;
    Stream<int> gate_;
};

class ModePickerTest : public ::testing::Test {
protected:
    ModePickerTest()
        : router(
              std::make_unique<AppRouter>(std::make_shared<GatedRouterSources>(mode, gate.stream()),
                                          std::make_shared<PageRegistry>())) {}

    // `mode` and `gate` must stay declared before `router`: members are initialised in declaration
    // order, and the router's initialiser uses both.
    std::shared_ptr<AppModeCubit> mode = AppModeCubit::create();
    StreamController<int> gate;
    std::unique_ptr<AppRouter> router;
};

TEST_F(ModePickerTest, SetsTheModeAfterTheStepThenGoesHome) {
    ASSERT_EQ(router->location(), "/mode");
    ModePicker picker(mode, router.get());
    picker.pick(qml::AppMode::Practice);
    // Lets queued work run first, so a mode set too early would be noticed.
    test::processPostedEvents();
    EXPECT_EQ(mode->state(), std::nullopt) << "nothing before the step completes";
    gate.add(1);
    ASSERT_TRUE(test::waitUntil([&] { return mode->state() == AppMode::practice; }));
    EXPECT_EQ(router->location(), "/practice");
}

TEST_F(ModePickerTest, LiveGoesToTheRoot) {
    ModePicker picker(mode, router.get());
    picker.pick(qml::AppMode::Live);
    gate.add(1);
    ASSERT_TRUE(test::waitUntil([&] { return mode->state() == AppMode::live; }));
    EXPECT_EQ(router->location(), "/");
}

TEST_F(ModePickerTest, APickerClosedDuringTheStepDoesNothing) {
    {
        ModePicker picker(mode, router.get());
        picker.pick(qml::AppMode::Live);
    }
    // The step ends after the picker is destroyed; the resumed pick must change neither mode nor
    // location.
    gate.add(1);
    test::processPostedEvents();
    EXPECT_EQ(mode->state(), std::nullopt);
    EXPECT_EQ(router->location(), "/mode");
}

}  // namespace
}  // namespace tandiq

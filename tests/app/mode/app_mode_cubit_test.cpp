/*
 * Checks that the app mode starts empty and follows setMode and clear, and that the control for
 * start-up reduces it to practice or not.
 */
#include "app/mode/app_mode_cubit.h"

#include <gtest/gtest.h>

#include "app/mode/startup_controls.h"
#include "support/event_loop_helpers.h"

namespace tandiq {
namespace {

TEST(AppModeCubit, StartsWithoutAModeAndIsSetAndCleared) {
    auto cubit = AppModeCubit::create();
    EXPECT_EQ(cubit->state(), std::nullopt);
    cubit->setMode(AppMode::practice);
    EXPECT_EQ(cubit->state(), AppMode::practice);
    cubit->setMode(AppMode::live);
    EXPECT_EQ(cubit->state(), AppMode::live);
    cubit->clear();
    EXPECT_EQ(cubit->state(), std::nullopt);
}

TEST(AppModeCubit, StartupSeesEveryStateAsPracticeOrNot) {
    auto cubit = AppModeCubit::create();
    AppModeControl control(cubit);
    std::vector<bool> seen;
    auto subscription = control.practiceStates().listen([&](const bool& p) { seen.push_back(p); });
    EXPECT_FALSE(control.isPractice());
    cubit->setMode(AppMode::practice);
    EXPECT_TRUE(control.isPractice());
    control.clear();
    EXPECT_EQ(cubit->state(), std::nullopt);
    cubit->setMode(AppMode::live);
    cubit->clear();
    // The states arrive through the event loop, so the test waits for all four before comparing
    // them.
    ASSERT_TRUE(test::waitUntil([&] { return seen.size() == 4; }));
    // Practice, clear, live and clear give these four values: equal ones in a row are delivered
    // singly, and the state before listening is not among them.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false, false}));
}

}  // namespace
}  // namespace tandiq

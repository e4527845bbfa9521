#include "app/shell/mode_picker.h"

#include <gtest/gtest.h>

#include "app/mode/app_mode_cubit.h"
#include "app/mode/qml_app_mode.h"
#include "app/router/app_router.h"
#include "support/event_loop_helpers.h"

namespace tandiq {
namespace {

QCoro::Task<> waitForGate(Stream<int> gate) {
    co_await gate.first();
}

class ModePickerTest : public ::testing::Test {
protected:
    ModePickerTest() {
        RouterSources sources;
        sources.read = [this] { return RedirectState{true, false, mode->state()}; };
        sources.beforeModePick = [this]() -> QCoro::Task<> { return waitForGate(gate.stream()); };
        router = std::make_unique<AppRouter>(std::move(sources), std::make_shared<PageRegistry>());
    }

    std::shared_ptr<AppModeCubit> mode = AppModeCubit::create();
    StreamController<int> gate;
    std::unique_ptr<AppRouter> router;
};

TEST_F(ModePickerTest, SetsTheModeAfterTheStepThenGoesHome) {
    ASSERT_EQ(router->location(), "/mode");
    ModePicker picker(mode, router.get());
    picker.pick(QmlAppMode::Practice);
    test::processPostedEvents();
    EXPECT_EQ(mode->state(), std::nullopt) << "nothing before the step completes";
    gate.add(1);
    ASSERT_TRUE(test::waitUntil([&] { return mode->state() == AppMode::practice; }));
    EXPECT_EQ(router->location(), "/practice");
}

TEST_F(ModePickerTest, LiveGoesToTheRoot) {
    ModePicker picker(mode, router.get());
    picker.pick(QmlAppMode::Live);
    gate.add(1);
    ASSERT_TRUE(test::waitUntil([&] { return mode->state() == AppMode::live; }));
    EXPECT_EQ(router->location(), "/");
}

TEST_F(ModePickerTest, APickerClosedDuringTheStepDoesNothing) {
    {
        ModePicker picker(mode, router.get());
        picker.pick(QmlAppMode::Live);
    }
    gate.add(1);
    test::processPostedEvents();
    EXPECT_EQ(mode->state(), std::nullopt);
    EXPECT_EQ(router->location(), "/mode");
}

}  // namespace
}  // namespace tandiq

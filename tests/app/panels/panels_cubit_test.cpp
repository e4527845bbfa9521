/*
 * Tests the holder of the two side panels' state, where the setters limit a width, the toggles
 * flip a flag, and every call publishes a state even if nothing changed. It also tests fit(), a
 * static calculation that takes all its inputs as arguments and needs no holder.
 */
#include "app/panels/panels_cubit.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/event_loop_helpers.h"

namespace tandiq {
namespace {

TEST(PanelsCubit, StartsWithTheSidebarOpenAndTheTranscriptCollapsed) {
    auto cubit = PanelsCubit::create();
    // The fields are positional: sidebar collapsed, sidebar width, transcript collapsed,
    // transcript width.
    EXPECT_EQ(cubit->state(), (PanelsState{false, 212, true, 340}));
}

TEST(PanelsCubit, WidthsAreLimited) {
    auto cubit = PanelsCubit::create();
    // One asked width goes to both setters, which have different limits: 160 to 360 for the
    // sidebar and 240 to 640 for the transcript. So 212 is kept by the first and raised to 240 by
    // the second, while 500 is cut to 360 by the first and kept by the second.
    const struct {
        double asked;
        double sidebar;
        double transcript;
    } cases[] = {{100, 160, 240}, {159.5, 160, 240}, {160, 160, 240}, {212, 212, 240},
                 {250, 250, 250}, {360, 360, 360},   {500, 360, 500}, {640, 360, 640},
                 {900, 360, 640}, {-50, 160, 240}};
    for (const auto& c : cases) {
        cubit->setSidebarWidth(c.asked);
        cubit->setTranscriptWidth(c.asked);
        EXPECT_DOUBLE_EQ(cubit->state().sidebarWidth, c.sidebar) << c.asked;
        EXPECT_DOUBLE_EQ(cubit->state().transcriptWidth, c.transcript) << c.asked;
    }
}

TEST(PanelsCubit, TogglingTwiceRestoresAndLeavesTheWidth) {
    auto cubit = PanelsCubit::create();
    cubit->setSidebarWidth(300);
    cubit->toggleSidebar();
    EXPECT_TRUE(cubit->state().sidebarCollapsed);
    EXPECT_DOUBLE_EQ(cubit->state().sidebarWidth, 300);
    cubit->toggleSidebar();
    EXPECT_EQ(cubit->state(), (PanelsState{false, 300, true, 340}));
    cubit->toggleTranscript();
    EXPECT_FALSE(cubit->state().transcriptCollapsed);
    EXPECT_DOUBLE_EQ(cubit->state().transcriptWidth, 340);
    cubit->toggleTranscript();
    EXPECT_TRUE(cubit->state().transcriptCollapsed);
}

TEST(PanelsCubit, EveryOperationPublishesANewState) {
    auto cubit = PanelsCubit::create();
    std::vector<PanelsState> states;
    auto subscription = cubit->stream().listen([&](const PanelsState& s) { states.push_back(s); });
    cubit->setSidebarWidth(212);  // same value
    cubit->setSidebarWidth(500);  // limited to 360
    cubit->setSidebarWidth(600);  // limited to 360 again
    // States reach the listener through the event loop, so the test waits before it compares. The
    // comparison is exact, which makes a missing or an extra state fail.
    ASSERT_TRUE(test::waitUntil([&] { return states.size() >= 3; }));
    test::processPostedEvents();  // a fourth state, had there been one, arrives here
    const std::vector<PanelsState> expected = {
        {false, 212, true, 340}, {false, 360, true, 340}, {false, 360, true, 340}};
    EXPECT_EQ(states, expected);
}

TEST(PanelsCubit, FitKeepsTheReserveUnlessTheMinimumWins) {
    // The width is the desired one, cut to what is left after the reserve, then raised to the
    // minimum. With 900 available and 600 reserved, 360 becomes 300; with 700 available only 100
    // is left, so the minimum of 160 wins and the reserve is not kept.
    const struct {
        double desired, available, reserve, minimum, expected;
    } cases[] = {
        {212, 1280, 600, 160, 212}, {360, 900, 600, 160, 300},  {212, 700, 600, 160, 160},
        {340, 700, 420, 240, 280},  {340, 600, 420, 240, 240},  {360, 1100, 600, 160, 360},
        {100, 1280, 600, 160, 160}, {340, 2000, 420, 240, 340},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(PanelsCubit::fit(c.desired, c.available, c.reserve, c.minimum), c.expected)
            << c.desired << " " << c.available;
    }
}

}  // namespace
}  // namespace tandiq

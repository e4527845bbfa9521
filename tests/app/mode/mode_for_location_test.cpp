/*
 * Checks how a location and the mode held so far lead to the expected mode.
 */
#include "app/mode/mode_for_location.h"

#include <gtest/gtest.h>

namespace tandiq {
namespace {

TEST(ModeForLocation, PracticeUnderPracticeHeldModeUnderProfileLiveElsewhere) {
    // Practice locations give practice even while live is held, and /history gives live even while
    // practice is held. Only /profile follows the held mode, with live as the fallback when there
    // is none.
    const struct {
        const char* location;
        std::optional<AppMode> held;
        AppMode expected;
    } cases[] = {
        {"/practice", std::nullopt, AppMode::practice},
        {"/practice/history/3", AppMode::live, AppMode::practice},
        {"/practice/session/1", AppMode::live, AppMode::practice},
        {"/profile", AppMode::practice, AppMode::practice},
        {"/profile", AppMode::live, AppMode::live},
        {"/profile", std::nullopt, AppMode::live},
        {"/history", AppMode::practice, AppMode::live},
        {"/history/4", AppMode::practice, AppMode::live},
        {"/", AppMode::practice, AppMode::live},
        {"/mode", std::nullopt, AppMode::live},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modeForLocation(c.location, c.held), c.expected) << c.location;
    }
}

}  // namespace
}  // namespace tandiq

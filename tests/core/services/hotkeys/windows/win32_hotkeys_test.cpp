/*
 * Registers real system hotkeys through Win32Hotkeys and checks the way from a function key to its
 * id, and from a WM_HOTKEY message back to the key. The registrations are system-wide, so F7 to
 * F10 must be free on the machine when the test runs.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "win32_hotkeys.h"

namespace tandiq {
namespace {

TEST(Win32HotkeysTest, RegistersF7ToF10AndMapsTheirMessagesBack) {
    Win32Hotkeys hotkeys;
    std::vector<int> ids;
    for (int key = 7; key <= 10; ++key) {
        const std::optional<int> id = hotkeys.registerFunctionKey(key);
        ASSERT_TRUE(id) << "F" << key << ": error " << GetLastError();
        // Filled in key order, so ids[0] is F7 and ids[2] is F9.
        ids.push_back(*id);
    }
    // The key is held now: a second registration of it is refused.
    Win32Hotkeys other;
    EXPECT_FALSE(other.registerFunctionKey(9));

    // A WM_HOTKEY in the thread's queue names one of ours.
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), Win32Hotkeys::kHotkeyMessage,
                                   static_cast<WPARAM>(ids[2]), 0));
    MSG message;
    ASSERT_GT(GetMessageW(&message, nullptr, 0, 0), 0);
    ASSERT_EQ(message.message, Win32Hotkeys::kHotkeyMessage);
    EXPECT_EQ(hotkeys.functionKeyOf(message.wParam), std::optional<int>(9));
    EXPECT_EQ(hotkeys.functionKeyOf(999), std::nullopt);

    hotkeys.unregisterAll();
    EXPECT_EQ(hotkeys.functionKeyOf(static_cast<unsigned long long>(ids[0])), std::nullopt);
    // The other object gets F9 now because unregisterAll gave it back to the system.
    EXPECT_TRUE(other.registerFunctionKey(9));
}

TEST(Win32HotkeysTest, RefusesKeysThatAreNoFunctionKeys) {
    Win32Hotkeys hotkeys;
    // 0 and 25 lie just outside F1 to F24, the function keys Windows knows.
    EXPECT_FALSE(hotkeys.registerFunctionKey(0));
    EXPECT_FALSE(hotkeys.registerFunctionKey(25));
}

}  // namespace
}  // namespace tandiq

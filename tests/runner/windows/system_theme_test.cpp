/*
 * Checks that the registry setting for light or dark apps is read and passed on to a window's
 * title bar. The tests write the setting under the current user's key, and recordAttribute takes
 * the place of the system call, leaving its arguments in the shared lastCall. The fixture resets
 * that record before each test and deletes the registry value before and after, so each test
 * starts with no setting. The last test uses the real call on a real window.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

#include "runner/windows/system_theme.h"

namespace tandiq::runner {
namespace {

constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

struct AttributeCall {
    int calls = 0;
    HWND window = nullptr;
    DWORD attribute = 0;
    // Neither TRUE nor FALSE, so a value that was never recorded cannot pass for either.
    BOOL value = -1;
    DWORD size = 0;
};
AttributeCall lastCall;

HRESULT WINAPI recordAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
    ++lastCall.calls;
    lastCall.window = window;
    lastCall.attribute = attribute;
    // Reads the value during the call, because the pointer refers to the caller's own variable.
    lastCall.value = *static_cast<const BOOL*>(value);
    lastCall.size = size;
    return S_OK;
}

class SystemThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        lastCall = {};
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme");
    }
    void TearDown() override { RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme"); }

    static void setLightTheme(DWORD value) {
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", REG_DWORD, &value,
                                  sizeof(value)),
                  ERROR_SUCCESS);
    }
};

TEST_F(SystemThemeTest, DarkAppsGetADarkTitleBarAndLightAppsALightOne) {
    // Not a real window: the handle is only recorded and compared.
    const HWND window = reinterpret_cast<HWND>(0x1234);
    setLightTheme(0);
    EXPECT_EQ(ReadAppsUseLightTheme(), std::optional<bool>(false));
    EXPECT_TRUE(ApplySystemTheme(window, &recordAttribute));
    EXPECT_EQ(lastCall.window, window);
    EXPECT_EQ(lastCall.attribute, 20u);
    // The sense is reversed on the way: light theme 0 asks for dark TRUE, and 1 for FALSE.
    EXPECT_EQ(lastCall.value, TRUE);
    EXPECT_EQ(lastCall.size, 4u);

    setLightTheme(1);
    EXPECT_TRUE(ApplySystemTheme(window, &recordAttribute));
    EXPECT_EQ(lastCall.value, FALSE);
    EXPECT_EQ(lastCall.calls, 2);
}

TEST_F(SystemThemeTest, AnUnreadableSettingChangesNothing) {
    EXPECT_EQ(ReadAppsUseLightTheme(), std::nullopt);
    EXPECT_FALSE(ApplySystemTheme(reinterpret_cast<HWND>(0x1234), &recordAttribute));
    EXPECT_EQ(lastCall.calls, 0);

    // A value of the wrong type is as unreadable as a missing one.
    const wchar_t text[] = L"0";
    // The text and its terminator take 4 bytes, as many as a DWORD, so only the type tells the two
    // apart.
    ASSERT_EQ(
        RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", REG_SZ, text, sizeof(text)),
        ERROR_SUCCESS);
    EXPECT_EQ(ReadAppsUseLightTheme(), std::nullopt);
}

TEST_F(SystemThemeTest, TheRealDesktopWindowManagerCallReachesARealWindow) {
    setLightTheme(0);
    const HWND window = CreateWindowExW(0, L"STATIC", L"Tandiq AI", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                        100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    // Wine's window manager may or may not honour the attribute; the call must
    // be made with the window and must not fail in a way that ends the program.
    (void)ApplySystemTheme(window);
    DestroyWindow(window);
}

}  // namespace
}  // namespace tandiq::runner

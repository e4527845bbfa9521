/*
 * Reads the user's app theme from the registry and passes its inverse to the window manager,
 * because the stored value says "light" and the attribute says "dark".
 */
#include "runner/windows/system_theme.h"

#include <dwmapi.h>

namespace tandiq::runner {
namespace {

constexpr wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
// Older SDK headers lack the name; the value is fixed by Windows.
constexpr DWORD kUseImmersiveDarkMode = 20;

}  // namespace

std::optional<bool> ReadAppsUseLightTheme() {
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The type filter makes a value that is not a DWORD fail, so it counts as unreadable.
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD,
                     nullptr, &value, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value != 0;
}

bool ApplySystemTheme(HWND window, SetWindowAttributeFunction setAttribute) {
    const std::optional<bool> light = ReadAppsUseLightTheme();
    if (!light) {
        return false;
    }
    // The attribute takes a 4-byte BOOL, so a C++ bool would have the wrong size.
    const BOOL dark = *light ? FALSE : TRUE;
    const SetWindowAttributeFunction set = setAttribute ? setAttribute : &DwmSetWindowAttribute;
    return SUCCEEDED(set(window, kUseImmersiveDarkMode, &dark, sizeof(dark)));
}

}  // namespace tandiq::runner

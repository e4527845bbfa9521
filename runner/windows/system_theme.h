#pragma once

#include <windows.h>

#include <optional>

namespace tandiq::runner {

// The user's "AppsUseLightTheme" setting; none when it cannot be read.
std::optional<bool> ReadAppsUseLightTheme();

// Sets a window attribute, as DwmSetWindowAttribute does; replaceable in tests.
using SetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// A dark title bar when the user's apps use the dark theme, a light one when
// they use the light theme; an unreadable setting changes nothing. Returns
// whether the attribute was set.
bool ApplySystemTheme(HWND window, SetWindowAttributeFunction setAttribute = nullptr);

}  // namespace tandiq::runner

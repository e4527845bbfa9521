#pragma once

#include <QRgb>

namespace tandiq::palette {

// The theme's colours that C++ painters draw with, as AppTheme.qml has them
// (the theme is the one place colours are written; these mirror it).
constexpr QRgb kBackdrop = 0xFF0A1024;  // AppTheme.backdrop
constexpr QRgb kSurface = 0xFF161E39;   // AppTheme.surface
constexpr QRgb kAccent = 0xFFFFB547;    // AppTheme.accent
constexpr QRgb kCardGradientTop = 0xFF26305A;
constexpr QRgb kCardShadow = 0x66000000;
// The two glows of the room behind the pages: blue above right, violet
// below left.
constexpr QRgb kRoomGlowBlue = 0x403B5BDB;
constexpr QRgb kRoomGlowViolet = 0x2E6E5BFF;

}  // namespace tandiq::palette

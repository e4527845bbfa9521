#pragma once

namespace tandiq {

// The window's size class by its width in logical pixels.
enum class SizeClass { compact, medium, expanded };

// compact below 600, medium from 600 up to and including 1024, expanded above.
SizeClass sizeClassFor(double windowWidth);

// True when the window's width or height is below 600 logical pixels; screens
// shrink type, spacing and the on-air light then.
bool isTightScreen(double windowWidth, double windowHeight);

}  // namespace tandiq

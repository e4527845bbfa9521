/*
 * Sorts window sizes by fixed limits.
 */
#include "core/ui/responsive/size_class.h"

namespace tandiq {

SizeClass sizeClassFor(double windowWidth) {
    if (windowWidth < 600) {
        return SizeClass::compact;
    }
    // Widths below 600 have already returned: 600 and 1024 are medium, 1024.5 expanded.
    if (windowWidth <= 1024) {
        return SizeClass::medium;
    }
    return SizeClass::expanded;
}

bool isTightScreen(double windowWidth, double windowHeight) {
    return windowWidth < 600 || windowHeight < 600;
}

}  // namespace tandiq

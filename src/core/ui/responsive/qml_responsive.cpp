/*
 * Forwards QML's questions about the window's size to the free functions, turning their enum into
 * the one QML sees.
 */
#include "core/ui/responsive/qml_responsive.h"

#include "core/ui/responsive/size_class.h"

namespace tandiq {

int QmlResponsive::sizeClassFor(double windowWidth) const {
    // The namespace is needed: the bare name would find this member and recurse.
    switch (tandiq::sizeClassFor(windowWidth)) {
        case tandiq::SizeClass::compact:
            return Compact;
        case tandiq::SizeClass::medium:
            return Medium;
        case tandiq::SizeClass::expanded:
            return Expanded;
    }
    return Compact;
}

bool QmlResponsive::isTightScreen(double windowWidth, double windowHeight) const {
    return tandiq::isTightScreen(windowWidth, windowHeight);
}

}  // namespace tandiq

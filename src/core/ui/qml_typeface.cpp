/*
 * Hands a QML call on to registerTypeface, keeping no state itself.
 */
#include "core/ui/qml_typeface.h"

#include "core/ui/visual_kit.h"

namespace tandiq {

void QmlTypeface::ensureRegistered() const {
    registerTypeface();
}

}  // namespace tandiq

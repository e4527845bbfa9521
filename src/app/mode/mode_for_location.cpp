/*
 * Chooses by plain prefix, so "/practice/7" and "/practices" both give practice, whatever mode is
 * held.
 */
#include "app/mode/mode_for_location.h"

namespace tandiq {

AppMode modeForLocation(const QString& location, std::optional<AppMode> mode) {
    if (location.startsWith(QStringLiteral("/practice"))) {
        return AppMode::practice;
    }
    if (location.startsWith(QStringLiteral("/profile"))) {
        return mode.value_or(AppMode::live);
    }
    return AppMode::live;
}

}  // namespace tandiq

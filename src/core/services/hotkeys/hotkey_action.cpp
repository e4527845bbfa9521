/*
 * Derives each hotkey's key number and label from its position in the enum, so reordering the
 * values moves the keys.
 */
#include "core/services/hotkeys/hotkey_action.h"

namespace tandiq {

int hotkeyFunctionKey(HotkeyAction action) {
    // toggleWindow has the value 3, so 7 + 3 = 10 and its label is F10.
    return 7 + static_cast<int>(action);
}

QString hotkeyLabel(HotkeyAction action) {
    return QStringLiteral("F%1").arg(hotkeyFunctionKey(action));
}

QString toString(HotkeyAction action) {
    switch (action) {
        case HotkeyAction::toggleListening:
            return QStringLiteral("HotkeyAction.toggleListening");
        case HotkeyAction::answerLatest:
            return QStringLiteral("HotkeyAction.answerLatest");
        case HotkeyAction::reanswer:
            return QStringLiteral("HotkeyAction.reanswer");
        case HotkeyAction::toggleWindow:
            return QStringLiteral("HotkeyAction.toggleWindow");
    }
    // Only a value outside the enumerators gets here.
    return QString();
}

}  // namespace tandiq

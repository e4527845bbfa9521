#pragma once

#include <array>

#include <QString>

namespace tandiq {

// The global hotkeys, in declared order; each is bound to the function key of
// its label, without modifiers.
enum class HotkeyAction { toggleListening, answerLatest, reanswer, toggleWindow };

inline constexpr std::array<HotkeyAction, 4> kHotkeyActions = {
    HotkeyAction::toggleListening, HotkeyAction::answerLatest, HotkeyAction::reanswer,
    HotkeyAction::toggleWindow};

// "F7", "F8", "F9", "F10": the label shown to the user, also the key's name.
QString hotkeyLabel(HotkeyAction action);

// The function key's number: 7 to 10.
int hotkeyFunctionKey(HotkeyAction action);

// "HotkeyAction." followed by the value's name.
QString toString(HotkeyAction action);

}  // namespace tandiq

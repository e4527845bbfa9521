#pragma once

#include <QString>

#include "core/async/stream.h"
#include "core/services/hotkeys/hotkey_action.h"

namespace tandiq {

// The system-wide hotkeys F7 to F10.
class HotkeyService {
public:
    virtual ~HotkeyService() = default;
    // A broadcast stream, one event per key press, to any number of
    // listeners; its first listener registers the keys, once.
    virtual Stream<HotkeyAction> actions() = 0;
    // Why the keys could not be registered (e.g. a desktop without global
    // key grabs); empty while nothing failed.
    virtual QString unavailableReason() const = 0;
};

}  // namespace tandiq

#pragma once

#include "core/di/service_locator.h"
#include "core/services/hotkeys/global_hotkey_platform.h"
#include "core/services/secret_store/secret_cipher.h"
#include "engine/channel/binary_messenger.h"

class QWindow;

namespace tandiq {

// The builders of the services whose implementation depends on the platform.
// The application passes the real ones; the whole-graph test passes fakes.
struct PlatformServicesModule {
    ServiceLocator::Builder<SecretCipher> secretCipher;
    // The engine's messenger, over which the plug-in's channel runs; none
    // leaves the plug-in's services unregistered.
    ServiceLocator::Builder<channel::BinaryMessenger> channelMessenger = {};
    // The desktop's global keys: the platform's (X11 key grabs,
    // RegisterHotKey) unless told otherwise.
    ServiceLocator::Builder<GlobalHotkeyPlatform> hotkeyPlatform = {};
    // The application's main window (null before it exists): the first
    // top-level window unless told otherwise.
    std::function<QWindow*()> mainWindow = {};
};

}  // namespace tandiq

#pragma once

#include "app/di/service_locator.h"
#include "core/services/secret_store/secret_cipher.h"
#include "engine/channel/binary_messenger.h"

namespace tandiq {

// The builders of the services whose implementation depends on the platform.
// The application passes the real ones; the whole-graph test passes fakes.
// The listening guard, hotkeys and answer window join as they are built.
struct PlatformServicesModule {
    ServiceLocator::Builder<SecretCipher> secretCipher;
    // The engine's messenger, over which the plug-in's channel runs; none
    // leaves the plug-in's services unregistered.
    ServiceLocator::Builder<channel::BinaryMessenger> channelMessenger;
};

}  // namespace tandiq

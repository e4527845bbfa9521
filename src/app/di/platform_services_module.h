#pragma once

#include "core/di/service_locator.h"
#include "core/services/secret_store/secret_cipher.h"

namespace tandiq {

// The builders of the services whose implementation depends on the platform.
// The application passes the real ones; the whole-graph test passes fakes.
// The listening guard, hotkeys and answer window join as they are built.
struct PlatformServicesModule {
    ServiceLocator::Builder<SecretCipher> secretCipher;
};

}  // namespace tandiq

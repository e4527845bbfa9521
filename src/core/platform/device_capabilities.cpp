#include "core/platform/device_capabilities.h"

namespace tandiq {

DeviceCapabilities DeviceCapabilities::current() {
    // The program runs on desktops only (Windows, and Linux for development).
    return DeviceCapabilities{
        .isDesktop = true,
        .canCaptureSystemAudio = true,
        .canRegisterGlobalHotkeys = true,
        .canShowAnswerWindow = true,
        .speechModelMemoryLimitMb = std::nullopt,
        .isMobile = false,
        .needsCloudTranscription = false,
    };
}

}  // namespace tandiq

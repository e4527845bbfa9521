#pragma once

#include <optional>

namespace tandiq {

// What the platform offers. Made once at start-up and shared; on the desktop
// every consumer takes its desktop choice, so no behaviour depends yet on
// telling the fields apart.
struct DeviceCapabilities {
    const bool isDesktop;
    const bool canCaptureSystemAudio;
    const bool canRegisterGlobalHotkeys;
    const bool canShowAnswerWindow;
    // A cap on the memory the on-device speech models may take; none on the desktop.
    const std::optional<int> speechModelMemoryLimitMb;
    const bool isMobile;
    const bool needsCloudTranscription;

    static DeviceCapabilities current();

    bool operator==(const DeviceCapabilities&) const = default;
};

}  // namespace tandiq

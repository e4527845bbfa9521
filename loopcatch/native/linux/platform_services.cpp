/*
 * Supplies the Linux services: PulseAudio capture and espeak-ng speech. Both are factories, so
 * building the services opens no device and starts no engine.
 */
#include "loopcatch/native/common/platform_services.h"

#include "loopcatch/native/linux/espeak_voice.h"
#include "loopcatch/native/linux/pulse_capture_device.h"

namespace loopcatch {

PlatformServices platformServices() {
    PlatformServices services;
    services.capture.create_device = [](CaptureSource source) {
        return std::make_unique<PulseCaptureDevice>(source);
    };
    services.create_voice = [] { return EspeakVoice::Create(); };
    return services;
}

}  // namespace loopcatch

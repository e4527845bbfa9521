/*
 * Supplies the Windows factories, WASAPI for capture and SAPI for speech; a capture device is
 * returned unopened, so its failures appear only when it is opened.
 */
#include "loopcatch/native/common/platform_services.h"

#include "loopcatch/native/windows/sapi_voice.h"
#include "loopcatch/native/windows/wasapi_capture_device.h"

namespace loopcatch {

PlatformServices platformServices() {
    PlatformServices services;
    services.capture.create_device = [](CaptureSource source) {
        return std::make_unique<WasapiCaptureDevice>(source, systemComFunctions());
    };
    services.create_voice = [] { return SapiVoice::Create(systemComFunctions()); };
    return services;
}

}  // namespace loopcatch

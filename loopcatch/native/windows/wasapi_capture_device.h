#pragma once

#include <audioclient.h>
#include <mmdeviceapi.h>

#include <string>

#include "loopcatch/native/common/capture_device.h"
#include "loopcatch/native/windows/com_functions.h"
#include "loopcatch/native/windows/com_ref.h"

namespace loopcatch {

// A shared-mode WASAPI capture stream, converted by the system to 16 kHz mono
// 16-bit: loopback of the default render endpoint (console role) for the
// system source, the default capture endpoint of the communications role for
// the microphone. Lives in the multithreaded apartment of its capture thread.
class WasapiCaptureDevice final : public CaptureDevice {
public:
    // Automatic PCM conversion with default-quality sample-rate conversion;
    // the system source adds loopback.
    static constexpr DWORD kMicrophoneStreamFlags = 0x88000000;
    static constexpr DWORD kSystemStreamFlags = 0x88020000;
    // One second, in units of 100 ns.
    static constexpr REFERENCE_TIME kBufferDuration = 10'000'000;

    WasapiCaptureDevice(CaptureSource source, ComFunctions com);
    ~WasapiCaptureDevice() override;

    WasapiCaptureDevice(const WasapiCaptureDevice&) = delete;
    WasapiCaptureDevice& operator=(const WasapiCaptureDevice&) = delete;

    std::string Open() override;
    bool Drain(PacketSink& sink) override;
    void Stop() override;

    // The format handed to the audio client, never the device's mix format.
    static WAVEFORMATEX requestedFormat();

private:
    const CaptureSource source_;
    const ComFunctions com_;
    bool joined_apartment_ = false;
    ComRef<IMMDeviceEnumerator> enumerator_;
    ComRef<IMMDevice> endpoint_;
    ComRef<IAudioClient> client_;
    ComRef<IAudioCaptureClient> capture_client_;
};

}  // namespace loopcatch

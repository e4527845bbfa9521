#pragma once

#include <pulse/pulseaudio.h>

#include <cstdint>
#include <string>

#include "loopcatch/native/common/capture_device.h"
#include "loopcatch/native/common/result_code.h"

namespace loopcatch {

// A capture stream from the PulseAudio server (also PipeWire's pulse server)
// with a threaded main loop: the system source records the monitor of the
// default sink, the microphone source the default source, which is refused
// when missing or when it is itself a monitor. The server converts to 16 kHz
// mono s16le. The capture thread polls the stream with peek/drop under the
// main loop's lock, as the Windows backend polls its capture client.
class PulseCaptureDevice final : public CaptureDevice {
public:
    explicit PulseCaptureDevice(CaptureSource source);
    ~PulseCaptureDevice() override;

    PulseCaptureDevice(const PulseCaptureDevice&) = delete;
    PulseCaptureDevice& operator=(const PulseCaptureDevice&) = delete;

    std::string open() override;
    bool drain(PacketSink& sink) override;
    void stop() override;

private:
    // One method per step of opening; each runs with the main loop locked.
    ResultCode startMainLoop();
    ResultCode connectContext();
    ResultCode findDefaultEndpoint();
    ResultCode findMonitorOfDefaultSink(const std::string& sinkName);
    ResultCode checkMicrophoneSource(const std::string& sourceName);
    ResultCode createStream();
    ResultCode connectStream();
    ResultCode startStream();

    // Waits for an operation on the main loop; false when it did not complete.
    bool waitFor(pa_operation* operation);
    ResultCode contextFailure() const;

    static void signalMainLoop(void* device);

    const CaptureSource source_;
    pa_threaded_mainloop* mainLoop_ = nullptr;
    bool mainLoopRunning_ = false;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::string sourceName_;

    // Filled by the main loop's callbacks while the capture thread waits.
    std::string defaultSinkName_;
    std::string defaultSourceName_;
    bool infoFound_ = false;
    bool sourceIsMonitor_ = false;
    bool operationSucceeded_ = false;
};

}  // namespace loopcatch

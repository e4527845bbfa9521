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

    std::string Open() override;
    bool Drain(PacketSink& sink) override;
    void Stop() override;

private:
    // One method per step of opening; each runs with the main loop locked.
    ResultCode StartMainLoop();
    ResultCode ConnectContext();
    ResultCode FindDefaultEndpoint();
    ResultCode FindMonitorOfDefaultSink(const std::string& sinkName);
    ResultCode CheckMicrophoneSource(const std::string& sourceName);
    ResultCode CreateStream();
    ResultCode ConnectStream();
    ResultCode StartStream();

    // Waits for an operation on the main loop; false when it did not complete.
    bool WaitFor(pa_operation* operation);
    ResultCode ContextFailure() const;

    static void SignalMainLoop(void* device);

    const CaptureSource source_;
    pa_threaded_mainloop* main_loop_ = nullptr;
    bool main_loop_running_ = false;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::string source_name_;

    // Filled by the main loop's callbacks while the capture thread waits.
    std::string default_sink_name_;
    std::string default_source_name_;
    bool info_found_ = false;
    bool source_is_monitor_ = false;
    bool operation_succeeded_ = false;
};

}  // namespace loopcatch

#include "loopcatch/native/linux/pulse_capture_device.h"

#include "loopcatch/native/common/capture_steps.h"
#include "loopcatch/native/common/failure_text.h"
#include "loopcatch/native/common/pcm_format.h"

namespace loopcatch {

namespace {

constexpr pa_sample_spec kCaptureFormat{PA_SAMPLE_S16LE, kSampleRate, 1};

// The same buffering as the Windows stream: the server keeps up to one second
// for us and hands it over in 10 ms fragments.
constexpr pa_usec_t kBufferDuration = 1'000'000;
constexpr pa_usec_t kFragmentDuration = 10'000;

class MainLoopLock {
public:
    explicit MainLoopLock(pa_threaded_mainloop* mainLoop) : mainLoop_(mainLoop) {
        pa_threaded_mainloop_lock(mainLoop_);
    }
    ~MainLoopLock() { pa_threaded_mainloop_unlock(mainLoop_); }
    MainLoopLock(const MainLoopLock&) = delete;
    MainLoopLock& operator=(const MainLoopLock&) = delete;

private:
    pa_threaded_mainloop* mainLoop_;
};

std::string copyOrEmpty(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

}  // namespace

PulseCaptureDevice::PulseCaptureDevice(CaptureSource source) : source_(source) {}

PulseCaptureDevice::~PulseCaptureDevice() {
    if (mainLoop_ == nullptr) {
        return;
    }
    {
        const MainLoopLock lock(mainLoop_);
        if (stream_ != nullptr) {
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
            stream_ = nullptr;
        }
        if (context_ != nullptr) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
    }
    if (mainLoopRunning_) {
        pa_threaded_mainloop_stop(mainLoop_);
    }
    pa_threaded_mainloop_free(mainLoop_);
}

std::string PulseCaptureDevice::open() {
    ResultCode code = startMainLoop();
    if (isFailure(code)) {
        return failureText(steps::kJoinApartment, code);
    }
    const MainLoopLock lock(mainLoop_);
    if (code = connectContext(); isFailure(code)) {
        return failureText(steps::kCreateEnumerator, code);
    }
    if (code = findDefaultEndpoint(); isFailure(code)) {
        return failureText(steps::kDefaultEndpoint, code);
    }
    if (code = createStream(); isFailure(code)) {
        return failureText(steps::kActivateClient, code);
    }
    if (code = connectStream(); isFailure(code)) {
        return failureText(steps::kInitializeClient, code);
    }
    // The step "GetService IAudioCaptureClient" has no counterpart here: a
    // PulseAudio record stream is read through the stream itself.
    if (code = startStream(); isFailure(code)) {
        return failureText(steps::kStartClient, code);
    }
    return {};
}

ResultCode PulseCaptureDevice::startMainLoop() {
    mainLoop_ = pa_threaded_mainloop_new();
    if (mainLoop_ == nullptr) {
        return kOutOfMemory;
    }
    if (pa_threaded_mainloop_start(mainLoop_) < 0) {
        return pulseAudioFailure(PA_ERR_INTERNAL);
    }
    mainLoopRunning_ = true;
    return 0;
}

ResultCode PulseCaptureDevice::connectContext() {
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainLoop_), "Tandiq");
    if (context_ == nullptr) {
        return kOutOfMemory;
    }
    pa_context_set_state_callback(
        context_, [](pa_context*, void* device) { signalMainLoop(device); }, this);
    // Never start a sound server as a side effect of capturing.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return contextFailure();
    }
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) {
            return 0;
        }
        if (!PA_CONTEXT_IS_GOOD(state)) {
            return contextFailure();
        }
        pa_threaded_mainloop_wait(mainLoop_);
    }
}

ResultCode PulseCaptureDevice::findDefaultEndpoint() {
    auto onServerInfo = [](pa_context*, const pa_server_info* info, void* userData) {
        auto* device = static_cast<PulseCaptureDevice*>(userData);
        if (info != nullptr) {
            device->defaultSinkName_ = copyOrEmpty(info->default_sink_name);
            device->defaultSourceName_ = copyOrEmpty(info->default_source_name);
        }
        signalMainLoop(device);
    };
    if (!waitFor(pa_context_get_server_info(context_, onServerInfo, this))) {
        return contextFailure();
    }
    return source_ == CaptureSource::System ? findMonitorOfDefaultSink(defaultSinkName_)
                                            : checkMicrophoneSource(defaultSourceName_);
}

ResultCode PulseCaptureDevice::findMonitorOfDefaultSink(const std::string& sinkName) {
    if (sinkName.empty()) {
        return kElementNotFound;
    }
    infoFound_ = false;
    auto onSinkInfo = [](pa_context*, const pa_sink_info* info, int, void* userData) {
        auto* device = static_cast<PulseCaptureDevice*>(userData);
        if (info != nullptr) {
            device->infoFound_ = true;
            device->sourceName_ = copyOrEmpty(info->monitor_source_name);
        }
        signalMainLoop(device);
    };
    const bool completed =
        waitFor(pa_context_get_sink_info_by_name(context_, sinkName.c_str(), onSinkInfo, this));
    if (!completed && pa_context_errno(context_) != PA_ERR_NOENTITY) {
        return contextFailure();
    }
    return infoFound_ && !sourceName_.empty() ? 0 : kElementNotFound;
}

ResultCode PulseCaptureDevice::checkMicrophoneSource(const std::string& sourceName) {
    if (sourceName.empty()) {
        return kElementNotFound;
    }
    infoFound_ = false;
    auto onSourceInfo = [](pa_context*, const pa_source_info* info, int, void* userData) {
        auto* device = static_cast<PulseCaptureDevice*>(userData);
        if (info != nullptr) {
            device->infoFound_ = true;
            device->sourceIsMonitor_ = info->monitor_of_sink != PA_INVALID_INDEX;
        }
        signalMainLoop(device);
    };
    const bool completed = waitFor(
        pa_context_get_source_info_by_name(context_, sourceName.c_str(), onSourceInfo, this));
    if (!completed && pa_context_errno(context_) != PA_ERR_NOENTITY) {
        return contextFailure();
    }
    // Without a microphone the server names the monitor of the default sink as
    // its default source; recording that would capture the system's own output.
    if (!infoFound_ || sourceIsMonitor_) {
        return kElementNotFound;
    }
    sourceName_ = sourceName;
    return 0;
}

ResultCode PulseCaptureDevice::createStream() {
    const char* name =
        source_ == CaptureSource::System ? "Tandiq system audio" : "Tandiq microphone";
    stream_ = pa_stream_new(context_, name, &kCaptureFormat, nullptr);
    if (stream_ == nullptr) {
        return contextFailure();
    }
    pa_stream_set_state_callback(
        stream_, [](pa_stream*, void* device) { signalMainLoop(device); }, this);
    return 0;
}

ResultCode PulseCaptureDevice::connectStream() {
    pa_buffer_attr buffering{};
    buffering.maxlength = static_cast<uint32_t>(pa_usec_to_bytes(kBufferDuration, &kCaptureFormat));
    buffering.fragsize =
        static_cast<uint32_t>(pa_usec_to_bytes(kFragmentDuration, &kCaptureFormat));
    buffering.tlength = static_cast<uint32_t>(-1);
    buffering.prebuf = static_cast<uint32_t>(-1);
    buffering.minreq = static_cast<uint32_t>(-1);
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_record(stream_, sourceName_.c_str(), &buffering, flags) < 0) {
        return contextFailure();
    }
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        if (state == PA_STREAM_READY) {
            return 0;
        }
        if (!PA_STREAM_IS_GOOD(state)) {
            return contextFailure();
        }
        pa_threaded_mainloop_wait(mainLoop_);
    }
}

ResultCode PulseCaptureDevice::startStream() {
    operationSucceeded_ = false;
    auto onCorked = [](pa_stream*, int success, void* userData) {
        auto* device = static_cast<PulseCaptureDevice*>(userData);
        device->operationSucceeded_ = success != 0;
        signalMainLoop(device);
    };
    if (!waitFor(pa_stream_cork(stream_, 0, onCorked, this)) || !operationSucceeded_) {
        return contextFailure();
    }
    return 0;
}

bool PulseCaptureDevice::drain(PacketSink& sink) {
    const MainLoopLock lock(mainLoop_);
    bool delivered = false;
    for (;;) {
        const size_t readable = pa_stream_readable_size(stream_);
        if (readable == 0 || readable == static_cast<size_t>(-1)) {
            break;
        }
        const void* data = nullptr;
        size_t length = 0;
        if (pa_stream_peek(stream_, &data, &length) < 0 || length == 0) {
            break;
        }
        // A hole (no data but a length) is dropped: the gap rule fills time.
        if (data != nullptr) {
            sink.appendPacket({static_cast<const std::uint8_t*>(data), length});
            delivered = true;
        }
        pa_stream_drop(stream_);
    }
    return delivered;
}

void PulseCaptureDevice::stop() {
    const MainLoopLock lock(mainLoop_);
    if (pa_operation* operation = pa_stream_cork(stream_, 1, nullptr, nullptr)) {
        pa_operation_unref(operation);
    }
}

bool PulseCaptureDevice::waitFor(pa_operation* operation) {
    if (operation == nullptr) {
        return false;
    }
    pa_operation_state_t state;
    while ((state = pa_operation_get_state(operation)) == PA_OPERATION_RUNNING) {
        pa_threaded_mainloop_wait(mainLoop_);
    }
    pa_operation_unref(operation);
    return state == PA_OPERATION_DONE;
}

ResultCode PulseCaptureDevice::contextFailure() const {
    const int error = pa_context_errno(context_);
    return pulseAudioFailure(error == PA_OK ? PA_ERR_UNKNOWN : error);
}

void PulseCaptureDevice::signalMainLoop(void* device) {
    pa_threaded_mainloop_signal(static_cast<PulseCaptureDevice*>(device)->mainLoop_, 0);
}

}  // namespace loopcatch

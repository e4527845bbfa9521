/*
 * Records from a PulseAudio source through the asynchronous client API, made to look synchronous.
 * Open() starts a threaded main loop, connects a context, finds the source to record, then
 * creates, connects and uncorks a stream. Each request is followed by a wait on the main loop, and
 * callbacks on the loop's thread store results in the device's fields and signal the waiter. The
 * main loop's lock guards those fields and the PulseAudio objects. After Open() succeeds, Drain()
 * takes what has arrived, Stop() pauses the stream, and the destructor tears everything down.
 */
#include "loopcatch/native/linux/pulse_capture_device.h"

#include "loopcatch/native/common/capture_steps.h"
#include "loopcatch/native/common/failure_text.h"
#include "loopcatch/native/common/pcm_format.h"
#include "loopcatch/native/linux/pulse_functions.h"

namespace loopcatch {

namespace {

constexpr pa_sample_spec kCaptureFormat{PA_SAMPLE_S16LE, kSampleRate, 1};

// The same buffering as the Windows stream: the server keeps up to one second
// for us and hands it over in 10 ms fragments.
constexpr pa_usec_t kBufferDuration = 1'000'000;
constexpr pa_usec_t kFragmentDuration = 10'000;

// Only reached once Open() has found the functions loaded.
const PulseFunctions& pulse() {
    return *pulseFunctions();
}

// Holds the main loop's lock for a scope, so early returns release it too. Callbacks run on the
// loop's thread with the same lock held, and pa_threaded_mainloop_wait gives it up while waiting,
// which is what lets them run during Open().
class MainLoopLock {
public:
    explicit MainLoopLock(pa_threaded_mainloop* mainLoop) : main_loop_(mainLoop) {
        pulse().pa_threaded_mainloop_lock(main_loop_);
    }
    ~MainLoopLock() { pulse().pa_threaded_mainloop_unlock(main_loop_); }
    MainLoopLock(const MainLoopLock&) = delete;
    MainLoopLock& operator=(const MainLoopLock&) = delete;

private:
    pa_threaded_mainloop* main_loop_;
};

// Building a std::string from a null pointer is undefined, so a name the server leaves out becomes
// empty, which the endpoint checks treat as not found.
std::string copyOrEmpty(const char* text) {
    return text == nullptr ? std::string() : std::string(text);
}

}  // namespace

PulseCaptureDevice::PulseCaptureDevice(CaptureSource source) : source_(source) {}

// Also cleans up after an Open() that failed halfway, hence the check on each object. The stream
// goes before the context it belongs to, and the loop goes last.
PulseCaptureDevice::~PulseCaptureDevice() {
    // This return also covers a library that did not load: main_loop_ is then still null, and
    // pulse() would dereference a null table.
    if (main_loop_ == nullptr) {
        return;
    }
    {
        const MainLoopLock lock(main_loop_);
        if (stream_ != nullptr) {
            // Callbacks are removed first, so the state change caused by disconnecting no longer
            // calls into this object.
            pulse().pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pulse().pa_stream_disconnect(stream_);
            pulse().pa_stream_unref(stream_);
            stream_ = nullptr;
        }
        if (context_ != nullptr) {
            pulse().pa_context_set_state_callback(context_, nullptr, nullptr);
            pulse().pa_context_disconnect(context_);
            pulse().pa_context_unref(context_);
            context_ = nullptr;
        }
    }
    // The lock's scope has to end before this point: stopping joins the loop's thread, which may
    // need the lock to finish, so holding it here could deadlock.
    if (main_loop_running_) {
        pulse().pa_threaded_mainloop_stop(main_loop_);
    }
    pulse().pa_threaded_mainloop_free(main_loop_);
}

// Runs the steps in order, each using what the earlier ones created, and names the first that
// fails. Nothing is undone on failure; the destructor releases whatever exists.
std::string PulseCaptureDevice::Open() {
    if (pulseFunctions() == nullptr) {
        return failureText(steps::kJoinApartment, kModuleNotFound);
    }
    ResultCode code = StartMainLoop();
    if (isFailure(code)) {
        return failureText(steps::kJoinApartment, code);
    }
    // Taken once the loop exists and held to the end of Open(), so a callback can't signal between
    // a state check and the wait that follows it.
    const MainLoopLock lock(main_loop_);
    if (code = ConnectContext(); isFailure(code)) {
        return failureText(steps::kCreateEnumerator, code);
    }
    if (code = FindDefaultEndpoint(); isFailure(code)) {
        return failureText(steps::kDefaultEndpoint, code);
    }
    if (code = CreateStream(); isFailure(code)) {
        return failureText(steps::kActivateClient, code);
    }
    if (code = ConnectStream(); isFailure(code)) {
        return failureText(steps::kInitializeClient, code);
    }
    // The step "GetService IAudioCaptureClient" has no counterpart here: a
    // PulseAudio record stream is read through the stream itself.
    if (code = StartStream(); isFailure(code)) {
        return failureText(steps::kStartClient, code);
    }
    return {};
}

ResultCode PulseCaptureDevice::StartMainLoop() {
    main_loop_ = pulse().pa_threaded_mainloop_new();
    if (main_loop_ == nullptr) {
        return kOutOfMemory;
    }
    if (pulse().pa_threaded_mainloop_start(main_loop_) < 0) {
        // The loop object stays in main_loop_ for the destructor to free, while main_loop_running_
        // stays false so that it isn't stopped.
        return pulseAudioFailure(PA_ERR_INTERNAL);
    }
    main_loop_running_ = true;
    return 0;
}

ResultCode PulseCaptureDevice::ConnectContext() {
    context_ = pulse().pa_context_new(pulse().pa_threaded_mainloop_get_api(main_loop_), "Tandiq");
    if (context_ == nullptr) {
        return kOutOfMemory;
    }
    pulse().pa_context_set_state_callback(
        context_, [](pa_context*, void* device) { SignalMainLoop(device); }, this);
    // Never start a sound server as a side effect of capturing.
    if (pulse().pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return ContextFailure();
    }
    // A wake-up says only that something signalled, so the state is read again each time. A failed
    // or terminated context leaves through the second check instead of waiting forever.
    for (;;) {
        const pa_context_state_t state = pulse().pa_context_get_state(context_);
        if (state == PA_CONTEXT_READY) {
            return 0;
        }
        if (!PA_CONTEXT_IS_GOOD(state)) {
            return ContextFailure();
        }
        pulse().pa_threaded_mainloop_wait(main_loop_);
    }
}

ResultCode PulseCaptureDevice::FindDefaultEndpoint() {
    auto onServerInfo = [](pa_context*, const pa_server_info* info, void* userData) {
        auto* device = static_cast<PulseCaptureDevice*>(userData);
        if (info != nullptr) {
            device->default_sink_name_ = copyOrEmpty(info->default_sink_name);
            // Both names are stored whichever source is wanted; the choice is made after the wait.
            device->default_source_name_ = copyOrEmpty(info->default_source_name);
        }
        SignalMainLoop(device);
    };
    if (!WaitFor(pulse().pa_context_get_server_info(context_, onServerInfo, this))) {
        return ContextFailure();
    }
    return source_ == CaptureSource::System ? FindMonitorOfDefaultSink(default_sink_name_)
                                            : CheckMicrophoneSource(default_source_name_);
}

ResultCode PulseCaptureDevice::FindMonitorOfDefaultSink(const std::string& sinkName) {
    if (sinkName.empty()) {
        return kElementNotFound;
    }
    // The callback comes once with the sink and once more with null info to mark the end of the
    // list. The flag is therefore cleared here and set only by a real entry, and the null call
    // leaves the stored name alone.
    info_found_ = false;
    auto onSinkInfo = [](pa_context*, const pa_sink_info* info, int, void* userData) {
        auto* device = static_cast<PulseCaptureDevice*>(userData);
        if (info != nullptr) {
            device->info_found_ = true;
            device->source_name_ = copyOrEmpty(info->monitor_source_name);
        }
        SignalMainLoop(device);
    };
    const bool completed = WaitFor(
        pulse().pa_context_get_sink_info_by_name(context_, sinkName.c_str(), onSinkInfo, this));
    // An unknown name is not reported as a server error: it falls through and becomes
    // kElementNotFound, like a sink without a monitor.
    if (!completed && pulse().pa_context_errno(context_) != PA_ERR_NOENTITY) {
        return ContextFailure();
    }
    return info_found_ && !source_name_.empty() ? 0 : kElementNotFound;
}

ResultCode PulseCaptureDevice::CheckMicrophoneSource(const std::string& sourceName) {
    if (sourceName.empty()) {
        return kElementNotFound;
    }
    info_found_ = false;
    auto onSourceInfo = [](pa_context*, const pa_source_info* info, int, void* userData) {
        auto* device = static_cast<PulseCaptureDevice*>(userData);
        if (info != nullptr) {
            device->info_found_ = true;
            // For an ordinary source monitor_of_sink is PA_INVALID_INDEX; another value is the
            // index of the sink it monitors.
            device->source_is_monitor_ = info->monitor_of_sink != PA_INVALID_INDEX;
        }
        SignalMainLoop(device);
    };
    const bool completed = WaitFor(pulse().pa_context_get_source_info_by_name(
        context_, sourceName.c_str(), onSourceInfo, this));
    if (!completed && pulse().pa_context_errno(context_) != PA_ERR_NOENTITY) {
        return ContextFailure();
    }
    // Without a microphone the server names the monitor of the default sink as
    // its default source; recording that would capture the system's own output.
    if (!info_found_ || source_is_monitor_) {
        return kElementNotFound;
    }
    source_name_ = sourceName;
    return 0;
}

ResultCode PulseCaptureDevice::CreateStream() {
    const char* name =
        source_ == CaptureSource::System ? "Tandiq system audio" : "Tandiq microphone";
    stream_ = pulse().pa_stream_new(context_, name, &kCaptureFormat, nullptr);
    if (stream_ == nullptr) {
        return ContextFailure();
    }
    pulse().pa_stream_set_state_callback(
        stream_, [](pa_stream*, void* device) { SignalMainLoop(device); }, this);
    return 0;
}

ResultCode PulseCaptureDevice::ConnectStream() {
    pa_buffer_attr buffering{};
    // One second is 16,000 frames of 2 bytes, 32,000 bytes; the 10 ms fragment below is 320 bytes.
    buffering.maxlength =
        static_cast<uint32_t>(pulse().pa_usec_to_bytes(kBufferDuration, &kCaptureFormat));
    buffering.fragsize =
        static_cast<uint32_t>(pulse().pa_usec_to_bytes(kFragmentDuration, &kCaptureFormat));
    // These three fields concern playback; -1 leaves them at the server's default.
    buffering.tlength = static_cast<uint32_t>(-1);
    buffering.prebuf = static_cast<uint32_t>(-1);
    buffering.minreq = static_cast<uint32_t>(-1);
    // Starting corked means no audio flows until StartStream(), and adjusting latency asks the
    // server to fit the source's latency to the fragment size.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pulse().pa_stream_connect_record(stream_, source_name_.c_str(), &buffering, flags) < 0) {
        return ContextFailure();
    }
    for (;;) {
        const pa_stream_state_t state = pulse().pa_stream_get_state(stream_);
        if (state == PA_STREAM_READY) {
            return 0;
        }
        if (!PA_STREAM_IS_GOOD(state)) {
            return ContextFailure();
        }
        pulse().pa_threaded_mainloop_wait(main_loop_);
    }
}

ResultCode PulseCaptureDevice::StartStream() {
    operation_succeeded_ = false;
    auto onCorked = [](pa_stream*, int success, void* userData) {
        auto* device = static_cast<PulseCaptureDevice*>(userData);
        device->operation_succeeded_ = success != 0;
        SignalMainLoop(device);
    };
    // Passing 0 uncorks. The request can complete and still be refused, so both the wait's result
    // and the success flag count.
    if (!WaitFor(pulse().pa_stream_cork(stream_, 0, onCorked, this)) || !operation_succeeded_) {
        return ContextFailure();
    }
    return 0;
}

// Takes fragments until none is left and tells whether any held data. It never waits, so it suits
// a polling caller.
bool PulseCaptureDevice::Drain(PacketSink& sink) {
    const MainLoopLock lock(main_loop_);
    bool delivered = false;
    for (;;) {
        const size_t readable = pulse().pa_stream_readable_size(stream_);
        // The value -1 reports a failed query; it ends the pass like an empty buffer, and data
        // already delivered still counts.
        if (readable == 0 || readable == static_cast<size_t>(-1)) {
            break;
        }
        const void* data = nullptr;
        size_t length = 0;
        // A zero length means the buffer is empty, and then there is no fragment to drop.
        if (pulse().pa_stream_peek(stream_, &data, &length) < 0 || length == 0) {
            break;
        }
        // A hole (no data but a length) is dropped: the gap rule fills time.
        if (data != nullptr) {
            // The peeked memory is valid only until the drop below, so the packet is handed over
            // first.
            sink.AppendPacket({static_cast<const std::uint8_t*>(data), length});
            delivered = true;
        }
        // Holes are dropped as well; otherwise the next peek would return the same one and the
        // loop would not end.
        pulse().pa_stream_drop(stream_);
    }
    return delivered;
}

void PulseCaptureDevice::Stop() {
    const MainLoopLock lock(main_loop_);
    // Corks without waiting for the server's answer; the unref gives up our reference and does not
    // cancel the request.
    if (pa_operation* operation = pulse().pa_stream_cork(stream_, 1, nullptr, nullptr)) {
        pulse().pa_operation_unref(operation);
    }
}

// Call with the lock held. It consumes the caller's reference to the operation, and a null
// operation, meaning the request could not be sent, counts as failed. Signals are shared by all
// callbacks, so the operation's state decides when to stop. A lost connection cancels the
// operation, which ends the loop with false.
bool PulseCaptureDevice::WaitFor(pa_operation* operation) {
    if (operation == nullptr) {
        return false;
    }
    pa_operation_state_t state;
    while ((state = pulse().pa_operation_get_state(operation)) == PA_OPERATION_RUNNING) {
        pulse().pa_threaded_mainloop_wait(main_loop_);
    }
    pulse().pa_operation_unref(operation);
    return state == PA_OPERATION_DONE;
}

ResultCode PulseCaptureDevice::ContextFailure() const {
    const int error = pulse().pa_context_errno(context_);
    // Connection refused, error 6, gives 0xA0000006. PA_OK would give 0xA0000000, a failure that
    // names no error, so it is replaced by the unknown error.
    return pulseAudioFailure(error == PA_OK ? PA_ERR_UNKNOWN : error);
}

void PulseCaptureDevice::SignalMainLoop(void* device) {
    // The 0 means the loop's thread doesn't wait for the woken thread to acknowledge, so no
    // matching accept call is needed.
    pulse().pa_threaded_mainloop_signal(static_cast<PulseCaptureDevice*>(device)->main_loop_, 0);
}

}  // namespace loopcatch

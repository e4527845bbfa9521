/*
 * Makes one trial connection to the default PulseAudio server on a main loop of its own and turns
 * the outcome into a result code. The state callback and a timer can each end the blocking run of
 * that loop. The context's state is read afterwards to tell which outcome it was.
 */
#include "loopcatch/native/linux/sound_server_probe.h"

#include <pulse/pulseaudio.h>

#include "loopcatch/native/linux/pulse_functions.h"

#include <memory>

namespace loopcatch {

namespace {

// A server that accepts the connection but never answers must not hold the
// platform thread for ever.
constexpr pa_usec_t kProbeTimeout = 2'000'000;

// Only reached once probeSoundServer() has found the functions loaded.
const PulseFunctions& pulse() {
    return *pulseFunctions();
}

struct MainLoopDeleter {
    void operator()(pa_mainloop* mainLoop) const { pulse().pa_mainloop_free(mainLoop); }
};
// The callback goes first: disconnecting changes the state, which would otherwise call it again
// during clean-up.
struct ContextDeleter {
    void operator()(pa_context* context) const {
        pulse().pa_context_set_state_callback(context, nullptr, nullptr);
        pulse().pa_context_disconnect(context);
        pulse().pa_context_unref(context);
    }
};

}  // namespace

ResultCode probeSoundServer() {
    if (pulseFunctions() == nullptr) {
        return kModuleNotFound;
    }
    const std::unique_ptr<pa_mainloop, MainLoopDeleter> mainLoop(pulse().pa_mainloop_new());
    if (!mainLoop) {
        return kOutOfMemory;
    }
    pa_mainloop_api* api = pulse().pa_mainloop_get_api(mainLoop.get());
    // Declared after the loop so that it is destroyed before it, since the context works through
    // the loop's API.
    const std::unique_ptr<pa_context, ContextDeleter> context(
        pulse().pa_context_new(api, "Tandiq"));
    if (!context) {
        return kOutOfMemory;
    }
    pulse().pa_context_set_state_callback(
        context.get(),
        [](pa_context* c, void* loop) {
            // States on the way, such as connecting or authorizing, keep the loop running; ready,
            // failed and terminated end it.
            if (!PA_CONTEXT_IS_GOOD(pulse().pa_context_get_state(c)) ||
                pulse().pa_context_get_state(c) == PA_CONTEXT_READY) {
                pulse().pa_mainloop_quit(static_cast<pa_mainloop*>(loop), 0);
            }
        },
        mainLoop.get());
    // Without autospawn the probe only finds a running server and does not start one itself.
    if (pulse().pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return pulseAudioFailure(pulse().pa_context_errno(context.get()));
    }
    pa_time_event* timeout = pulse().pa_context_rttime_new(
        context.get(), pulse().pa_rtclock_now() + kProbeTimeout,
        [](pa_mainloop_api* a, pa_time_event*, const struct timeval*, void*) { a->quit(a, 0); },
        nullptr);
    pulse().pa_mainloop_run(mainLoop.get(), nullptr);
    api->time_free(timeout);
    switch (pulse().pa_context_get_state(context.get())) {
        case PA_CONTEXT_READY:
            return 0;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            return pulseAudioFailure(pulse().pa_context_errno(context.get()));
        // Neither ready nor failed: the run ended in the middle of connecting, as it does when the
        // timer fires.
        default:
            return pulseAudioFailure(PA_ERR_TIMEOUT);
    }
}

}  // namespace loopcatch

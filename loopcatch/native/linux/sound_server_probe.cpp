#include "loopcatch/native/linux/sound_server_probe.h"

#include <pulse/pulseaudio.h>

#include <memory>

namespace loopcatch {

namespace {

// A server that accepts the connection but never answers must not hold the
// platform thread for ever.
constexpr pa_usec_t kProbeTimeout = 2'000'000;

struct MainLoopDeleter {
    void operator()(pa_mainloop* mainLoop) const { pa_mainloop_free(mainLoop); }
};
struct ContextDeleter {
    void operator()(pa_context* context) const {
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
};

}  // namespace

ResultCode probeSoundServer() {
    const std::unique_ptr<pa_mainloop, MainLoopDeleter> mainLoop(pa_mainloop_new());
    if (!mainLoop) {
        return kOutOfMemory;
    }
    pa_mainloop_api* api = pa_mainloop_get_api(mainLoop.get());
    const std::unique_ptr<pa_context, ContextDeleter> context(pa_context_new(api, "Tandiq"));
    if (!context) {
        return kOutOfMemory;
    }
    pa_context_set_state_callback(
        context.get(),
        [](pa_context* c, void* loop) {
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(c)) ||
                pa_context_get_state(c) == PA_CONTEXT_READY) {
                pa_mainloop_quit(static_cast<pa_mainloop*>(loop), 0);
            }
        },
        mainLoop.get());
    if (pa_context_connect(context.get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        return pulseAudioFailure(pa_context_errno(context.get()));
    }
    pa_time_event* timeout = pa_context_rttime_new(
        context.get(), pa_rtclock_now() + kProbeTimeout,
        [](pa_mainloop_api* a, pa_time_event*, const struct timeval*, void*) { a->quit(a, 0); },
        nullptr);
    pa_mainloop_run(mainLoop.get(), nullptr);
    api->time_free(timeout);
    switch (pa_context_get_state(context.get())) {
        case PA_CONTEXT_READY:
            return 0;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            return pulseAudioFailure(pa_context_errno(context.get()));
        default:
            return pulseAudioFailure(PA_ERR_TIMEOUT);
    }
}

}  // namespace loopcatch

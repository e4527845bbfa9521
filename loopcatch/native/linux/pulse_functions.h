#pragma once

#include <pulse/pulseaudio.h>

namespace loopcatch {

// The PulseAudio client functions the plug-in calls. libpulse is loaded when
// audio is first used, not with the plug-in, so the program starts without it
// and the dozen libraries it brings.
#define LOOPCATCH_PULSE_FUNCTIONS(X)      \
    X(pa_context_connect)                 \
    X(pa_context_disconnect)              \
    X(pa_context_errno)                   \
    X(pa_context_get_server_info)         \
    X(pa_context_get_sink_info_by_name)   \
    X(pa_context_get_source_info_by_name) \
    X(pa_context_get_state)               \
    X(pa_context_new)                     \
    X(pa_context_rttime_new)              \
    X(pa_context_set_state_callback)      \
    X(pa_context_unref)                   \
    X(pa_mainloop_free)                   \
    X(pa_mainloop_get_api)                \
    X(pa_mainloop_new)                    \
    X(pa_mainloop_quit)                   \
    X(pa_mainloop_run)                    \
    X(pa_operation_get_state)             \
    X(pa_operation_unref)                 \
    X(pa_rtclock_now)                     \
    X(pa_stream_connect_record)           \
    X(pa_stream_cork)                     \
    X(pa_stream_disconnect)               \
    X(pa_stream_drop)                     \
    X(pa_stream_get_state)                \
    X(pa_stream_new)                      \
    X(pa_stream_peek)                     \
    X(pa_stream_readable_size)            \
    X(pa_stream_set_state_callback)       \
    X(pa_stream_unref)                    \
    X(pa_threaded_mainloop_free)          \
    X(pa_threaded_mainloop_get_api)       \
    X(pa_threaded_mainloop_lock)          \
    X(pa_threaded_mainloop_new)           \
    X(pa_threaded_mainloop_signal)        \
    X(pa_threaded_mainloop_start)         \
    X(pa_threaded_mainloop_stop)          \
    X(pa_threaded_mainloop_unlock)        \
    X(pa_threaded_mainloop_wait)          \
    X(pa_usec_to_bytes)

struct PulseFunctions {
#define LOOPCATCH_PULSE_POINTER(name) decltype(&::name) name = nullptr;
    LOOPCATCH_PULSE_FUNCTIONS(LOOPCATCH_PULSE_POINTER)
#undef LOOPCATCH_PULSE_POINTER
};

// The functions, loaded by the first call (from any thread) and kept; null
// when libpulse or one of its functions cannot be loaded.
const PulseFunctions* pulseFunctions();

}  // namespace loopcatch

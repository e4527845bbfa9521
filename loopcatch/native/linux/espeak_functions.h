#pragma once

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

namespace loopcatch {

// The espeak-ng functions the plug-in calls. The library is loaded when the
// first voice is made, not with the plug-in, so the program starts without it
// and the libraries it brings.
#define LOOPCATCH_ESPEAK_FUNCTIONS(X) \
    X(espeak_Cancel)                  \
    X(espeak_IsPlaying)               \
    X(espeak_ListVoices)              \
    X(espeak_SetVoiceByName)          \
    X(espeak_Synth)                   \
    X(espeak_ng_ClearErrorContext)    \
    X(espeak_ng_Initialize)           \
    X(espeak_ng_InitializeOutput)     \
    X(espeak_ng_InitializePath)

struct EspeakFunctions {
#define LOOPCATCH_ESPEAK_POINTER(name) decltype(&::name) name = nullptr;
    LOOPCATCH_ESPEAK_FUNCTIONS(LOOPCATCH_ESPEAK_POINTER)
#undef LOOPCATCH_ESPEAK_POINTER
};

// The functions, loaded by the first call (from any thread) and kept; null
// when libespeak-ng or one of its functions cannot be loaded.
const EspeakFunctions* espeakFunctions();

}  // namespace loopcatch

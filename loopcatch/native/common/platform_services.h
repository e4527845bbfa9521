#pragma once

#include "loopcatch/native/common/audio_capture.h"
#include "loopcatch/native/common/speech_voice.h"

namespace loopcatch {

// The platform's capture devices and speech voice; the plug-in is built over
// these, tests build it over fakes.
struct PlatformServices {
    CaptureEnvironment capture;
    SpeechVoiceFactory create_voice;
};

// Implemented once per platform (linux/, windows/).
PlatformServices platformServices();

}  // namespace loopcatch

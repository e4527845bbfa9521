#pragma once

#include "loopcatch/native/common/speech_voice.h"

namespace loopcatch {

// Speech through libespeak-ng playing asynchronously to the sound server.
// libespeak-ng keeps one voice per process; the plug-in holds at most one.
class EspeakVoice final : public SpeechVoice {
public:
    // Initialises the speech engine (once per process) and chooses the voice:
    // an English (India) voice, a female one first, when one is installed;
    // else the engine's default voice.
    static VoiceCreation Create();

    ~EspeakVoice() override;

    std::string Speak(const std::string& text) override;
    void StopSpeaking() override;
    bool IsSpeaking() override;

private:
    EspeakVoice() = default;
};

}  // namespace loopcatch

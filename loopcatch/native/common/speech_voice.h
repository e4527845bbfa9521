#pragma once

#include <functional>
#include <memory>
#include <string>

namespace loopcatch {

// The plug-in's speech output: asynchronous speech that cuts off whatever is
// being said. Created on the platform thread and used only there.
class SpeechVoice {
public:
    virtual ~SpeechVoice() = default;
    // Queues plain UTF-8 text (never read as markup), first silencing speech
    // in progress. Returns empty text once queued, else the failure text.
    virtual std::string Speak(const std::string& text) = 0;
    // Silences the voice and empties its queue.
    virtual void StopSpeaking() = 0;
    virtual bool IsSpeaking() = 0;
};

struct VoiceCreation {
    std::unique_ptr<SpeechVoice> voice;  // absent on failure
    std::string failure;                 // the failure text when absent
};

// Creates the voice with its voice choice already made.
using SpeechVoiceFactory = std::function<VoiceCreation()>;

}  // namespace loopcatch

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "loopcatch/native/common/speech_voice.h"

namespace loopcatch::testing {

// What the fake voices of one test do and what was asked of them (platform
// thread only).
struct FakeVoiceScript {
    std::string creationFailure;  // "" = creation succeeds
    std::string speakFailure;     // "" = speak succeeds
    bool speaking = false;        // what isSpeaking answers
    int created = 0;
    int destroyed = 0;
    std::vector<std::string> spoken;
    int stops = 0;
    std::function<void()> onDestroyed;

    SpeechVoiceFactory factory(std::shared_ptr<FakeVoiceScript> self);
};

class FakeSpeechVoice final : public SpeechVoice {
public:
    explicit FakeSpeechVoice(std::shared_ptr<FakeVoiceScript> script);
    ~FakeSpeechVoice() override;

    std::string Speak(const std::string& text) override;
    void StopSpeaking() override;
    bool IsSpeaking() override;

private:
    std::shared_ptr<FakeVoiceScript> script_;
};

}  // namespace loopcatch::testing

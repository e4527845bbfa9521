/*
 * Answers speech calls from a shared script and records there what was asked, without any locking.
 */
#include "fake_speech_voice.h"

namespace loopcatch::testing {

SpeechVoiceFactory FakeVoiceScript::factory(std::shared_ptr<FakeVoiceScript> self) {
    return [self]() -> VoiceCreation {
        // Read at each creation, so a test can change it between two voices. A failed creation is
        // not counted in created.
        if (!self->creationFailure.empty()) {
            return {nullptr, self->creationFailure};
        }
        ++self->created;
        return {std::make_unique<FakeSpeechVoice>(self), {}};
    };
}

FakeSpeechVoice::FakeSpeechVoice(std::shared_ptr<FakeVoiceScript> script)
    : script_(std::move(script)) {}

FakeSpeechVoice::~FakeSpeechVoice() {
    ++script_->destroyed;
    if (script_->onDestroyed) {
        script_->onDestroyed();
    }
}

std::string FakeSpeechVoice::Speak(const std::string& text) {
    // The text is recorded even when the scripted result is a failure.
    script_->spoken.push_back(text);
    return script_->speakFailure;
}

void FakeSpeechVoice::StopSpeaking() {
    ++script_->stops;
}

bool FakeSpeechVoice::IsSpeaking() {
    return script_->speaking;
}

}  // namespace loopcatch::testing

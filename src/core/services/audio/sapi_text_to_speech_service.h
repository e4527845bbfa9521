/*
 * Forwards speech requests straight to the plug-in client and returns the client's own tasks, so
 * completion and errors reach the caller just as the client gives them.
 */
#pragma once

#include "core/services/audio/text_to_speech_service.h"
#include "loopcatch/client/loopcatch.h"

namespace tandiq {

// Speech through the plug-in's voice ("speak", "isSpeaking", "stopSpeaking").
class SapiTextToSpeechService final : public TextToSpeechService {
public:
    explicit SapiTextToSpeechService(loopcatch::Loopcatch client) : client_(std::move(client)) {}
    QCoro::Task<> speak(QString text) override { return client_.speak(std::move(text)); }
    QCoro::Task<> stop() override { return client_.stopSpeaking(); }

private:
    loopcatch::Loopcatch client_;
};

}  // namespace tandiq

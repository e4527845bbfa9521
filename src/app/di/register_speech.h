#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// The registrations of on-device speech, each a lazy singleton:
// SpeechToTextService -> SherpaSpeechToTextService (over the glossary, the
// listening settings and, per stream, a cloud gate over the AI client's
// transcription), SpeakerIdService -> SherpaSpeakerIdService, VoiceprintStore
// (over the SecretStore, the open database's name and the Clock) and VoiceProfile ->
// DeviceVoiceProfile.
void registerSpeech(ServiceLocator& locator);

}  // namespace tandiq

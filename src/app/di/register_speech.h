#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// The registrations of on-device speech, each a lazy singleton:
// SpeechToTextService -> SherpaSpeechToTextService, SpeakerIdService ->
// SherpaSpeakerIdService, VoiceprintStore (over the SecretStore and the open
// database's name) and VoiceProfile -> DeviceVoiceProfile. The glossary, the
// listening settings and the cloud gate are read through GlossaryService,
// ListeningSettingsStore and CloudGateFactory registrations; until their
// services land, an empty glossary, the default settings and no cloud pass
// stand in for them.
void registerSpeech(ServiceLocator& locator);

}  // namespace tandiq

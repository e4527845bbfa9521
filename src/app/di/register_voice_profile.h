#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// Who reads the microphone (MicrophoneUse, a lazy singleton that live assist
// and the enrolment share) and the voice-profile holder (VoiceProfileCubit, a
// factory: a new one for every visit of the profile screen).
void registerVoiceProfile(ServiceLocator& locator);

}  // namespace tandiq

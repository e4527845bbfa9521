#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// Coaching's registrations: CoachingRepository as a lazy singleton over the
// database, the transcription, the AI endpoint and the voice profile; the one
// CoachingCubit of the process over it, the sign-in service and the live
// holder; SessionCoachingCubit as a factory (one per page showing a
// session); and the start-up's CoachingControl over the queue, through which
// practice mode and the account hooks reach it.
void registerCoaching(ServiceLocator& locator);

}  // namespace tandiq

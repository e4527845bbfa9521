#pragma once

#include <functional>
#include <memory>

#include "core/di/service_locator.h"
#include "features/coaching/domain/live_activity.h"

namespace tandiq {

// What coaching is given of live assist: its listening status, which the
// queue stands aside for.
struct CoachingLinks {
    std::function<std::shared_ptr<LiveActivity>(ServiceLocator&)> liveActivity;
};

// Coaching's registrations: CoachingRepository as a lazy singleton over the
// database, the transcription, the AI endpoint and the voice profile; the one
// CoachingCubit of the process over it, the sign-in service and live
// assist's status; SessionCoachingCubit as a factory (one per page showing a
// session); and the SessionCoachingSources the detail pages follow a
// session's coaching through.
void registerCoachingFeature(ServiceLocator& locator, CoachingLinks links);

}  // namespace tandiq

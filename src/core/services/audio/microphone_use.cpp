/*
 * Counts running enrolments through shared claims and asks a stored callback about live listening.
 */
#include "core/services/audio/microphone_use.h"

namespace tandiq {

void MicrophoneUse::watchLiveListening(std::function<bool()> active) {
    liveListening_ = std::move(active);
}

bool MicrophoneUse::liveListening() const {
    return liveListening_ && liveListening_();
}

MicrophoneUse::EnrolmentClaim MicrophoneUse::claimForEnrolment() {
    ++*enrolments_;
    // All copies of a claim share this deleter, so the count drops once, with the last copy.
    return EnrolmentClaim(new int(0), [count = enrolments_](const void* claim) {
        --*count;
        delete static_cast<const int*>(claim);
    });
}

}  // namespace tandiq

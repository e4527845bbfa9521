#pragma once

#include <functional>
#include <memory>

namespace tandiq {

// Who reads the one microphone. Live listening and the voice enrolment both
// take the plug-in's single "mic" source: together they would split its
// chunks between them, and the first to stop would end the capture for the
// other. So each refuses to start while the other reads.
class MicrophoneUse {
public:
    // Kept by an enrolment for as long as it may read the microphone; the
    // microphone is free again once every copy is gone.
    using EnrolmentClaim = std::shared_ptr<const void>;

    // How to ask whether live listening is starting or listening; the live
    // holder hands it over when it is made. Without one, it never is.
    void watchLiveListening(std::function<bool()> active);
    bool liveListening() const;

    EnrolmentClaim claimForEnrolment();
    bool enrolmentRecording() const { return *enrolments_ > 0; }

private:
    std::function<bool()> liveListening_;
    // Shared with the claims, so a claim outliving this object stays harmless.
    std::shared_ptr<int> enrolments_ = std::make_shared<int>(0);
};

}  // namespace tandiq

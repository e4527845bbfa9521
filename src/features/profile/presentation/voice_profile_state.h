#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/services/listening_settings/listening_settings.h"
#include "core/services/speaker_id/enroll_event.h"

namespace tandiq {

// Where the voice profile and an enrolment stand, in the order the card and
// the enrolment dialog go through them.
enum class VoiceStep {
    loading,
    unavailable,
    none,
    ready,
    consent,
    recording,
    processing,
    rejected,
    failed
};

// What the voice-profile card and its enrolment dialog show; immutable (the
// holder makes a changed copy for every change).
struct VoiceProfileState {
    VoiceStep step = VoiceStep::loading;
    // Creation time of the stored voiceprint; none without one.
    std::optional<QDateTime> createdAt;
    MatchSensitivity sensitivity = MatchSensitivity::medium;
    // Seconds of clear speech and of audio of the current recording.
    double speechSeconds = 0;
    double totalSeconds = 0;
    // Microphone level for the meter, 0 to 1.
    double level = 0;
    // The enrolment service is ready and the microphone is flowing.
    bool started = false;
    // Why the last recording was refused, or why it failed.
    std::optional<EnrollProblem> problem;
    std::optional<QString> error;
    // The voiceprint was made during this visit.
    bool justSaved = false;

    bool operator==(const VoiceProfileState&) const = default;
};

}  // namespace tandiq

#pragma once

#include <QString>
#include <optional>

namespace tandiq {

// Where a session's coaching stands, kept in interview_sessions.coach_status
// as the value's name exactly.
enum class CoachStatus { pending, transcribing, coaching, done, failed, noMic, liveLines };

// The stored text of a status ("pending", ..., "noMic", "liveLines").
QString coachStatusName(CoachStatus status);

// The status whose name equals `name` exactly; none for no text or any other
// text (a session without a known status has no coaching).
std::optional<CoachStatus> parseCoachStatus(const std::optional<QString>& name);

// Whether the coaching job still has work to do for a session in `status`.
bool isUnfinished(CoachStatus status);

}  // namespace tandiq

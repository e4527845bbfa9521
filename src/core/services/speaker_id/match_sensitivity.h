#pragma once

#include <QString>

namespace tandiq {

// How readily a speech segment's voice counts as the candidate's. Stored
// with the listening settings; its thresholds belong to voice matching.
enum class MatchSensitivity { low, medium, high };

// At or above: the candidate.
double youThreshold(MatchSensitivity sensitivity);
// Below: someone else (the interviewer); in between: unclear.
double unclearThreshold(MatchSensitivity sensitivity);

QString toString(MatchSensitivity sensitivity);  // "MatchSensitivity.medium"

}  // namespace tandiq

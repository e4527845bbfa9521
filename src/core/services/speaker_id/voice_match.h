#pragma once

#include <vector>

#include "core/services/speaker_id/match_sensitivity.h"

namespace tandiq {

// The candidate's voiceprint and how close a segment must be to it, handed
// to a transcription stream.
struct VoiceMatch {
    std::vector<float> embedding;
    MatchSensitivity sensitivity = MatchSensitivity::medium;
};

}  // namespace tandiq

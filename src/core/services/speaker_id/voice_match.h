#pragma once

#include <vector>

#include "core/services/listening_settings/listening_settings.h"

namespace tandiq {

// The candidate's voiceprint and how close a segment must be to it, handed
// to a transcription stream.
struct VoiceMatch {
    std::vector<float> embedding;
    MatchSensitivity sensitivity = MatchSensitivity::medium;
};

}  // namespace tandiq

/*
 * Puts together what transcription needs to recognise the candidate: the model check, the stored
 * voiceprint and the sensitivity, asked for in that order on every call, ending at the first that
 * is absent.
 */
#include "core/services/speaker_id/voice_profile.h"

namespace tandiq {

DeviceVoiceProfile::DeviceVoiceProfile(std::shared_ptr<VoiceprintStore> voiceprints,
                                       ReadSensitivity sensitivity, Available available)
    : voiceprints_(std::move(voiceprints)),
      sensitivity_(std::move(sensitivity)),
      available_(std::move(available)) {}

QCoro::Task<std::optional<VoiceMatch>> DeviceVoiceProfile::match() {
    try {
        if (!available_()) {
            co_return std::nullopt;
        }
        const std::optional<StoredVoiceprint> voiceprint = co_await voiceprints_->read();
        if (!voiceprint) {
            co_return std::nullopt;
        }
        const MatchSensitivity sensitivity = co_await sensitivity_();
        co_return std::optional<VoiceMatch>(VoiceMatch{voiceprint->embedding, sensitivity});
    } catch (...) {
        // A failure in any step becomes none, so the caller never has to handle an exception from
        // this task.
        co_return std::nullopt;
    }
}

}  // namespace tandiq

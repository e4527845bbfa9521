#pragma once

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

#include "core/services/speaker_id/voice_match.h"
#include "core/services/speaker_id/voiceprint_store.h"

namespace tandiq {

// The candidate's voice for transcription, when there is one.
class VoiceProfile {
public:
    virtual ~VoiceProfile() = default;
    // None without a speaker model or a usable voiceprint, or on any failure.
    virtual QCoro::Task<std::optional<VoiceMatch>> match() = 0;
};

class DeviceVoiceProfile : public VoiceProfile {
public:
    using Available = std::function<bool()>;
    using ReadSensitivity = std::function<QCoro::Task<MatchSensitivity>()>;

    // `available`: whether the speaker model is there (SpeakerIdService);
    // `sensitivity`: the listening settings' speaker sensitivity.
    DeviceVoiceProfile(std::shared_ptr<VoiceprintStore> voiceprints, ReadSensitivity sensitivity,
                       Available available);

    QCoro::Task<std::optional<VoiceMatch>> match() override;

private:
    std::shared_ptr<VoiceprintStore> voiceprints_;
    ReadSensitivity sensitivity_;
    Available available_;
};

}  // namespace tandiq

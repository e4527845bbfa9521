#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "core/async/clock.h"
#include "core/async/cubit.h"
#include "core/async/shared_completion.h"
#include "core/services/audio/mic_capture_service.h"
#include "core/services/audio/microphone_use.h"
#include "core/services/listening_settings/listening_settings_store.h"
#include "core/services/speaker_id/speaker_id_service.h"
#include "core/services/speaker_id/voiceprint_store.h"
#include "features/profile/presentation/voice_profile_state.h"

namespace tandiq {

// The voice profile of one visit of the profile screen: reads whether a
// voiceprint is stored, records the candidate reading aloud through the
// enrolment service and stores the voiceprint it makes, deletes it, and keeps
// the match sensitivity in the listening settings.
class VoiceProfileCubit final : public Cubit<VoiceProfileState> {
public:
    struct Services {
        std::shared_ptr<SpeakerIdService> speakerId;
        std::shared_ptr<VoiceprintStore> voiceprints;
        std::shared_ptr<MicCaptureService> microphone;
        std::shared_ptr<ListeningSettingsStore> settings;
        std::shared_ptr<MicrophoneUse> microphoneUse;
        std::shared_ptr<Clock> clock;
    };

    // The service finishes by itself at either amount; "Done" needs the third.
    static constexpr double kEnoughSpeechSeconds = 30;
    static constexpr double kEnoughAudioSeconds = 75;
    static constexpr double kFinishableSpeechSeconds = 20;
    // The meter publishes its level at most this often.
    static constexpr std::chrono::milliseconds kLevelInterval{100};

    // Why a recording is refused while live assist reads the microphone.
    static constexpr const char* kLiveListening =
        "Live assist is listening. Stop listening first, then try again.";

    static std::shared_ptr<VoiceProfileCubit> create(Services services);

    // Reads the settings, then the stored voiceprint.
    QCoro::Task<> load();
    void askConsent();
    // Starts a recording (ignored while one records).
    void record();
    // Ends the recording; the service then makes the voiceprint.
    void finish();
    // Drops the running recording and goes back to the stored profile.
    QCoro::Task<> cancel();
    QCoro::Task<> deleteVoiceprint();
    QCoro::Task<> setSensitivity(MatchSensitivity sensitivity);
    QCoro::Task<> close() override;

private:
    explicit VoiceProfileCubit(Services services);

    void change(const std::function<void(VoiceProfileState&)>& edit);
    void meter(const PcmChunk& chunk);
    void onEvent(quint64 serial, const EnrollEvent& event);
    QCoro::Task<> keep(quint64 serial, std::vector<float> voiceprint);
    void fail(QString error);
    // Forgets the running enrolment without cancelling it.
    void forgetEnrolment(quint64 serial);

    Services services_;
    std::optional<Subscription> enrolment_;
    std::optional<SharedCompletion> stop_;
    // The microphone is this holder's from a recording's start until its end.
    MicrophoneUse::EnrolmentClaim claim_;
    // Raised with every recording, so events of an older one are ignored.
    quint64 serial_ = 0;
    Clock::TimePoint lastLevelUpdate_{};
    double meterLevel_ = 0;
};

}  // namespace tandiq

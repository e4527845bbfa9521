/*
 * Holds what the live-assist operations have in common between calls. The services, clock and
 * sleeper come from outside; the profile cache and the slot for the open session are made here.
 * Each listening period and each answer is given shared pointers to these rather than a reference
 * to the repository, and the open-session slot is the one channel through which a period tells
 * later answers where to store their row.
 */
#pragma once

#include <memory>
#include <optional>

#include "core/async/clock.h"
#include "core/database/app_database.h"
#include "core/platform/device_capabilities.h"
#include "core/services/answer_window/answer_window_service.h"
#include "core/services/audio/loopcatch_service.h"
#include "core/services/audio/mic_capture_service.h"
#include "core/services/audio/mic_recording_service.h"
#include "core/services/document_parser/document_parser_service.h"
#include "core/services/llm/llm_service.h"
#include "core/services/speaker_id/voice_profile.h"
#include "core/services/speech_to_text/speech_to_text_service.h"
#include "features/live_assist/data/live_context.h"
#include "features/live_assist/data/period_database.h"
#include "features/live_assist/domain/live_assist_repository.h"

namespace tandiq {

// Live assist's data side over the account's database, the system audio and
// the microphone, the transcription, the AI endpoint and the main window.
class LiveAssistRepositoryImpl final : public LiveAssistRepository {
public:
    // Gathers the services into one constructor argument whose members can be set by name. They
    // are shared pointers, so the repository is one owner among others.
    struct Services {
        std::shared_ptr<LoopcatchService> loopcatch;
        std::shared_ptr<SpeechToTextService> speechToText;
        std::shared_ptr<LlmService> llm;
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<AnswerWindowService> answerWindow;
        std::shared_ptr<DocumentParserService> documentParser;
        std::shared_ptr<MicRecordingService> micRecording;
        std::shared_ptr<VoiceProfile> voiceProfile;
        // Handed over by the wiring; listening reads neither.
        std::shared_ptr<MicCaptureService> micCapture;
        std::shared_ptr<const DeviceCapabilities> capabilities;
    };

    LiveAssistRepositoryImpl(Services services, std::shared_ptr<const Clock> clock,
                             std::shared_ptr<Sleeper> sleeper);

    Stream<Result<ListenEvent>> listen(InterviewPrep prep) override;
    void resumeListening() override {}
    Stream<Result<QString>> answer(QString question, InterviewPrep prep,
                                   std::vector<EarlierAnswer> earlier,
                                   QStringList recentLines) override;
    // Gives a new prep, not a failure, when none is stored or the stored one cannot be read.
    QCoro::Task<Result<InterviewPrep>> loadPrep() override;
    QCoro::Task<Result<Unit>> savePrep(InterviewPrep prep) override;
    QCoro::Task<bool> hasVoiceProfile() override;
    QCoro::Task<Result<QString>> readJobDescription(QString path) override;
    QCoro::Task<Result<Unit>> setCompact(bool compact) override;
    QCoro::Task<Result<Unit>> toggleWindowVisible() override;

    // The session answers are stored under now; none outside a period.
    std::optional<OpenSession> openSession() const { return *openSession_; }

private:
    QCoro::Task<QString> context(InterviewPrep prep, std::vector<EarlierAnswer> earlier,
                                 QStringList recentLines);

    Services services_;
    // Stamps a saved prep, and is passed on to listening periods and answers.
    std::shared_ptr<const Clock> clock_;
    std::shared_ptr<Sleeper> sleeper_;
    // One cache for the repository's whole life. It remembers only the documents last asked for,
    // so the answers gain from it only by sharing this one; a cache made per answer would start
    // empty each time.
    std::shared_ptr<LiveProfileCache> profiles_ = std::make_shared<LiveProfileCache>();
    // Shared with the periods, which set and clear it.
    std::shared_ptr<std::optional<OpenSession>> openSession_ =
        std::make_shared<std::optional<OpenSession>>();
};

}  // namespace tandiq

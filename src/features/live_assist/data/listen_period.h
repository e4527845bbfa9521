#pragma once

#include <memory>
#include <optional>

#include "core/async/clock.h"
#include "core/async/shared_completion.h"
#include "core/services/audio/loopcatch_service.h"
#include "core/services/audio/mic_recording_service.h"
#include "core/services/speaker_id/voice_profile.h"
#include "core/services/speech_to_text/speech_to_text_service.h"
#include "features/live_assist/data/period_database.h"

namespace tandiq {

// One listening period recorded as an interview session: the session row and
// the microphone recording set up when the stream is listened to, the system
// audio turned into heard lines (the interviewer's stored as transcript
// rows), and the end of the period (recording stopped, rows drained, the
// session finished or removed) before the cancel or the end of the stream
// completes. All of it acts on the database the period began in.
class ListenPeriod final : public std::enable_shared_from_this<ListenPeriod> {
public:
    struct Inputs {
        std::shared_ptr<LoopcatchService> loopcatch;
        std::shared_ptr<SpeechToTextService> speechToText;
        std::shared_ptr<MicRecordingService> micRecording;
        std::shared_ptr<VoiceProfile> voiceProfile;
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<const Clock> clock;
        std::shared_ptr<std::optional<OpenSession>> openSession;
    };

    static Stream<Result<ListenEvent>> open(Inputs inputs, InterviewPrep prep);

private:
    ListenPeriod(Inputs inputs, InterviewPrep prep);

    QCoro::Task<> setUp();
    void transcribe();
    void onSpeech(const SttEvent& event);
    void storeLine(QString text);
    QCoro::Task<> onCancel();
    QCoro::Task<> finishStream();
    QCoro::Task<> end();
    QCoro::Task<> endSession(qint64 id, bool recordingKept);
    // Not a coroutine: the update is sent at the call.
    QCoro::Task<qint64> updateSession(qint64 id, InterviewSessionsCompanion change);
    void add(Result<ListenEvent> event);
    QDateTime now() const;

    Inputs in_;
    InterviewPrep prep_;
    std::shared_ptr<PeriodDatabase> database_;
    StreamController<Result<ListenEvent>> events_;
    bool cancelled_ = false;
    bool transcribing_ = false;
    Subscription transcription_;
    std::optional<qint64> sessionId_;
    std::shared_ptr<MicRecording> recording_;
    std::optional<VoiceMatch> voice_;
    // The last queued transcript insert; each new one runs after it.
    SharedCompletion writes_;
    // From the first listen to the end of the period: the cancel drops the
    // listener, which held the period, before the period has ended.
    std::shared_ptr<ListenPeriod> keepAlive_;
    bool ending_ = false;
    SharedCompletion ended_;
};

}  // namespace tandiq

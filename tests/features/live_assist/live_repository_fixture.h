/*
 * Builds the live repository for tests, with a real database and recording files but scripted
 * speech, AI, window and microphone. SetUp prepares the database and then the repository; a test
 * opens a period, says lines through the scripted recogniser and stops it by cancelling the
 * subscription. What the repository emits is collected in one list, and the helpers wait for that
 * list to grow before they return. The remaining helpers read back what was stored, recorded or
 * queued for sync.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <deque>

#include "core/async/local_time.h"
#include "core/services/document_parser/pagrix_document_parser_service.h"
#include "core/services/llm/llm_service.h"
#include "core/sync/install_sync.h"
#include "database_fixture.h"
#include "features/live_assist/data/live_assist_repository_impl.h"
#include "listen_fakes.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

namespace tandiq::test {

// The AI endpoint for the tests that do not need the stand-in: every answer
// request is kept and replied to by the test.
class ScriptedLiveLlm : public LlmService {
public:
    // One asked question with the controller that feeds its answer. The test adds pieces or a
    // failure to reply.
    struct Request {
        QString question;
        QString context;
        StreamController<QString> reply;
    };
    QCoro::Task<> warmUp() override {
        ++warmUps;
        co_return;
    }
    // The request is stored first and the stream taken from the stored copy, so what a test adds
    // to requests[i].reply is what the caller receives.
    Stream<QString> answer(QString question, QString context) override {
        requests.push_back(Request{question, context, {}});
        return requests.back().reply.stream();
    }
    QCoro::Task<QString> practice(QString, QString) override { co_return QString(); }
    Stream<QString> summarize(QString) override { return Stream<QString>::empty(); }
    QCoro::Task<QString> extractResumeSkills(QString) override { co_return QString(); }
    QCoro::Task<QString> transcribeAudio(QByteArray, QString) override { co_return QString(); }

    int warmUps = 0;
    // A deque keeps references to earlier requests valid while new ones are added at the end.
    std::deque<Request> requests;
};

// The live repository over a real database with the sync bookkeeping, the
// real microphone recording to files, and the services that need a sound
// card, a speech model or a screen under the test's hand.
class LiveRepositoryTest : public DatabaseTest {
protected:
    // The order matters: the base class sets up the database, the rebuild adds the sync
    // bookkeeping that queued() reads, and the repository then takes the finished database.
    void SetUp() override {
        DatabaseTest::SetUp();
        rebuild([](DatabaseSession& session, bool backfill) { installSync(session, backfill); });
        repository = makeRepository(llm);
    }

    // Takes the AI service as an argument so that a test can pass another one. The other services
    // are the fixture's own, so a second repository shares its database, window and recogniser.
    std::shared_ptr<LiveAssistRepositoryImpl> makeRepository(std::shared_ptr<LlmService> ai) {
        return std::make_shared<LiveAssistRepositoryImpl>(
            LiveAssistRepositoryImpl::Services{
                .loopcatch = loopcatch,
                .speechToText = speech,
                .llm = std::move(ai),
                .database = db,
                .answerWindow = window,
                .documentParser = std::make_shared<PagrixDocumentParserService>(
                    QStringLiteral(TANDIQ_PDF_TEXT_MODULE)),
                .micRecording = recordings,
                .voiceProfile = voice,
                .micCapture = mic,
                .capabilities = nullptr,
            },
            clock, sleeper);
    }

    // Padded and blank on purpose: the company has outer spaces, the role is a single space and
    // the job description ends in a line break, so trimming or its absence shows up in a test.
    static InterviewPrep prep() {
        InterviewPrep prep;
        prep.company = QStringLiteral("  Acme ");
        prep.role = QStringLiteral(" ");
        prep.jobDescription = QStringLiteral(" Build pipelines \n");
        prep.round = InterviewRound::managerial;
        return prep;
    }

    // Listens to a new period and runs its set-up up to the transcription.
    void open(InterviewPrep with = prep()) {
        events.clear();
        subscription =
            repository->listen(std::move(with)).listen([this](const Result<ListenEvent>& event) {
                events.push_back(event);
            });
        // The recogniser's ready event is sent once the repository listens for it. The period
        // counts as open when the first event has come back. A failed ASSERT leaves just this
        // helper, not the calling test.
        ASSERT_TRUE(waitUntil([this] { return speech->events.hasListener(); }));
        speech->events.add(SttReady{});
        ASSERT_TRUE(waitUntil([this] { return !events.empty(); }));
    }
    void say(QString text, std::optional<SpeakerLabel> speaker) {
        // Counted before the line is spoken, so that an event arriving at once is not missed. The
        // line must lead to an event, or the wait fails.
        const std::size_t before = events.size();
        speech->say(std::move(text), speaker);
        ASSERT_TRUE(waitUntil([this, before] { return events.size() > before; }));
    }
    void stop() { runTask(subscription.cancel()); }

    QStringList recordingFiles() const {
        // A missing folder gives an empty list, the same as a folder without files.
        return QDir(folder() + QStringLiteral("/recordings")).entryList(QDir::Files);
    }
    std::vector<InterviewSession> sessions() {
        return runTask(db->select(db->interviewSessions()));
    }
    std::vector<TranscriptSegment> lines() { return runTask(db->select(db->transcriptSegments())); }
    qint64 queued(const QString& table) { return queuedForSync(*db, table); }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<CountingSleeper> sleeper = std::make_shared<CountingSleeper>();
    std::shared_ptr<FakeLoopcatch> loopcatch = std::make_shared<FakeLoopcatch>();
    std::shared_ptr<ScriptedTranscription> speech = std::make_shared<ScriptedTranscription>();
    std::shared_ptr<ScriptedLiveLlm> llm = std::make_shared<ScriptedLiveLlm>();
    std::shared_ptr<FakeAnswerWindow> window = std::make_shared<FakeAnswerWindow>();
    std::shared_ptr<FakeMicCapture> mic = std::make_shared<FakeMicCapture>();
    // Its initializer uses mic and clock, so both must stay declared above it.
    std::shared_ptr<GatedMicRecordingService> recordings =
        std::make_shared<GatedMicRecordingService>(mic, folder_.path(), clock);
    std::shared_ptr<FixedVoiceProfile> voice = std::make_shared<FixedVoiceProfile>();
    std::shared_ptr<LiveAssistRepositoryImpl> repository;
    std::vector<Result<ListenEvent>> events;
    // Declared after events, which its callback fills, so it is destroyed before them.
    Subscription subscription;
};

}  // namespace tandiq::test

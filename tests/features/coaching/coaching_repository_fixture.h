/*
 * Builds a coaching repository over a real database and files, with scripted fakes for speech, AI,
 * voice profile and waiting, for test classes to derive from. A test seeds rows with addSession,
 * ask, hear and spoke, runs the job through start or runToEnd, and then reads the outcome back
 * from the database as well as from the collected events. The fakes are shared between the fixture
 * and the repository, so a test steers a running job by changing their fields. Times are offsets
 * in seconds from one fixed moment, which keeps questions, lines and sessions comparable.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <nlohmann/json.hpp>

#include "coaching_fakes.h"
#include "core/sync/install_sync.h"
#include "database_fixture.h"
#include "features/coaching/data/coaching_repository_impl.h"
#include "features/live_assist/listen_fakes.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"

namespace tandiq::test {

// The review reply the endpoint stand-in gives: per item, the score is the
// answer's word count (at most 10), a missed point and a topic below 7.
inline QString wordCountReviews(const QString& context) {
    // Malformed JSON or an item without "answer" throws here, so a badly built request shows up as
    // an error and not as an odd score.
    const nlohmann::json request = nlohmann::json::parse(context.toStdString());
    nlohmann::json reviews = nlohmann::json::array();
    for (const auto& item : request.at("items")) {
        const QString answer = QString::fromStdString(item.at("answer").get<std::string>());
        // Empty parts are skipped, so an empty answer counts 0 words and doubled blanks add none.
        const int words = static_cast<int>(answer.split(u' ', Qt::SkipEmptyParts).size());
        const int score = std::min(10, words);
        nlohmann::json review{{"score", score}, {"good", {"said it"}}, {"better", {"say more"}}};
        // The two limits differ: the missed point appears for scores below 10, the topic only
        // below 7. "a distributed log" scores 3 and gets both, eight words get only the missed
        // point, and ten or more get two empty arrays.
        review["missed"] = score < 10 ? nlohmann::json{"depth"} : nlohmann::json::array();
        review["topics"] =
            score < 7 ? nlohmann::json{{{"name", "kafka"}}} : nlohmann::json::array();
        reviews.push_back(review);
    }
    return QString::fromStdString(nlohmann::json{{"reviews", reviews}}.dump());
}

// Any task other than the summary is answered as a review, so its context must be JSON with an
// "items" array. The two fixed summary entries do not depend on the context.
inline QString defaultReply(const QString& task, const QString& context) {
    if (task == QStringLiteral("coach_summary")) {
        return QStringLiteral(R"({"fixes": ["Go deeper", "Use numbers"]})");
    }
    return wordCountReviews(context);
}

// The coaching repository over a real database with the sync bookkeeping
// (this device's id), real recording files, and the speech recogniser, the
// AI endpoint and the voice profile under the test's hand.
class CoachingRepositoryTest : public DatabaseTest {
protected:
    // The repository comes last because it takes the database and the fakes as they are at that
    // moment. A derived fixture that needs another service builds a new repository after calling
    // this.
    void SetUp() override {
        DatabaseTest::SetUp();
        rebuild([](DatabaseSession& session, bool backfill) { installSync(session, backfill); });
        llm->reply = defaultReply;
        repository = std::make_shared<CoachingRepositoryImpl>(CoachingServices{
            .database = db,
            .speechToText = speech,
            .llm = llm,
            .voiceProfile = voice,
            .sleeper = sleeper,
            .waitLimit = std::chrono::seconds(60),
        });
    }

    // 10:00:00 on a fixed day, moved by seconds.
    static QDateTime at(double seconds) {
        // The offset is applied in milliseconds so that half seconds survive: at(0.5) is 500 ms
        // after the base. Negative offsets give earlier times.
        return QDateTime::fromSecsSinceEpoch(1767261600)
            .addMSecs(static_cast<qint64>(seconds * 1000));
    }

    // A recording file of `bytes` bytes in the temporary folder.
    QString recording(qint64 bytes = 96000) {
        // The counter is raised before use, so two recordings in one test never share a file and
        // deleting one leaves the other in place.
        const QString path = folder() + QStringLiteral("/mic_%1.pcm").arg(++recordings_);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, '\0'));
        return path;
    }

    // Defaults describe an ended, recorded session waiting for its job. Designated initialisers
    // must follow the order of these members, and a status of nullopt stores a session without any
    // coaching status.
    struct SessionSpec {
        std::optional<QString> status = QStringLiteral("pending");
        bool recorded = true;
        bool ended = true;
        double startedAt = 0;
        bool voiceProfile = false;
    };
    // The file is created only for a recorded session; otherwise both the path and the microphone
    // start stay unset. An ended session lasts 600 seconds from its start.
    qint64 addSession(SessionSpec spec) {
        InterviewSessionsCompanion row = InterviewSessionsCompanion::insert(at(spec.startedAt));
        if (spec.ended) {
            row.endedAt = std::optional<QDateTime>(at(spec.startedAt + 600));
        }
        if (spec.recorded) {
            row.recordingPath = std::optional<QString>(recording());
            row.micStartedAt = std::optional<QDateTime>(at(spec.startedAt));
        }
        row.coachStatus = spec.status;
        row.useVoiceProfile = spec.voiceProfile;
        return runTask(db->insert(db->interviewSessions(), row));
    }
    // An overload and not a default argument: the member initialisers of a nested struct cannot be
    // used in a default argument before the enclosing class is complete.
    qint64 addSession() { return addSession(SessionSpec{}); }
    // The two times differ on purpose of the data: ask(id, q, 60) stores at(60) as the asking time
    // and at(65) as the other one, so code reading the wrong column gets a different result.
    void ask(qint64 session, const QString& question, double seconds) {
        QaPairsCompanion row = QaPairsCompanion::insert(
            session, question, QStringLiteral("suggested"), at(seconds + 5));
        row.askedAt = std::optional<QDateTime>(at(seconds));
        runTask(db->insert(db->qaPairs(), row));
    }
    // The speaker keeps its default here, so these lines do not appear in yourLines; spoke sets
    // "you" and its lines do.
    void hear(qint64 session, const QString& text, double seconds) {
        runTask(db->insert(db->transcriptSegments(),
                           TranscriptSegmentsCompanion::insert(session, text, at(seconds))));
    }
    void spoke(qint64 session, const QString& text, double seconds) {
        TranscriptSegmentsCompanion row =
            TranscriptSegmentsCompanion::insert(session, text, at(seconds));
        row.speaker = QStringLiteral("you");
        runTask(db->insert(db->transcriptSegments(), row));
    }

    InterviewSession session(qint64 id) {
        return runTask(
            db->selectSingle(db->interviewSessions(), where(QStringLiteral("id = ?"), {id})));
    }
    // A missing status reads as "(none)", which keeps it apart from every name a test expects.
    QString status(qint64 id) { return session(id).coachStatus.value_or(QStringLiteral("(none)")); }
    std::vector<AnswerReviewRow> reviews(qint64 id) {
        SelectQuery query;
        query.condition = where(QStringLiteral("session_id = ?"), {id});
        query.orderBy = QStringLiteral("position");
        return runTask(db->select(db->answerReviews(), query));
    }
    // The id breaks ties, so lines stored with the same time come back in a fixed order.
    std::vector<TranscriptSegment> yourLines(qint64 id) {
        SelectQuery query;
        query.condition = where(QStringLiteral("session_id = ? AND speaker = 'you'"), {id});
        query.orderBy = QStringLiteral("at, id");
        return runTask(db->select(db->transcriptSegments(), query));
    }

    // One run of a session's job, listened to until it ends or is cancelled.
    struct Run {
        std::vector<Result<CoachingProgress>> events;
        Subscription subscription;
        bool ended = false;
    };
    // The callbacks hold the run by shared pointer, so an event that arrives after the test let go
    // of it still has somewhere to go. Failures are collected as Result values in the same list as
    // progress, which preserves their order.
    std::shared_ptr<Run> start(qint64 id) {
        auto run = std::make_shared<Run>();
        run->subscription = repository->review(id).listen(
            [run](const Result<CoachingProgress>& event) { run->events.push_back(event); }, {},
            [run] { run->ended = true; });
        return run;
    }
    // On a timeout this records a test failure and still returns the events so far, since a
    // function with a return value cannot use the ASSERT macros.
    std::vector<Result<CoachingProgress>> runToEnd(qint64 id) {
        const std::shared_ptr<Run> run = start(id);
        EXPECT_TRUE(waitUntil([run] { return run->ended; }));
        return run->events;
    }
    // Gives the first failure only; nullopt means no event failed, which is also the answer for an
    // empty list.
    static std::optional<QString> failureOf(const std::vector<Result<CoachingProgress>>& events) {
        for (const auto& event : events) {
            if (event.isFailure()) {
                return event.failure().message();
            }
        }
        return std::nullopt;
    }
    static std::vector<CoachingProgress> progressOf(
        const std::vector<Result<CoachingProgress>>& events) {
        std::vector<CoachingProgress> progress;
        for (const auto& event : events) {
            if (event.isOk()) {
                progress.push_back(event.value());
            }
        }
        return progress;
    }

    // These exist before SetUp runs and are new for each test, so settings such as a held reply do
    // not leak from one test to the next.
    std::shared_ptr<ScriptedSpeech> speech = std::make_shared<ScriptedSpeech>();
    std::shared_ptr<ScriptedCoachLlm> llm = std::make_shared<ScriptedCoachLlm>();
    std::shared_ptr<GatedVoiceProfile> voice = std::make_shared<GatedVoiceProfile>();
    std::shared_ptr<CountingSleeper> sleeper = std::make_shared<CountingSleeper>();
    std::shared_ptr<CoachingRepositoryImpl> repository;

private:
    int recordings_ = 0;
};

}  // namespace tandiq::test

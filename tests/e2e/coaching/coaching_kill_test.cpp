#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <random>
#include <set>

#include "backend_test_kit.h"
#include "core/database/app_database.h"
#include "core/database/scope/database_module.h"
#include "core/sync/install_sync.h"
#include "speech_test_files.h"
#include "standin.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using namespace std::chrono_literals;

constexpr qint64 kStart = 1767261600;
const QStringList kAnswers{
    QStringLiteral("I would put the events on a Kafka topic and read them in order"),
    QStringLiteral("We kept every service small and deployed each one on its own"),
    QStringLiteral("I measured the latency first and only then changed the cache")};

// A recorded interview whose coaching job a child process runs, killed at
// random moments and started again until it is done.
class CoachingKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClientKit kit(standin.baseUrl, standin.apiKey, auth.path());
        runTask(kit.client->initialize());
        const QString email = Standin::uniqueEmail("coach-kill");
        runTask(kit.client->auth().signInWithOtp(email, std::nullopt, true));
        runTask(kit.client->auth().verifyOtp(email, standin.lastCode(email)));
        // The candidate's microphone as the recorder writes it: raw 16 kHz
        // mono 16-bit PCM, each answer after a pause.
        for (const QString& answer : kAnswers) {
            recording += toPcm(silence(3.0));
            recording += toPcm(spokenSamples(answer));
        }
        recording += toPcm(silence(1.0));
    }
    void TearDown() override { runTask(executor->close()); }

    qint64 integer(const QString& sql, const std::vector<SqlValue>& args = {}) {
        return runTask(database->customSelect(sql, args)).front().at(0).toInt64();
    }

    // A fresh session to coach: the recording, three questions, each asked
    // just before its answer.
    qint64 freshSession() {
        const QString path = folder.path() + QStringLiteral("/mic_%1.pcm").arg(++sessions);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(recording);
        file.close();
        const int number = sessions;
        return runTask(database->transaction([path, number](DatabaseSession& session) {
            session.customStatement(
                "INSERT INTO interview_sessions (started_at, ended_at, recording_path, "
                "mic_started_at, coach_status, use_voice_profile) VALUES (?, ?, ?, ?, 'pending', "
                "0)",
                {kStart, kStart + 60, path, kStart});
            const qint64 id =
                session.customSelect("SELECT last_insert_rowid()").front().at(0).toInt64();
            for (int i = 0; i < 3; ++i) {
                session.customStatement(
                    "INSERT INTO qa_pairs (session_id, question, answer, at, asked_at) "
                    "VALUES (?, ?, 'suggested', ?, ?)",
                    {id, QStringLiteral("What about topic%1x%2?").arg(number).arg(i),
                     kStart + i * 4, kStart + i * 4 + 1});
            }
            return id;
        }));
    }

    // Runs the child; kills it after `killAfter` unless it ends first. Gives
    // whether it ran to its end successfully.
    bool runChild(qint64 session, std::optional<std::chrono::milliseconds> killAfter) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(TANDIQ_COACHING_KILL_CHILD),
                    {standin.baseUrl, standin.apiKey, auth.path(), folder.path(), models.path(),
                     QString::number(session)});
        EXPECT_TRUE(child.waitForStarted(10000));
        if (killAfter) {
            QTimer::singleShot(*killAfter, &child, [&child] { child.kill(); });
        }
        EXPECT_TRUE(waitUntil([&child] { return child.state() == QProcess::NotRunning; }, 300s));
        return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

    void expectCoachedOnce(qint64 session) {
        EXPECT_EQ(
            runTask(database->customSelect(
                        "SELECT coach_status FROM interview_sessions WHERE id = ?", {session}))
                .front()
                .at(0)
                .toText(),
            QStringLiteral("done"));
        EXPECT_EQ(integer("SELECT COUNT(*) FROM answer_reviews WHERE session_id = ?", {session}),
                  3);
        EXPECT_EQ(
            integer("SELECT COUNT(DISTINCT position) FROM answer_reviews WHERE session_id = ?",
                    {session}),
            3);
        EXPECT_EQ(
            integer("SELECT COUNT(*) FROM interview_sessions WHERE recording_path IS NOT NULL "
                    "AND id = ?",
                    {session}),
            0);
        // Each question names a topic of its own (the stand-in's topic is the
        // question's last word): a weak answer's topic is recorded once, never
        // again by a run that resumed.
        EXPECT_LE(integer("SELECT COALESCE(MAX(attempts), 0) FROM improve_topics"), 1);
        EXPECT_EQ(
            integer("SELECT COUNT(*) FROM improve_topics WHERE source_session_id = ?", {session}),
            integer("SELECT COUNT(*) FROM answer_reviews WHERE session_id = ? AND score < 6",
                    {session}));
    }

    Standin standin = Standin::fromEnvironment();
    QTemporaryDir auth;
    QTemporaryDir folder;
    const ModelsFolder models;
    std::shared_ptr<UserDatabaseExecutor> executor = makeUserDatabaseExecutor(
        folder.path(),
        [](DatabaseSession& session, bool backfill) { installSync(session, backfill); });
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(executor);
    QByteArray recording;
    int sessions = 0;
};

TEST_F(CoachingKillTest, KilledAtThirtyRandomMomentsTheJobAlwaysResumesToDone) {
    // One run without a kill gives the length the kill moments are drawn from.
    const qint64 first = freshSession();
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(runChild(first, std::nullopt));
    const auto runLength = std::chrono::milliseconds(std::max<qint64>(timer.elapsed(), 200));
    expectCoachedOnce(first);

    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    int killedMidway = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const qint64 session = freshSession();
        const auto killAfter = std::chrono::milliseconds(random() % runLength.count());
        if (!runChild(session, killAfter)) {
            ++killedMidway;
        }
        // Started again until it ends cleanly; a failed job is retried as the
        // Retry button would.
        bool done = false;
        for (int attempt = 0; attempt < 3 && !done; ++attempt) {
            done = runChild(session, std::nullopt);
            if (!done) {
                runTask(database->customStatement(
                    "UPDATE interview_sessions SET coach_status = CASE WHEN recording_path IS NULL "
                    "THEN 'coaching' ELSE 'pending' END WHERE id = ?",
                    {session}));
            }
        }
        ASSERT_TRUE(done);
        expectCoachedOnce(session);
    }
    EXPECT_GT(killedMidway, 5) << "the kills should land inside the job";
    // The recogniser heard the answers, so the AI reviewed them.
    EXPECT_GT(integer("SELECT COUNT(*) FROM answer_reviews WHERE score IS NOT NULL"), 0);
    EXPECT_GT(integer("SELECT COUNT(*) FROM transcript_segments WHERE speaker = 'you'"), 0);
}

}  // namespace
}  // namespace tandiq::test

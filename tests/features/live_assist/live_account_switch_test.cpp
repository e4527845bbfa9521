#include "features/practice/qstring_printer.h"

#include "core/async/detach.h"
#include "core/async/local_time.h"
#include "core/database/sqlite/database_exception.h"
#include "live_repository_fixture.h"

namespace tandiq::test {
namespace {

// A listening period whose account is left while it sets up or ends: its late
// steps act on the file it began in, and the next account's file, which holds
// a session under the same id, is left exactly as it was.
class LiveAccountSwitchTest : public LiveRepositoryTest {
protected:
    void SetUp() override {
        LiveRepositoryTest::SetUp();
        // Both files exist and are migrated before the period begins.
        runTask(db->select(db->interviewSessions()));
        runTask(executor->switchTo(kNext));
        InterviewSessionsCompanion row = InterviewSessionsCompanion::insert(localNow(*clock));
        row.company = std::optional<QString>(QStringLiteral("Next account's own"));
        const qint64 id = runTask(db->insert(db->interviewSessions(), row));
        ASSERT_EQ(id, 1);
        runTask(db->insert(
            db->transcriptSegments(),
            TranscriptSegmentsCompanion::insert(id, QStringLiteral("theirs"), localNow(*clock))));
        nextBefore = sessions();
        runTask(executor->switchTo(kFirst));
    }

    std::vector<SqlRow> firstFile(const QString& sql) { return rawQuery(fileOf(kFirst), sql); }
    // The first account's sessions, read as another program would; -1 while
    // the period's own connection holds the file locked.
    qint64 firstSessions() {
        try {
            return firstFile(QStringLiteral("SELECT COUNT(*) FROM interview_sessions"))
                .front()
                .at(0)
                .toInt64();
        } catch (const DatabaseException&) {
            return -1;
        }
    }
    void expectNextUntouched() {
        ASSERT_EQ(executor->name(), kNext);
        EXPECT_EQ(sessions(), nextBefore);
        EXPECT_EQ(lines().size(), 1u);
        EXPECT_EQ(count(QStringLiteral("qa_pairs")), 0);
    }

    const QString kFirst = QStringLiteral("velvane");
    const QString kNext = QStringLiteral("velvane_next-account");
    std::vector<InterviewSession> nextBefore;
};

TEST_F(LiveAccountSwitchTest, ASwitchDuringTheSetUpWritesNothingIntoTheNextAccount) {
    recordings->startGate = SharedCompletion();
    subscription = repository->listen(prep()).listen([](const Result<ListenEvent>&) {});
    ASSERT_TRUE(waitUntil([this] { return firstSessions() == 1; }));
    // The leave hook: the cancel during the set-up completes at once.
    runTask(subscription.cancel());
    runTask(executor->switchTo(kNext));
    recordings->startGate->complete();

    ASSERT_TRUE(waitUntil([this] { return firstSessions() == 0; }));
    processPostedEvents();
    expectNextUntouched();
    EXPECT_TRUE(recordingFiles().isEmpty());
    EXPECT_FALSE(repository->openSession().has_value());
    EXPECT_FALSE(speech->events.hasListener());
}

TEST_F(LiveAccountSwitchTest, ASwitchDuringTheEndFinishesThePeriodInItsOwnAccount) {
    recordings->stopGate = SharedCompletion();
    open();
    say(QStringLiteral("Tell me about Kafka"), SpeakerLabel::interviewer);
    mic->chunks.add(PcmChunk(640, '\1'));
    processPostedEvents();
    bool cancelled = false;
    detach([](Subscription running, bool* done) -> QCoro::Task<> {
        co_await running.cancel();
        *done = true;
    }(subscription, &cancelled));
    runTask(executor->switchTo(kNext));
    recordings->stopGate->complete();
    ASSERT_TRUE(waitUntil([&cancelled] { return cancelled; }));

    const std::vector<SqlRow> ended =
        firstFile(QStringLiteral("SELECT ended_at IS NOT NULL, coach_status, recording_path IS NOT "
                                 "NULL FROM interview_sessions"));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended.front().at(0).toInt64(), 1);
    EXPECT_EQ(ended.front().at(1).toText(), QStringLiteral("pending"));
    EXPECT_EQ(ended.front().at(2).toInt64(), 1);
    EXPECT_EQ(
        firstFile(QStringLiteral("SELECT content FROM transcript_segments")).front().at(0).toText(),
        QStringLiteral("Tell me about Kafka"));
    expectNextUntouched();
}

}  // namespace
}  // namespace tandiq::test

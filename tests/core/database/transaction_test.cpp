/*
 * Checks how writes, transactions and the stream of table updates fit together. A job passed to
 * run or transaction gets a DatabaseSession on a worker thread, and its result or exception comes
 * back to the event loop, where runTask waits for it. After a commit the changed tables are
 * announced as one list sorted by name, which the fixture's listener appends to announced; a
 * rollback announces nothing. Announcements arrive through posted events, so a test must let those
 * run before it looks at the list.
 */
#include <gmock/gmock.h>
#include <QThread>
#include <stdexcept>

#include "core/database/sqlite/sqlite_connection.h"
#include "database_fixture.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records every announcement of the database's table-update stream.
class TransactionTest : public DatabaseTest {
protected:
    // The session row is written, and its announcement drained, before listening starts. Otherwise
    // that announcement could land in the list, and tests that expect exactly one entry would
    // fail.
    void SetUp() override {
        DatabaseTest::SetUp();
        session =
            runTask(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(kNoon)));
        processPostedEvents();
        subscription = db->tableUpdates().listen(
            [this](const TableUpdates& updates) { announced.push_back(updates); });
    }
    // The listener writes to a member of this fixture, so it is cancelled before the base class
    // does its own cleanup.
    void TearDown() override {
        runTask(subscription.cancel());
        DatabaseTest::TearDown();
    }

    // Flattens the list to table names in order of arrival, dropping the kind of change. Nothing
    // is cleared, so a second call returns the earlier names again along with new ones.
    std::vector<QString> announcedTables() {
        processPostedEvents();
        std::vector<QString> tables;
        for (const TableUpdates& each : announced) {
            for (const TableUpdate& update : each) {
                tables.push_back(update.table);
            }
        }
        return tables;
    }

    qint64 session = 0;
    Subscription subscription;
    std::vector<TableUpdates> announced;
};

TEST_F(TransactionTest, JobsRunOnTheWorkerAndResumeOnTheEventLoop) {
    QThread* const eventLoopThread = QThread::currentThread();
    QThread* const workerThread =
        runTask(db->run([](DatabaseSession&) { return QThread::currentThread(); }));
    EXPECT_NE(workerThread, eventLoopThread);
    EXPECT_EQ(QThread::currentThread(), eventLoopThread);
    // Every job of one connection runs on that same thread.
    EXPECT_EQ(runTask(db->run([](DatabaseSession&) { return QThread::currentThread(); })),
              workerThread);
}

TEST_F(TransactionTest, CommittedTransactionAnnouncesItsTablesOnceAfterCommit) {
    // Three inserts touch two tables. They must come out as one announcement with two entries, in
    // order of table name: qa_pairs is written last but listed first. The job's return value
    // passes through the commit to the caller.
    const int lines = runTask(db->transaction([this](DatabaseSession& tx) {
        tx.insert(db->transcriptSegments(),
                  TranscriptSegmentsCompanion::insert(session, "a", kNoon));
        tx.insert(db->transcriptSegments(),
                  TranscriptSegmentsCompanion::insert(session, "b", kNoon));
        tx.insert(db->qaPairs(), QaPairsCompanion::insert(session, "q", "a", kNoon));
        // Nothing is announced while the transaction is open.
        EXPECT_THAT(tx.takeCommittedUpdates(), IsEmpty());
        return 2;
    }));
    EXPECT_EQ(lines, 2);
    processPostedEvents();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_THAT(announced.front(),
                ElementsAre(TableUpdate{"qa_pairs", UpdateKind::Insert},
                            TableUpdate{"transcript_segments", UpdateKind::Insert}));
}

TEST_F(TransactionTest, FailedTransactionKeepsNothingAndAnnouncesNothing) {
    EXPECT_THROW(runTask(db->transaction([this](DatabaseSession& tx) {
                     tx.insert(db->transcriptSegments(),
                               TranscriptSegmentsCompanion::insert(session, "a", kNoon));
                     throw std::runtime_error("the action failed");
                 })),
                 std::runtime_error);
    EXPECT_EQ(count("transcript_segments"), 0);
    EXPECT_THAT(announcedTables(), IsEmpty());

    // A constraint error inside the action rolls back what came before it too.
    EXPECT_THROW(runTask(db->transaction([this](DatabaseSession& tx) {
                     tx.insert(db->qaPairs(), QaPairsCompanion::insert(session, "q", "a", kNoon));
                     // Session 999 does not exist, so the foreign key refuses this second pair.
                     // The first is valid, and a count of 0 therefore shows the rollback.
                     tx.insert(db->qaPairs(), QaPairsCompanion::insert(999, "q", "a", kNoon));
                 })),
                 DatabaseException);
    EXPECT_EQ(count("qa_pairs"), 0);
    EXPECT_THAT(announcedTables(), IsEmpty());
}

TEST_F(TransactionTest, NestedTransactionsAreSavepoints) {
    runTask(db->transaction([this](DatabaseSession& tx) {
        tx.insert(db->transcriptSegments(),
                  TranscriptSegmentsCompanion::insert(session, "outer", kNoon));
        // A failed inner transaction undoes only itself; its tables are not announced.
        try {
            tx.transaction([this](DatabaseSession& inner) {
                // Depth counts the open levels: the outer transaction is 1, this one 2 and the
                // deepest one below 3.
                EXPECT_EQ(inner.transactionDepth(), 2);
                inner.insert(db->qaPairs(), QaPairsCompanion::insert(session, "q", "a", kNoon));
                // Caught inside the outer action, so the outer transaction goes on. If it escaped
                // from there, the outer one would be rolled back as well.
                throw std::runtime_error("inner failed");
            });
        } catch (const std::runtime_error&) {
        }
        // A successful inner transaction stays with the outer one.
        tx.transaction([this](DatabaseSession& inner) {
            inner.insert(db->answerReviews(),
                         AnswerReviewsCompanion::insert(session, 0, "q", "said"));
            inner.transaction([this](DatabaseSession& deepest) {
                EXPECT_EQ(deepest.transactionDepth(), 3);
                deepest.insert(db->transcriptSegments(),
                               TranscriptSegmentsCompanion::insert(session, "deep", kNoon));
            });
        });
    }));
    // The two lines are outer and deep. The pair went with the failed inner transaction, so
    // qa_pairs is absent from the announcement, and transcript_segments is named once although two
    // levels wrote to it.
    EXPECT_EQ(count("transcript_segments"), 2);
    EXPECT_EQ(count("qa_pairs"), 0);
    EXPECT_EQ(count("answer_reviews"), 1);
    EXPECT_THAT(announcedTables(), ElementsAre("answer_reviews", "transcript_segments"));

    // When the outer transaction fails, the inner ones that succeeded go too.
    EXPECT_THROW(runTask(db->transaction([this](DatabaseSession& tx) {
                     // Finishing an inner transaction only merges it into the outer one; nothing
                     // is final before the outermost commit.
                     tx.transaction([this](DatabaseSession& inner) {
                         inner.insert(db->qaPairs(),
                                      QaPairsCompanion::insert(session, "q", "a", kNoon));
                     });
                     throw std::runtime_error("outer failed");
                 })),
                 std::runtime_error);
    EXPECT_EQ(count("qa_pairs"), 0);
}

TEST_F(TransactionTest, RawStatementsAnnounceNothingUntilMarked) {
    runTask(db->customStatement(
        QStringLiteral(
            "INSERT INTO transcript_segments (session_id, content, at) VALUES (?, ?, ?)"),
        {session, "raw", kNoon}));
    EXPECT_EQ(count("transcript_segments"), 1);
    EXPECT_THAT(announcedTables(), IsEmpty());

    // After a raw write the caller has to name the changed tables itself, or listeners do not hear
    // of it.
    db->markTablesUpdated({&db->transcriptSegments()});
    EXPECT_THAT(announcedTables(), ElementsAre("transcript_segments"));
}

TEST_F(TransactionTest, WritesAnnounceWhatTheyChanged) {
    const qint64 line = runTask(db->insert(
        db->transcriptSegments(), TranscriptSegmentsCompanion::insert(session, "a", kNoon)));
    TranscriptSegmentsCompanion speaker;
    speaker.speaker = QStringLiteral("you");
    runTask(db->update(db->transcriptSegments(), speaker, where("id = ?", {line})));
    // An update or delete that matches nothing changes nothing and says nothing.
    runTask(db->update(db->transcriptSegments(), speaker, where("id = ?", {line + 100})));
    runTask(db->deleteWhere(db->qaPairs(), where("id = ?", {12345})));
    // Deleting a session also removes, and so announces, its children's tables.
    runTask(db->deleteWhere(db->interviewSessions(), where("id = ?", {session})));
    processPostedEvents();
    ASSERT_EQ(announced.size(), 3u);
    EXPECT_THAT(announced[0], ElementsAre(TableUpdate{"transcript_segments", UpdateKind::Insert}));
    EXPECT_THAT(announced[1], ElementsAre(TableUpdate{"transcript_segments", UpdateKind::Update}));
    // The session had one line, no pairs and no reviews, yet all three child tables are listed.
    // The delete announces the tables its foreign keys reach, whether or not they lost a row.
    EXPECT_THAT(announced[2], ElementsAre(TableUpdate{"answer_reviews", UpdateKind::Delete},
                                          TableUpdate{"interview_sessions", UpdateKind::Delete},
                                          TableUpdate{"qa_pairs", UpdateKind::Delete},
                                          TableUpdate{"transcript_segments", UpdateKind::Delete}));
}

TEST_F(TransactionTest, BatchInsertWritesAllRowsAndAnnouncesTheTableOnce) {
    std::vector<TranscriptSegmentsCompanion> lines;
    for (int i = 0; i < 3; ++i) {
        TranscriptSegmentsCompanion line =
            TranscriptSegmentsCompanion::insert(session, QStringLiteral("line %1").arg(i), kNoon);
        line.speaker = QStringLiteral("you");
        lines.push_back(line);
    }
    runTask(db->batchInsert(db->transcriptSegments(), lines));
    EXPECT_EQ(count("transcript_segments"), 3);
    processPostedEvents();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_THAT(announced.front(),
                ElementsAre(TableUpdate{"transcript_segments", UpdateKind::Insert}));

    // One bad row: none of the batch is written.
    lines.push_back(TranscriptSegmentsCompanion::insert(999, "orphan", kNoon));
    // The batch now holds four rows, of which the first three are valid and would go in again
    // under new ids. A count of 3, not 6, shows that they are undone with the fourth.
    EXPECT_THROW(runTask(db->batchInsert(db->transcriptSegments(), lines)), DatabaseException);
    EXPECT_EQ(count("transcript_segments"), 3);
}

TEST_F(TransactionTest, WatchRerunsAfterCommitsOnly) {
    std::vector<size_t> seen;
    // A watch delivers the present rows first, here none, and then a fresh list after a commit
    // that touches its table. Only the sizes are kept, so the length of seen counts the runs.
    Subscription watching = db->watch(db->transcriptSegments())
                                .listen([&seen](const std::vector<TranscriptSegment>& rows) {
                                    seen.push_back(rows.size());
                                });
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen.back(), 0u);

    runTask(db->insert(db->transcriptSegments(),
                       TranscriptSegmentsCompanion::insert(session, "a", kNoon)));
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen.back(), 1u);

    EXPECT_THROW(runTask(db->transaction([this](DatabaseSession& tx) {
                     tx.insert(db->transcriptSegments(),
                               TranscriptSegmentsCompanion::insert(session, "b", kNoon));
                     throw std::runtime_error("rolled back");
                 })),
                 std::runtime_error);
    // Changes of other tables do not re-run it either.
    runTask(db->insert(db->qaPairs(), QaPairsCompanion::insert(session, "q", "a", kNoon)));
    // Absence cannot be waited for, so posted events are worked through first to give an unwanted
    // re-run the chance to show.
    processPostedEvents(10);
    EXPECT_EQ(seen.size(), 2u);
    // The listener holds a reference to the local seen, so it has to stop before the test returns.
    runTask(watching.cancel());
}

TEST_F(TransactionTest, TransactionWaitsForAnotherWriterInsteadOfFailing) {
    // Another connection holds the write lock when the transaction starts; the
    // transaction's BEGIN IMMEDIATE waits for it (busy time-out) and then runs.
    auto other = SqliteConnection::open(fileOf(QStringLiteral("velvane")));
    other->execute(QStringLiteral("BEGIN IMMEDIATE"));
    other->execute(QStringLiteral("INSERT INTO qa_pairs (session_id, question, answer, at) "
                                  "VALUES (?, 'other', 'a', 1)"),
                   {session});
    bool finished = false;
    // This lambda is a coroutine, so what it needs comes in as parameters, which are copied into
    // its frame. Captures would live in the temporary lambda, which is gone after this statement
    // while the coroutine is still waiting.
    auto write = [](std::shared_ptr<AppDatabase> database, qint64 id, bool* done) -> QCoro::Task<> {
        // Named first: g++ 12 mishandles a lambda written inside a co_await expression.
        auto insertMine = [database, id](DatabaseSession& tx) {
            tx.insert(database->qaPairs(), QaPairsCompanion::insert(id, "mine", "a", kNoon));
        };
        co_await database->transaction(insertMine);
        *done = true;
    }(db, session, &finished);
    // A QCoro task starts as soon as it is called, so the write is already under way here. It
    // cannot finish while the other connection holds the lock.
    processPostedEvents();
    EXPECT_FALSE(finished);
    // Has to come before the wait for write: this same thread controls the lock, and waiting first
    // would last until the busy time-out and then fail.
    other->execute(QStringLiteral("COMMIT"));
    other->close();
    runTask(std::move(write));
    EXPECT_TRUE(finished);
    EXPECT_EQ(count("qa_pairs"), 2);
}

}  // namespace
}  // namespace tandiq::test

/*
 * Checks that a sync killed at random moments loses nothing and brings no deleted row back. One
 * database file is edited and the other only receives, while a separate child process syncs both
 * with a stored session. Each round changes the writer, kills a child run, lets a second run
 * finish and then compares the two files. The seed and round are traced, so a failure names the
 * random sequence it came from.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <random>
#include <set>

#include "core/database/scope/database_module.h"
#include "core/sync/install_sync.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "sync_device.h"

namespace tandiq::test {
namespace {

using namespace std::chrono_literals;

// A temporary database with sync installed. The folder is declared first because the executor is
// created from its path, and the destructor closes the executor before the folder is removed.
struct LocalFile {
    QTemporaryDir folder;
    std::shared_ptr<UserDatabaseExecutor> executor = makeUserDatabaseExecutor(
        folder.path(),
        [](DatabaseSession& session, bool backfill) { installSync(session, backfill); });
    std::shared_ptr<AppDatabase> database = std::make_shared<AppDatabase>(executor);

    ~LocalFile() { runTask(executor->close()); }

    // Runs the action in one transaction and hands back whatever it returns.
    template <class F>
    auto write(F action) {
        return runTask(database->transaction(std::move(action)), 60s);
    }
    qint64 count(const QString& table) {
        return runTask(database->customSelect("SELECT count(*) FROM " + table))
            .front()
            .at(0)
            .toInt64();
    }
    // One match in either table is enough; an empty set gives false.
    bool holdsAny(const std::set<QString>& uids) {
        return write([uids](DatabaseSession& session) {
            for (const QString& table :
                 {QStringLiteral("interview_sessions"), QStringLiteral("transcript_segments")}) {
                for (const QString& uid : uids) {
                    if (!session.customSelect("SELECT 1 FROM " + table + " WHERE uid = ?", {uid})
                             .empty()) {
                        return true;
                    }
                }
            }
            return false;
        });
    }
};

// A session with `segments` transcript lines; the uids of both go to `made`.
void addSession(DatabaseSession& session, int segments, qint64 stamp) {
    session.customStatement(
        "INSERT INTO interview_sessions (started_at, company) VALUES (?, 'Acme')", {stamp});
    // The id is read before the segments go in, since each further insert changes
    // last_insert_rowid().
    const qint64 id = session.customSelect("SELECT last_insert_rowid()").front().at(0).toInt64();
    for (int i = 0; i < segments; ++i) {
        session.customStatement(
            "INSERT INTO transcript_segments (session_id, content, at) VALUES (?, ?, ?)",
            {id, QStringLiteral("line %1 of %2").arg(i).arg(id), stamp + i});
    }
}

// Keeps the account's auth folder and both database files across all rounds, so each child picks
// up where the one before it stopped.
class SyncKillTest : public ::testing::Test {
protected:
    // Runs the child on both files; kills it after `killAfter` unless it ends first.
    // Gives whether it ran to its end (successfully).
    bool runChild(std::optional<std::chrono::milliseconds> killAfter) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QStringLiteral(TANDIQ_SYNC_KILL_CHILD),
                    {standin.baseUrl, standin.apiKey, auth.path(), writer.folder.path(),
                     reader.folder.path()});
        EXPECT_TRUE(child.waitForStarted(10000));
        // The child is also the timer's context object, so a run that ends early takes the pending
        // kill with it when it is destroyed.
        if (killAfter) {
            // The kill moment itself is what is random here: the timer places it
            // somewhere inside the child's run.
            QTimer::singleShot(*killAfter, &child, [&child] { child.kill(); });
        }
        const bool ended =
            waitUntil([&child] { return child.state() == QProcess::NotRunning; }, 180s);
        EXPECT_TRUE(ended);
        // A killed child does not count as a normal exit, so both the exit status and the code
        // have to be right.
        return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    }

    Standin standin = Standin::fromEnvironment();
    QTemporaryDir auth;
    LocalFile writer;
    LocalFile reader;
};

TEST_F(SyncKillTest, KilledAtTwentyRandomMomentsAndRestartedItConverges) {
    {
        // Signs in once and leaves the session in the auth folder, because the child does not sign
        // in itself and exits with 3 without a stored session.
        ClientKit kit(standin.baseUrl, standin.apiKey, auth.path());
        runTask(kit.client->initialize());
        const QString email = Standin::uniqueEmail("kill");
        runTask(kit.client->auth().signInWithOtp(email, std::nullopt, true));
        runTask(kit.client->auth().verifyOtp(email, standin.lastCode(email)));
    }
    // 100 sessions with 99 lines each make 100 + 9,900 = 10,000 rows.
    writer.write([](DatabaseSession& session) {
        for (int i = 0; i < 100; ++i) {
            addSession(session, 99, 1700000000 + i * 1000);
        }
    });
    ASSERT_EQ(writer.count("transcript_segments") + writer.count("interview_sessions"), 10000);

    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::set<QString> deleted;
    // A starting guess for the first round; later rounds use the measured time.
    std::chrono::milliseconds runLength = 2000ms;
    int killedMidway = 0;
    // Each run draws new moments from a new seed, so runs add up; twenty rounds
    // reach every phase of a sync (pull, push, their commits) many times over.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Round 0 syncs the initial load alone; the 19 rounds after it first edit the writer.
        if (round > 0) {
            const int slice = static_cast<int>(random() % 10);
            const int victim = static_cast<int>(random() % 997);
            // All edits of a round share one transaction, which returns the uids it removed so
            // they can be added to those of earlier rounds.
            deleted.merge(writer.write([slice, victim, round](DatabaseSession& session) {
                session.customStatement(
                    "UPDATE transcript_segments SET content = content || '+' WHERE id % 10 = ?",
                    {slice});
                std::set<QString> gone;
                // Each round removes one session and adds one, so there are 100 at this point and
                // an offset of 0 to 89 always hits; victim 500 picks offset 50.
                const auto pick = session.customSelect(
                    "SELECT id, uid FROM interview_sessions ORDER BY id LIMIT 1 OFFSET ?",
                    {victim % 90});
                if (!pick.empty()) {
                    gone.insert(pick[0].readString("uid"));
                    // The uids of the session's lines are collected while the lines still exist,
                    // because they go together with the session.
                    for (const SqlRow& row : session.customSelect(
                             "SELECT uid FROM transcript_segments WHERE session_id = ?",
                             {pick[0].at(0)})) {
                        gone.insert(row.readString("uid"));
                    }
                    session.customStatement("DELETE FROM interview_sessions WHERE id = ?",
                                            {pick[0].at(0)});
                }
                // This takes single lines out of many sessions, roughly ten of the 9,900, besides
                // the whole session above.
                for (const SqlRow& row : session.customSelect(
                         "SELECT uid FROM transcript_segments WHERE id % 997 = ?", {victim})) {
                    gone.insert(row.readString("uid"));
                }
                session.customStatement("DELETE FROM transcript_segments WHERE id % 997 = ?",
                                        {victim});
                addSession(session, 99, 1800000000 + round);
                return gone;
            }));
        }
        // Somewhere inside the expected length of a run (measured on the one before).
        const auto killAfter =
            std::chrono::milliseconds(random() % (runLength.count() * 4 / 5 + 1));
        QElapsedTimer clock;
        clock.start();
        if (!runChild(killAfter)) {
            ++killedMidway;
        }
        const auto beforeKill = std::chrono::milliseconds(clock.elapsed());
        clock.restart();
        // The second run has no kill and must exit with 0, which the child does only once nothing
        // is left to pull or push in either file.
        ASSERT_TRUE(runChild(std::nullopt)) << "the restarted sync did not finish";
        // The sum of both runs bounds the next kill: 3000 ms gives a moment from 0 to 2400 ms, and
        // the floor of 200 ms still leaves 0 to 160.
        runLength = std::max(200ms, beforeKill + std::chrono::milliseconds(clock.elapsed()));

        const auto written = syncSnapshot(*writer.database);
        ASSERT_EQ(syncSnapshot(*reader.database), written);
        EXPECT_EQ(reader.count("transcript_segments"), writer.count("transcript_segments"));
        EXPECT_EQ(reader.count("sync_outbox"), 0);
        EXPECT_EQ(writer.count("sync_outbox"), 0);
        // The set holds the deletions of all rounds so far, so a row that returns several rounds
        // later is noticed too.
        EXPECT_FALSE(writer.holdsAny(deleted));
        EXPECT_FALSE(reader.holdsAny(deleted));
    }
    // Most kills should land inside a run, or the test shows little.
    EXPECT_GE(killedMidway, 8);
    RecordProperty("killed_midway", killedMidway);
}

}  // namespace
}  // namespace tandiq::test

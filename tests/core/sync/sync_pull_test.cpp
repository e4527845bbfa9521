/*
 * Runs SyncEngine::pull against a fake remote and a local database, then checks the tables. The
 * remote numbers changes in the order a test serves them; a pull fetches those past the stored
 * cursor, applies them and moves the cursor to the last number, so a later pull sees only what was
 * served in between. Beside the data, sync_outbox holds local changes waiting to be sent,
 * sync_orphans holds pulled changes put aside, and sync_state holds the cursor and the applying
 * flag. Local writes queue outbox entries by themselves, so several tests clear or restamp the
 * outbox between setup and pull.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "core/sync/sync_engine.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "sync_fixture.h"

namespace tandiq::test {
namespace {

using nlohmann::ordered_json;

// A new fake remote for each test keeps served changes and recorded request cursors from carrying
// over into the next one.
class SyncPullTest : public SyncDatabaseTest {
protected:
    void SetUp() override {
        SyncDatabaseTest::SetUp();
        remote = std::make_shared<FakeSyncRemote>();
    }

    // Gives back the engine's result: true once a pull was applied, false when nothing was fetched
    // or onWorker stopped it by returning false. A failed request comes out as an exception. The
    // check passed as third argument answers true throughout, so it plays no part in these tests.
    bool pull(std::function<bool()> onWorker = {}) {
        SyncEngine engine(
            db, remote, [] { return true; }, std::move(onWorker));
        return runTask(engine.pull());
    }
    qint64 cursor() { return integer("SELECT cursor FROM sync_state"); }

    static ordered_json session(qint64 startedAt = 1700000000) {
        return {{"started_at", startedAt}, {"use_voice_profile", 1}, {"origin", "other-device"}};
    }
    // session_id carries the uid of the parent session, which the engine swaps for the local row
    // id when it applies the change. The at in here is a column of the segment; the time that
    // decides which change is newer is the last argument of change().
    static ordered_json segment(const QString& sessionUid, const std::string& content) {
        return {{"session_id", sessionUid.toStdString()}, {"content", content}, {"at", 5}};
    }

    std::shared_ptr<FakeSyncRemote> remote;
};

TEST_F(SyncPullTest, NothingFetchedWritesNothingAndLeavesOrphansAlone) {
    remote->serve(change("transcript_segments", "seg", segment("missing", "x"), 1));
    ASSERT_TRUE(pull());
    ASSERT_EQ(count("sync_orphans"), 1);
    // Nothing lies past sequence number 1, so the pull reports false, and the waiting orphan and
    // the cursor stay as they were.
    EXPECT_FALSE(pull());
    EXPECT_EQ(count("sync_orphans"), 1);
    EXPECT_EQ(cursor(), 1);
    EXPECT_EQ(remote->pullCursors.back(), 1);
}

TEST_F(SyncPullTest, PagesOfAThousandUpToTheLastSequenceNumberInOneTransaction) {
    struct Case {
        int changes;
        std::vector<qint64> requests;
    };
    // A page shorter than 1000 ends the fetch: 2500 changes come as 1000, 1000 and 500, in three
    // requests. With exactly 1000 the first page is full and does not show whether more follows,
    // so a second request from 1000 is made and comes back empty.
    for (const Case& each : {Case{2500, {0, 1000, 2000}}, Case{1000, {0, 1000}}}) {
        // The new remote numbers its changes from the start, so the stored cursor must go back to
        // 0, or the second round would skip its own changes. The outbox is cleared last because
        // deleting the documents queues entries itself.
        remote = std::make_shared<FakeSyncRemote>();
        exec("UPDATE sync_state SET cursor = 0");
        exec("DELETE FROM context_documents");
        exec("DELETE FROM sync_outbox");
        for (int i = 0; i < each.changes; ++i) {
            remote->serve(change("context_documents", QStringLiteral("doc%1").arg(i),
                                 {{"name", "n"}, {"content", "c"}, {"updated_at", 1}}, 1));
        }
        EXPECT_TRUE(pull());
        EXPECT_EQ(remote->pullCursors, each.requests);
        EXPECT_EQ(cursor(), each.changes);
        EXPECT_EQ(count("context_documents"), each.changes);
        EXPECT_EQ(count("sync_outbox"), 0);
        // While applying is 1, writes queue no outbox entries, which keeps pulled rows from being
        // sent back. Left at 1 after the pull, it would silence real local changes too.
        EXPECT_EQ(integer("SELECT applying FROM sync_state"), 0);
    }
}

TEST_F(SyncPullTest, PendingLocalChangeWinsWhenAsNewAndLosesWhenOlder) {
    struct Case {
        qint64 pulledAt;
        QString expectedContent;
        qint64 expectedEntries;
    };
    // The pulled time is compared with the pending entry's 5000. At 5000 the local text stays and
    // its entry still waits to be sent; at 5001 the pulled text is stored and the entry goes. The
    // updated_at in the data does not decide: it is 2 against a local 1 in both cases.
    for (const Case& each : {Case{5000, "local", 1}, Case{5001, "pulled", 0}}) {
        exec("DELETE FROM context_documents");
        exec("INSERT INTO context_documents VALUES ('notes', 'notes', 'local', 1)");
        exec("UPDATE sync_outbox SET at = 5000");
        remote->serve(
            change("context_documents", "notes",
                   {{"kind", "notes"}, {"name", "notes"}, {"content", "pulled"}, {"updated_at", 2}},
                   each.pulledAt));
        EXPECT_TRUE(pull());
        EXPECT_EQ(text("SELECT content FROM context_documents"), each.expectedContent);
        EXPECT_EQ(count("sync_outbox"), each.expectedEntries);
    }
}

TEST_F(SyncPullTest, OrphanWaitsForItsParentAndIsAppliedAfterIt) {
    // No session s1 exists yet, so the segment has no local id to point at and waits in
    // sync_orphans.
    remote->serve(change("transcript_segments", "seg", segment("s1", "hello"), 1));
    EXPECT_TRUE(pull());
    EXPECT_EQ(count("transcript_segments"), 0);
    EXPECT_EQ(count("sync_orphans"), 1);

    // The parent comes later in the same page: rule order applies it first.
    remote->serve(change("transcript_segments", "seg2", segment("s1", "again"), 2));
    remote->serve(change("interview_sessions", "s1", session(), 3));
    EXPECT_TRUE(pull());
    EXPECT_EQ(count("sync_orphans"), 0);
    // One is the orphan kept by the first pull, which nobody served again, the other is seg2 from
    // this page.
    EXPECT_EQ(count("transcript_segments"), 2);
    EXPECT_EQ(integer("SELECT count(*) FROM transcript_segments WHERE session_id = "
                      "(SELECT id FROM interview_sessions WHERE uid = 's1')"),
              2);
    EXPECT_EQ(count("sync_outbox"), 0);
}

TEST_F(SyncPullTest, PulledSessionKeepsLocalOnlyColumnsAndArrivingOrigin) {
    exec(
        "INSERT INTO interview_sessions (started_at, uid, recording_path, mic_started_at) "
        "VALUES (1, 's1', '/local.raw', 7)");
    // The session must be updated in place: taking the remote's 999, or a new id, would cut it off
    // from child rows that refer to it by local id.
    const qint64 id = integer("SELECT id FROM interview_sessions");
    ordered_json data = session(1234);
    data["recording_path"] = "/remote.raw";
    data["id"] = 999;
    remote->serve(change("interview_sessions", "s1", data, 1));
    // The insert queued an entry stamped later than 1. Left there, it would make the local row win
    // and the pulled values would not be stored.
    exec("DELETE FROM sync_outbox");
    EXPECT_TRUE(pull());
    const auto rows = query("SELECT * FROM interview_sessions");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].readInt("id"), id);
    EXPECT_EQ(rows[0].readInt("started_at"), 1234);
    EXPECT_EQ(rows[0].readString("recording_path"), "/local.raw");
    EXPECT_EQ(rows[0].readInt("mic_started_at"), 7);
    EXPECT_EQ(rows[0].readString("origin"), "other-device");
}

TEST_F(SyncPullTest, MissingOptionalParentsTakeTheirFallbacks) {
    remote->serve(
        change("practice_sessions", "p1", {{"started_at", 1}, {"planned_minutes", 5}}, 1));
    // session_id is a required parent and resolves to the local id of p1. weak_point_id is
    // optional, so an unknown uid becomes NULL and does not turn the question into an orphan.
    remote->serve(change("practice_questions", "q1",
                         {{"session_id", "p1"},
                          {"skill", "sql"},
                          {"question", "Q"},
                          {"asked_at", 1},
                          {"weak_point_id", "missing"}},
                         1));
    remote->serve(change("improve_topics", "topic",
                         {{"name", "Topic"},
                          {"latest_score", 3},
                          {"source", "practice"},
                          {"source_session_id", "missing"},
                          {"created_at", 1},
                          {"last_seen_at", 1}},
                         1));
    EXPECT_TRUE(pull());
    EXPECT_EQ(count("sync_orphans"), 0);
    EXPECT_EQ(integer("SELECT weak_point_id IS NULL FROM practice_questions"), 1);
    EXPECT_EQ(integer("SELECT session_id FROM practice_questions"),
              integer("SELECT id FROM practice_sessions"));
    // This column falls back to 0, not to NULL as weak_point_id does.
    EXPECT_EQ(integer("SELECT source_session_id FROM improve_topics WHERE normalized = 'topic'"),
              0);
}

TEST_F(SyncPullTest, UnknownTablesAreDroppedAndTheNewestChangeOfARowWins) {
    remote->serve(change("mystery", "x", {{"a", 1}}, 1));
    remote->serve(change("context_documents", "notes",
                         {{"name", "n"}, {"content", "first"}, {"updated_at", 1}}, 1));
    remote->serve(change("context_documents", "notes",
                         {{"name", "n"}, {"content", "second"}, {"updated_at", 2}}, 2));
    remote->serve(deletion("context_documents", "never-existed", 3));
    EXPECT_TRUE(pull());
    EXPECT_EQ(text("SELECT content FROM context_documents"), "second");
    EXPECT_EQ(count("context_documents"), 1);
    EXPECT_EQ(count("sync_orphans"), 0);
    // All four changes count, also the one for the unknown table and the deletion that found no
    // row; otherwise the next pull would fetch them again.
    EXPECT_EQ(cursor(), 4);
}

TEST_F(SyncPullTest, PulledDeletionRemovesTheRowWithoutQueueingIt) {
    exec("INSERT INTO context_documents VALUES ('notes', 'notes', 'n', 1)");
    // The entry queued by the insert would count as newer than a deletion of time 5, and the row
    // would stay.
    exec("DELETE FROM sync_outbox");
    remote->serve(deletion("context_documents", "notes", 5));
    EXPECT_TRUE(pull());
    EXPECT_EQ(count("context_documents"), 0);
    EXPECT_EQ(count("sync_outbox"), 0);
}

// One change that cannot be stored must not hold back every later change. A
// change the table refuses is kept and tried again; one whose data or values
// are of the wrong type never will be stored, and is not kept.
TEST_F(SyncPullTest, BadChangesAreSetAsideAndTheRestOfThePageApplies) {
    // Here content is absent, so the table itself refuses the row and the change is kept. The next
    // three are turned down for their types: an object where text belongs, data that is a plain
    // string, and 7 for a flag.
    remote->serve(change("context_documents", "no-content", {{"name", "n"}, {"updated_at", 1}}, 1));
    remote->serve(change("context_documents", "wrong-type",
                         {{"name", "n"}, {"content", {{"nested", true}}}, {"updated_at", 1}}, 1));
    remote->serve(change("skill_levels", "damaged", ordered_json("not an object"), 1));
    remote->serve(
        change("interview_sessions", "bad-bool", {{"started_at", 1}, {"use_voice_profile", 7}}, 1));
    remote->serve(change("context_documents", "notes",
                         {{"name", "n"}, {"content", "fine"}, {"updated_at", 1}}, 1));
    EXPECT_TRUE(pull());
    EXPECT_EQ(text("SELECT content FROM context_documents"), "fine");
    EXPECT_EQ(count("interview_sessions"), 0);
    EXPECT_EQ(count("skill_levels"), 0);
    EXPECT_EQ(text("SELECT uid FROM sync_orphans"), "no-content");
    EXPECT_EQ(count("sync_orphans"), 1);
    // The cursor passes the bad changes as well, so a kept one is tried again from sync_orphans
    // and is not fetched a second time.
    EXPECT_EQ(cursor(), 5);
    EXPECT_EQ(integer("SELECT applying FROM sync_state"), 0);
    // A later good change of the same row replaces the kept bad one.
    remote->serve(change("context_documents", "no-content",
                         {{"name", "n"}, {"content", "mended"}, {"updated_at", 1}}, 2));
    EXPECT_TRUE(pull());
    EXPECT_EQ(count("sync_orphans"), 0);
    EXPECT_EQ(text("SELECT content FROM context_documents WHERE kind = 'no-content'"), "mended");
}

// The pending entries of a table's pulled keys are read at once and the ones
// replaced leave at once: an entry stays when its local change is as new, or
// when the pulled change could not be stored or was skipped; it goes when the
// pulled change is newer, also when that change waits for its parent.
TEST_F(SyncPullTest, PendingEntriesLeaveOnlyForNewerChangesThatWereHandled) {
    struct Case {
        const char* name;
        RemoteRow pulled;
        qint64 expectedEntries;
        qint64 expectedOrphans;
    };
    const ordered_json fine = segment("s1", "pulled");
    // Its content is required, and missing.
    const ordered_json refused = {{"session_id", "s1"}, {"at", 5}};
    // An explicit null counts as a wrong type and is dropped, while a missing content, as above,
    // gets as far as the table and is kept as an orphan.
    const ordered_json wronglyTyped = {{"session_id", "s1"}, {"content", nullptr}, {"at", 5}};
    // The numbers are the entries left for seg and the orphans left. A refused change and one
    // without its parent both become orphans, but only the second takes the pending entry with it.
    // The refused one may never be stored, so the local change must stay queued.
    const std::vector<Case> cases = {
        {"as new", change("transcript_segments", "seg", fine, 5000), 1, 0},
        {"newer", change("transcript_segments", "seg", fine, 5001), 0, 0},
        {"newer deletion", deletion("transcript_segments", "seg", 5001), 0, 0},
        {"newer, refused by the table", change("transcript_segments", "seg", refused, 5001), 1, 1},
        {"newer, wrongly typed", change("transcript_segments", "seg", wronglyTyped, 5001), 1, 0},
        {"newer, not an object", change("transcript_segments", "seg", ordered_json("x"), 5001), 1,
         0},
        {"newer, parent missing", change("transcript_segments", "seg", segment("gone", "x"), 5001),
         0, 1},
    };
    // Every case pulls the same key, so a change kept as an orphan by one case
    // is replaced by the next one's.
    for (const Case& each : cases) {
        exec("DELETE FROM interview_sessions");
        exec("INSERT INTO interview_sessions (started_at, uid) VALUES (1, 's1')");
        exec(
            "INSERT INTO transcript_segments (session_id, content, at, uid) VALUES ((SELECT id "
            "FROM interview_sessions), 'local', 1, 'seg')");
        // A second pending row of the table that no pulled change touches.
        exec(
            "INSERT INTO transcript_segments (session_id, content, at, uid) VALUES ((SELECT id "
            "FROM interview_sessions), 'other', 1, 'other')");
        exec("DELETE FROM sync_outbox WHERE tbl <> 'transcript_segments'");
        // One fixed time for both entries makes a pulled 5000 an exact tie and 5001 newer by one.
        exec("UPDATE sync_outbox SET at = 5000");
        remote->serve(each.pulled);
        EXPECT_TRUE(pull()) << each.name;
        EXPECT_EQ(integer("SELECT count(*) FROM sync_outbox WHERE uid = 'seg'"),
                  each.expectedEntries)
            << each.name;
        EXPECT_EQ(integer("SELECT count(*) FROM sync_outbox WHERE uid = 'other'"), 1) << each.name;
        EXPECT_EQ(count("sync_orphans"), each.expectedOrphans) << each.name;
    }
}

// Keys and parent uids are looked up as bound lists: whatever they hold, each
// finds its own pending entry and parent.
TEST_F(SyncPullTest, KeysAndParentsAreFoundWhateverTheyHold) {
    const std::vector<QString> keys = {"plain",       "quote \" in it", "back\\slash",
                                       "line\nbreak", "tab\t",          "é ü",
                                       "🙂",        "') OR 1 --"};
    // Each key is used twice: as the natural key of a pending skill level and as the uid of a
    // parent session.
    for (const QString& key : keys) {
        exec(
            "INSERT INTO skill_levels (skill_name, level, level_since, updated_at) VALUES (?, 1, "
            "1, 1)",
            {key});
        exec("INSERT INTO interview_sessions (started_at, uid) VALUES (1, ?)", {key});
    }
    exec("UPDATE sync_outbox SET at = 5000");
    for (const QString& key : keys) {
        // Older than the pending local level: it stays as it is.
        remote->serve(change("skill_levels", key,
                             {{"skill_name", key.toStdString()}, {"level", 4}, {"updated_at", 2}},
                             4999));
        // The content repeats the parent's uid, so the join below counts a segment only if it
        // landed under its own session. A mix-up between two keys would bring the count below 8.
        remote->serve(
            change("transcript_segments", key + "-line", segment(key, key.toStdString()), 5001));
    }
    // A parent uid that is no text is looked up on its own and found by its text.
    exec("INSERT INTO interview_sessions (started_at, uid) VALUES (1, '42')");
    remote->serve(change("transcript_segments", "by-number",
                         {{"session_id", 42}, {"content", "n"}, {"at", 5}}, 5001));
    EXPECT_TRUE(pull());
    EXPECT_EQ(integer("SELECT count(*) FROM skill_levels WHERE level = 1"),
              static_cast<qint64>(keys.size()));
    EXPECT_EQ(count("sync_orphans"), 0);
    EXPECT_EQ(integer("SELECT count(*) FROM transcript_segments t JOIN interview_sessions s ON "
                      "s.id = t.session_id WHERE t.content = s.uid"),
              static_cast<qint64>(keys.size()));
    EXPECT_EQ(integer("SELECT count(*) FROM transcript_segments t JOIN interview_sessions s ON "
                      "s.id = t.session_id WHERE t.uid = 'by-number' AND s.uid = '42'"),
              1);
}

TEST_F(SyncPullTest, StopDuringTheApplyLeavesNothingOfThePull) {
    exec("INSERT INTO context_documents VALUES ('old', 'n', 'c', 1)");
    remote->serve(change("interview_sessions", "s1", session(), 1));
    remote->serve(change("transcript_segments", "seg", segment("s1", "x"), 1));
    remote->serve(deletion("context_documents", "old", 1));
    remote->serve(change("transcript_segments", "orphan", segment("missing", "x"), 1));
    // The counter is shared because copies of a std::function copy the lambda, and atomic because
    // the check may run on another thread.
    auto checks = std::make_shared<std::atomic<int>>(0);
    // Three checks answer true and the fourth false, so the stop comes when the pull is under way
    // and what it has written must be rolled back.
    EXPECT_FALSE(pull([checks] { return ++*checks < 4; }));
    EXPECT_EQ(count("interview_sessions"), 0);
    EXPECT_EQ(count("transcript_segments"), 0);
    EXPECT_EQ(count("context_documents"), 1);
    EXPECT_EQ(count("sync_orphans"), 0);
    // The cursor is rolled back together with the rows. Had it moved alone, these changes would be
    // skipped by later pulls.
    EXPECT_EQ(cursor(), 0);
    EXPECT_EQ(integer("SELECT applying FROM sync_state"), 0);
    // The same changes come again next time.
    EXPECT_TRUE(pull());
    EXPECT_EQ(count("transcript_segments"), 1);
}

TEST_F(SyncPullTest, AppliedPullMarksEveryTableUpdated) {
    std::vector<TableUpdates> seen;
    Subscription listening = db->tableUpdates().listen(
        [&seen](const TableUpdates& updates) { seen.push_back(updates); });
    remote->serve(change("context_documents", "notes",
                         {{"name", "n"}, {"content", "c"}, {"updated_at", 1}}, 1));
    EXPECT_TRUE(pull());
    // The updates may be delivered through the event loop after pull() has returned, hence the
    // wait.
    ASSERT_TRUE(waitUntil([&seen] { return !seen.empty(); }));
    // Only one document changed, yet ten tables are reported, so listeners on tables this pull did
    // not touch are told as well.
    EXPECT_EQ(seen.front().size(), 10u);
    // The callback writes to seen by reference, so the subscription is cancelled while seen still
    // exists.
    runTask(listening.cancel());
}

TEST_F(SyncPullTest, FailedRequestWritesNothing) {
    remote->serve(change("context_documents", "notes",
                         {{"name", "n"}, {"content", "c"}, {"updated_at", 1}}, 1));
    remote->failWith = "offline";
    // The remote's error passes through the engine to the caller. With the cursor still at 0, a
    // later pull asks for the same change again.
    EXPECT_THROW(pull(), std::runtime_error);
    EXPECT_EQ(count("context_documents"), 0);
    EXPECT_EQ(cursor(), 0);
}

}  // namespace
}  // namespace tandiq::test

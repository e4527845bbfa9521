/*
 * Runs installSync on a real SQLite file and checks the bookkeeping through raw SQL: the single
 * sync_state row, the sync_outbox entries and the triggers that write them. A local write fires
 * triggers that fill in a missing uid, stamp the origin of an interview session and upsert one
 * outbox entry keyed by table and uid. The fixture has already installed all this before a test
 * body starts. Tests of older files therefore close the executor, replace the file and rebuild,
 * and some tests empty the outbox after preparing their rows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>
#include <set>

#include "core/sync/install_sync.h"
#include "legacy_fixture.h"
#include "support/run_task.h"
#include "sync_fixture.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;

class InstallSyncTest : public SyncDatabaseTest {
protected:
    QString signedOutFile() const { return fileOf(QStringLiteral("velvane")); }
    QString device() { return text(QStringLiteral("SELECT device FROM sync_state")); }
    qint64 nowMillis() const { return QDateTime::currentMSecsSinceEpoch(); }
    std::vector<std::string> triggerNames() {
        std::vector<std::string> names;
        // Sorting by name lets two snapshots of the triggers be compared as whole vectors.
        for (const SqlRow& row : query(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name"))) {
            names.push_back(row.readString("name").toStdString());
        }
        return names;
    }
};

// The 30 outbox triggers counted below are three for each of the ten synchronised tables, so a
// newly synchronised table changes the total of 38.
TEST_F(InstallSyncTest, NewFileHasAnEmptyOutboxAndOneStateRowWithADeviceId) {
    EXPECT_EQ(count("sync_outbox"), 0);
    const auto state = query(QStringLiteral("SELECT * FROM sync_state"));
    // The triggers read applying and device with a scalar select that has no WHERE clause, so they
    // depend on there being exactly one row.
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].readInt("id"), 1);
    EXPECT_EQ(state[0].readInt("applying"), 0);
    EXPECT_EQ(state[0].readInt("cursor"), 0);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(device()).hasMatch())
        << device().toStdString();
    // 7 uid triggers, 30 outbox triggers, the origin trigger.
    EXPECT_EQ(triggerNames().size(), 38u);
}

TEST_F(InstallSyncTest, UpgradeOfAVersion8FileQueuesItsRowsWithTheirOwnTimes) {
    // The set-up has already opened a database at this path, so it is closed before the file is
    // removed and written anew.
    runTask(executor->close());
    QFile::remove(signedOutFile());
    const TableSchema* sessions = &InterviewSessionsTable::tableSchema();
    const TableSchema* documents = &ContextDocumentsTable::tableSchema();
    writeLegacyDatabase(
        signedOutFile(), 8,
        {{sessions, {{"id", 1}, {"started_at", 1700000000}}},
         {sessions, {{"id", 2}, {"started_at", 1700000100}}},
         {documents,
          {{"kind", "resume"}, {"name", "cv.pdf"}, {"content", "x"}, {"updated_at", 1700000200}}},
         {documents,
          {{"kind", "listening"},
           {"name", "listening"},
           {"content", "{}"},
           {"updated_at", 1700000300}}}});
    rebuild([](DatabaseSession& session, bool backfill) { installSync(session, backfill); });
    const qint64 before = nowMillis();

    const QString uid1 = uidOf("interview_sessions", 1);
    const QString uid2 = uidOf("interview_sessions", 2);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(uid1).hasMatch());
    EXPECT_NE(uid1, uid2);
    EXPECT_EQ(integer("SELECT count(*) FROM interview_sessions WHERE origin = ?", {device()}), 2);

    // outbox() sorts by table and then uid, which puts the resume first and the two sessions after
    // it. The listening document is left out, so four legacy rows give three entries.
    const auto entries = outbox();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].tbl, "context_documents");
    EXPECT_EQ(entries[0].uid, "resume");
    // The row's updated_at is in seconds and the outbox counts milliseconds, so 1700000200 becomes
    // 1700000200000.
    EXPECT_EQ(entries[0].at, 1700000200LL * 1000);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(entries[i].tbl, "interview_sessions");
        EXPECT_EQ(entries[i].deleted, 0);
        // Queued at 0 by the backfill, then refreshed by the filling of origin.
        EXPECT_GE(entries[i].at, before - 1);
        // The trigger derives its time from a floating-point Julian day and rounds it, so one
        // millisecond of slack is allowed against Qt's clock.
        EXPECT_LE(entries[i].at, nowMillis() + 1);
    }
}

TEST_F(InstallSyncTest, FileThatReachedVersion9WithoutBookkeepingGetsItWithBackfillWhenOpened) {
    runTask(executor->close());
    QFile::remove(signedOutFile());
    writeLegacyDatabase(signedOutFile(), 9, legacyRows(9));
    rebuild([](DatabaseSession& session, bool backfill) { installSync(session, backfill); });

    EXPECT_EQ(count("sync_state"), 1);
    // Every row of every synchronised table is queued, once.
    qint64 rows = 0;
    for (const char* table : {"context_documents", "skill_levels", "interview_sessions",
                              "practice_sessions", "weak_points", "transcript_segments", "qa_pairs",
                              "answer_reviews", "practice_questions", "improve_topics"}) {
        rows += count(table);
    }
    // Every context_documents row is in the sum, so this equality holds only while legacyRows
    // gives no document of kind mode or listening.
    EXPECT_EQ(count("sync_outbox"), rows);
    EXPECT_EQ(integer("SELECT count(*) FROM interview_sessions WHERE origin IS NULL"), 0);

    // Opened again: nothing installed twice, the device id stays.
    const QString firstDevice = device();
    rebuild([](DatabaseSession& session, bool backfill) { installSync(session, backfill); });
    EXPECT_EQ(device(), firstDevice);
    EXPECT_EQ(count("sync_outbox"), rows);
}

TEST_F(InstallSyncTest, SegmentInsertUpdateAndDeleteShareOneOutboxEntry) {
    const qint64 session = addSession();
    // Adding the session queued an entry of its own, which would spoil the counts below.
    exec("DELETE FROM sync_outbox");
    exec("INSERT INTO transcript_segments (session_id, content, at) VALUES (?, 'hi', 1)",
         {session});
    const QString uid = text("SELECT uid FROM transcript_segments");
    auto entries = outbox();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].tbl, "transcript_segments");
    EXPECT_EQ(entries[0].uid, uid);
    EXPECT_EQ(entries[0].deleted, 0);

    // Setting the time back to 5 makes the refresh visible even when both writes fall within the
    // same millisecond.
    exec("UPDATE sync_outbox SET at = 5");
    exec("UPDATE transcript_segments SET content = 'hello'");
    entries = outbox();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_GT(entries[0].at, 5);

    // The delete trigger takes the uid from the OLD row and hits the existing (tbl, uid) key, so
    // the entry is turned into a deletion instead of gaining a second one beside it.
    exec("DELETE FROM transcript_segments");
    entries = outbox();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].uid, uid);
    EXPECT_EQ(entries[0].deleted, 1);
}

TEST_F(InstallSyncTest, RowInsertedWithItsUidIsQueuedByTheInsertTrigger) {
    // The uid trigger fires only where uid is NULL, so no follow-up update happens here and the
    // entry can come only from the insert itself.
    exec("INSERT INTO practice_sessions (started_at, planned_minutes, uid) VALUES (1, 5, 'given')");
    const auto entries = outbox();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].uid, "given");
}

TEST_F(InstallSyncTest, WritesWhileApplyingLeaveTheOutboxAndOriginAlone) {
    // While applying is 1 the outbox and origin triggers hold back. Without that, rows written on
    // behalf of the backend would be queued to go out again and be marked as created on this
    // device.
    exec("UPDATE sync_state SET applying = 1");
    exec("INSERT INTO interview_sessions (started_at, uid) VALUES (1, 'remote')");
    exec("INSERT INTO context_documents VALUES ('notes', 'notes', 'n', 1)");
    exec("DELETE FROM context_documents");
    EXPECT_EQ(count("sync_outbox"), 0);
    // text() turns an SQL NULL into an empty QString, so this checks that origin was left unset.
    EXPECT_EQ(text("SELECT origin FROM interview_sessions"), QString());
}

TEST_F(InstallSyncTest, ListeningAndModeDocumentsAreNeverQueued) {
    exec("INSERT INTO context_documents VALUES ('listening', 'listening', '{}', 1)");
    exec("INSERT INTO context_documents VALUES ('mode', 'mode', 'live', 1)");
    exec("UPDATE context_documents SET content = 'x'");
    exec("DELETE FROM context_documents");
    EXPECT_EQ(count("sync_outbox"), 0);
    // A kind that is synchronised gets queued at once, which shows that the zero above comes from
    // the filter on kind and not from idle triggers.
    exec("INSERT INTO context_documents VALUES ('notes', 'notes', 'n', 1)");
    EXPECT_EQ(count("sync_outbox"), 1);
}

TEST_F(InstallSyncTest, NewSessionGetsThisDevicesOriginAndOneEntry) {
    addSession();
    EXPECT_EQ(text("SELECT origin FROM interview_sessions"), device());
    // The insert is followed by updates that fill in uid and origin, and the upsert on (tbl, uid)
    // folds whatever they queue into one entry.
    EXPECT_EQ(count("sync_outbox"), 1);
}

TEST_F(InstallSyncTest, InstallingTwiceKeepsDeviceAndOutboxAndOneTriggerOfEachName) {
    addSession();
    const QString firstDevice = device();
    const auto firstOutbox = outbox();
    const auto firstTriggers = triggerNames();
    // The second run asks for a backfill too, so if it queued existing rows again, the entry's
    // time compared below would change.
    runTask(db->transaction([](DatabaseSession& session) { installSync(session, true); }));
    EXPECT_EQ(device(), firstDevice);
    ASSERT_EQ(outbox().size(), firstOutbox.size());
    EXPECT_EQ(outbox()[0].at, firstOutbox[0].at);
    EXPECT_EQ(triggerNames(), firstTriggers);
}

TEST_F(InstallSyncTest, TableLayerGivesNewRowsTheirUidAndUpsertsKeepIt) {
    // This is 12:00 UTC on 7 March 2025.
    const QDateTime noon = QDateTime::fromSecsSinceEpoch(1741348800);
    const qint64 session =
        runTask(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(noon)));
    const QString sessionUid = uidOf("interview_sessions", session);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(sessionUid).hasMatch());
    runTask(db->batchInsert(db->transcriptSegments(),
                            {TranscriptSegmentsCompanion::insert(session, "a", noon),
                             TranscriptSegmentsCompanion::insert(session, "b", noon)}));
    EXPECT_EQ(integer("SELECT count(DISTINCT uid) FROM transcript_segments WHERE length(uid) = 32"),
              2);
    // One entry per row, under the uid the row carries.
    EXPECT_EQ(
        integer("SELECT count(*) FROM sync_outbox o JOIN transcript_segments t ON t.uid = o.uid"),
        2);
    // Two segments and the session they belong to.
    EXPECT_EQ(count("sync_outbox"), 3);

    // The companion names an existing id but no uid. The stored uid has to survive the upsert,
    // because the outbox identifies the row by it and a new one would look like a different row.
    InterviewSessionsCompanion again = InterviewSessionsCompanion::insert(noon.addSecs(60));
    again.id = Value<qint64>(session);
    runTask(db->upsert(db->interviewSessions(), again));
    EXPECT_EQ(uidOf("interview_sessions", session), sessionUid);
}

TEST_F(InstallSyncTest, TableLayerUidsLeadWithTheirCreationTimeAndRiseWithIt) {
    const qint64 before = nowMillis();
    const QDateTime noon = QDateTime::fromSecsSinceEpoch(1741348800);
    const qint64 session =
        runTask(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(noon)));
    std::vector<TranscriptSegmentsCompanion> lines;
    // Many rows of one batch can share a millisecond, so the time prefix alone cannot keep their
    // uids apart and the other 20 digits have to.
    for (int i = 0; i < 1000; ++i) {
        lines.push_back(TranscriptSegmentsCompanion::insert(session, QString::number(i), noon));
    }
    runTask(db->batchInsert(db->transcriptSegments(), lines));
    const qint64 after = nowMillis();

    std::vector<QString> uids;
    for (const SqlRow& row :
         query(QStringLiteral("SELECT uid FROM transcript_segments ORDER BY id"))) {
        uids.push_back(row.readString("uid"));
    }
    ASSERT_EQ(uids.size(), 1000U);
    EXPECT_EQ(std::set<QString>(uids.begin(), uids.end()).size(), uids.size());
    for (size_t i = 0; i < uids.size(); ++i) {
        ASSERT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(uids[i]).hasMatch())
            << uids[i].toStdString();
        bool ok = false;
        // The first 12 hex digits are the creation time in milliseconds since the epoch:
        // 1700000000000 would be written as 018bcfe56800. It is the time of the insert, not the
        // noon passed as the row's own time.
        const qint64 created = uids[i].left(12).toLongLong(&ok, 16);
        ASSERT_TRUE(ok);
        EXPECT_GE(created, before);
        EXPECT_LE(created, after);
        // Prefixes of equal length in lowercase hex sort as text in the order of their numbers.
        // Equal neighbours are allowed, since rows made in the same millisecond share a prefix.
        if (i > 0) {
            EXPECT_GE(uids[i].left(12), uids[i - 1].left(12));
        }
    }
}

TEST_F(InstallSyncTest, TriggersAreWrittenExactlyAsTheBookkeepingDefinesThem) {
    // sqlite_master keeps the text of the statement, so the comparisons below notice even a
    // changed space or a reordered condition.
    const auto sqlOf = [this](const char* name) {
        return text("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?", {name});
    };
    // 2440587.5 is the Julian day of the Unix epoch and 86400000 the milliseconds in a day, so one
    // day after the epoch, 2440588.5, gives 86400000.
    EXPECT_EQ(sqlOf("sync_update_context_documents"),
              "CREATE TRIGGER sync_update_context_documents AFTER UPDATE ON context_documents WHEN "
              "NEW.kind IS NOT NULL AND (SELECT applying FROM sync_state) = 0 AND NEW.kind NOT IN "
              "('mode', 'listening') BEGIN INSERT INTO sync_outbox (tbl, uid, deleted, at) VALUES "
              "('context_documents', NEW.kind, 0, CAST(ROUND((julianday('now') - 2440587.5) * "
              "86400000) AS INTEGER)) ON CONFLICT (tbl, uid) DO UPDATE SET deleted = "
              "excluded.deleted, at = excluded.at; END");
    // A deleted row has no NEW, hence OLD throughout. The bare 1 stands where context_documents
    // has its filter on kind, so no row of this table is excluded.
    EXPECT_EQ(
        sqlOf("sync_delete_qa_pairs"),
        "CREATE TRIGGER sync_delete_qa_pairs AFTER DELETE ON qa_pairs WHEN OLD.uid IS NOT NULL "
        "AND (SELECT applying FROM sync_state) = 0 AND 1 BEGIN INSERT INTO sync_outbox (tbl, "
        "uid, deleted, at) VALUES ('qa_pairs', OLD.uid, 1, CAST(ROUND((julianday('now') - "
        "2440587.5) * 86400000) AS INTEGER)) ON CONFLICT (tbl, uid) DO UPDATE SET deleted = "
        "excluded.deleted, at = excluded.at; END");
    // This trigger does not look at applying, so a row without a uid gets one even while changes
    // are being applied.
    EXPECT_EQ(
        sqlOf("sync_uid_weak_points"),
        "CREATE TRIGGER sync_uid_weak_points AFTER INSERT ON weak_points WHEN NEW.uid IS NULL "
        "BEGIN UPDATE weak_points SET uid = lower(hex(randomblob(16))) WHERE rowid = "
        "NEW.rowid; END");
    EXPECT_EQ(sqlOf("sync_origin"),
              "CREATE TRIGGER sync_origin AFTER INSERT ON interview_sessions WHEN NEW.origin IS "
              "NULL AND (SELECT applying FROM sync_state) = 0 BEGIN UPDATE interview_sessions SET "
              "origin = (SELECT device FROM sync_state) WHERE id = NEW.id; END");
    // The index must be unique, because outbox entries find their row by uid alone within a table.
    EXPECT_EQ(integer("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                      "'transcript_segments_uid' AND sql LIKE 'CREATE UNIQUE INDEX%'"),
              1);
}

}  // namespace
}  // namespace tandiq::test

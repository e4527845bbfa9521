/*
 * Runs SyncEngine::push against a fake remote and checks what was sent and which outbox entries
 * remain. A write to a synced table queues an entry with table, key, deleted flag and time. A push
 * reads the oldest entries in batches of up to 500, looks up the current row for each, sends the
 * batch and then removes the entries that are still as they were when read. Entries of a sent
 * batch leave only if the send succeeded and the account is still the same. Tests act in the
 * middle of a send through the fake's onPush hook, its gate and failWith.
 */
#include <gtest/gtest.h>

#include "core/sync/sync_engine.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "sync_fixture.h"

namespace tandiq::test {
namespace {

using nlohmann::ordered_json;

class SyncPushTest : public SyncDatabaseTest {
protected:
    void SetUp() override {
        SyncDatabaseTest::SetUp();
        remote = std::make_shared<FakeSyncRemote>();
    }

    // The account is compared when the engine asks, not when it is built, so a test can switch
    // accounts during a push by changing remote->currentAccount.
    SyncEngine engine() {
        return SyncEngine(db, remote, [this] { return remote->currentAccount == account; });
    }
    // The temporary engine lives until the end of the full expression, which covers the whole wait
    // in runTask. A task kept beyond this line would be left with a destroyed engine.
    void push() { runTask(engine().push()); }

    // Outbox entries for `count` notes documents, entry i at time 1000 + i.
    void queueDocuments(int count) {
        runTask(db->transaction([count](DatabaseSession& session) {
            for (int i = 0; i < count; ++i) {
                session.customStatement("INSERT INTO context_documents VALUES (?, 'n', 'c', 1)",
                                        {QStringLiteral("doc%1").arg(i, 5, 10, QLatin1Char('0'))});
            }
            // substr(uid, 4) drops the letters: doc00500 gives 500 and so time 1500. The statement
            // restamps the whole outbox, so it must hold nothing but documents named this way.
            session.customStatement(
                "UPDATE sync_outbox SET at = 1000 + CAST(substr(uid, 4) AS INTEGER)");
        }));
    }

    // Two documents pushed while one of them changes again and a row of
    // another table arrives under a key equal to a sent one: only the entries
    // sent as they were leave the outbox.
    void expectOnlyTheEntriesSentAsTheyWereLeave() {
        exec("INSERT INTO context_documents VALUES ('notes', 'notes', 'n', 1)");
        exec("INSERT INTO context_documents VALUES ('resume', 'cv', 'r', 1)");
        // Time 1 is older than the stamp a new write gets, so an entry changed during the send
        // shows itself by a larger at.
        exec("UPDATE sync_outbox SET at = 1");
        remote->onPush = [this] {
            runTask(db->customStatement(
                "UPDATE context_documents SET content = 'changed' WHERE kind = 'resume'"));
            runTask(db->customStatement(
                "INSERT INTO skill_levels (skill_name, level_since, updated_at) "
                "VALUES ('notes', 1, 1)"));
            // The insert stamped its own time. With 1, this entry equals the sent one for notes in
            // both key and time, and only the table name tells them apart.
            runTask(
                db->customStatement("UPDATE sync_outbox SET at = 1 WHERE tbl = 'skill_levels'"));
            // The hook clears itself so that it acts on one send only. This comes last because
            // assigning nullptr can destroy the running lambda together with its captured this.
            remote->onPush = nullptr;
        };
        push();
        // Two entries are fewer than a full batch, so the run ends without reading the outbox
        // again, and the changed resume waits for the next push.
        ASSERT_EQ(remote->pushes.size(), 1u);
        EXPECT_EQ(remote->pushes[0].size(), 2u);
        const auto entries = outbox();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].tbl, "context_documents");
        EXPECT_EQ(entries[0].uid, "resume");
        EXPECT_GT(entries[0].at, 1);
        EXPECT_EQ(entries[1].tbl, "skill_levels");
        EXPECT_EQ(entries[1].uid, "notes");
        EXPECT_EQ(entries[1].at, 1);
    }

    std::shared_ptr<FakeSyncRemote> remote;
    // Must match the account the fake starts with, or the engine would take the account as
    // switched and send nothing.
    std::optional<QString> account = QStringLiteral("account-1");
};

TEST_F(SyncPushTest, EmptyOutboxMakesNoBackendCall) {
    push();
    EXPECT_TRUE(remote->pushes.empty());
}

TEST_F(SyncPushTest, BatchesByCountOldestFirst) {
    struct Case {
        int pending;
        std::vector<size_t> batches;
    };
    // 1200 entries split into 500, 500 and 200. Exactly 500 make one batch, and no empty one is
    // sent after it.
    for (const Case& each : {Case{1200, {500, 500, 200}}, Case{500, {500}}, Case{3, {3}}}) {
        // Deleting the documents queues deletions, so the outbox has to be cleared after it, not
        // before.
        exec("DELETE FROM context_documents");
        exec("DELETE FROM sync_outbox");
        remote->pushes.clear();
        queueDocuments(each.pending);
        push();
        std::vector<size_t> sizes;
        for (const auto& batch : remote->pushes) {
            sizes.push_back(batch.size());
        }
        EXPECT_EQ(sizes, each.batches) << each.pending;
        // previous runs on from one batch to the next, so the order must hold across the border
        // too: time 1499 closes the first batch and 1500 opens the second.
        qint64 previous = 0;
        for (const auto& batch : remote->pushes) {
            for (const RemoteRow& row : batch) {
                EXPECT_GT(row.at, previous);
                previous = row.at;
            }
        }
        EXPECT_EQ(count("sync_outbox"), 0);
    }
}

TEST_F(SyncPushTest, ChildrenCarryTheirParentsUidAndNoLocalIdOrLocalOnlyColumns) {
    exec(
        "INSERT INTO interview_sessions (started_at, recording_path, mic_started_at) "
        "VALUES (1700000000, '/rec.raw', 1700000001)");
    // The insert names no uid, yet the row has one. That uid is what the remote knows the session
    // by; the local id 1 means nothing outside this database.
    const QString sessionUid = uidOf("interview_sessions", 1);
    exec("INSERT INTO transcript_segments (session_id, content, at) VALUES (1, 'hi', 5)");
    push();
    ASSERT_EQ(remote->pushes.size(), 1u);
    std::map<QString, RemoteRow> byTable;
    for (const RemoteRow& row : remote->pushes[0]) {
        byTable[row.tbl] = row;
    }
    const ordered_json& session = *byTable["interview_sessions"].data;
    EXPECT_FALSE(session.contains("id"));
    EXPECT_FALSE(session.contains("recording_path"));
    EXPECT_FALSE(session.contains("mic_started_at"));
    EXPECT_EQ(session["uid"], sessionUid.toStdString());
    EXPECT_EQ(session["started_at"], 1700000000);
    const ordered_json& segment = *byTable["transcript_segments"].data;
    EXPECT_FALSE(segment.contains("id"));
    // The column holds the local id 1. The parent's uid is sent in its place, and a pull on
    // another device turns it back into that device's own id.
    EXPECT_EQ(segment["session_id"], sessionUid.toStdString());
    EXPECT_EQ(segment["content"], "hi");
    EXPECT_FALSE(byTable["transcript_segments"].deleted);
}

TEST_F(SyncPushTest, ImproveTopicPointsAtThePracticeOrInterviewSessionBySource) {
    exec("INSERT INTO practice_sessions (started_at, planned_minutes) VALUES (1, 5)");
    exec("INSERT INTO interview_sessions (started_at) VALUES (1)");
    const QString practiceUid = uidOf("practice_sessions", 1);
    const QString interviewUid = uidOf("interview_sessions", 1);
    // Both sessions have the local id 1, so only the source column tells which table the number
    // points into. Session 99 does not exist, which sends null and does not hold the topic back.
    exec(
        "INSERT INTO improve_topics (name, normalized, latest_score, source, source_session_id, "
        "created_at, last_seen_at) VALUES ('A', 'a', 3, 'practice', 1, 1, 1), "
        "('B', 'b', 3, 'interview', 1, 1, 1), ('C', 'c', 3, 'interview', 99, 1, 1)");
    push();
    std::map<QString, ordered_json> topics;
    for (const RemoteRow& row : remote->pushes.at(0)) {
        if (row.tbl == "improve_topics") {
            topics[row.uid] = *row.data;
        }
    }
    EXPECT_EQ(topics["a"]["source_session_id"], practiceUid.toStdString());
    EXPECT_EQ(topics["b"]["source_session_id"], interviewUid.toStdString());
    EXPECT_TRUE(topics["c"]["source_session_id"].is_null());
}

TEST_F(SyncPushTest, EveryRowOfABatchCarriesItsOwnParentsAcrossTables) {
    // Three interview sessions, two practice sessions and a weak point, with
    // children spread over them, all queued in one batch; one question points
    // at a weak point that is gone.
    const std::vector<qint64> sessions{addSession(1), addSession(2), addSession(3)};
    exec("INSERT INTO practice_sessions (started_at, planned_minutes) VALUES (1, 5), (2, 5)");
    exec(
        "INSERT INTO weak_points (skill, description, normalized, created_at) "
        "VALUES ('sql', 'joins', 'joins', 1)");
    // Each text names the session it belongs to, so a segment sent with another row's parent is
    // noticed below.
    for (const qint64 session : sessions) {
        for (int line = 0; line < 2; ++line) {
            exec("INSERT INTO transcript_segments (session_id, content, at) VALUES (?, ?, 1)",
                 {session, QStringLiteral("line %1 of %2").arg(line).arg(session)});
        }
    }
    // Practice and interview sessions share the ids 1 and 2, so a lookup that mixed up the tables
    // would give a wrong uid. The second question has no weak point and the third points at 42,
    // which does not exist; both are sent with null.
    exec(
        "INSERT INTO practice_questions (session_id, skill, question, asked_at, weak_point_id) "
        "VALUES (1, 'sql', 'first', 1, 1), (2, 'sql', 'second', 1, NULL), "
        "(2, 'sql', 'third', 1, 42)");
    push();
    ASSERT_EQ(remote->pushes.size(), 1u);

    std::map<std::string, ordered_json> segments;
    std::map<std::string, ordered_json> questions;
    for (const RemoteRow& row : remote->pushes[0]) {
        if (row.tbl == "transcript_segments") {
            segments[(*row.data)["content"].get<std::string>()] = *row.data;
        } else if (row.tbl == "practice_questions") {
            questions[(*row.data)["question"].get<std::string>()] = *row.data;
        }
    }
    ASSERT_EQ(segments.size(), 6u);
    for (const qint64 session : sessions) {
        for (int line = 0; line < 2; ++line) {
            const std::string content =
                QStringLiteral("line %1 of %2").arg(line).arg(session).toStdString();
            EXPECT_EQ(segments[content]["session_id"],
                      uidOf("interview_sessions", session).toStdString())
                << content;
        }
    }
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions["first"]["session_id"], uidOf("practice_sessions", 1).toStdString());
    EXPECT_EQ(questions["first"]["weak_point_id"], uidOf("weak_points", 1).toStdString());
    EXPECT_EQ(questions["second"]["session_id"], uidOf("practice_sessions", 2).toStdString());
    EXPECT_TRUE(questions["second"]["weak_point_id"].is_null());
    EXPECT_EQ(questions["third"]["session_id"], uidOf("practice_sessions", 2).toStdString());
    EXPECT_TRUE(questions["third"]["weak_point_id"].is_null());
    EXPECT_EQ(count("sync_outbox"), 0);
}

TEST_F(SyncPushTest, KeysAreValuesNeverPartOfTheStatement) {
    // Natural keys as a user may type them: quotes, brackets, JSON and SQL
    // punctuation, white space, letters beyond ASCII.
    const std::vector<QString> names{
        QStringLiteral("O'Brien"),
        QStringLiteral("say \"hi\""),
        QStringLiteral("a'); DELETE FROM sync_outbox; --"),
        QStringLiteral("[1, 2]"),
        QStringLiteral("{\"k\": 1}"),
        QStringLiteral("back\\slash"),
        QStringLiteral("tab\tand\nnewline"),
        QStringLiteral("C++, Qt & SQL"),
        QStringLiteral("Größe ∑ 日本語"),
        QStringLiteral(" "),
    };
    for (const QString& name : names) {
        exec(
            "INSERT INTO skill_levels (skill_name, level, level_since, updated_at) "
            "VALUES (?, 3, 1, 1)",
            {name});
    }
    push();
    ASSERT_EQ(remote->pushes.size(), 1u);
    std::map<QString, ordered_json> sent;
    for (const RemoteRow& row : remote->pushes[0]) {
        // An entry whose row is not found is sent as a deletion without data, so data being
        // present shows that the key found its row.
        ASSERT_TRUE(row.data.has_value()) << row.uid.toStdString();
        sent[row.uid] = *row.data;
    }
    ASSERT_EQ(sent.size(), names.size());
    for (const QString& name : names) {
        EXPECT_EQ(sent[name]["skill_name"], name.toStdString()) << name.toStdString();
        EXPECT_EQ(sent[name]["level"], 3) << name.toStdString();
    }
    EXPECT_EQ(count("sync_outbox"), 0);
    // The rows are all still there and the outbox was emptied by sending them, so the key that
    // spells a DELETE was handled as plain text.
    EXPECT_EQ(count("skill_levels"), static_cast<qint64>(names.size()));
}

TEST_F(SyncPushTest, OnlyTheEntriesSentAsTheyWereLeaveTheOutbox) {
    expectOnlyTheEntriesSentAsTheyWereLeave();
}

TEST_F(SyncPushTest, AnOlderFilesOutboxWithARowidIsServedTheSame) {
    // In SQLite, dropping a table removes only the triggers on that table. Those on the data
    // tables stay and write to the new sync_outbox by its name.
    exec("DROP TABLE sync_outbox");
    exec(
        "CREATE TABLE sync_outbox (tbl TEXT NOT NULL, uid TEXT NOT NULL, deleted INTEGER NOT "
        "NULL DEFAULT 0, at INTEGER NOT NULL, PRIMARY KEY (tbl, uid))");
    expectOnlyTheEntriesSentAsTheyWereLeave();
}

TEST_F(SyncPushTest, ARowChangedWhileAFullBatchIsSentGoesAgainInTheSameRun) {
    queueDocuments(600);
    // The update gives doc00005 the current time, far past the 1599 of the last document, so it
    // moves from the front of the queue to its end.
    remote->onPush = [this] {
        runTask(db->customStatement(
            "UPDATE context_documents SET content = 'changed' WHERE kind = 'doc00005'"));
        remote->onPush = nullptr;
    };
    push();
    ASSERT_EQ(remote->pushes.size(), 2u);
    EXPECT_EQ(remote->pushes[0].size(), 500u);
    // 600 less the 500 sent leaves 100, and the changed row makes 101. The hook's write was
    // finished before this batch was read.
    ASSERT_EQ(remote->pushes[1].size(), 101u);
    EXPECT_EQ(remote->pushes[1].front().uid, "doc00500");
    const RemoteRow& again = remote->pushes[1].back();
    EXPECT_EQ(again.uid, "doc00005");
    EXPECT_EQ((*again.data)["content"], "changed");
    EXPECT_EQ(count("sync_outbox"), 0);
}

TEST_F(SyncPushTest, ARowChangedAfterTheNextBatchWasReadStaysQueuedForTheNextRun) {
    queueDocuments(600);
    // The fake takes the gate when a send arrives and leaves the optional empty, which is the sign
    // waitUntil looks for below. The copy in network shares the same completion and can still
    // release the send.
    remote->gate = SharedCompletion();
    SharedCompletion network = *remote->gate;
    // Kept in a variable, unlike in push(), because the task runs on past this statement and needs
    // the engine until it ends.
    SyncEngine pushing = engine();
    QCoro::Task<> running = pushing.push();
    // The first batch waits on the wire; the read of the second is queued
    // already, so the change below comes after it.
    ASSERT_TRUE(waitUntil([this] { return !remote->gate.has_value(); }));
    exec("UPDATE context_documents SET content = 'changed' WHERE kind = 'doc00005'");
    network.complete();
    runTask(std::move(running));
    ASSERT_EQ(remote->pushes.size(), 2u);
    EXPECT_EQ(remote->pushes[0].size(), 500u);
    // This batch was read before the change, so it holds just doc00500 to doc00599. Being short,
    // it also ends the run, which leaves the changed row for the next push.
    EXPECT_EQ(remote->pushes[1].size(), 100u);
    const auto waiting = outbox();
    ASSERT_EQ(waiting.size(), 1u);
    // Its first content was sent, but the entry's time had changed by the time the batch was
    // removed, so the entry stayed.
    EXPECT_EQ(waiting[0].uid, "doc00005");

    push();
    ASSERT_EQ(remote->pushes.size(), 3u);
    ASSERT_EQ(remote->pushes[2].size(), 1u);
    EXPECT_EQ((*remote->pushes[2][0].data)["content"], "changed");
    EXPECT_EQ(count("sync_outbox"), 0);
}

TEST_F(SyncPushTest, ABatchRefusedHalfWayKeepsItAndEverythingAfterIt) {
    queueDocuments(1200);
    // failWith is set while the first batch is being sent, which still succeeds. The second send
    // finds it set and throws before the batch is recorded, so pushes stays at 1.
    remote->onPush = [this] {
        if (remote->pushes.size() == 1) {
            remote->failWith = "the backend went away";
        }
    };
    EXPECT_THROW(push(), std::runtime_error);
    ASSERT_EQ(remote->pushes.size(), 1u);
    // The accepted batch left; the refused one and the rest wait, oldest first.
    const auto waiting = query("SELECT uid FROM sync_outbox ORDER BY at");
    ASSERT_EQ(waiting.size(), 700u);
    EXPECT_EQ(waiting.front().at(0).toText(), "doc00500");
    EXPECT_EQ(waiting.back().at(0).toText(), "doc01199");

    remote->onPush = nullptr;
    // failWith stays set after it has thrown, so it must be reset before the retry can succeed.
    remote->failWith.reset();
    push();
    ASSERT_EQ(remote->pushes.size(), 3u);
    EXPECT_EQ(remote->pushes[1].front().uid, "doc00500");
    EXPECT_EQ(remote->pushes[1].size(), 500u);
    EXPECT_EQ(remote->pushes[2].back().uid, "doc01199");
    EXPECT_EQ(remote->pushes[2].size(), 200u);
    EXPECT_EQ(count("sync_outbox"), 0);
}

TEST_F(SyncPushTest, DeletedAndVanishedRowsAreSentAsDeletions) {
    const qint64 session = addSession();
    exec("INSERT INTO transcript_segments (session_id, content, at) VALUES (?, 'a', 1)", {session});
    exec("INSERT INTO transcript_segments (session_id, content, at) VALUES (?, 'b', 1)", {session});
    // The uids are read while the rows exist, since the deleted rows cannot be asked for them
    // afterwards.
    const QString deleted = text("SELECT uid FROM transcript_segments WHERE content = 'a'");
    const QString vanished = text("SELECT uid FROM transcript_segments WHERE content = 'b'");
    exec("DELETE FROM transcript_segments WHERE content = 'a'");
    // Gone without its delete being queued: the entry still says deleted 0.
    exec("UPDATE sync_state SET applying = 1");
    exec("DELETE FROM transcript_segments WHERE content = 'b'");
    // Back to 0, or further writes to the database would queue nothing.
    exec("UPDATE sync_state SET applying = 0");
    push();
    int deletions = 0;
    for (const RemoteRow& row : remote->pushes.at(0)) {
        // The batch also holds the session, which is sent with its data, so the two segments are
        // picked out by uid.
        if (row.uid == deleted || row.uid == vanished) {
            EXPECT_TRUE(row.deleted);
            EXPECT_FALSE(row.data.has_value());
            ++deletions;
        }
    }
    EXPECT_EQ(deletions, 2);
}

TEST_F(SyncPushTest, OversizedRowIsNeverSentAndLeavesTheOutbox) {
    // At 600000 characters this row is over what the engine will send. Its entry is removed
    // anyway; as one of the oldest it would otherwise be read again by each later push.
    exec("INSERT INTO context_documents VALUES ('resume', 'cv', ?, 1)", {QString(600000, 'x')});
    exec("INSERT INTO context_documents VALUES ('notes', 'notes', 'n', 1)");
    push();
    ASSERT_EQ(remote->pushes.size(), 1u);
    ASSERT_EQ(remote->pushes[0].size(), 1u);
    EXPECT_EQ(remote->pushes[0][0].uid, "notes");
    EXPECT_EQ(count("sync_outbox"), 0);
}

TEST_F(SyncPushTest, RowChangedWhileItsBatchIsSentStaysQueued) {
    exec("INSERT INTO context_documents VALUES ('notes', 'notes', 'n', 1)");
    exec("UPDATE sync_outbox SET at = 1");
    remote->onPush = [this] {
        // A write while the batch is on the wire.
        runTask(db->customStatement("UPDATE context_documents SET content = 'changed'"));
    };
    push();
    const auto entries = outbox();
    // A key has one entry, so the change restamped it and added no second one. The newer time is
    // what kept it from being removed with the batch.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_GT(entries[0].at, 1);
}

TEST_F(SyncPushTest, AccountSwitchBeforeSendingOrBeforeDeletingTouchesNothing) {
    exec("INSERT INTO context_documents VALUES ('notes', 'notes', 'n', 1)");
    // Changed while the batch was being built: nothing is sent.
    SyncEngine building(db, remote,
                        [this, calls = std::make_shared<int>(0)] { return ++*calls < 2; });
    runTask(building.push());
    EXPECT_TRUE(remote->pushes.empty());
    EXPECT_EQ(count("sync_outbox"), 1);

    // Changed while the batch was on the wire: the outbox is left as it was.
    remote->onPush = [this] { remote->currentAccount = QStringLiteral("account-2"); };
    push();
    EXPECT_EQ(remote->pushes.size(), 1u);
    EXPECT_EQ(count("sync_outbox"), 1);
}

TEST_F(SyncPushTest, FailedSendKeepsTheBatchAndReportsTheError) {
    exec("INSERT INTO context_documents VALUES ('notes', 'notes', 'n', 1)");
    remote->failWith = "offline";
    EXPECT_THROW(push(), std::runtime_error);
    // The entry is the record that the row still has to be sent; removing it before the send
    // succeeded would lose the change.
    EXPECT_EQ(count("sync_outbox"), 1);
}

TEST_F(SyncPushTest, EntryOfATableWithoutRuleLeavesWithoutBeingSent) {
    // The values are tbl, uid, deleted and at. No row can be looked up for such an entry, so if it
    // stayed, each later push would read it again.
    exec("INSERT INTO sync_outbox VALUES ('mystery', 'x', 0, 1)");
    push();
    EXPECT_TRUE(remote->pushes.empty());
    EXPECT_EQ(count("sync_outbox"), 0);
}

}  // namespace
}  // namespace tandiq::test

/*
 * Follows rows, edits and deletions between two devices of one account, with a second account
 * alongside as a control. The device that made the changes syncs first and the other one after it,
 * since the second can only pull what has been pushed. Snapshots are compared after each exchange,
 * and counts on single tables show why they match. At the end a device with an empty database
 * joins and has to reach the same state.
 */
#include <gtest/gtest.h>

#include "support/run_task.h"
#include "sync_device.h"

namespace tandiq::test {
namespace {

// Rows in every synchronised table, children pointing at their parents.
void makeEveryKindOfRow(SyncDevice& device, const QString& tag) {
    // The key 'notes' is the same on every device, so this replaces a note that is already there,
    // while the rows with a tag in their key add up.
    device.exec("INSERT OR REPLACE INTO context_documents VALUES ('notes', 'notes', ?, 1700000000)",
                {tag});
    device.exec(
        "INSERT OR REPLACE INTO context_documents VALUES ('listening', 'listening', '{}', "
        "1700000000)");
    device.exec("INSERT INTO skill_levels VALUES (?, 2, 1700000000, 1700000001)", {"sql-" + tag});
    // The recording path is filled in so that the test can show it does not reach the other
    // device.
    device.exec(
        "INSERT INTO interview_sessions (started_at, company, recording_path) "
        "VALUES (1700000000, ?, '/here.raw')",
        {tag});
    // The highest id belongs to the session just inserted, and the three child rows below point at
    // it.
    const qint64 session = device.integer("SELECT max(id) FROM interview_sessions");
    device.exec("INSERT INTO transcript_segments (session_id, content, at) VALUES (?, 'Q?', 1)",
                {session});
    device.exec("INSERT INTO qa_pairs (session_id, question, answer, at) VALUES (?, 'Q', 'A', 1)",
                {session});
    device.exec(
        "INSERT INTO answer_reviews (session_id, position, question, spoken, score) "
        "VALUES (?, 0, 'Q', 'said', 7)",
        {session});
    device.exec("INSERT INTO practice_sessions (started_at, planned_minutes) VALUES (1, 10)");
    const qint64 practice = device.integer("SELECT max(id) FROM practice_sessions");
    device.exec(
        "INSERT INTO weak_points (skill, description, normalized, created_at) "
        "VALUES ('sql', 'joins', 'joins', 1)");
    const qint64 weak = device.integer("SELECT max(id) FROM weak_points");
    // This row has two parents, the practice session and the weak point, so both references have
    // to hold on the receiving device.
    device.exec(
        "INSERT INTO practice_questions (session_id, skill, question, asked_at, "
        "weak_point_id, is_revisit) VALUES (?, 'sql', 'Why?', 1, ?, 1)",
        {practice, weak});
    device.exec(
        "INSERT INTO improve_topics (name, normalized, latest_score, source, "
        "source_session_id, created_at, last_seen_at) VALUES (?, ?, 4, 'practice', ?, 1, 1)",
        {"Topic " + tag, "topic-" + tag, practice});
}

TEST(SyncTwoDevices, ChangesOfEachDeviceReachTheOtherAndNoOtherAccount) {
    const Standin standin = Standin::fromEnvironment();
    const QString ada = Standin::uniqueEmail("ada");
    SyncDevice laptop(standin, ada);
    SyncDevice desktop(standin, ada);
    SyncDevice stranger(standin, Standin::uniqueEmail("bob"));
    ASSERT_EQ(laptop.account(), desktop.account());

    makeEveryKindOfRow(laptop, "laptop");
    makeEveryKindOfRow(stranger, "stranger");
    laptop.sync();
    stranger.sync();
    desktop.sync();
    const auto afterFirst = laptop.snapshot();
    // Nine tables give one row each and context_documents gives its note, as the snapshot leaves
    // the listening document out.
    EXPECT_EQ(afterFirst.size(), 10u);
    EXPECT_EQ(desktop.snapshot(), afterFirst);
    // The local-only column and the device's own listening document stay home.
    EXPECT_EQ(
        desktop.integer("SELECT count(*) FROM interview_sessions WHERE recording_path IS NOT NULL"),
        0);
    EXPECT_EQ(desktop.integer("SELECT count(*) FROM context_documents WHERE kind = 'listening'"),
              0);
    // The received session names the laptop as its origin, not the device it was copied to.
    EXPECT_EQ(desktop.text("SELECT origin FROM interview_sessions"),
              laptop.text("SELECT device FROM sync_state"));

    // The desktop changes one row, deletes a session (its children go with it)
    // and makes rows of its own.
    desktop.exec(
        "UPDATE context_documents SET content = 'edited on the desktop' WHERE kind = 'notes'");
    // Without a condition this removes the laptop's session. The desktop then makes one of its
    // own, which is why one session and one transcript line are expected below, but two topics.
    desktop.exec("DELETE FROM interview_sessions");
    makeEveryKindOfRow(desktop, "desktop");
    desktop.sync();
    laptop.sync();
    const auto afterSecond = desktop.snapshot();
    EXPECT_EQ(laptop.snapshot(), afterSecond);
    // The edit above was replaced by the new 'notes' row before the desktop synced, so the tag
    // arrives and not the edited text.
    EXPECT_EQ(laptop.text("SELECT content FROM context_documents WHERE kind = 'notes'"), "desktop");
    EXPECT_EQ(laptop.integer("SELECT count(*) FROM interview_sessions"), 1);
    EXPECT_EQ(laptop.integer("SELECT count(*) FROM transcript_segments"), 1);
    EXPECT_EQ(laptop.integer("SELECT count(*) FROM improve_topics"), 2);

    // The laptop deletes and edits; the desktop follows.
    laptop.exec("DELETE FROM improve_topics WHERE normalized = 'topic-laptop'");
    // This changes the skill rows of both tags, and the minimum of 3 on the desktop shows that
    // neither was missed.
    laptop.exec("UPDATE skill_levels SET level = 3");
    laptop.sync();
    desktop.sync();
    EXPECT_EQ(desktop.snapshot(), laptop.snapshot());
    // Of the two topics only the desktop's is left.
    EXPECT_EQ(desktop.integer("SELECT count(*) FROM improve_topics"), 1);
    EXPECT_EQ(desktop.integer("SELECT min(level) FROM skill_levels"), 3);

    // The other account sees only its own rows.
    stranger.sync();
    // The count is still 10 after the other account's changes, and no row contains either of its
    // tags.
    const auto own = stranger.snapshot();
    EXPECT_EQ(own.size(), 10u);
    for (const auto& [key, data] : own) {
        EXPECT_EQ(data.dump().find("laptop"), std::string::npos) << key.toStdString();
        EXPECT_EQ(data.dump().find("desktop"), std::string::npos) << key.toStdString();
    }

    // A third device signing in later receives the whole history.
    SyncDevice tablet(standin, ada);
    // The first sync of an empty database also meets the rows deleted earlier, and must end up
    // equal to a device that saw each step.
    tablet.sync();
    EXPECT_EQ(tablet.snapshot(), laptop.snapshot());
    // Rows that were pulled must not be queued for a push again.
    EXPECT_EQ(tablet.integer("SELECT count(*) FROM sync_outbox"), 0);
    EXPECT_EQ(tablet.integer("SELECT count(*) FROM sync_orphans"), 0);
}

}  // namespace
}  // namespace tandiq::test

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>
#include <map>

#include "core/database/tables/schema_catalog.h"
#include "database_fixture.h"
#include "legacy_fixture.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

// Files of versions 1 to 8 written from the SQL in fixtures/version_N.sql, by
// hand from the documented schema history (not from the code's own migration
// steps, so a wrong plan in the code cannot be copied into them): version N is
// what versions 1 to N left in a file.
void writeHandWrittenVersion(const QString& path, int version) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    for (int step = 1; step <= version; ++step) {
        QFile file(QStringLiteral(TANDIQ_DB_FIXTURES_DIR "/version_%1.sql").arg(step));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db, file.readAll().constData(), nullptr, nullptr, &error), SQLITE_OK)
            << "version " << step << ": " << (error ? error : "");
    }
    const std::string stamp = "PRAGMA user_version = " + std::to_string(version);
    ASSERT_EQ(sqlite3_exec(db, stamp.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class HandWrittenVersionTest : public LegacyFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(HandWrittenVersionTest, UpgradesToVersion9KeepingEveryRow) {
    const int version = GetParam();
    writeHandWrittenVersion(signedOutFile(), version);
    ASSERT_FALSE(HasFatalFailure());

    const auto stored = runTask(db->customSelect(QStringLiteral("PRAGMA user_version")));
    EXPECT_EQ(stored.front().at(0).toInt64(), 9);

    // The schema of a file made new.
    expectSchemaOfANewFile(version);

    // Each table the version had keeps its two rows; the others are new and empty.
    const std::map<QString, int> since = {
        {"context_documents", 1}, {"interview_sessions", 2}, {"transcript_segments", 2},
        {"qa_pairs", 2},          {"practice_sessions", 4},  {"practice_questions", 4},
        {"weak_points", 4},       {"skill_levels", 4},       {"answer_reviews", 6},
        {"improve_topics", 7},
    };
    for (const auto& [table, first] : since) {
        EXPECT_EQ(count(table), version >= first ? 2 : 0) << table.toStdString();
    }

    // Values written by each version read back through the typed layer, and
    // the columns added later take their defaults.
    const auto documents = runTask(db->select(db->contextDocuments()));
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents.front().content, "Ten years of backend work");
    if (version >= 2) {
        const auto sessions = runTask(db->select(db->interviewSessions()));
        ASSERT_EQ(sessions.size(), 2u);
        EXPECT_EQ(sessions[0].summary, std::optional<QString>("First round went well"));
        EXPECT_EQ(sessions[0].startedAt.toSecsSinceEpoch(), 1700001000);
        EXPECT_EQ(sessions[0].company,
                  version >= 3 ? std::optional<QString>("Acme") : std::nullopt);
        EXPECT_EQ(sessions[0].coachScore, version >= 6 ? std::optional<double>(7.5) : std::nullopt);
        EXPECT_EQ(sessions[1].useVoiceProfile, version < 8);
        EXPECT_EQ(sessions[0].origin, std::nullopt);
        const auto lines = runTask(db->select(db->transcriptSegments()));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].speaker, "interviewer");
        EXPECT_EQ(lines[1].speaker, version >= 6 ? "me" : "interviewer");
    }
    if (version >= 4) {
        const auto questions = runTask(db->select(db->practiceQuestions()));
        ASSERT_EQ(questions.size(), 2u);
        EXPECT_EQ(questions[0].score, std::optional<qint64>(7));
        EXPECT_EQ(questions[1].level, 1);
        EXPECT_EQ(questions[1].isRevisit, version >= 5);
        EXPECT_EQ(questions[1].weakPointId, version >= 5 ? std::optional<qint64>(1) : std::nullopt);
    }
    if (version >= 7) {
        const auto topics = runTask(db->select(db->improveTopics()));
        ASSERT_EQ(topics.size(), 2u);
        EXPECT_EQ(topics[1].latestScore, -1);
        EXPECT_EQ(topics[1].reason, "");
    }

    const auto integrity = runTask(db->customSelect(QStringLiteral("PRAGMA integrity_check")));
    EXPECT_EQ(integrity.front().at(0).toText(), QStringLiteral("ok"));
    EXPECT_TRUE(runTask(db->customSelect(QStringLiteral("PRAGMA foreign_key_check"))).empty());
}

INSTANTIATE_TEST_SUITE_P(Versions1To8, HandWrittenVersionTest,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8),
                         [](const auto& info) { return "Version" + std::to_string(info.param); });

}  // namespace
}  // namespace tandiq::test

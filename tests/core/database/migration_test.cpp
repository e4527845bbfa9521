/*
 * Checks what opening a database file does to it, for new, older, current, newer, damaged and
 * unreadable files. A test first prepares the signed-out user's file with no statement running on
 * the executor, then sends a statement through db, which opens the file and runs the migration.
 * Results are read back through db or, where the bytes on disk or the state after a failure
 * matter, over a raw connection. A test that swaps the file closes the executor first and calls
 * rebuild for a new one.
 */
#include <gmock/gmock.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "core/database/schema/sql_identifier.h"
#include "core/database/session/database_session.h"
#include "core/database/tables/schema_catalog.h"
#include "database_fixture.h"
#include "legacy_fixture.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Uses EXPECT because the ASSERT macros return without a value and so do not compile in a function
// that returns one. A file that cannot be opened fails the test and yields the digest of no bytes.
QByteArray fileDigest(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class MigrationTest : public LegacyFileTest {
protected:
    // The first statement opens the file and runs the migration.
    int openedVersion() {
        const auto rows = runTask(db->customSelect(QStringLiteral("PRAGMA user_version")));
        return static_cast<int>(rows.front().at(0).toInt64());
    }

    std::vector<QString> tableNames(const QString& path) {
        std::vector<QString> names;
        // The rowid order of sqlite_master gives the order of creation in a new file. The name
        // filter drops SQLite's internal tables, such as the sqlite_sequence it keeps for
        // AUTOINCREMENT keys.
        for (const SqlRow& row :
             rawQuery(path, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                           "AND name NOT LIKE 'sqlite_%' ORDER BY rowid"))) {
            names.push_back(row.at(0).toText());
        }
        return names;
    }
};

TEST_F(MigrationTest, NewFileGetsTheTenTablesInDeclaredOrderAtVersion9) {
    EXPECT_EQ(openedVersion(), 9);
    EXPECT_THAT(tableNames(signedOutFile()),
                ElementsAre("context_documents", "interview_sessions", "transcript_segments",
                            "qa_pairs", "practice_sessions", "practice_questions", "weak_points",
                            "skill_levels", "answer_reviews", "improve_topics"));
    // Foreign key enforcement belongs to the connection, not the file, so it has to be asked
    // through db; a raw connection would report its own setting.
    const auto foreignKeys = runTask(db->customSelect(QStringLiteral("PRAGMA foreign_keys")));
    EXPECT_EQ(foreignKeys.front().at(0).toInt64(), 1);
}

TEST_F(MigrationTest, ConnectionKeepsTheWriteAheadLogAndSyncsEveryCommit) {
    // FULL: a commit reported done survives a power loss, not only a crash.
    const auto synchronous = runTask(db->customSelect(QStringLiteral("PRAGMA synchronous")));
    // SQLite reports the FULL level as the number 2.
    EXPECT_EQ(synchronous.front().at(0).toInt64(), 2);
    const auto journal = runTask(db->customSelect(QStringLiteral("PRAGMA journal_mode")));
    EXPECT_EQ(journal.front().at(0).toText(), "wal");
}

TEST_F(MigrationTest, CreateAndUpgradeInstallTheSyncBookkeepingInsideTheMigration) {
    struct Call {
        bool backfill;
        int depth;
    };
    // Shared with the installer, which the executor may hold until TearDown, after this test's
    // locals are gone.
    auto calls = std::make_shared<std::vector<Call>>();
    rebuild([calls](DatabaseSession& session, bool backfill) {
        calls->push_back({backfill, session.transactionDepth()});
    });
    openedVersion();
    ASSERT_EQ(calls->size(), 1u);
    // A new file has no earlier rows to enter into the bookkeeping, so no backfill is asked for;
    // the upgrade below has some. A depth of 1 in both shows the installer running within one open
    // transaction.
    EXPECT_FALSE(calls->front().backfill);
    EXPECT_EQ(calls->front().depth, 1);

    // The old file must be closed before it is removed and replaced, or the worker would still
    // hold a connection to it.
    runTask(executor->close());
    QFile::remove(signedOutFile());
    writeLegacyDatabase(signedOutFile(), 8, legacyRows(8));
    calls->clear();
    rebuild([calls](DatabaseSession& session, bool backfill) {
        calls->push_back({backfill, session.transactionDepth()});
    });
    openedVersion();
    ASSERT_EQ(calls->size(), 1u);
    EXPECT_TRUE(calls->front().backfill);
    EXPECT_EQ(calls->front().depth, 1);
}

// Every earlier version, built from the migration steps' history, upgrades to 9
// with its rows intact, the schema of a new file and a clean integrity check.
class UpgradeFromVersionTest : public MigrationTest, public ::testing::WithParamInterface<int> {};

TEST_P(UpgradeFromVersionTest, UpgradesToVersion9WithRowsIntact) {
    const int version = GetParam();
    // Kept after writing, because the same rows serve as the expected values once the file is
    // upgraded.
    const std::vector<LegacyRow> rows = legacyRows(version);
    writeLegacyDatabase(signedOutFile(), version, rows);

    EXPECT_EQ(openedVersion(), 9);

    // Same columns, types, nullability, defaults and keys as a file made new.
    expectSchemaOfANewFile(version);

    // Each stored value is still there, in its row.
    for (const TableSchema* table : allTableSchemas()) {
        std::vector<const LegacyRow*> expected;
        for (const LegacyRow& row : rows) {
            // Compares addresses, which works because legacyRows took its pointers from
            // allTableSchemas too. For a table newer than the file's version nothing matches, so
            // the size check below requires that table to be empty.
            if (row.table == table) {
                expected.push_back(&row);
            }
        }
        const auto stored = runTask(db->customSelect(
            QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteIdentifier(table->name))));
        ASSERT_EQ(stored.size(), expected.size()) << table->name.toStdString();
        for (size_t i = 0; i < stored.size(); ++i) {
            for (const ColumnValue& value : expected[i]->values) {
                // Looked up by name because the upgraded table can have more columns than the
                // legacy row. The assertion stops the test before a missing column is
                // dereferenced.
                const SqlValue* found = stored[i].find(value.column);
                ASSERT_NE(found, nullptr) << value.column.toStdString();
                EXPECT_EQ(*found, value.value)
                    << table->name.toStdString() << "." << value.column.toStdString();
            }
        }
    }

    const auto integrity = runTask(db->customSelect(QStringLiteral("PRAGMA integrity_check")));
    // A sound file gives the single row "ok"; otherwise SQLite returns a row for each problem
    // found. The foreign key check below works the other way, with one row per violation and none
    // when all references hold.
    ASSERT_EQ(integrity.size(), 1u);
    EXPECT_EQ(integrity.front().at(0).toText(), QStringLiteral("ok"));
    EXPECT_TRUE(runTask(db->customSelect(QStringLiteral("PRAGMA foreign_key_check"))).empty());

    // Rows of the typed layer read back, with the defaults of the added columns.
    if (version >= 2) {
        const auto sessions = runTask(db->select(db->interviewSessions()));
        ASSERT_EQ(sessions.size(), 2u);
        // From version 8 on the column is already in the legacy rows with a sample value, so its
        // default shows only in older files. The same goes for speaker and version 6 below.
        if (version < 8) {
            EXPECT_TRUE(sessions.front().useVoiceProfile);
        }
        const auto lines = runTask(db->select(db->transcriptSegments()));
        ASSERT_EQ(lines.size(), 2u);
        if (version < 6) {
            EXPECT_EQ(lines.front().speaker, QStringLiteral("interviewer"));
        }
    }
    // Only version 4 has question rows without these two columns: older files lack the table, and
    // later ones hold sample values in them.
    if (version == 4) {
        const auto questions = runTask(db->select(db->practiceQuestions()));
        ASSERT_EQ(questions.size(), 2u);
        EXPECT_FALSE(questions.front().isRevisit);
        EXPECT_EQ(questions.front().weakPointId, std::nullopt);
    }
}

// The list ends one below the current version. When the schema moves on, the version left behind
// belongs here and the expected 9 in these tests changes with it.
INSTANTIATE_TEST_SUITE_P(EveryEarlierVersion, UpgradeFromVersionTest,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8),
                         [](const auto& info) { return "Version" + std::to_string(info.param); });

TEST_F(MigrationTest, Version3DoesNotGetTheInterviewFactsAddedAgain) {
    writeLegacyDatabase(signedOutFile(), 3, legacyRows(3));
    EXPECT_EQ(openedVersion(), 9);  // an ADD COLUMN of an existing column would have failed
}

TEST_F(MigrationTest, Version5AddsOnlyTheMissingColumnsAndKeepsAnExistingTable) {
    // Mixes two versions on purpose: a version 5 file that already has one column and one table
    // which the later steps would add.
    writeLegacyDatabase(signedOutFile(), 5, {});
    rawExecute(signedOutFile(),
               QStringLiteral("ALTER TABLE interview_sessions ADD COLUMN coach_status TEXT NULL"));
    rawExecute(signedOutFile(),
               QStringLiteral("CREATE TABLE answer_reviews (id INTEGER PRIMARY KEY, legacy TEXT)"));

    EXPECT_EQ(openedVersion(), 9);

    const auto columns = describeTable(signedOutFile(), QStringLiteral("interview_sessions"));
    std::vector<std::string> names;
    for (const std::string& column : columns) {
        // The text from describeTable starts with the column name and a space, so "coach_status
        // TEXT ..." is cut to "coach_status".
        names.push_back(column.substr(0, column.find(' ')));
    }
    // The column added by hand stands right after the version 5 columns, since ADD COLUMN appends;
    // the ones the upgrade added follow it.
    EXPECT_THAT(names,
                ElementsAre("id", "started_at", "ended_at", "summary", "company", "role", "round",
                            "job_description", "coach_status", "recording_path", "mic_started_at",
                            "coach_score", "coach_fixes", "use_voice_profile", "origin"));
    EXPECT_THAT(describeTable(signedOutFile(), QStringLiteral("answer_reviews")),
                ElementsAre(HasSubstr("id INTEGER"), HasSubstr("legacy TEXT")));
}

TEST_F(MigrationTest, Version9FileRunsNoStep) {
    // Just one of the ten tables is made, so a migration step that created tables would show up in
    // the list of names.
    rawExecute(signedOutFile(), ContextDocumentsTable::tableSchema().createStatement());
    rawExecute(signedOutFile(), QStringLiteral("PRAGMA user_version = 9"));
    EXPECT_EQ(openedVersion(), 9);
    EXPECT_THAT(tableNames(signedOutFile()), ElementsAre("context_documents"));
}

TEST_F(MigrationTest, NewerFileIsRefusedAndLeftUntouched) {
    rawExecute(signedOutFile(), QStringLiteral("CREATE TABLE future (x TEXT)"));
    rawExecute(signedOutFile(), QStringLiteral("INSERT INTO future VALUES ('kept')"));
    rawExecute(signedOutFile(), QStringLiteral("PRAGMA user_version = 10"));
    const QByteArray before = fileDigest(signedOutFile());
    // The list of names catches side files, such as a journal or -wal, that the digest of the
    // database file alone would miss.
    const QStringList filesBefore = QDir(folder()).entryList(QDir::Files);

    try {
        runTask(db->customSelect(QStringLiteral("SELECT 1")));
        FAIL() << "a file of version 10 was opened";
    } catch (const NewerSchemaException& error) {
        EXPECT_EQ(error.fileVersion(), 10);
        EXPECT_THAT(error.message().toStdString(), HasSubstr("schema version 10"));
        EXPECT_THAT(error.message().toStdString(), HasSubstr("left unchanged"));
    }
    // A second statement is refused the same way; nothing was stamped down.
    EXPECT_THROW(runTask(db->select(db->contextDocuments())), NewerSchemaException);
    // Closed before the comparison, so that anything the executor would still write on closing is
    // included in it.
    runTask(executor->close());

    EXPECT_EQ(fileDigest(signedOutFile()), before);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), filesBefore);
    EXPECT_EQ(rawQuery(signedOutFile(), QStringLiteral("PRAGMA user_version"))
                  .front()
                  .readInt(QStringLiteral("user_version")),
              10);
}

// In the first case, the step to version 3 meets a company column that is already there. In the
// second, the steps from 5 to 9 have created answer_reviews and improve_topics when the installer
// throws, and both tables must be gone again afterwards, along with the added columns and the new
// version number.
TEST_F(MigrationTest, FailingStepLeavesTheFileAtItsOldVersion) {
    struct Case {
        const char* name;
        int version;
        QString damage;       // a raw statement that makes a step fail
        bool failingInstall;  // or the sync bookkeeping fails at the last step
    };
    const std::vector<Case> cases = {
        {"column that a later step adds unconditionally", 2,
         QStringLiteral("ALTER TABLE interview_sessions ADD COLUMN company TEXT"), false},
        {"last step fails after every other step ran", 5, QString(), true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        runTask(executor->close());
        QFile::remove(signedOutFile());
        writeLegacyDatabase(signedOutFile(), each.version, legacyRows(each.version));
        if (!each.damage.isEmpty()) {
            rawExecute(signedOutFile(), each.damage);
        }
        // Taken after the damage, so the column added by hand is part of the state that must come
        // back.
        const std::vector<QString> tablesBefore = tableNames(signedOutFile());
        const auto sessionsBefore = describeTable(signedOutFile(), "interview_sessions");
        rebuild([failing = each.failingInstall](DatabaseSession&, bool) {
            if (failing) {
                throw DatabaseException(QStringLiteral("sync bookkeeping failed"));
            }
        });

        EXPECT_THROW(runTask(db->customSelect(QStringLiteral("SELECT 1"))), DatabaseException);
        runTask(executor->close());

        EXPECT_EQ(rawQuery(signedOutFile(), QStringLiteral("PRAGMA user_version"))
                      .front()
                      .at(0)
                      .toInt64(),
                  each.version);
        EXPECT_EQ(tableNames(signedOutFile()), tablesBefore);
        EXPECT_EQ(describeTable(signedOutFile(), "interview_sessions"), sessionsBefore);
        EXPECT_EQ(
            rawQuery(signedOutFile(), QStringLiteral("SELECT COUNT(*) FROM interview_sessions"))
                .front()
                .at(0)
                .toInt64(),
            2);
        // Replaces the executor whose installer may throw, so it is not carried into the next case
        // or into TearDown.
        rebuild({});
    }
}

TEST_F(MigrationTest, UnreadableFileFailsTheStatementAndStaysAsItWas) {
    {
        // The inner scope closes the file, which flushes the bytes before the digest is taken. The
        // content must not be empty, because SQLite takes an empty file for a new database, while
        // these bytes lack its header.
        QFile file(signedOutFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const QByteArray before = fileDigest(signedOutFile());
    EXPECT_THROW(runTask(db->customSelect(QStringLiteral("SELECT 1"))), DatabaseException);
    runTask(executor->close());
    EXPECT_EQ(fileDigest(signedOutFile()), before);
}

}  // namespace
}  // namespace tandiq::test

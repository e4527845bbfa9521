#include <gmock/gmock.h>
#include <QStringList>

#include "core/database/schema/field_codec.h"
#include "database_fixture.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class CompanionTest : public DatabaseTest {};

TEST_F(CompanionTest, InsertWithoutARequiredValueIsRefusedBeforeAnySql) {
    ContextDocumentsCompanion document;
    document.kind = QStringLiteral("resume");
    document.name = QStringLiteral("Résumé");
    document.updatedAt = kNoon;
    try {
        runTask(db->insert(db->contextDocuments(), document));
        FAIL() << "an insert without content was written";
    } catch (const InvalidDataException& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Sorry, ContextDocumentsCompanion(kind: Value(resume), name: "
                                 "Value(Résumé), content: Value.absent(), updatedAt: Value(") +
                      field_codec::text(kNoon) +
                      QStringLiteral("), rowid: Value.absent()) cannot be used for that because: "
                                     "\n• content: This value was required, but isn't present\n"));
    }
    EXPECT_TRUE(runTask(db->select(db->contextDocuments())).empty());
}

TEST_F(CompanionTest, InvalidDateTimeForANonNullColumnIsRefusedAsNull) {
    InterviewSessionsCompanion session = InterviewSessionsCompanion::insert(QDateTime());
    EXPECT_THROW(
        {
            try {
                runTask(db->insert(db->interviewSessions(), session));
            } catch (const InvalidDataException& error) {
                EXPECT_TRUE(error.message().contains(
                    QStringLiteral("• startedAt: This column is not nullable and doesn't have a "
                                   "default value. Null fields thus can't be inserted.\n")));
                throw;
            }
        },
        InvalidDataException);
}

TEST_F(CompanionTest, EachTableRequiresExactlyItsInsertFormOnInsertAndNothingOnUpdate) {
    const std::vector<std::vector<QString>> required = {
        {"kind", "name", "content", "updatedAt"},
        {"startedAt"},
        {"sessionId", "content", "at"},
        {"sessionId", "question", "answer", "at"},
        {"startedAt", "plannedMinutes"},
        {"sessionId", "skill", "question", "askedAt"},
        {"skill", "description", "normalized", "createdAt"},
        {"skillName", "levelSince", "updatedAt"},
        {"sessionId", "position", "question", "spoken"},
        {"name", "normalized", "latestScore", "source", "sourceSessionId", "createdAt",
         "lastSeenAt"},
    };
    const std::vector<const TableInfo*> tables = db->allTables();
    ASSERT_EQ(tables.size(), required.size());
    for (size_t i = 0; i < tables.size(); ++i) {
        SCOPED_TRACE(tables[i]->actualTableName().toStdString());
        std::vector<QString> refused;
        try {
            tables[i]->validateColumns(
                {}, [] { return QStringLiteral("empty"); }, true);
        } catch (const InvalidDataException& error) {
            for (const QString& line : error.message().split(QLatin1Char('\n'))) {
                if (line.startsWith(QStringLiteral("• "))) {
                    refused.push_back(line.mid(2).section(QLatin1Char(':'), 0, 0));
                    EXPECT_TRUE(line.endsWith(
                        QStringLiteral(": This value was required, but isn't present")));
                }
            }
        }
        EXPECT_THAT(refused, ElementsAreArray(required[i]));
        EXPECT_NO_THROW(tables[i]->validateColumns(
            {}, [] { return QStringLiteral("empty"); }, false));
    }
}

TEST_F(CompanionTest, UpdateSetsOnlyThePresentEntries) {
    InterviewSessionsCompanion start = InterviewSessionsCompanion::insert(kNoon);
    start.company = QStringLiteral("Acme");
    start.recordingPath = QStringLiteral("/tmp/mic_1.pcm");
    const qint64 id = runTask(db->insert(db->interviewSessions(), start));
    // Columns the typed layer does not know (the sync's uid) stay as they are too.
    runTask(
        db->customStatement(QStringLiteral("ALTER TABLE interview_sessions ADD COLUMN uid TEXT")));
    runTask(db->customStatement(
        QStringLiteral("UPDATE interview_sessions SET uid = 'u-1', origin = 'device-1'")));

    InterviewSessionsCompanion end;
    end.endedAt = kNoon.addSecs(600);
    EXPECT_EQ(runTask(db->update(db->interviewSessions(), end, where("id = ?", {id}))), 1);

    const InterviewSession after =
        runTask(db->selectSingle(db->interviewSessions(), where("id = ?", {id})));
    EXPECT_EQ(after.endedAt, kNoon.addSecs(600));
    EXPECT_EQ(after.company, QStringLiteral("Acme"));
    EXPECT_EQ(after.recordingPath, QStringLiteral("/tmp/mic_1.pcm"));
    EXPECT_EQ(after.origin, QStringLiteral("device-1"));
    EXPECT_EQ(runTask(db->customSelect(QStringLiteral("SELECT uid FROM interview_sessions")))
                  .front()
                  .readString(QStringLiteral("uid")),
              QStringLiteral("u-1"));

    // A present NULL writes NULL.
    InterviewSessionsCompanion clear;
    clear.recordingPath = std::nullopt;
    runTask(db->update(db->interviewSessions(), clear, where("id = ?", {id})));
    EXPECT_EQ(
        runTask(db->selectSingle(db->interviewSessions(), where("id = ?", {id}))).recordingPath,
        std::nullopt);
}

TEST_F(CompanionTest, UpsertInsertsOrSetsThePresentEntriesOfTheExistingRow) {
    runTask(db->upsert(db->contextDocuments(),
                       ContextDocumentsCompanion::insert("notes", "notes", "first", kNoon)));
    runTask(db->upsert(db->contextDocuments(), ContextDocumentsCompanion::insert(
                                                   "notes", "notes", "second", kNoon.addSecs(5))));
    const auto documents = runTask(db->select(db->contextDocuments()));
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents.front().content, QStringLiteral("second"));
    EXPECT_EQ(documents.front().updatedAt, kNoon.addSecs(5));

    SkillLevelsCompanion level = SkillLevelsCompanion::insert("SQL", kNoon, kNoon);
    level.level = 2;
    runTask(db->upsert(db->skillLevels(), level));
    level = SkillLevelsCompanion::insert("SQL", kNoon.addDays(1), kNoon.addDays(1));
    level.level = 3;
    runTask(db->upsert(db->skillLevels(), level));
    const auto levels = runTask(db->select(db->skillLevels()));
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels.front().level, 3);
    EXPECT_EQ(levels.front().levelSince, kNoon.addDays(1));
    EXPECT_EQ(levels.front().updatedAt, kNoon.addDays(1));

    // Entries the proposed row leaves absent keep their stored value.
    const qint64 session =
        runTask(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(kNoon)));
    TranscriptSegmentsCompanion line = TranscriptSegmentsCompanion::insert(session, "Hi", kNoon);
    line.speaker = QStringLiteral("you");
    const qint64 lineId = runTask(db->insert(db->transcriptSegments(), line));
    TranscriptSegmentsCompanion corrected =
        TranscriptSegmentsCompanion::insert(session, "Hi there", kNoon);
    corrected.id = lineId;
    EXPECT_EQ(runTask(db->upsert(db->transcriptSegments(), corrected)), lineId);
    const TranscriptSegment stored = runTask(db->select(db->transcriptSegments())).front();
    EXPECT_EQ(stored.content, QStringLiteral("Hi there"));
    EXPECT_EQ(stored.speaker, QStringLiteral("you"));
}

TEST_F(CompanionTest, CompanionsCompareByTheirColumnMaps) {
    TranscriptSegmentsCompanion a = TranscriptSegmentsCompanion::insert(1, "x", kNoon);
    TranscriptSegmentsCompanion b = TranscriptSegmentsCompanion::insert(1, "x", kNoon);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    b.speaker = QStringLiteral("you");
    EXPECT_NE(a, b);

    InterviewSessionsCompanion absent;
    InterviewSessionsCompanion presentNull;
    presentNull.endedAt = std::nullopt;
    EXPECT_NE(absent, presentNull);
    EXPECT_EQ(presentNull.toColumns(), (ColumnValues{{QStringLiteral("ended_at"), SqlValue()}}));

    EXPECT_EQ(a.toString(), QStringLiteral("TranscriptSegmentsCompanion(id: Value.absent(), "
                                           "sessionId: Value(1), content: Value(x), at: Value(") +
                                field_codec::text(kNoon) +
                                QStringLiteral("), speaker: Value.absent())"));
    EXPECT_TRUE(
        SkillLevelsCompanion().toString().endsWith(QStringLiteral(", rowid: Value.absent())")));
}

TEST_F(CompanionTest, RowsHaveValueEqualityTextAndJsonForms) {
    const TranscriptSegment line{7, 3, QStringLiteral("Hello"), kNoon, QStringLiteral("you")};
    TranscriptSegment same = line;
    EXPECT_EQ(line, same);
    EXPECT_EQ(qHash(line), qHash(same));
    same.content = QStringLiteral("Hello!");
    EXPECT_NE(line, same);

    EXPECT_EQ(line.toString(), QStringLiteral("TranscriptSegment(id: 7, sessionId: 3, content: "
                                              "Hello, at: ") +
                                   field_codec::text(kNoon) + QStringLiteral(", speaker: you)"));
    EXPECT_EQ(line.toJson().dump(),
              R"({"id":7,"sessionId":3,"content":"Hello","at":1741348800000,"speaker":"you"})");

    InterviewSession session;
    session.id = 1;
    session.startedAt = kNoon;
    session.coachScore = 7.0;
    session.useVoiceProfile = true;
    EXPECT_EQ(session.toJson().dump(),
              R"({"id":1,"startedAt":1741348800000,"endedAt":null,"summary":null,)"
              R"("company":null,"role":null,"round":null,"jobDescription":null,)"
              R"("recordingPath":null,"micStartedAt":null,"coachStatus":null,"coachScore":7.0,)"
              R"("coachFixes":null,"useVoiceProfile":true,"origin":null})");
    EXPECT_TRUE(session.toString().contains(QStringLiteral("coachScore: 7.0, ")));
    EXPECT_TRUE(session.toString().contains(QStringLiteral("endedAt: null, ")));
}

TEST_F(CompanionTest, TablesAreEqualByTypeAliasAndDatabase) {
    EXPECT_EQ(db->contextDocuments(), db->contextDocuments());
    const ContextDocumentsTable excluded = db->contextDocuments().createAlias("excluded");
    EXPECT_EQ(excluded.aliasedName(), QStringLiteral("excluded"));
    EXPECT_EQ(excluded.actualTableName(), QStringLiteral("context_documents"));
    EXPECT_FALSE(excluded == db->contextDocuments());
    EXPECT_EQ(excluded, db->contextDocuments().createAlias("excluded"));
    EXPECT_EQ(qHash(excluded), qHash(db->contextDocuments().createAlias("excluded")));

    AppDatabase other(executor);
    EXPECT_FALSE(other.contextDocuments() == db->contextDocuments());
    EXPECT_FALSE(static_cast<const TableInfo&>(db->qaPairs()) ==
                 static_cast<const TableInfo&>(db->transcriptSegments()));
    EXPECT_THAT(db->contextDocuments().primaryKey(), ElementsAre("kind"));
    EXPECT_THAT(db->skillLevels().primaryKey(), ElementsAre("skill_name"));
}

TEST_F(CompanionTest, RowReaderTakesPrefixedColumnsAndRefusesMissingValues) {
    auto names =
        std::make_shared<QStringList>(QStringList{"kind", "name", "content", "updated_at", "d.kind",
                                                  "d.name", "d.content", "d.updated_at", "uid"});
    const SqlRow row(
        names, {SqlValue("plain"), SqlValue("plain"), SqlValue("plain"), SqlValue(1),
                SqlValue("prefixed"), SqlValue("p"), SqlValue("p"), SqlValue(2), SqlValue("0123")});
    const ContextDocument prefixed = db->contextDocuments().map(row, QStringLiteral("d"));
    EXPECT_EQ(prefixed.kind, QStringLiteral("prefixed"));
    EXPECT_EQ(prefixed.updatedAt.toSecsSinceEpoch(), 2);
    EXPECT_EQ(db->contextDocuments().map(row).kind, QStringLiteral("plain"));

    auto partialNames = std::make_shared<QStringList>(QStringList{"kind", "name", "updated_at"});
    EXPECT_THROW(db->contextDocuments().map(
                     SqlRow(partialNames, {SqlValue("k"), SqlValue("n"), SqlValue(1)})),
                 DatabaseException);
    auto withNull =
        std::make_shared<QStringList>(QStringList{"kind", "name", "content", "updated_at"});
    EXPECT_THROW(db->contextDocuments().map(
                     SqlRow(withNull, {SqlValue("k"), SqlValue("n"), SqlValue(), SqlValue(1)})),
                 DatabaseException);

    // A nullable field without its column reads as none.
    auto sessionNames =
        std::make_shared<QStringList>(QStringList{"id", "started_at", "use_voice_profile"});
    const InterviewSession session =
        db->interviewSessions().map(SqlRow(sessionNames, {SqlValue(1), SqlValue(10), SqlValue(0)}));
    EXPECT_EQ(session.endedAt, std::nullopt);
    EXPECT_FALSE(session.useVoiceProfile);
}

TEST_F(CompanionTest, SingleRowSelectsRefuseTheWrongNumberOfRows) {
    runTask(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(kNoon)));
    runTask(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(kNoon)));
    EXPECT_THROW(runTask(db->selectSingle(db->interviewSessions(), where("id = ?", {99}))),
                 DatabaseException);
    EXPECT_EQ(runTask(db->selectSingleOrNull(db->interviewSessions(), where("id = ?", {99}))),
              std::nullopt);
    EXPECT_THROW(runTask(db->selectSingleOrNull(db->interviewSessions(), where("1"))),
                 DatabaseException);
    const auto newestFirst =
        runTask(db->select(db->interviewSessions(), {.orderBy = "id DESC", .limit = 1}));
    ASSERT_EQ(newestFirst.size(), 1u);
    EXPECT_EQ(newestFirst.front().id, 2);
}

}  // namespace
}  // namespace tandiq::test

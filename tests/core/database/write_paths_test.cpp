#include <gmock/gmock.h>
#include <QDateTime>
#include <QTemporaryDir>

#include "core/database/sqlite/sqlite_connection.h"
#include "database_fixture.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;

class WritePathsTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        session =
            runTask(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(kNoon)));
    }

    TranscriptSegmentsCompanion line(const QString& content, std::optional<QString> speaker) {
        TranscriptSegmentsCompanion companion =
            TranscriptSegmentsCompanion::insert(session, content, kNoon.addSecs(content.size()));
        if (speaker) {
            companion.speaker = *speaker;
        }
        return companion;
    }

    std::vector<TranscriptSegment> lines() {
        SelectQuery query;
        query.orderBy = QStringLiteral("id");
        return runTask(db->select(db->transcriptSegments(), query));
    }

    qint64 session = 0;
};

// Rows of one table written with different sets of columns, one by one and in
// one batch, each keep their own values: a column a row leaves out takes its
// default, whatever the rows before it gave.
TEST_F(WritePathsTest, RowsOfEveryShapeKeepTheirOwnColumns) {
    runTask(db->insert(db->transcriptSegments(), line("a", "you")));
    runTask(db->insert(db->transcriptSegments(), line("bb", std::nullopt)));
    runTask(db->insert(db->transcriptSegments(), line("ccc", "you")));
    runTask(db->batchInsert(db->transcriptSegments(),
                            {line("dddd", std::nullopt), line("eeeee", "you"),
                             line("ffffff", "you"), line("ggggggg", std::nullopt)}));

    std::vector<std::pair<QString, QString>> got;
    for (const TranscriptSegment& each : lines()) {
        EXPECT_EQ(each.at, kNoon.addSecs(each.content.size()));
        got.emplace_back(each.content, each.speaker);
    }
    const QString interviewer = QStringLiteral("interviewer");
    const QString you = QStringLiteral("you");
    EXPECT_THAT(
        got, ElementsAre(FieldsAre("a", you), FieldsAre("bb", interviewer), FieldsAre("ccc", you),
                         FieldsAre("dddd", interviewer), FieldsAre("eeeee", you),
                         FieldsAre("ffffff", you), FieldsAre("ggggggg", interviewer)));
}

// A row that fails its check halfway through a batch undoes the rows before
// it, and the error names the refused field.
TEST_F(WritePathsTest, RowFailingItsCheckInsideBatchWritesNothing) {
    TranscriptSegmentsCompanion missingContent;
    missingContent.sessionId = session;
    missingContent.at = kNoon;
    try {
        runTask(db->batchInsert(db->transcriptSegments(),
                                {line("first", "you"), line("second", std::nullopt), missingContent,
                                 line("fourth", "you")}));
        FAIL() << "the batch was written";
    } catch (const InvalidDataException& error) {
        EXPECT_THAT(error.message().toStdString(), ::testing::HasSubstr("content"));
    }
    EXPECT_EQ(count("transcript_segments"), 0);

    // The connection goes on with the next write as usual.
    runTask(db->batchInsert(db->transcriptSegments(), {line("after", "you")}));
    EXPECT_EQ(count("transcript_segments"), 1);
}

// Texts bound one after another through the same statement come back exactly:
// a short text after a long one, non-ASCII and surrogate pairs, an embedded
// NUL, the empty text, and one far longer than any kept buffer.
TEST(SqliteConnectionTest, TextsOfEveryLengthComeBackExactly) {
    QTemporaryDir folder;
    auto connection = SqliteConnection::open(folder.filePath(QStringLiteral("texts.sqlite")));
    connection->execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT, b TEXT)"));
    const std::vector<QString> texts = {
        QString(5000, QChar(u'ü')) + QStringLiteral("end"),
        QStringLiteral("short"),
        QStringLiteral("Grüße, 東京, \U0001F600 and more"),
        QString::fromUtf16(u"nul\0inside", 10),
        QStringLiteral(""),
        QString(200000, QChar(u'x')),
        QStringLiteral("é"),
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        const QString& other = texts[texts.size() - 1 - i];
        connection->execute(QStringLiteral("INSERT INTO t (id, a, b) VALUES (?, ?, ?)"),
                            {static_cast<qint64>(i), texts[i], other});
    }
    const std::vector<SqlRow> rows =
        connection->query(QStringLiteral("SELECT a, b FROM t ORDER BY id"));
    ASSERT_EQ(rows.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(rows[i].at(0).toText(), texts[i]) << i;
        EXPECT_EQ(rows[i].at(1).toText(), texts[texts.size() - 1 - i]) << i;
    }
    // Selecting by a bound text matches the text just written, not a leftover.
    EXPECT_EQ(connection->query(QStringLiteral("SELECT id FROM t WHERE a = ?"), {texts[1]})
                  .front()
                  .at(0)
                  .toInt64(),
              1);
    connection->close();
}

}  // namespace
}  // namespace tandiq::test

#include <gmock/gmock.h>
#include <QDateTime>

#include "core/database/tables/database_tables.h"
#include "database_fixture.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

SqlValue sampleOf(ColumnType type) {
    switch (type) {
        case ColumnType::Integer:
            return SqlValue(7);
        case ColumnType::Text:
            return SqlValue(QStringLiteral("x"));
        case ColumnType::Real:
            return SqlValue(0.5);
        case ColumnType::Boolean:
            return SqlValue(true);
        case ColumnType::DateTime:
            return SqlValue(kNoon);
    }
    return {};
}

enum class Entry { Given, Null, Absent };

// Every column given a value of its type, but `changed` set to `how`; the row
// id given too when `withRowId`.
EncodedRow rowOf(const TableSchema& schema, size_t changed, Entry how, bool withRowId) {
    EncodedRow row;
    for (size_t i = 0; i < schema.columns.size(); ++i) {
        const Entry entry = i == changed ? how : Entry::Given;
        if (entry != Entry::Absent) {
            row.add(static_cast<int>(i),
                    entry == Entry::Null ? SqlValue() : sampleOf(schema.columns[i].type));
        }
    }
    if (withRowId) {
        row.add(static_cast<int>(schema.columns.size()), SqlValue(3));
    }
    return row;
}

// The check's verdict: empty when it accepts, else the error's text.
template <class Check>
QString verdict(const Check& check) {
    try {
        check();
    } catch (const InvalidDataException& error) {
        return error.message();
    }
    return {};
}

// The check of encoded entries, which a plain insert runs, refuses exactly the
// rows the check of named columns refuses, in the same words: every column of
// every table given, NULL or absent, on insert and on update.
TEST(EncodedRowTest, EncodedCheckRefusesWhatTheNamedCheckRefusesInTheSameWords) {
    const DatabaseTables tables(nullptr);
    const auto companionText = [] { return QStringLiteral("the companion"); };
    int refusals = 0;
    for (const TableInfo* table : tables.allTables()) {
        const TableSchema& schema = table->schema();
        for (size_t changed = 0; changed <= schema.columns.size(); ++changed) {
            for (const Entry how : {Entry::Given, Entry::Null, Entry::Absent}) {
                for (const bool isInserting : {true, false}) {
                    const EncodedRow row = rowOf(schema, changed, how, changed % 2 == 0);
                    SCOPED_TRACE(
                        (schema.name + QLatin1Char(' ') + entryNames(schema, row.present).join(','))
                            .toStdString());
                    const QString encoded =
                        verdict([&] { table->validateEncoded(row, companionText, isInserting); });
                    const QString named = verdict([&] {
                        table->validateColumns(toColumnValues(schema, row), companionText,
                                               isInserting);
                    });
                    EXPECT_EQ(encoded, named) << isInserting;
                    refusals += encoded.isEmpty() ? 0 : 1;
                }
            }
        }
    }
    // The cases reach both verdicts.
    EXPECT_GT(refusals, 20);
}

// The names of the entries follow the bits: columns in declared order, then the row id.
TEST(EncodedRowTest, EntryNamesFollowTheBitsInDeclaredOrder) {
    const TableSchema& schema = TranscriptSegmentsTable::tableSchema();
    EncodedRow row;
    row.add(1, SqlValue(4));
    row.add(3, SqlValue(QStringLiteral("hello")));
    row.add(static_cast<int>(schema.columns.size()), SqlValue(9));
    EXPECT_EQ(toColumnValues(schema, row),
              (ColumnValues{{schema.columns[1].name, SqlValue(4)},
                            {schema.columns[3].name, SqlValue(QStringLiteral("hello"))},
                            {QStringLiteral("rowid"), SqlValue(9)}}));
}

class EncodedRowWriteTest : public DatabaseTest {};

// Rows of a table with a nullable column between required ones, a defaulted
// flag and two dates, in every shape, one by one and in one batch: each row
// reads back with every field as written, and its defaults where it gave none.
TEST_F(EncodedRowWriteTest, EveryFieldReadsBackAsWrittenWhateverTheShape) {
    std::vector<ImproveTopicsCompanion> rows;
    std::vector<ImproveTopicRow> expected;
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("topic %1").arg(i);
        ImproveTopicsCompanion companion =
            ImproveTopicsCompanion::insert(name, name.toUpper(), i - 1, QStringLiteral("manual"),
                                           100 + i, kNoon.addSecs(i), kNoon.addDays(i));
        ImproveTopicRow row{.id = i + 1,
                            .name = name,
                            .normalized = name.toUpper(),
                            .category = std::nullopt,
                            .active = true,
                            .latestScore = i - 1,
                            .attempts = 1,
                            .strongStreak = 0,
                            .reason = QString(),
                            .missed = QStringLiteral("[]"),
                            .source = QStringLiteral("manual"),
                            .sourceSessionId = 100 + i,
                            .createdAt = kNoon.addSecs(i),
                            .lastSeenAt = kNoon.addDays(i)};
        if (i % 3 == 1) {
            companion.category = std::optional<QString>(QStringLiteral("kafka ✓"));
            row.category = QStringLiteral("kafka ✓");
        }
        if (i % 3 == 2) {
            companion.category = std::optional<QString>();
            companion.active = false;
            companion.reason = QStringLiteral("missed the point");
            companion.strongStreak = 2;
            row.active = false;
            row.reason = QStringLiteral("missed the point");
            row.strongStreak = 2;
        }
        rows.push_back(companion);
        expected.push_back(row);
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(runTask(db->insert(db->improveTopics(), rows[i])), expected[i].id);
    }
    runTask(db->batchInsert(db->improveTopics(), {rows.begin() + 3, rows.end()}));

    SelectQuery query;
    query.orderBy = QStringLiteral("id");
    EXPECT_EQ(runTask(db->select(db->improveTopics(), query)), expected);
}

}  // namespace
}  // namespace tandiq::test

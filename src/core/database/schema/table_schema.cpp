/*
 * Builds SQLite table definitions from the schema description and answers questions about its
 * columns. A CREATE TABLE statement is put together from the column declarations, filtered by
 * schema version, plus a table-level key when no column declares one itself. Foreign-key facts are
 * read from the constraint text, so they depend on how that text is written.
 */
#include "core/database/schema/table_schema.h"

#include <QRegularExpression>
#include <QStringList>
#include <climits>

#include "core/database/schema/sql_identifier.h"

namespace tandiq {

QString ColumnSchema::sqlType() const {
    switch (type) {
        case ColumnType::Text:
            return QStringLiteral("TEXT");
        case ColumnType::Real:
            return QStringLiteral("REAL");
        case ColumnType::Integer:
        case ColumnType::Boolean:
        case ColumnType::DateTime:
            return QStringLiteral("INTEGER");
    }
    return {};
}

QString ColumnSchema::declaration() const {
    // A non-null Boolean "done" with default 0 becomes "done" INTEGER NOT NULL DEFAULT 0 CHECK
    // ("done" IN (0, 1)).
    QString text = quoteIdentifier(name) + QLatin1Char(' ') + sqlType() +
                   (nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (!defaultSql.isEmpty()) {
        text += QStringLiteral(" DEFAULT ") + defaultSql;
    }
    if (autoIncrementKey) {
        // SQLite allows AUTOINCREMENT only on an INTEGER PRIMARY KEY, so such a column needs a
        // type that maps to INTEGER.
        text += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    }
    if (type == ColumnType::Boolean) {
        text += QStringLiteral(" CHECK (%1 IN (0, 1))").arg(quoteIdentifier(name));
    }
    if (!constraint.isEmpty()) {
        text += QLatin1Char(' ') + constraint;
    }
    return text;
}

bool ColumnSchema::requiredOnInsert() const {
    return !nullable && defaultSql.isEmpty() && !autoIncrementKey;
}

QString ColumnSchema::referencedTable() const {
    // Takes the first match, with or without quotes: REFERENCES "users" (id) gives users. Static,
    // so the pattern is built once.
    static const QRegularExpression pattern(QStringLiteral("REFERENCES\\s+\"?(\\w+)\"?"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(constraint);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool ColumnSchema::cascadesOnDelete() const {
    // Case is ignored, but the words must be separated by single spaces.
    return constraint.contains(QStringLiteral("ON DELETE CASCADE"), Qt::CaseInsensitive);
}

const ColumnSchema* TableSchema::column(const QString& sqlName) const {
    for (const ColumnSchema& candidate : columns) {
        if (candidate.name == sqlName) {
            return &candidate;
        }
    }
    return nullptr;
}

QString TableSchema::createStatement() const {
    // No column can have a later version than INT_MAX, so the filter keeps them all.
    return createStatementAtVersion(INT_MAX);
}

QString TableSchema::createStatementAtVersion(int version) const {
    QStringList parts;
    bool keyInline = false;
    for (const ColumnSchema& each : columns) {
        // At version 2, a column with sinceVersion 3 is left out.
        if (each.sinceVersion <= version) {
            parts.append(each.declaration());
            keyInline = keyInline || each.autoIncrementKey;
        }
    }
    // SQLite rejects a table with two PRIMARY KEY clauses, so an inline key suppresses this one.
    if (!keyInline && !primaryKey.empty()) {
        QStringList key;
        for (const QString& each : primaryKey) {
            key.append(quoteIdentifier(each));
        }
        parts.append(QStringLiteral("PRIMARY KEY (%1)").arg(key.join(QStringLiteral(", "))));
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(quoteIdentifier(name), parts.join(QStringLiteral(", ")));
}

}  // namespace tandiq

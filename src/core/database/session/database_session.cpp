#include "core/database/session/database_session.h"

#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <map>

#include "core/database/schema/sql_identifier.h"
#include "core/database/session/row_uid.h"
#include "core/database/sqlite/database_exception.h"
#include "core/database/tables/schema_catalog.h"
#include "core/platform/owner_only_files.h"

namespace tandiq {

namespace {

// How long a write waits for another connection to the same file (the one-time
// adoption copy, a second process) before it fails with "database is locked".
constexpr int kBusyTimeoutMilliseconds = 5000;

QString savepointName(int level) {
    return QStringLiteral("nested_%1").arg(level);
}

std::vector<SqlValue> boundValues(const ColumnValues& values) {
    std::vector<SqlValue> args;
    args.reserve(values.size());
    for (const ColumnValue& each : values) {
        args.push_back(each.value);
    }
    return args;
}

// An account's file holds its transcripts, answers and résumé: the folder and
// the file are made the user's alone before SQLite opens it. SQLite gives the
// -wal and -shm files it creates the main file's mode; ones left over by an
// earlier, readable version are made private here too.
void makeDatabaseFilesPrivate(const QString& path) {
    if (!makeOwnerOnlyFolder(QFileInfo(path).absolutePath()) || !makeOwnerOnlyFile(path)) {
        throw DatabaseException(
            QStringLiteral("Cannot make the database file %1 private").arg(path));
    }
    for (const QLatin1String suffix :
         {QLatin1String("-wal"), QLatin1String("-shm"), QLatin1String("-journal")}) {
        const QString companion = path + suffix;
        if (QFileInfo::exists(companion) && !QFile::setPermissions(companion, kOwnerOnlyFile)) {
            throw DatabaseException(
                QStringLiteral("Cannot make the database file %1 private").arg(companion));
        }
    }
}

// The tables whose rows a delete of each table's rows removes by cascade; worked
// out once from the schema (the static's initialisation is thread-safe).
const std::map<QString, std::vector<QString>>& cascadeChildren() {
    static const std::map<QString, std::vector<QString>> children = [] {
        std::map<QString, std::vector<QString>> result;
        for (const TableSchema* child : allTableSchemas()) {
            for (const ColumnSchema& column : child->columns) {
                const QString parent = column.referencedTable();
                if (column.cascadesOnDelete() && !parent.isEmpty() && parent != child->name) {
                    result[parent].push_back(child->name);
                }
            }
        }
        return result;
    }();
    return children;
}

}  // namespace

DatabaseSession::DatabaseSession(QString path,
                                 std::shared_ptr<const DatabaseOpenHandler> openHandler)
    : path_(std::move(path)), openHandler_(std::move(openHandler)) {}

DatabaseSession::~DatabaseSession() = default;

SqliteConnection& DatabaseSession::connection() {
    if (!connection_) {
        open();
    }
    return *connection_;
}

void DatabaseSession::open() {
    makeDatabaseFilesPrivate(path_);
    try {
        openReadable();
    } catch (const DatabaseException& error) {
        connection_.reset();
        if (UnreadableDatabaseException::isUnreadable(error.sqliteCode())) {
            throw UnreadableDatabaseException(
                path_, QString::fromUtf8(sqlite3_errstr(error.sqliteCode())), error.sqliteCode());
        }
        throw;
    } catch (...) {
        connection_.reset();
        throw;
    }
    try {
        // Nothing may be written before the handler has accepted the file: a file
        // it refuses (a newer schema) must stay byte for byte as it was.
        if (openHandler_) {
            openHandler_->verify(*this);
        }
        connection_->execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        connection_->execute(QStringLiteral("PRAGMA synchronous = FULL"));
        if (openHandler_) {
            openHandler_->migrate(*this);
        }
    } catch (...) {
        connection_.reset();
        pending_.clear();
        throw;
    }
}

void DatabaseSession::openReadable() {
    connection_ = SqliteConnection::open(path_);
    connection_->setBusyTimeout(kBusyTimeoutMilliseconds);
    // Reading the schema reads the header and the first page: a file that is not
    // a database, or is damaged there, fails here, before any write.
    connection_->query(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
}

void DatabaseSession::close() {
    pending_.clear();
    uidColumns_.clear();
    if (connection_) {
        std::unique_ptr<SqliteConnection> closing = std::move(connection_);
        closing->close();
    }
}

void DatabaseSession::customStatement(const QString& sql, const std::vector<SqlValue>& args) {
    connection().execute(sql, args);
}

std::vector<SqlRow> DatabaseSession::customSelect(const QString& sql,
                                                  const std::vector<SqlValue>& args) {
    return connection().query(sql, args);
}

void DatabaseSession::markTablesUpdated(const TableUpdates& updates) {
    for (const TableUpdate& update : updates) {
        note(update);
    }
}

void DatabaseSession::note(const TableUpdate& update) {
    if (pending_.empty()) {
        committed_.insert(update);
    } else {
        pending_.back().insert(update);
    }
}

TableUpdates DatabaseSession::takeCommittedUpdates() {
    return std::exchange(committed_, {});
}

void DatabaseSession::beginTransaction() {
    SqliteConnection& db = connection();
    if (pending_.empty()) {
        // IMMEDIATE takes the write lock at once, so a busy file is waited for
        // here (busy time-out) instead of failing halfway through the action.
        db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        db.execute(QStringLiteral("SAVEPOINT ") + savepointName(transactionDepth()));
    }
    pending_.emplace_back();
}

void DatabaseSession::commitTransaction() {
    SqliteConnection& db = connection();
    if (pending_.size() == 1) {
        db.execute(QStringLiteral("COMMIT"));
        committed_.merge(pending_.back());
    } else {
        db.execute(QStringLiteral("RELEASE ") + savepointName(transactionDepth() - 1));
        pending_[pending_.size() - 2].merge(pending_.back());
    }
    pending_.pop_back();
}

void DatabaseSession::rollbackTransaction() {
    const int level = transactionDepth() - 1;
    pending_.pop_back();
    if (!connection_ || !connection_->inTransaction()) {
        // SQLite already rolled the whole transaction back (a full disk, an I/O error).
        return;
    }
    try {
        if (level == 0) {
            connection_->execute(QStringLiteral("ROLLBACK"));
        } else {
            connection_->execute(QStringLiteral("ROLLBACK TO ") + savepointName(level));
            connection_->execute(QStringLiteral("RELEASE ") + savepointName(level));
        }
    } catch (const DatabaseException&) {
        // The error that started the rollback is the one the caller needs to see.
    }
}

int DatabaseSession::userVersion() {
    const std::vector<SqlRow> rows = customSelect(QStringLiteral("PRAGMA user_version"));
    return rows.empty() ? 0 : static_cast<int>(rows.front().at(0).toInt64());
}

void DatabaseSession::setUserVersion(int version) {
    // PRAGMA takes no bound values; the version is an integer of our own.
    customStatement(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

std::vector<SqlRow> DatabaseSession::selectRows(const TableInfo& table, const SelectQuery& query) {
    QString sql = QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(table.actualTableName()));
    std::vector<SqlValue> args;
    if (query.condition) {
        sql += QStringLiteral(" WHERE (") + query.condition->sql + QLatin1Char(')');
        args = query.condition->args;
    }
    if (!query.orderBy.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ") + query.orderBy;
    }
    if (query.limit || query.offset) {
        sql += QStringLiteral(" LIMIT ?");
        args.push_back(query.limit.value_or(-1));
        if (query.offset) {
            sql += QStringLiteral(" OFFSET ?");
            args.push_back(*query.offset);
        }
    }
    return connection().query(sql, args);
}

void DatabaseSession::writeEncoded(const TableInfo& table) {
    SqliteConnection& db = connection();
    // The row's identity across devices is given here rather than by the
    // trigger, which would rewrite the row just inserted.
    const bool withUid = needsRowUid(table, encoded_.present);
    if (withUid) {
        encoded_.values.push_back(newRowUid());
    }
    db.execute(inserts_.sqlFor(table, encoded_.present, withUid), encoded_.values);
    // The buffer keeps its room, not the row's texts.
    encoded_.clear();
}

bool DatabaseSession::needsRowUid(const TableInfo& table, std::uint64_t present) {
    auto known = uidColumns_.find(&table.schema());
    if (known == uidColumns_.end()) {
        const bool inFile =
            !connection()
                 .query(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = 'uid'"),
                        {table.actualTableName()})
                 .empty();
        const std::vector<ColumnSchema>& columns = table.columns();
        const auto own = std::find_if(columns.begin(), columns.end(), [](const ColumnSchema& c) {
            return c.name == QLatin1String("uid");
        });
        const int schemaEntry =
            own == columns.end() ? -1 : static_cast<int>(std::distance(columns.begin(), own));
        known = uidColumns_.emplace(&table.schema(), UidColumn{inFile, schemaEntry}).first;
    }
    const UidColumn& uid = known->second;
    return uid.inFile && (uid.schemaEntry < 0 || ((present >> uid.schemaEntry) & 1U) == 0);
}

qint64 DatabaseSession::upsertColumns(const TableInfo& table, const ColumnValues& values) {
    QString sql = InsertStatements::build(table, values);
    if (!values.empty()) {
        QStringList key;
        for (const QString& each : table.primaryKey()) {
            key.append(quoteIdentifier(each));
        }
        QStringList assignments;
        for (const ColumnValue& each : values) {
            const QString column = quoteIdentifier(each.column);
            assignments.append(column + QStringLiteral(" = excluded.") + column);
        }
        sql += QStringLiteral(" ON CONFLICT (%1) DO UPDATE SET %2")
                   .arg(key.join(QStringLiteral(", ")), assignments.join(QStringLiteral(", ")));
    }
    sql += QStringLiteral(" RETURNING rowid");
    const std::vector<SqlRow> rows = connection().query(sql, boundValues(values));
    note({table.actualTableName(), UpdateKind::Insert});
    return rows.empty() ? 0 : rows.front().at(0).toInt64();
}

qint64 DatabaseSession::updateColumns(const TableInfo& table, const ColumnValues& values,
                                      const SqlCondition& condition) {
    if (values.empty()) {
        return 0;
    }
    QStringList assignments;
    for (const ColumnValue& each : values) {
        assignments.append(quoteIdentifier(each.column) + QStringLiteral(" = ?"));
    }
    std::vector<SqlValue> args = boundValues(values);
    args.insert(args.end(), condition.args.begin(), condition.args.end());
    SqliteConnection& db = connection();
    db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE (%3)")
                   .arg(quoteIdentifier(table.actualTableName()),
                        assignments.join(QStringLiteral(", ")), condition.sql),
               args);
    const qint64 changed = db.changes();
    if (changed > 0) {
        note({table.actualTableName(), UpdateKind::Update});
    }
    return changed;
}

qint64 DatabaseSession::deleteWhere(const TableInfo& table, const SqlCondition& condition) {
    SqliteConnection& db = connection();
    db.execute(QStringLiteral("DELETE FROM %1 WHERE (%2)")
                   .arg(quoteIdentifier(table.actualTableName()), condition.sql),
               condition.args);
    const qint64 changed = db.changes();
    if (changed > 0) {
        noteDeleteWithCascade(table.actualTableName());
    }
    return changed;
}

void DatabaseSession::noteDeleteWithCascade(const QString& table) {
    // Rows removed by ON DELETE CASCADE change their tables too; watchers of a
    // session's lines must hear of the session's deletion.
    note({table, UpdateKind::Delete});
    const auto& children = cascadeChildren();
    if (const auto found = children.find(table); found != children.end()) {
        for (const QString& child : found->second) {
            noteDeleteWithCascade(child);
        }
    }
}

}  // namespace tandiq

#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/database/schema/table_info.h"
#include "core/database/session/database_open_handler.h"
#include "core/database/session/insert_statements.h"
#include "core/database/session/sql_condition.h"
#include "core/database/session/table_update.h"
#include "core/database/sqlite/database_exception.h"
#include "core/database/sqlite/sql_row.h"
#include "core/database/sqlite/sqlite_connection.h"

namespace tandiq {

// The synchronous session of one database file, owned by that file's worker
// thread. The file is opened (and migrated) on the first statement. Writes of
// the typed layer note which tables they changed; the notes of a transaction
// are kept only when it commits, and the worker hands the committed notes to
// the event loop with the job's reply. Raw statements note nothing.
class DatabaseSession {
public:
    DatabaseSession(QString path, std::shared_ptr<const DatabaseOpenHandler> openHandler);
    ~DatabaseSession();

    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;

    const QString& path() const { return path_; }

    // Raw statements with bound values; they announce nothing.
    void customStatement(const QString& sql, const std::vector<SqlValue>& args = {});
    std::vector<SqlRow> customSelect(const QString& sql, const std::vector<SqlValue>& args = {});

    // Tells the watchers that these tables changed (after commit, when in a transaction).
    void markTablesUpdated(const TableUpdates& updates);

    // Runs `action` as one transaction (BEGIN IMMEDIATE); nested calls become
    // savepoints. When the action throws, nothing of it stays and the error passes on.
    template <class F>
    auto transaction(F&& action) -> std::invoke_result_t<F, DatabaseSession&> {
        beginTransaction();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F, DatabaseSession&>>) {
                action(*this);
                commitTransaction();
            } else {
                auto result = action(*this);
                commitTransaction();
                return result;
            }
        } catch (...) {
            rollbackTransaction();
            throw;
        }
    }
    int transactionDepth() const { return static_cast<int>(pending_.size()); }

    template <class Table>
    std::vector<typename Table::Row> select(const Table& table, const SelectQuery& query = {}) {
        std::vector<typename Table::Row> rows;
        for (const SqlRow& row : selectRows(table, query)) {
            rows.push_back(table.map(row));
        }
        return rows;
    }

    // Exactly one row must match.
    template <class Table>
    typename Table::Row selectSingle(const Table& table, const SqlCondition& condition) {
        auto row = selectSingleOrNull(table, condition);
        if (!row) {
            throw DatabaseException(
                QStringLiteral("Expected one row of %1, found none").arg(table.actualTableName()));
        }
        return std::move(*row);
    }

    // None or one row may match; more than one is an error.
    template <class Table>
    std::optional<typename Table::Row> selectSingleOrNull(const Table& table,
                                                          const SqlCondition& condition) {
        SelectQuery query;
        query.condition = condition;
        query.limit = 2;
        const std::vector<SqlRow> rows = selectRows(table, query);
        if (rows.size() > 1) {
            throw DatabaseException(QStringLiteral("Expected at most one row of %1, found more")
                                        .arg(table.actualTableName()));
        }
        if (rows.empty()) {
            return std::nullopt;
        }
        return table.map(rows.front());
    }

    // Writes the present entries; absent ones take their SQL default. Gives the row id.
    template <class Table>
    qint64 insert(const Table& table, const typename Table::Companion& companion) {
        table.encodeChecked(companion, true, encoded_);
        writeEncoded(table);
        note({table.actualTableName(), UpdateKind::Insert});
        return connection().lastInsertRowId();
    }

    // Inserts; on a conflict of the primary key sets every present entry from the
    // proposed row. Gives the row id of the inserted or updated row.
    template <class Table>
    qint64 upsert(const Table& table, const typename Table::Companion& companion) {
        return upsertColumns(table, table.checkedColumns(companion, true));
    }

    // Sets the present entries on every row matching the condition; gives the count.
    template <class Table>
    qint64 update(const Table& table, const typename Table::Companion& companion,
                  const SqlCondition& condition) {
        return updateColumns(table, table.checkedColumns(companion, false), condition);
    }

    // Deletes every row matching the condition; gives the count.
    qint64 deleteWhere(const TableInfo& table, const SqlCondition& condition);

    // Inserts every companion in one transaction; the table is announced once.
    // Each row is checked, encoded and written in one pass, its values bound
    // from one reused buffer; a row that fails its check undoes the whole batch.
    template <class Table>
    void batchInsert(const Table& table, const std::vector<typename Table::Companion>& rows) {
        if (rows.empty()) {
            return;
        }
        transaction([&](DatabaseSession& session) {
            for (const auto& companion : rows) {
                table.encodeChecked(companion, true, session.encoded_);
                session.writeEncoded(table);
            }
            session.note({table.actualTableName(), UpdateKind::Insert});
        });
    }

    int userVersion();
    void setUserVersion(int version);

    // The open connection, opening (and migrating) the file first when needed.
    SqliteConnection& connection();
    bool isOpen() const { return connection_ != nullptr; }
    // Closes the file; the next statement would open it again.
    void close();

    // The notes of every write committed since the last call.
    TableUpdates takeCommittedUpdates();

private:
    void open();
    // Opens the file and reads its header and schema; throws DatabaseException.
    void openReadable();
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    void note(const TableUpdate& update);
    void noteDeleteWithCascade(const QString& table);

    std::vector<SqlRow> selectRows(const TableInfo& table, const SelectQuery& query);
    // Inserts the row in encoded_ without noting it.
    void writeEncoded(const TableInfo& table);
    // Whether a plain insert into `table` is to carry a new row uid: the file's
    // table has a `uid` column (the sync bookkeeping adds it) and the row gives
    // none.
    bool needsRowUid(const TableInfo& table, std::uint64_t present);
    qint64 upsertColumns(const TableInfo& table, const ColumnValues& values);
    qint64 updateColumns(const TableInfo& table, const ColumnValues& values,
                         const SqlCondition& condition);

    QString path_;
    std::shared_ptr<const DatabaseOpenHandler> openHandler_;
    std::unique_ptr<SqliteConnection> connection_;
    bool opening_ = false;
    std::vector<TableUpdates> pending_;  // one entry per open transaction level
    TableUpdates committed_;
    struct UidColumn {
        bool inFile;      // the open file's table has one
        int schemaEntry;  // the schema's own `uid` column, -1 when it has none
    };
    std::unordered_map<const TableSchema*, UidColumn> uidColumns_;  // per table of the open file
    InsertStatements inserts_;
    EncodedRow encoded_;  // the row being inserted; its buffer serves every insert
};

}  // namespace tandiq

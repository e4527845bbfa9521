#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

#include "core/async/stream.h"
#include "core/database/scope/database_generation.h"
#include "core/database/scope/user_database_executor.h"
#include "core/database/session/database_session.h"
#include "core/database/session/sql_condition.h"
#include "core/database/session/table_update.h"
#include "core/database/tables/database_tables.h"
#include "core/database/tables/schema_catalog.h"
#include "core/database/watch/query_watch.h"

namespace tandiq {

// The one local database object of the process. It works on whichever account's
// file the executor points at; every statement runs on that file's worker and
// every call here resumes on the event loop. Typed writes announce the tables
// they changed once committed; raw statements announce nothing.
class AppDatabase : public DatabaseTables {
public:
    explicit AppDatabase(std::shared_ptr<UserDatabaseExecutor> executor);

    static constexpr int schemaVersion() { return kSchemaVersion; }
    // The tables in declared order; the schema has no other entities of its own.
    std::vector<const TableInfo*> allSchemaEntities() const { return allTables(); }

    UserDatabaseExecutor& executor() const { return *executor_; }
    const std::shared_ptr<const DatabaseOpenHandler>& migration() const {
        return executor_->opener().openHandler();
    }

    // Typed reads of one table.
    //
    // These functions hand their job to the executor and return its task; they
    // are not coroutines themselves. (g++ 12 destroys the captures of a lambda
    // written inside a co_await expression twice: never write one there.)
    template <class Table>
    QCoro::Task<std::vector<typename Table::Row>> select(Table table, SelectQuery query = {}) {
        return run(
            [table, query](DatabaseSession& session) { return session.select(table, query); });
    }
    template <class Table>
    QCoro::Task<typename Table::Row> selectSingle(Table table, SqlCondition condition) {
        return run([table, condition](DatabaseSession& session) {
            return session.selectSingle(table, condition);
        });
    }
    template <class Table>
    QCoro::Task<std::optional<typename Table::Row>> selectSingleOrNull(Table table,
                                                                       SqlCondition condition) {
        return run([table, condition](DatabaseSession& session) {
            return session.selectSingleOrNull(table, condition);
        });
    }

    // Typed writes; see DatabaseSession for what each does.
    template <class Table>
    QCoro::Task<qint64> insert(Table table, typename Table::Companion companion) {
        return run([table, companion](DatabaseSession& session) {
            return session.insert(table, companion);
        });
    }
    template <class Table>
    QCoro::Task<qint64> upsert(Table table, typename Table::Companion companion) {
        return run([table, companion](DatabaseSession& session) {
            return session.upsert(table, companion);
        });
    }
    template <class Table>
    QCoro::Task<qint64> update(Table table, typename Table::Companion companion,
                               SqlCondition condition) {
        return run([table, companion, condition](DatabaseSession& session) {
            return session.update(table, companion, condition);
        });
    }
    template <class Table>
    QCoro::Task<qint64> deleteWhere(Table table, SqlCondition condition) {
        return run([table, condition](DatabaseSession& session) {
            return session.deleteWhere(table, condition);
        });
    }
    template <class Table>
    QCoro::Task<> batchInsert(Table table, std::vector<typename Table::Companion> rows) {
        return run([table, rows = std::move(rows)](DatabaseSession& session) {
            session.batchInsert(table, rows);
        });
    }

    // Raw statements with bound values. They announce nothing: a caller that
    // changes a table this way marks it with markTablesUpdated when watchers matter.
    QCoro::Task<std::vector<SqlRow>> customSelect(QString sql, std::vector<SqlValue> args = {});
    QCoro::Task<> customStatement(QString sql, std::vector<SqlValue> args = {});

    // Runs `action(DatabaseSession&)` on the worker as one transaction; nested
    // transactions inside it are savepoints. When it throws, nothing of it stays
    // and the error reaches the caller.
    template <class F>
    QCoro::Task<std::invoke_result_t<F&, DatabaseSession&>> transaction(F action) {
        return run([action = std::move(action)](DatabaseSession& session) mutable {
            return session.transaction(action);
        });
    }

    // Like transaction() for an action that gives nothing, but only while
    // `generation` is still the open database: a write of an operation that
    // started before an account switch is dropped. Gives whether the action ran.
    template <class F>
    QCoro::Task<bool> transactionIfCurrent(DatabaseGeneration generation, F action) {
        if (!isCurrent(generation)) {
            co_return false;
        }
        // Dispatched before the first suspension: no switch can come in between.
        QCoro::Task<> write = transaction(std::move(action));
        co_await std::move(write);
        co_return true;
    }

    DatabaseGeneration generation() const { return executor_->generation(); }
    bool isCurrent(DatabaseGeneration generation) const { return executor_->isCurrent(generation); }

    // Every committed change, as the set of tables a job or transaction changed.
    Stream<TableUpdates> tableUpdates() const { return updates_.stream(); }
    void markTablesUpdated(const std::vector<const TableInfo*>& tables);
    void markTablesUpdated(const TableUpdates& updates);

    // A stream that gives the rows of `query` when listened to and again after
    // every committed change of the table.
    template <class Table>
    Stream<std::vector<typename Table::Row>> watch(Table table, SelectQuery query = {}) {
        using Rows = std::vector<typename Table::Row>;
        return watchQuery<Rows>(
            tableUpdates(),
            [this, table, query]() -> QCoro::Task<Rows> { return select(table, query); },
            {table.actualTableName()});
    }
    // The same for a raw select that reads the tables named in `readsFrom`.
    Stream<std::vector<SqlRow>> watchCustomSelect(QString sql, std::vector<SqlValue> args,
                                                  std::set<QString> readsFrom);

    // Runs `job(DatabaseSession&)` on the worker without a transaction of its own.
    template <class F>
    QCoro::Task<std::invoke_result_t<F&, DatabaseSession&>> run(F job) {
        return executor_->run(std::move(job),
                              [this](const TableUpdates& updates) { announce(updates); });
    }

private:
    void announce(const TableUpdates& updates);

    std::shared_ptr<UserDatabaseExecutor> executor_;
    StreamController<TableUpdates> updates_ = StreamController<TableUpdates>::broadcast();
};

}  // namespace tandiq

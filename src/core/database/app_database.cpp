/*
 * Hands raw statements to run() and gathers change notices, from finished jobs and from
 * markTablesUpdated(), in announce(), which feeds the one broadcast controller. Watched queries
 * take that controller's stream and run again through customSelect().
 */
#include "core/database/app_database.h"

namespace tandiq {

AppDatabase::AppDatabase(std::shared_ptr<UserDatabaseExecutor> executor)
    : DatabaseTables(this), executor_(std::move(executor)) {}

QCoro::Task<std::vector<SqlRow>> AppDatabase::customSelect(QString sql,
                                                           std::vector<SqlValue> args) {
    // The job runs later on the worker, so it carries its own copies of the text and values.
    return run([sql, args](DatabaseSession& session) { return session.customSelect(sql, args); });
}

QCoro::Task<> AppDatabase::customStatement(QString sql, std::vector<SqlValue> args) {
    return run([sql, args](DatabaseSession& session) { session.customStatement(sql, args); });
}

void AppDatabase::markTablesUpdated(const std::vector<const TableInfo*>& tables) {
    TableUpdates updates;
    for (const TableInfo* table : tables) {
        updates.insert({table->actualTableName(), UpdateKind::Unspecified});
    }
    announce(updates);
}

void AppDatabase::markTablesUpdated(const TableUpdates& updates) {
    announce(updates);
}

void AppDatabase::announce(const TableUpdates& updates) {
    // A job that changed nothing would otherwise send listeners an empty set.
    if (!updates.empty()) {
        updates_.add(updates);
    }
}

// The query captures this object, which must therefore outlive the listening.
Stream<std::vector<SqlRow>> AppDatabase::watchCustomSelect(QString sql, std::vector<SqlValue> args,
                                                           std::set<QString> readsFrom) {
    return watchQuery<std::vector<SqlRow>>(
        tableUpdates(),
        [this, sql, args]() -> QCoro::Task<std::vector<SqlRow>> { return customSelect(sql, args); },
        std::move(readsFrom));
}

}  // namespace tandiq

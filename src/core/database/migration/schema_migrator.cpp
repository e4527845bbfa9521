/*
 * Brings a database file to the schema version the program expects, going by the version number
 * stored in the file. migrate() creates everything for version 0, runs upgrade steps for any other
 * differing version, and for an equal one adds at most the missing sync bookkeeping. verify() must
 * come first: migrate() has no check of its own for a newer file and would stamp it with the lower
 * version. The sync installer is optional, and its flag asks for a backfill of existing rows.
 */
#include "core/database/migration/schema_migrator.h"

#include <QSet>

#include "core/database/schema/sql_identifier.h"
#include "core/database/session/database_session.h"
#include "core/database/tables/schema_catalog.h"

namespace tandiq {

namespace {

// An unknown name throws before its ALTER is built; the exception leaves the transaction in
// migrate(), which undoes the whole upgrade.
const ColumnSchema& requireColumn(const TableSchema& table, const QString& name) {
    const ColumnSchema* column = table.column(name);
    if (column == nullptr) {
        throw DatabaseException(
            QStringLiteral("The migration names an unknown column %1.%2").arg(table.name, name));
    }
    return *column;
}

// SQLite refuses to add a column that already exists, so this fits only tables known to lack it;
// ensureColumns() checks beforehand.
void addColumn(DatabaseSession& session, const TableSchema& table, const QString& name) {
    session.customStatement(
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
            .arg(quoteIdentifier(table.name), requireColumn(table, name).declaration()));
}

bool hasSyncState(DatabaseSession& session) {
    return !session.customSelect(QStringLiteral("PRAGMA table_info(sync_state)")).empty();
}

}  // namespace

SchemaMigrator::SchemaMigrator(SyncBookkeepingInstaller installSync)
    : installSync_(std::move(installSync)) {}

void SchemaMigrator::verify(DatabaseSession& session) const {
    const int stored = session.userVersion();
    if (stored > kSchemaVersion) {
        throw NewerSchemaException(session.path(), stored, kSchemaVersion);
    }
}

void SchemaMigrator::migrate(DatabaseSession& session) const {
    const int stored = session.userVersion();
    if (stored != kSchemaVersion) {
        session.transaction([&](DatabaseSession& inner) {
            if (stored == 0) {
                onCreate(inner);
            } else {
                onUpgrade(inner, stored);
            }
            // Stored last and inside the same transaction: the version only moves
            // when every step has succeeded.
            inner.setUserVersion(kSchemaVersion);
        });
    } else if (installSync_ && !hasSyncState(session)) {
        // A file that reached this version while the bookkeeping was not yet
        // installed: its rows have never been queued, so it gets the backfill.
        session.transaction([&](DatabaseSession& inner) { installSync_(inner, true); });
    }
    // Outside the transaction: SQLite ignores this pragma inside one.
    beforeOpen(session);
}

void SchemaMigrator::onCreate(DatabaseSession& session) const {
    for (const TableSchema* table : allTableSchemas()) {
        session.customStatement(table->createStatement());
    }
    if (installSync_) {
        // Tables made a moment ago hold no rows, so there is nothing to backfill.
        installSync_(session, false);
    }
}

// Each step is tested against the version the file started from, which does not move as steps run.
// From 3, a step "Below 5" and one "Exactly 3" both run, while "Exactly 4" is skipped.
void SchemaMigrator::onUpgrade(DatabaseSession& session, int from) const {
    for (const MigrationStep& step : migrationSteps()) {
        if (!step.appliesFrom(from)) {
            continue;
        }
        for (const MigrationAction& action : step.actions) {
            switch (action.kind) {
                case MigrationAction::Kind::CreateTable:
                    // A table created here already has its current columns, so a later AddColumns
                    // for one of them in the same upgrade would fail.
                    session.customStatement(action.table->createStatement());
                    break;
                case MigrationAction::Kind::AddColumns:
                    for (const QString& column : action.columns) {
                        addColumn(session, *action.table, column);
                    }
                    break;
                case MigrationAction::Kind::EnsureColumns:
                    ensureColumns(session, *action.table, action.columns);
                    break;
                case MigrationAction::Kind::InstallSync:
                    if (installSync_) {
                        installSync_(session, true);
                    }
                    break;
            }
        }
    }
}

// SQLite keeps this setting per connection, not in the file, so it is needed at each opening, even
// when nothing was migrated.
void SchemaMigrator::beforeOpen(DatabaseSession& session) const {
    session.customStatement(QStringLiteral("PRAGMA foreign_keys = ON"));
}

void SchemaMigrator::ensureColumns(DatabaseSession& session, const TableSchema& table,
                                   const std::vector<QString>& columns) {
    const std::vector<SqlRow> existing =
        session.customSelect(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table.name});
    // No rows means no table, and creating it whole covers the listed columns too.
    if (existing.empty()) {
        session.customStatement(table.createStatement());
        return;
    }
    QSet<QString> present;
    for (const SqlRow& row : existing) {
        present.insert(row.readString(QStringLiteral("name")));
    }
    for (const QString& column : columns) {
        // With a and b listed and only a present, b alone is added, so a repeated run changes
        // nothing.
        if (!present.contains(column)) {
            addColumn(session, table, column);
        }
    }
}

}  // namespace tandiq

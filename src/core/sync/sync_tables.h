#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/database/sqlite/sql_value.h"

namespace tandiq {

// Where a column that holds a local parent id points. "@source" stands for the
// practice session when the row's "source" is "practice", else the interview
// session.
struct SyncParent {
    QString column;
    QString table;
    bool required = false;
    // Stored in the column when an optional parent is not present locally.
    SqlValue fallback;
};

// How one table takes part in synchronisation.
struct SyncTable {
    QString name;
    // The column that identifies a row across devices.
    QString key = QStringLiteral("uid");
    // In the order in which the parents are resolved.
    std::vector<SyncParent> parents;
    // Never sent, never overwritten by pulled changes.
    std::vector<QString> localOnly;
    // The row's own time in whole seconds, used as the queue time by the backfill.
    std::optional<QString> stamp;
    // A condition in which "{r}" stands for the row; rows failing it stay local.
    std::optional<QString> filter;

    bool isLocalOnly(const QString& column) const;
};

inline const QString kSourceParent = QStringLiteral("@source");

// Every synchronised table, parents before children: the order of installation
// and of applying pulled changes.
const std::vector<SyncTable>& syncTables();

// The rule of a table, or nullptr.
const SyncTable* syncTable(const QString& name);

// The parent table of a "@source" parent for a row whose "source" is `source`.
QString sourceParentTable(const SqlValue& source);

}  // namespace tandiq

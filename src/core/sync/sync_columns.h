#pragma once

#include <QHash>
#include <QString>

#include "core/sync/sync_values.h"

namespace tandiq {

class DatabaseSession;

// The columns of `table` as the open file has them, by name. The table
// layer's own types (a boolean, a date-time) come from its schema, the rest
// from the column's declaration.
QHash<QString, LocalColumn> localColumns(DatabaseSession& session, const QString& table);

}  // namespace tandiq

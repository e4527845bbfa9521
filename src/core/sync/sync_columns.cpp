#include "core/sync/sync_columns.h"

#include "core/database/session/database_session.h"
#include "core/database/tables/schema_catalog.h"

namespace tandiq {
namespace {

const TableSchema* schemaOf(const QString& table) {
    for (const TableSchema* schema : allTableSchemas()) {
        if (schema->name == table) {
            return schema;
        }
    }
    return nullptr;
}

// A column the table layer does not know (the synchronised key "uid") is
// read from its declaration.
ColumnType declaredType(const QString& declared) {
    const QString type = declared.toUpper();
    // Matches by substring, so "bigint" counts as Integer; a declaration with neither word, such
    // as "DOUBLE" or an empty one, ends as Text.
    if (type.contains(QStringLiteral("INT"))) {
        return ColumnType::Integer;
    }
    if (type.contains(QStringLiteral("REAL"))) {
        return ColumnType::Real;
    }
    return ColumnType::Text;
}

}  // namespace

QHash<QString, LocalColumn> localColumns(DatabaseSession& session, const QString& table) {
    const TableSchema* schema = schemaOf(table);
    QHash<QString, LocalColumn> columns;
    for (const SqlRow& row :
         session.customSelect(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        const QString name = row.readString(QStringLiteral("name"));
        const ColumnSchema* known = schema ? schema->column(name) : nullptr;
        columns.insert(name, known
                                 ? LocalColumn{known->type, known->nullable}
                                 : LocalColumn{declaredType(row.readString(QStringLiteral("type"))),
                                               row.readInt(QStringLiteral("notnull")) == 0});
    }
    return columns;
}

}  // namespace tandiq

/*
 * Checks companion entries against a table's schema before a write, and compares table identities.
 * The encoded check is the quick path: it walks bits and values without building names. When it
 * meets a refusal it converts the row and runs the named check, which goes through the columns
 * again and throws one message listing the refused fields. Both checks must therefore apply the
 * same rules.
 */
#include "core/database/schema/table_info.h"

#include <QHashFunctions>
#include <stdexcept>

#include "core/database/sqlite/database_exception.h"

namespace tandiq {

namespace {

// The pointer leads into `values` and lasts only as long as that vector is unchanged; the first of
// duplicate entries wins.
const ColumnValue* findValue(const ColumnValues& values, const QString& column) {
    for (const ColumnValue& each : values) {
        if (each.column == column) {
            return &each;
        }
    }
    return nullptr;
}

}  // namespace

void TableInfo::validateColumns(const ColumnValues& values,
                                const std::function<QString()>& companionText,
                                bool isInserting) const {
    QString problems;
    // The values come in the columns' declared order: the next one is nearly
    // always the one looked for, and a search is left for any other order.
    size_t next = 0;
    for (const ColumnSchema& column : schema_->columns) {
        const ColumnValue* given = nullptr;
        // With columns a, b, c and values a, c, the cursor takes a, stays on c while the search
        // for b finds nothing, then takes c.
        if (next < values.size() && values[next].column == column.name) {
            given = &values[next++];
        } else {
            given = findValue(values, column.name);
        }
        QString message;
        if (given != nullptr) {
            if (given->value.isNull() && !column.nullable) {
                message = QStringLiteral(
                    "This column is not nullable and doesn't have a default value. Null fields "
                    "thus can't be inserted.");
            }
        } else if (isInserting && column.requiredOnInsert()) {
            message = QStringLiteral("This value was required, but isn't present");
        }
        if (!message.isEmpty()) {
            problems += QStringLiteral("• ") + column.field + QStringLiteral(": ") + message +
                        QLatin1Char('\n');
        }
    }
    if (!problems.isEmpty()) {
        throw InvalidDataException(QStringLiteral("Sorry, ") + companionText() +
                                   QStringLiteral(" cannot be used for that because: \n") +
                                   problems);
    }
}

void TableInfo::validateEncoded(const EncodedRow& row,
                                const std::function<QString()>& companionText,
                                bool isInserting) const {
    size_t next = 0;
    bool accepted = true;
    for (size_t entry = 0; entry < schema_->columns.size() && accepted; ++entry) {
        const ColumnSchema& column = schema_->columns[entry];
        if ((row.present >> entry) & 1U) {
            // The cursor moves only for present entries, since absent ones have no slot in
            // `values`.
            const bool isNull = row.values[next++].isNull();
            accepted = column.nullable || !isNull;
        } else {
            accepted = !isInserting || !column.requiredOnInsert();
        }
    }
    if (!accepted) {
        validateColumns(toColumnValues(*schema_, row), companionText, isInserting);
        // Reached only if the two checks disagree; without this throw the refused row would pass
        // as accepted.
        throw std::logic_error("validateColumns accepted a row the encoded check refused");
    }
}

bool TableInfo::operator==(const TableInfo& other) const {
    // Schemas compare by address, so equal contents in two TableSchema objects do not make tables
    // equal. Equal tables share the names and database that hash() uses, which keeps their hashes
    // equal.
    return schema_ == other.schema_ && aliasedName() == other.aliasedName() &&
           database_ == other.database_;
}

size_t TableInfo::hash(size_t seed) const {
    return qHashMulti(seed, aliasedName(), actualTableName(), quintptr(database_));
}

}  // namespace tandiq

/*
 * Turns the presence bits of an encoded row back into SQL names paired with the values.
 */
#include "core/database/schema/encoded_row.h"

namespace tandiq {

namespace {

QString entryName(const TableSchema& schema, size_t entry) {
    return entry < schema.columns.size() ? schema.columns[entry].name : QStringLiteral("rowid");
}

}  // namespace

QStringList entryNames(const TableSchema& schema, std::uint64_t present) {
    QStringList names;
    // Runs one past the last column to reach the row id's bit.
    for (size_t entry = 0; entry <= schema.columns.size(); ++entry) {
        if ((present >> entry) & 1U) {
            names.append(entryName(schema, entry));
        }
    }
    return names;
}

ColumnValues toColumnValues(const TableSchema& schema, const EncodedRow& row) {
    const QStringList names = entryNames(schema, row.present);
    ColumnValues values;
    values.reserve(row.values.size());
    // Bits 0 and 2 yield two names, matched with values[0] and values[1].
    for (qsizetype i = 0; i < names.size(); ++i) {
        values.push_back({names[i], row.values[static_cast<size_t>(i)]});
    }
    return values;
}

}  // namespace tandiq

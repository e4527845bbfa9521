#pragma once

#include <QString>

namespace tandiq {

// Quotes a schema identifier (a table or column name of our own schema) for SQL
// text. Identifiers come from the schema, never from data: data is always bound.
QString quoteIdentifier(const QString& identifier);

}  // namespace tandiq

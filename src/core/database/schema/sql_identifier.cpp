/*
 * Wraps a name in double quotes, doubling inner ones: a"b becomes "a""b".
 */
#include "core/database/schema/sql_identifier.h"

namespace tandiq {

QString quoteIdentifier(const QString& identifier) {
    QString escaped = identifier;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

}  // namespace tandiq

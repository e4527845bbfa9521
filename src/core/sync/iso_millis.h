#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace tandiq {

// Milliseconds since the epoch as ISO-8601 text in UTC with milliseconds
// ("2025-03-01T09:15:02.417Z").
QString isoUtcMillis(qint64 millis);
// The instant of ISO-8601 text with a time zone, in whole milliseconds
// (further digits dropped); none for text that is no such date-time.
std::optional<qint64> millisFromIso(const QString& text);

}  // namespace tandiq

#pragma once

#include <QDateTime>
#include <QString>

#include "core/l10n/app_localizations.h"
#include "features/history/domain/session_history_entities.h"

namespace tandiq {

// A session's start as its card and its page title show it: the weekday,
// month, day and year, then the hour and minutes, in the table's locale.
QString sessionStartText(const QDateTime& startedAt, const AppLocalizations& texts);

// The card's second line: the length in whole minutes (only once the session
// ended), the number of questions and the coaching score, joined by " · ".
QString sessionFactsText(const SessionSummary& session, const AppLocalizations& texts);

// Text the AI wrote, without its bold markers.
QString withoutBoldMarkers(QString text);

}  // namespace tandiq

/*
 * Builds the texts that describe a session in lists and titles, and strips bold markers from
 * written text. The functions hold no state and take their wording and locale from the given
 * table.
 */
#include "features/history/presentation/session_texts.h"

#include <QStringList>

#include "core/l10n/date_format.h"
#include "core/l10n/number_format.h"

namespace tandiq {

QString sessionStartText(const QDateTime& startedAt, const AppLocalizations& texts) {
    return formatDate(startedAt, DateForm::yMMMEdWithTime, texts.localeName());
}

QString sessionFactsText(const SessionSummary& session, const AppLocalizations& texts) {
    QStringList parts;
    if (session.endedAt) {
        const qint64 seconds = session.startedAt.secsTo(*session.endedAt);
        // Integer division drops the seconds left over: 119 seconds give 1 minute, and 59 give 0.
        parts.append(texts.historyMinutes(static_cast<int>(seconds / 60)));
    }
    parts.append(texts.historyQuestions(session.questionCount));
    parts.append(texts.historyAverage(averageText(session.coachScore)));
    return parts.join(QStringLiteral(" · "));
}

QString withoutBoldMarkers(QString text) {
    return text.remove(QStringLiteral("**"));
}

}  // namespace tandiq

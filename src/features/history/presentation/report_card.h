#pragma once

#include <QString>
#include <QStringList>

#include "core/l10n/app_localizations.h"
#include "features/coaching/domain/session_report.h"

namespace tandiq {

// The "Interview report" card as it stands for one report.
struct ReportCard {
    enum class Status { noMic, failed, waiting, transcribing, coaching, done };

    // No card at all for a session without coaching.
    bool shown = false;
    Status status = Status::waiting;
    // The status line; empty when the status shows none.
    QString message;
    // A small spinner before the message.
    bool busy = false;
    // The message is an error (in the error colour, with Retry below).
    bool failed = false;
    // "Session score <score>/10", empty without one; in the accent colour
    // from 7.0 on (the unrounded score decides).
    QString score;
    bool scoreHigh = false;
    QStringList fixes;

    bool operator==(const ReportCard&) const = default;
};

ReportCard reportCardOf(const SessionReport& report, const AppLocalizations& texts);

}  // namespace tandiq

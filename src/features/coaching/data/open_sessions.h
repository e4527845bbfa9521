#pragma once

#include <QDateTime>

#include "core/database/session/database_session.h"
#include "core/database/tables/database_tables.h"

namespace tandiq {

// Ends this device's sessions begun before `startedBefore` that have no end
// time (a listening period cut short by closing the window or a crash) as
// the period's own end would have: a session without transcript lines is
// removed; the others end at their latest transcript line (else when they
// started), keeping their recording when its file exists and is not empty,
// else marked "noMic". The rows change in one transaction; recordings that
// are no longer wanted are deleted after it.
void endOpenSessions(DatabaseSession& db, const DatabaseTables& tables,
                     const QDateTime& startedBefore);

}  // namespace tandiq

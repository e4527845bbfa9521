#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/sync/remote_row.h"

namespace tandiq {

class DatabaseSession;

// What an apply did that its caller reports.
struct AppliedPull {
    // False when the apply was stopped and everything rolled back.
    bool committed = false;
    // The changes skipped because a value does not fit its column, each as
    // its table, its key and every such value: "weak_points wp-1: times_seen
    // is not an integer".
    std::vector<QString> skipped;
};

// Worker-side part of the pull: merges the fetched changes with the kept
// orphans (the newest change of a row wins) and applies them, parents' tables
// first, in one transaction with the outbox triggers silenced, then stores
// `cursor`. A change whose data is not an object or whose values do not fit
// their local columns is skipped: never stored, nor kept. A change without
// its required parent, or one the file refuses (a constraint), is kept in
// sync_orphans; a change for a table without a rule is dropped. `isCurrent`
// is asked before writing, before every change and before the cursor is
// stored; when it says no, everything is rolled back and nothing is
// committed.
AppliedPull applyPulledChanges(DatabaseSession& session, std::vector<RemoteRow> fetched,
                               qint64 cursor, const std::function<bool()>& isCurrent);

}  // namespace tandiq

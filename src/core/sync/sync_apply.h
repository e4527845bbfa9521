#pragma once

#include <functional>
#include <vector>

#include "core/sync/remote_row.h"

namespace tandiq {

class DatabaseSession;

// Worker-side part of the pull: merges the fetched changes with the kept
// orphans (the newest change of a row wins) and applies them, parents' tables
// first, in one transaction with the outbox triggers silenced, then stores
// `cursor`. A change without its required parent, or one that cannot be
// stored at all, is kept in sync_orphans; a change for a table without a rule
// is dropped. `isCurrent` is asked before writing, before every change and
// before the cursor is stored; when it says no, everything is rolled back and
// the result is false.
bool applyPulledChanges(DatabaseSession& session, std::vector<RemoteRow> fetched, qint64 cursor,
                        const std::function<bool()>& isCurrent);

}  // namespace tandiq

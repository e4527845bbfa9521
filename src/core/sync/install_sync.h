#pragma once

namespace tandiq {

class DatabaseSession;

// Sets up the sync bookkeeping on an open database: the outbox and state
// tables, the device id, a `uid` with its unique index on every table keyed by
// uid, and the triggers that queue each local write. The triggers are made
// anew on every call; tables, rows and the device id stay. With `backfill` the
// rows a file already holds are queued too. Runs inside the caller's
// transaction (the migration's).
void installSync(DatabaseSession& session, bool backfill);

}  // namespace tandiq

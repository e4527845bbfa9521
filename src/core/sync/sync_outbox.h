#pragma once

#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "core/sync/remote_row.h"
#include "core/sync/sync_tables.h"

namespace tandiq {

class DatabaseSession;

// One pending local change as the outbox holds it.
struct OutboxEntry {
    QString tbl;
    QString uid;
    bool deleted = false;
    qint64 at = 0;
};

// A batch of the outbox, oldest first, with the changes to send for it.
// Entries that give no change (no rule, an oversized row) are still listed,
// so that they leave the outbox with the batch.
struct PushBatch {
    std::vector<OutboxEntry> entries;
    std::vector<RemoteRow> changes;
};

// Worker-side steps of the push, each on the session of the open database.
// The oldest `limit` entries with their changes. Entries of `leaving` (the
// batch on the wire, removed once the backend accepts it) count as gone when
// they are still queued as they were sent; one queued again since is read.
PushBatch readPushBatch(DatabaseSession& session, int limit, qint64 maxRowBytes,
                        const std::vector<OutboxEntry>& leaving = {});
// Removes each entry unless the row changed again since it was read.
void removePushed(DatabaseSession& session, const std::vector<OutboxEntry>& entries);
// Parents' uids by (table, local id), kept while one batch is read: the rows
// of a batch mostly share a few parents (a session's many lines).
using ParentUids = std::map<std::pair<QString, qint64>, nlohmann::ordered_json>;

// The row's columns as sent: without "id" and the rule's local-only columns,
// parents' local ids replaced by their uids. None when the row is gone.
std::optional<nlohmann::ordered_json> readRowData(DatabaseSession& session, const SyncTable& rule,
                                                  const QString& key);
std::optional<nlohmann::ordered_json> readRowData(DatabaseSession& session, const SyncTable& rule,
                                                  const QString& key, ParentUids& parentUids);

}  // namespace tandiq

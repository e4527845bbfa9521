#include "core/sync/sync_outbox.h"

#include <set>
#include <tuple>

#include "core/database/session/database_session.h"
#include "core/sync/sync_values.h"

namespace tandiq {

using nlohmann::ordered_json;

namespace {

using ParentKey = std::pair<QString, qint64>;

// The rows of the rule's table whose key is one of `keys`, by key, in one select.
std::map<QString, SqlRow> rowsByKey(DatabaseSession& session, const SyncTable& rule,
                                    const std::vector<QString>& keys) {
    const std::vector<SqlRow> rows = session.customSelect(
        QStringLiteral("SELECT * FROM %1 WHERE %2 IN (SELECT value FROM json_each(?))")
            .arg(rule.name, rule.key),
        {textList(keys)});
    std::map<QString, SqlRow> byKey;
    for (const SqlRow& row : rows) {
        byKey.emplace(row.find(rule.key)->toText(), row);
    }
    return byKey;
}

// A row being read for sending: its columns, and the parent each of its parent
// columns points at (resolved to uids once the whole batch is read).
struct RowRead {
    ordered_json data;
    std::vector<std::pair<std::string, ParentKey>> parents;
};

RowRead readRow(const SyncTable& rule, const SqlRow& row) {
    RowRead read{ordered_json::object(), {}};
    for (int i = 0; i < row.size(); ++i) {
        const QString& column = row.columnNames().at(i);
        if (column == QStringLiteral("id") || rule.isLocalOnly(column)) {
            continue;
        }
        read.data[column.toStdString()] = jsonFromSql(row.at(i));
    }
    for (const SyncParent& parent : rule.parents) {
        std::string column = parent.column.toStdString();
        if (!read.data.contains(column) || read.data[column].is_null()) {
            continue;
        }
        const SqlValue* source = row.find(QStringLiteral("source"));
        const QString table = parent.table == kSourceParent
                                  ? sourceParentTable(source != nullptr ? *source : SqlValue())
                                  : parent.table;
        read.parents.emplace_back(std::move(column),
                                  ParentKey{table, row.find(parent.column)->toInt64()});
    }
    return read;
}

// Looks up the uids of the parents not known yet, one select per parent
// table; a parent that is gone stands as null.
void resolveParents(DatabaseSession& session, const std::vector<RowRead>& reads,
                    ParentUids& known) {
    std::map<QString, std::set<qint64>> wanted;
    for (const RowRead& read : reads) {
        for (const auto& [column, parent] : read.parents) {
            if (!known.contains(parent)) {
                wanted[parent.first].insert(parent.second);
            }
        }
    }
    for (const auto& [table, ids] : wanted) {
        const std::vector<SqlRow> rows = session.customSelect(
            QStringLiteral("SELECT id, uid FROM %1 WHERE id IN (SELECT value FROM json_each(?))")
                .arg(table),
            {jsonList(ids, [](qint64 id) { return id; })});
        for (const qint64 id : ids) {
            known.emplace(ParentKey{table, id}, ordered_json());
        }
        for (const SqlRow& row : rows) {
            known[ParentKey{table, row.at(0).toInt64()}] = jsonFromSql(row.at(1));
        }
    }
}

ordered_json withParentUids(RowRead read, const ParentUids& known) {
    for (const auto& [column, parent] : read.parents) {
        read.data[column] = known.at(parent);
    }
    return std::move(read.data);
}

// The oldest `limit` queued entries, passing over those leaving.
std::vector<OutboxEntry> oldestQueued(DatabaseSession& session, int limit,
                                      const std::vector<OutboxEntry>& leaving) {
    std::set<std::tuple<QString, QString, qint64>> gone;
    for (const OutboxEntry& entry : leaving) {
        gone.emplace(entry.tbl, entry.uid, entry.at);
    }
    // At most every leaving entry is skipped: the oldest `limit` of the rest
    // are among these.
    const std::vector<SqlRow> queued = session.customSelect(
        QStringLiteral("SELECT tbl, uid, deleted, at FROM sync_outbox ORDER BY at LIMIT ?"),
        {static_cast<qint64>(limit) + static_cast<qint64>(leaving.size())});
    std::vector<OutboxEntry> entries;
    for (const SqlRow& row : queued) {
        OutboxEntry entry{
            row.readString(QStringLiteral("tbl")), row.readString(QStringLiteral("uid")),
            row.readInt(QStringLiteral("deleted")) == 1, row.readInt(QStringLiteral("at"))};
        if (gone.contains({entry.tbl, entry.uid, entry.at})) {
            continue;
        }
        if (entries.size() == static_cast<size_t>(limit)) {
            break;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Each entry's row as it is now, its parents named by uid; none for a
// deletion, a row that is gone or a table that is not synchronised. One
// select per table.
std::vector<std::optional<ordered_json>> currentData(DatabaseSession& session,
                                                     const std::vector<OutboxEntry>& entries) {
    std::map<QString, std::vector<QString>> keysByTable;
    for (const OutboxEntry& entry : entries) {
        if (!entry.deleted && syncTable(entry.tbl) != nullptr) {
            keysByTable[entry.tbl].push_back(entry.uid);
        }
    }
    std::map<QString, std::map<QString, SqlRow>> rowsByTable;
    for (const auto& [table, keys] : keysByTable) {
        rowsByTable.emplace(table, rowsByKey(session, *syncTable(table), keys));
    }
    std::vector<RowRead> reads;
    std::vector<std::optional<size_t>> readOfEntry;
    for (const OutboxEntry& entry : entries) {
        std::optional<size_t> index;
        if (const auto table = rowsByTable.find(entry.tbl); table != rowsByTable.end()) {
            if (const auto row = table->second.find(entry.uid); row != table->second.end()) {
                index = reads.size();
                reads.push_back(readRow(*syncTable(entry.tbl), row->second));
            }
        }
        readOfEntry.push_back(index);
    }
    ParentUids parentUids;
    resolveParents(session, reads, parentUids);
    std::vector<std::optional<ordered_json>> data;
    for (const std::optional<size_t>& read : readOfEntry) {
        data.push_back(read ? std::optional(withParentUids(std::move(reads[*read]), parentUids))
                            : std::nullopt);
    }
    return data;
}

}  // namespace

std::optional<ordered_json> readRowData(DatabaseSession& session, const SyncTable& rule,
                                        const QString& key) {
    ParentUids parentUids;
    return readRowData(session, rule, key, parentUids);
}

std::optional<ordered_json> readRowData(DatabaseSession& session, const SyncTable& rule,
                                        const QString& key, ParentUids& parentUids) {
    const std::map<QString, SqlRow> rows = rowsByKey(session, rule, {key});
    const auto found = rows.find(key);
    if (found == rows.end()) {
        return std::nullopt;
    }
    std::vector<RowRead> reads{readRow(rule, found->second)};
    resolveParents(session, reads, parentUids);
    return withParentUids(std::move(reads.front()), parentUids);
}

PushBatch readPushBatch(DatabaseSession& session, int limit, qint64 maxRowBytes,
                        const std::vector<OutboxEntry>& leaving) {
    PushBatch batch;
    batch.entries = oldestQueued(session, limit, leaving);
    std::vector<std::optional<ordered_json>> data = currentData(session, batch.entries);
    for (size_t i = 0; i < batch.entries.size(); ++i) {
        const OutboxEntry& entry = batch.entries[i];
        if (syncTable(entry.tbl) == nullptr) {
            continue;
        }
        if (data[i] && dataBytes(*data[i]) > maxRowBytes) {
            continue;
        }
        const bool deleted = !data[i].has_value();
        batch.changes.push_back(
            RemoteRow{entry.tbl, entry.uid, std::move(data[i]), deleted, entry.at, 0});
    }
    return batch;
}

void removePushed(DatabaseSession& session, const std::vector<OutboxEntry>& entries) {
    // Per table of the batch, its keys with the times they were sent at.
    std::map<QString, nlohmann::json> sentByTable;
    for (const OutboxEntry& entry : entries) {
        sentByTable[entry.tbl][entry.uid.toStdString()] = entry.at;
    }
    // One statement per table, over the keys bound as one JSON object; each
    // key finds its entry through the outbox's primary key (newer files keep
    // the outbox without a rowid). An entry whose time moved on was queued
    // again after the batch was read, and stays.
    session.transaction([&](DatabaseSession& inner) {
        for (const auto& [table, sent] : sentByTable) {
            inner.customStatement(
                QStringLiteral("DELETE FROM sync_outbox WHERE tbl = ? AND (uid, at) IN "
                               "(SELECT key, value FROM json_each(?))"),
                {table, QString::fromStdString(sent.dump())});
        }
    });
}

}  // namespace tandiq

#include "core/sync/sync_outbox.h"

#include "core/database/session/database_session.h"
#include "core/sync/sync_values.h"

namespace tandiq {

using nlohmann::ordered_json;

std::optional<ordered_json> readRowData(DatabaseSession& session, const SyncTable& rule,
                                        const QString& key) {
    ParentUids parentUids;
    return readRowData(session, rule, key, parentUids);
}

std::optional<ordered_json> readRowData(DatabaseSession& session, const SyncTable& rule,
                                        const QString& key, ParentUids& parentUids) {
    const std::vector<SqlRow> rows = session.customSelect(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(rule.name, rule.key), {key});
    if (rows.empty()) {
        return std::nullopt;
    }
    const SqlRow& row = rows.front();
    ordered_json data = ordered_json::object();
    for (int i = 0; i < row.size(); ++i) {
        const QString& column = row.columnNames().at(i);
        if (column == QStringLiteral("id") || rule.isLocalOnly(column)) {
            continue;
        }
        data[column.toStdString()] = jsonFromSql(row.at(i));
    }
    for (const SyncParent& parent : rule.parents) {
        const std::string column = parent.column.toStdString();
        if (!data.contains(column) || data[column].is_null()) {
            continue;
        }
        const QString table = parent.table == kSourceParent
                                  ? sourceParentTable(row.find(QStringLiteral("source")) != nullptr
                                                          ? *row.find(QStringLiteral("source"))
                                                          : SqlValue())
                                  : parent.table;
        const SqlValue& parentId = *row.find(parent.column);
        const auto [known, added] = parentUids.try_emplace({table, parentId.toInt64()});
        if (added) {
            const std::vector<SqlRow> found = session.customSelect(
                QStringLiteral("SELECT uid FROM %1 WHERE id = ?").arg(table), {parentId});
            known->second = found.empty() ? ordered_json() : jsonFromSql(found.front().at(0));
        }
        data[column] = known->second;
    }
    return data;
}

PushBatch readPushBatch(DatabaseSession& session, int limit, qint64 maxRowBytes) {
    PushBatch batch;
    ParentUids parentUids;
    const std::vector<SqlRow> rows = session.customSelect(
        QStringLiteral("SELECT tbl, uid, deleted, at FROM sync_outbox ORDER BY at LIMIT ?"),
        {limit});
    for (const SqlRow& row : rows) {
        OutboxEntry entry{
            row.readString(QStringLiteral("tbl")), row.readString(QStringLiteral("uid")),
            row.readInt(QStringLiteral("deleted")) == 1, row.readInt(QStringLiteral("at"))};
        batch.entries.push_back(entry);
        const SyncTable* rule = syncTable(entry.tbl);
        if (rule == nullptr) {
            continue;
        }
        std::optional<ordered_json> data;
        if (!entry.deleted) {
            data = readRowData(session, *rule, entry.uid, parentUids);
        }
        if (data && static_cast<qint64>(data->dump().size()) > maxRowBytes) {
            continue;
        }
        const bool deleted = !data.has_value();
        batch.changes.push_back(
            RemoteRow{entry.tbl, entry.uid, std::move(data), deleted, entry.at, 0});
    }
    return batch;
}

void removePushed(DatabaseSession& session, const std::vector<OutboxEntry>& entries) {
    session.transaction([&](DatabaseSession& inner) {
        for (const OutboxEntry& entry : entries) {
            inner.customStatement(
                QStringLiteral("DELETE FROM sync_outbox WHERE tbl = ? AND uid = ? AND at = ?"),
                {entry.tbl, entry.uid, entry.at});
        }
    });
}

}  // namespace tandiq

#include "core/sync/sync_apply.h"

#include <sqlite3.h>
#include <QHash>
#include <QSet>
#include <QStringList>

#include "core/database/session/database_session.h"
#include "core/sync/sync_tables.h"
#include "core/sync/sync_values.h"

namespace tandiq {
namespace {

using nlohmann::ordered_json;

struct Stopped {};

// A constraint or a type the table refuses: the change itself is at fault,
// not the file.
bool isRefusedValue(const DatabaseException& error) {
    const int primary = error.sqliteCode() & 0xff;
    return primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH;
}

// Changes keyed by table and key value, in first-seen order; a later change of
// the same row replaces the earlier one in its place.
class ChangeMap {
public:
    void put(RemoteRow change) {
        const QString key = change.tbl + QLatin1Char('/') + change.uid;
        const auto found = index_.constFind(key);
        if (found != index_.constEnd()) {
            changes_[*found] = std::move(change);
            return;
        }
        index_.insert(key, changes_.size());
        changes_.push_back(std::move(change));
    }
    const std::vector<RemoteRow>& changes() const { return changes_; }

private:
    std::vector<RemoteRow> changes_;
    QHash<QString, size_t> index_;
};

std::vector<RemoteRow> readOrphans(DatabaseSession& session) {
    std::vector<RemoteRow> orphans;
    for (const SqlRow& row : session.customSelect(QStringLiteral("SELECT * FROM sync_orphans"))) {
        RemoteRow orphan;
        orphan.tbl = row.readString(QStringLiteral("tbl"));
        orphan.uid = row.readString(QStringLiteral("uid"));
        if (const std::optional<QString> data = row.readNullableString(QStringLiteral("data"))) {
            // Kept as received; text that is no JSON stays a (bad) string value.
            orphan.data = ordered_json::parse(data->toStdString(), nullptr, false);
            if (orphan.data->is_discarded()) {
                orphan.data = ordered_json(data->toStdString());
            }
        }
        orphan.deleted = row.readInt(QStringLiteral("deleted")) == 1;
        orphan.at = row.readInt(QStringLiteral("updated_at"));
        orphans.push_back(std::move(orphan));
    }
    return orphans;
}

void keepOrphan(DatabaseSession& session, const RemoteRow& change) {
    session.customStatement(
        QStringLiteral("INSERT OR REPLACE INTO sync_orphans (tbl, uid, data, deleted, updated_at) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {change.tbl, change.uid,
         change.data ? SqlValue(QString::fromStdString(change.data->dump())) : SqlValue(),
         change.deleted ? 1 : 0, change.at});
}

QSet<QString> columnsOf(DatabaseSession& session, const QString& table) {
    QSet<QString> columns;
    for (const SqlRow& row :
         session.customSelect(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        columns.insert(row.readString(QStringLiteral("name")));
    }
    return columns;
}

// The row to write: columns in the order of the change's data.
struct RowValues {
    QStringList names;
    std::vector<SqlValue> values;

    SqlValue* find(const QString& name) {
        const qsizetype at = names.indexOf(name);
        return at < 0 ? nullptr : &values[static_cast<size_t>(at)];
    }
    void set(const QString& name, SqlValue value) {
        if (SqlValue* existing = find(name)) {
            *existing = std::move(value);
        } else {
            names.append(name);
            values.push_back(std::move(value));
        }
    }
};

// False when a required parent is missing; throws BadChange or the database's
// error when the change cannot be stored.
bool applyChange(DatabaseSession& session, const SyncTable& rule, const RemoteRow& change,
                 const QSet<QString>& columns) {
    const std::vector<SqlRow> pending =
        session.customSelect(QStringLiteral("SELECT at FROM sync_outbox WHERE tbl = ? AND uid = ?"),
                             {rule.name, change.uid});
    if (!pending.empty()) {
        if (pending.front().readInt(QStringLiteral("at")) >= change.at) {
            return true;  // the local change is as new or newer: it goes out with the next push
        }
        session.customStatement(QStringLiteral("DELETE FROM sync_outbox WHERE tbl = ? AND uid = ?"),
                                {rule.name, change.uid});
    }
    if (change.deleted || !change.data || change.data->is_null()) {
        session.customStatement(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(rule.name, rule.key), {change.uid});
        return true;
    }
    if (!change.data->is_object()) {
        throw BadChange("The data of a change is not an object: " + change.data->dump());
    }
    RowValues row;
    for (const auto& [key, value] : change.data->items()) {
        const QString name = QString::fromStdString(key);
        if (name == QStringLiteral("id") || rule.isLocalOnly(name) || !columns.contains(name)) {
            continue;
        }
        row.names.append(name);
        row.values.push_back(sqlFromJson(value, name));
    }
    for (const SyncParent& parent : rule.parents) {
        const SqlValue* uid = row.find(parent.column);
        std::optional<qint64> localId;
        if (uid != nullptr && !uid->isNull()) {
            const SqlValue* source = row.find(QStringLiteral("source"));
            const QString table = parent.table == kSourceParent
                                      ? sourceParentTable(source ? *source : SqlValue())
                                      : parent.table;
            const std::vector<SqlRow> found = session.customSelect(
                QStringLiteral("SELECT id FROM %1 WHERE uid = ?").arg(table), {*uid});
            if (!found.empty()) {
                localId = found.front().readInt(QStringLiteral("id"));
            }
        }
        if (localId) {
            row.set(parent.column, *localId);
        } else if (parent.required) {
            return false;
        } else {
            row.set(parent.column, parent.fallback);
        }
    }
    row.set(rule.key, change.uid);

    QStringList updates;
    for (const QString& name : row.names) {
        if (name != rule.key) {
            updates.append(QStringLiteral("%1 = excluded.%1").arg(name));
        }
    }
    const QString placeholders = QStringList(row.names.size(), QStringLiteral("?")).join(", ");
    const QString onConflict = updates.isEmpty()
                                   ? QStringLiteral("DO NOTHING")
                                   : QStringLiteral("DO UPDATE SET ") + updates.join(", ");
    session.customStatement(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) %5")
            .arg(rule.name, row.names.join(", "), placeholders, rule.key, onConflict),
        row.values);
    return true;
}

void applyMap(DatabaseSession& session, const ChangeMap& map, qint64 cursor,
              const std::function<bool()>& isCurrent) {
    const auto stopCheck = [&] {
        if (!isCurrent()) {
            throw Stopped{};
        }
    };
    stopCheck();
    session.customStatement(QStringLiteral("UPDATE sync_state SET applying = 1"));
    try {
        session.customStatement(QStringLiteral("DELETE FROM sync_orphans"));
        QHash<QString, QSet<QString>> columnsByTable;
        for (const SyncTable& rule : syncTables()) {
            for (const RemoteRow& change : map.changes()) {
                if (change.tbl != rule.name) {
                    continue;
                }
                stopCheck();
                if (!columnsByTable.contains(rule.name)) {
                    columnsByTable.insert(rule.name, columnsOf(session, rule.name));
                }
                bool applied = false;
                try {
                    // A savepoint per change: a change that fails leaves nothing
                    // behind and is kept like an orphan, and the rest goes on.
                    applied = session.transaction([&](DatabaseSession& inner) {
                        return applyChange(inner, rule, change, columnsByTable[rule.name]);
                    });
                } catch (const BadChange&) {
                } catch (const DatabaseException& error) {
                    if (!isRefusedValue(error)) {
                        throw;
                    }
                }
                if (!applied) {
                    keepOrphan(session, change);
                }
            }
        }
        stopCheck();
        session.customStatement(QStringLiteral("UPDATE sync_state SET cursor = ?"), {cursor});
    } catch (...) {
        session.customStatement(QStringLiteral("UPDATE sync_state SET applying = 0"));
        throw;
    }
    session.customStatement(QStringLiteral("UPDATE sync_state SET applying = 0"));
}

}  // namespace

bool applyPulledChanges(DatabaseSession& session, const std::vector<RemoteRow>& fetched,
                        qint64 cursor, const std::function<bool()>& isCurrent) {
    session.customStatement(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS sync_orphans (tbl TEXT NOT NULL, uid TEXT NOT NULL, data "
        "TEXT, deleted INTEGER NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (tbl, uid))"));
    ChangeMap map;
    for (RemoteRow& orphan : readOrphans(session)) {
        map.put(std::move(orphan));
    }
    for (const RemoteRow& change : fetched) {
        map.put(change);
    }
    try {
        session.transaction(
            [&](DatabaseSession& inner) { applyMap(inner, map, cursor, isCurrent); });
    } catch (const Stopped&) {
        return false;
    }
    return true;
}

}  // namespace tandiq

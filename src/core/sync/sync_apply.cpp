#include "core/sync/sync_apply.h"

#include <sqlite3.h>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "core/database/session/database_session.h"
#include "core/sync/sync_columns.h"
#include "core/sync/sync_tables.h"
#include "core/sync/sync_values.h"

namespace tandiq {
namespace {

using nlohmann::ordered_json;

struct Stopped {};

// A constraint or a type the table refuses, though the change's values fit
// their columns: the change itself is at fault, not the file.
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

// What the changes of one table need to know of the file, read for all of
// them at once before the first is applied: the pending outbox entries of
// their keys, and the local ids of the parents they name. The parents' tables
// come earlier in rule order, so applying this table's changes leaves them as
// read. A parent not looked up here is asked for on its own.
class TableLookups {
public:
    TableLookups(DatabaseSession& session, const SyncTable& rule,
                 const std::vector<const RemoteRow*>& changes)
        : session_(session) {
        std::vector<QString> keys;
        keys.reserve(changes.size());
        // A table's rows mostly share a few parents (a session's many lines).
        std::map<QString, std::set<QString>> parentUids;
        for (const RemoteRow* change : changes) {
            keys.push_back(change->uid);
            notePlainParents(rule, *change, parentUids);
        }
        for (const SqlRow& row : session.customSelect(
                 QStringLiteral("SELECT uid, at FROM sync_outbox WHERE tbl = ? AND uid IN (SELECT "
                                "value FROM json_each(?))"),
                 {rule.name, textList(keys)})) {
            pendingAt_.emplace(row.at(0).toText(), row.at(1).toInt64());
        }
        for (const auto& [table, uids] : parentUids) {
            for (const QString& uid : uids) {
                parentIds_.emplace(std::make_pair(table, uid), std::nullopt);
            }
            for (const SqlRow& row : session.customSelect(
                     QStringLiteral("SELECT uid, id FROM %1 WHERE uid IN (SELECT value FROM "
                                    "json_each(?))")
                         .arg(table),
                     {textList(std::vector<QString>(uids.begin(), uids.end()))})) {
                parentIds_[std::make_pair(table, row.at(0).toText())] = row.at(1).toInt64();
            }
        }
    }

    // The time of the pending local change of `key`, if there is one.
    std::optional<qint64> pendingAt(const QString& key) const {
        const auto found = pendingAt_.find(key);
        return found == pendingAt_.end() ? std::nullopt : std::optional<qint64>(found->second);
    }

    // The local id of the parent row of `table` whose uid is `uid`.
    std::optional<qint64> parentId(const QString& table, const SqlValue& uid) {
        if (uid.kind() == SqlValue::Kind::Text) {
            const auto found = parentIds_.find(std::make_pair(table, uid.toText()));
            if (found != parentIds_.end()) {
                return found->second;
            }
        }
        const std::vector<SqlRow> rows = session_.customSelect(
            QStringLiteral("SELECT id FROM %1 WHERE uid = ?").arg(table), {uid});
        return rows.empty() ? std::nullopt
                            : std::optional<qint64>(rows.front().readInt(QStringLiteral("id")));
    }

private:
    // The parents a change names by a text uid, by table; a value of any other
    // kind is left to the lookup of its own.
    static void notePlainParents(const SyncTable& rule, const RemoteRow& change,
                                 std::map<QString, std::set<QString>>& uidsByTable) {
        if (change.deleted || !change.data || !change.data->is_object()) {
            return;
        }
        const ordered_json& data = *change.data;
        for (const SyncParent& parent : rule.parents) {
            const auto value = data.find(parent.column.toStdString());
            if (value == data.end() || !value->is_string()) {
                continue;
            }
            SqlValue source;
            if (const auto found = data.find("source"); found != data.end() && found->is_string()) {
                source = QString::fromStdString(found->get<std::string>());
            }
            const QString table =
                parent.table == kSourceParent ? sourceParentTable(source) : parent.table;
            uidsByTable[table].insert(QString::fromStdString(value->get<std::string>()));
        }
    }

    DatabaseSession& session_;
    std::map<QString, qint64> pendingAt_;
    std::map<std::pair<QString, QString>, std::optional<qint64>> parentIds_;
};

// The upsert of a row of one table by the columns it gives. A table's changes
// mostly give the same columns, so the text of the last one is kept.
class UpsertText {
public:
    const QString& of(const SyncTable& rule, const QStringList& names) {
        if (names == names_ && !text_.isEmpty()) {
            return text_;
        }
        QStringList updates;
        for (const QString& name : names) {
            if (name != rule.key) {
                updates.append(QStringLiteral("%1 = excluded.%1").arg(name));
            }
        }
        const QString placeholders = QStringList(names.size(), QStringLiteral("?")).join(", ");
        const QString onConflict = updates.isEmpty()
                                       ? QStringLiteral("DO NOTHING")
                                       : QStringLiteral("DO UPDATE SET ") + updates.join(", ");
        names_ = names;
        text_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) %5")
                    .arg(rule.name, names.join(", "), placeholders, rule.key, onConflict);
        return text_;
    }

private:
    QStringList names_;
    QString text_;
};

// How one change went.
enum class Outcome {
    applied,
    // Its required parent is missing: it waits as an orphan.
    waiting,
    // The pending local change is as new or newer: it goes out with the next push.
    localWins,
    // A value does not fit its column: it is never stored.
    skipped,
};

// A parent's uid as a change gives it: text, or a number looked up by its
// text; null for none. Nothing else names a row.
std::optional<SqlValue> parentUid(const ordered_json& value) {
    if (value.is_null()) {
        return SqlValue();
    }
    if (value.is_string()) {
        return SqlValue(QString::fromStdString(value.get<std::string>()));
    }
    if (value.is_number()) {
        return SqlValue(QString::fromStdString(value.dump()));
    }
    return std::nullopt;
}

bool isParent(const SyncTable& rule, const QString& column) {
    return std::any_of(rule.parents.begin(), rule.parents.end(),
                       [&](const SyncParent& parent) { return parent.column == column; });
}

// The row a change's data gives, its values as their local columns store
// them; a parent is kept as its uid, for the lookup that replaces it. Each
// value that does not fit its column is a fault instead.
RowValues rowOf(const SyncTable& rule, const ordered_json& data,
                const QHash<QString, LocalColumn>& columns, QStringList& faults) {
    RowValues row;
    for (const auto& [key, value] : data.items()) {
        const QString name = QString::fromStdString(key);
        const auto column = columns.constFind(name);
        // The local id stays local, and the key is the change's own.
        if (name == QStringLiteral("id") || name == rule.key || rule.isLocalOnly(name) ||
            column == columns.constEnd()) {
            continue;
        }
        const bool parent = isParent(rule, name);
        if (std::optional<SqlValue> fitted =
                parent ? parentUid(value) : fittedValue(value, *column)) {
            row.names.append(name);
            row.values.push_back(std::move(*fitted));
        } else {
            faults.append(name + QStringLiteral(" is not ") +
                          (parent ? QStringLiteral("a uid") : expectedValue(*column)));
        }
    }
    return row;
}

// Writes the change with one statement at most, so a statement the file
// refuses leaves nothing of it behind; throws the database's error when the
// change cannot be stored. A change that is skipped leaves its faults in
// `faults`.
Outcome applyChange(DatabaseSession& session, const SyncTable& rule, const RemoteRow& change,
                    const QHash<QString, LocalColumn>& columns, TableLookups& lookups,
                    UpsertText& upsert, QStringList& faults) {
    const bool deletion = change.deleted || !change.data || change.data->is_null();
    RowValues row;
    if (!deletion) {
        if (!change.data->is_object()) {
            faults.append(QStringLiteral("data is not an object or null"));
            return Outcome::skipped;
        }
        row = rowOf(rule, *change.data, columns, faults);
        if (!faults.isEmpty()) {
            return Outcome::skipped;
        }
    }
    if (const std::optional<qint64> pending = lookups.pendingAt(change.uid);
        pending && *pending >= change.at) {
        return Outcome::localWins;
    }
    if (deletion) {
        session.customStatement(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(rule.name, rule.key), {change.uid});
        return Outcome::applied;
    }
    for (const SyncParent& parent : rule.parents) {
        const SqlValue* uid = row.find(parent.column);
        std::optional<qint64> localId;
        if (uid != nullptr && !uid->isNull()) {
            const SqlValue* source = row.find(QStringLiteral("source"));
            const QString table = parent.table == kSourceParent
                                      ? sourceParentTable(source ? *source : SqlValue())
                                      : parent.table;
            localId = lookups.parentId(table, *uid);
        }
        if (localId) {
            row.set(parent.column, *localId);
        } else if (parent.required) {
            return Outcome::waiting;
        } else {
            row.set(parent.column, parent.fallback);
        }
    }
    row.set(rule.key, change.uid);
    session.customStatement(upsert.of(rule, row.names), row.values);
    return Outcome::applied;
}

// Applies the changes of one table in map order. Each change is one statement
// (or none), so no savepoint is needed for it. The pending entries that older
// pulled changes replace leave the outbox together at the end, unless their
// change could not be stored or was skipped; what was skipped is added to
// `skipped`.
void applyTable(DatabaseSession& session, const SyncTable& rule,
                const std::vector<const RemoteRow*>& changes,
                const std::function<void()>& stopCheck, std::vector<QString>& skipped) {
    stopCheck();
    const QHash<QString, LocalColumn> columns = localColumns(session, rule.name);
    TableLookups lookups(session, rule, changes);
    UpsertText upsert;
    std::vector<QString> replacedEntries;
    for (const RemoteRow* change : changes) {
        stopCheck();
        std::optional<Outcome> outcome;
        QStringList faults;
        try {
            outcome = applyChange(session, rule, *change, columns, lookups, upsert, faults);
        } catch (const DatabaseException& error) {
            if (!isRefusedValue(error)) {
                throw;
            }
        }
        if (outcome == Outcome::skipped) {
            skipped.push_back(
                QStringLiteral("%1 %2: %3")
                    .arg(change->tbl, change->uid, faults.join(QStringLiteral(", "))));
            continue;
        }
        if (outcome && *outcome != Outcome::localWins && lookups.pendingAt(change->uid)) {
            replacedEntries.push_back(change->uid);
        }
        if (!outcome || *outcome == Outcome::waiting) {
            keepOrphan(session, *change);
        }
    }
    if (!replacedEntries.empty()) {
        session.customStatement(
            QStringLiteral("DELETE FROM sync_outbox WHERE tbl = ? AND uid IN (SELECT value FROM "
                           "json_each(?))"),
            {rule.name, textList(replacedEntries)});
    }
}

void applyMap(DatabaseSession& session, const ChangeMap& map, qint64 cursor,
              const std::function<bool()>& isCurrent, std::vector<QString>& skipped) {
    const std::function<void()> stopCheck = [&] {
        if (!isCurrent()) {
            throw Stopped{};
        }
    };
    stopCheck();
    session.customStatement(QStringLiteral("UPDATE sync_state SET applying = 1"));
    try {
        session.customStatement(QStringLiteral("DELETE FROM sync_orphans"));
        for (const SyncTable& rule : syncTables()) {
            std::vector<const RemoteRow*> changes;
            for (const RemoteRow& change : map.changes()) {
                if (change.tbl == rule.name) {
                    changes.push_back(&change);
                }
            }
            if (!changes.empty()) {
                applyTable(session, rule, changes, stopCheck, skipped);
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

AppliedPull applyPulledChanges(DatabaseSession& session, std::vector<RemoteRow> fetched,
                               qint64 cursor, const std::function<bool()>& isCurrent) {
    session.customStatement(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS sync_orphans (tbl TEXT NOT NULL, uid TEXT NOT NULL, data "
        "TEXT, deleted INTEGER NOT NULL, updated_at INTEGER NOT NULL, PRIMARY KEY (tbl, uid))"));
    ChangeMap map;
    for (RemoteRow& orphan : readOrphans(session)) {
        map.put(std::move(orphan));
    }
    for (RemoteRow& change : fetched) {
        map.put(std::move(change));
    }
    AppliedPull applied;
    try {
        session.transaction([&](DatabaseSession& inner) {
            applyMap(inner, map, cursor, isCurrent, applied.skipped);
        });
    } catch (const Stopped&) {
        return AppliedPull{};
    }
    applied.committed = true;
    return applied;
}

}  // namespace tandiq

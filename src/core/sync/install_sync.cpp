/*
 * Prepares a SQLite database so that local writes leave an entry in an outbox. Triggers on the
 * synchronised tables write the entries, and the outbox key of table and row key folds repeated
 * changes of a row into one. The single row of sync_state holds the device id and the applying
 * flag; while that flag is not 0, the outbox and origin triggers do nothing. The bookkeeping
 * tables come first, then each table's uid, triggers and optional backfill, and the session origin
 * last.
 */
#include "core/sync/install_sync.h"

#include <QStringList>

#include "core/database/session/database_session.h"
#include "core/sync/sync_tables.h"

namespace tandiq {
namespace {

// The current time in milliseconds since the Unix epoch, as SQLite computes it.
const QString kNowMillis =
    QStringLiteral("CAST(ROUND((julianday('now') - 2440587.5) * 86400000) AS INTEGER)");

bool tableExists(DatabaseSession& session, const QString& table) {
    return !session.customSelect(QStringLiteral("PRAGMA table_info(%1)").arg(table)).empty();
}

bool hasColumn(DatabaseSession& session, const QString& table, const QString& column) {
    for (const SqlRow& row :
         session.customSelect(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        if (row.readString(QStringLiteral("name")) == column) {
            return true;
        }
    }
    return false;
}

// Fills the row's name into the rule's condition: "{r}.x = 1" becomes "NEW.x = 1" in a trigger and
// uses the table name in the backfill. Without a filter the condition is "1", which is true for
// every row.
QString filterFor(const SyncTable& rule, const QString& row) {
    return rule.filter ? QString(*rule.filter).replace(QStringLiteral("{r}"), row)
                       : QStringLiteral("1");
}

// SQLite cannot add a column that is already UNIQUE, so the column is added plain, the existing
// rows get values, and a separate index then enforces uniqueness.
void installUid(DatabaseSession& session, const QString& table) {
    if (!hasColumn(session, table, QStringLiteral("uid"))) {
        session.customStatement(QStringLiteral("ALTER TABLE %1 ADD COLUMN uid TEXT").arg(table));
    }
    session.customStatement(
        QStringLiteral("UPDATE %1 SET uid = lower(hex(randomblob(16))) WHERE uid IS NULL")
            .arg(table));
    session.customStatement(
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1_uid ON %1 (uid)").arg(table));
    // A row inserted without a uid gets one from this trigger. The outbox insert trigger skips
    // such a row because NEW.uid is null; the UPDATE made here fires the outbox update trigger,
    // which queues it with its new uid.
    session.customStatement(QStringLiteral("DROP TRIGGER IF EXISTS sync_uid_%1").arg(table));
    session.customStatement(
        QStringLiteral(
            "CREATE TRIGGER sync_uid_%1 AFTER INSERT ON %1 WHEN NEW.uid IS NULL BEGIN "
            "UPDATE %1 SET uid = lower(hex(randomblob(16))) WHERE rowid = NEW.rowid; END")
            .arg(table));
}

void installOutboxTriggers(DatabaseSession& session, const SyncTable& rule) {
    struct Operation {
        QString name;
        QString row;
        int deleted;
    };
    // After a delete only OLD exists, so that operation reads its key and filter from OLD. An
    // insert followed by a delete leaves one entry with deleted = 1 and the later time.
    const Operation operations[] = {
        {QStringLiteral("INSERT"), QStringLiteral("NEW"), 0},
        {QStringLiteral("UPDATE"), QStringLiteral("NEW"), 0},
        {QStringLiteral("DELETE"), QStringLiteral("OLD"), 1},
    };
    for (const Operation& operation : operations) {
        const QString trigger =
            QStringLiteral("sync_%1_%2").arg(operation.name.toLower(), rule.name);
        session.customStatement(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger));
        // All values go in through one arg call, so a percent sign with a digit inside a filter is
        // not mistaken for a placeholder.
        session.customStatement(
            QStringLiteral(
                "CREATE TRIGGER %1 AFTER %2 ON %3 WHEN %4.%5 IS NOT NULL AND (SELECT applying FROM "
                "sync_state) = 0 AND %6 BEGIN INSERT INTO sync_outbox (tbl, uid, deleted, at) "
                "VALUES ('%3', %4.%5, %7, %8) ON CONFLICT (tbl, uid) DO UPDATE SET deleted = "
                "excluded.deleted, at = excluded.at; END")
                .arg(trigger, operation.name, rule.name, operation.row, rule.key,
                     filterFor(rule, operation.row), QString::number(operation.deleted),
                     kNowMillis));
    }
}

// OR IGNORE keeps an entry that is already queued, with its own time and deleted flag. It also
// passes over rows whose key or stamp is null, since the outbox columns are NOT NULL. A stamp of
// 1700000000 becomes 1700000000000; a rule without a stamp gives 0, older than any real change.
void backfillOutbox(DatabaseSession& session, const SyncTable& rule) {
    const QString stamp =
        rule.stamp ? *rule.stamp + QStringLiteral(" * 1000") : QStringLiteral("0");
    session.customStatement(QStringLiteral("INSERT OR IGNORE INTO sync_outbox (tbl, uid, deleted, "
                                           "at) SELECT '%1', %2, 0, %3 FROM %1 WHERE %4")
                                .arg(rule.name, rule.key, stamp, filterFor(rule, rule.name)));
}

// Marks sessions with the device they were made on. A session inserted while changes are being
// applied keeps a null origin instead of being claimed by this device.
void installOrigin(DatabaseSession& session) {
    if (!tableExists(session, QStringLiteral("interview_sessions"))) {
        return;
    }
    session.customStatement(QStringLiteral("DROP TRIGGER IF EXISTS sync_origin"));
    session.customStatement(QStringLiteral(
        "CREATE TRIGGER sync_origin AFTER INSERT ON interview_sessions WHEN NEW.origin IS NULL "
        "AND (SELECT applying FROM sync_state) = 0 BEGIN UPDATE interview_sessions SET origin = "
        "(SELECT device FROM sync_state) WHERE id = NEW.id; END"));
    session.customStatement(
        QStringLiteral("UPDATE interview_sessions SET origin = (SELECT device FROM sync_state) "
                       "WHERE origin IS NULL"));
}

}  // namespace

void installSync(DatabaseSession& session, bool backfill) {
    // Without a rowid an entry lives in its key's tree alone: queueing a change
    // writes one tree, not a table and its key index. Older files keep their
    // rowid outbox; no statement on the outbox names its rowid, so both shapes
    // serve alike.
    session.customStatement(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS sync_outbox (tbl TEXT NOT NULL, uid TEXT NOT NULL, deleted "
        "INTEGER NOT NULL DEFAULT 0, at INTEGER NOT NULL, PRIMARY KEY (tbl, uid)) WITHOUT ROWID"));
    session.customStatement(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS sync_state (id INTEGER PRIMARY KEY CHECK (id = 1), applying "
        "INTEGER NOT NULL DEFAULT 0, cursor INTEGER NOT NULL DEFAULT 0, device TEXT NOT NULL)"));
    // The CHECK allows only id 1, so a later call finds the row and ignores the insert, which
    // keeps the device id and cursor. The triggers read sync_state without a WHERE and rely on
    // this one row.
    session.customStatement(QStringLiteral(
        "INSERT OR IGNORE INTO sync_state (id, device) VALUES (1, lower(hex(randomblob(16))))"));
    for (const SyncTable& rule : syncTables()) {
        if (!tableExists(session, rule.name)) {
            continue;
        }
        // The uid has to be in place before the next two steps, because the outbox triggers and
        // the backfill both read the key column. Tables with another key get no uid column.
        if (rule.key == QStringLiteral("uid")) {
            installUid(session, rule.name);
        }
        installOutboxTriggers(session, rule);
        if (backfill) {
            backfillOutbox(session, rule);
        }
    }
    installOrigin(session);
}

}  // namespace tandiq

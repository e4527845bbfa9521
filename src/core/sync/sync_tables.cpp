/*
 * Defines the fixed list of synchronised tables and the lookups on it. The list is built on the
 * first call of syncTables and never changes afterwards, so the pointers that syncTable hands out
 * stay valid until the program shuts down.
 */
#include "core/sync/sync_tables.h"

#include <algorithm>

namespace tandiq {

bool SyncTable::isLocalOnly(const QString& column) const {
    return std::find(localOnly.begin(), localOnly.end(), column) != localOnly.end();
}

namespace {

// The defaults describe the plainest table: rule(practice) gives one keyed by "uid", with no
// parents, no local-only columns, no stamp and no filter.
SyncTable rule(QString name, QString key = QStringLiteral("uid"),
               std::vector<SyncParent> parents = {}, std::vector<QString> localOnly = {},
               std::optional<QString> stamp = {}, std::optional<QString> filter = {}) {
    SyncTable table;
    table.name = std::move(name);
    table.key = std::move(key);
    table.parents = std::move(parents);
    table.localOnly = std::move(localOnly);
    table.stamp = std::move(stamp);
    table.filter = std::move(filter);
    return table;
}

}  // namespace

const std::vector<SyncTable>& syncTables() {
    static const std::vector<SyncTable> tables = [] {
        const QString uid = QStringLiteral("uid");
        const QString interview = QStringLiteral("interview_sessions");
        const QString practice = QStringLiteral("practice_sessions");
        const SyncParent interviewSession{QStringLiteral("session_id"), interview, true, {}};
        // The order matters: practice_questions comes after both practice_sessions and weak_points
        // because it refers to both, and improve_topics comes after both session tables because
        // its parent may be in either. That last parent is optional, with 0 stored in place of a
        // missing one. A new table belongs after every table it names as a parent.
        return std::vector<SyncTable>{
            rule(QStringLiteral("context_documents"), QStringLiteral("kind"), {}, {},
                 QStringLiteral("updated_at"),
                 QStringLiteral("{r}.kind NOT IN ('mode', 'listening')")),
            rule(QStringLiteral("skill_levels"), QStringLiteral("skill_name"), {}, {},
                 QStringLiteral("updated_at")),
            rule(interview, uid, {},
                 {QStringLiteral("recording_path"), QStringLiteral("mic_started_at")}),
            rule(practice),
            rule(QStringLiteral("weak_points")),
            rule(QStringLiteral("transcript_segments"), uid, {interviewSession}),
            rule(QStringLiteral("qa_pairs"), uid, {interviewSession}),
            rule(QStringLiteral("answer_reviews"), uid, {interviewSession}),
            rule(QStringLiteral("practice_questions"), uid,
                 {{QStringLiteral("session_id"), practice, true, {}},
                  {QStringLiteral("weak_point_id"), QStringLiteral("weak_points"), false, {}}}),
            rule(QStringLiteral("improve_topics"), QStringLiteral("normalized"),
                 {{QStringLiteral("source_session_id"), kSourceParent, false, SqlValue(0)}}, {},
                 QStringLiteral("last_seen_at")),
        };
    }();
    return tables;
}

// The name must match exactly, including case. Callers have to handle nullptr for a table without
// a rule.
const SyncTable* syncTable(const QString& name) {
    for (const SyncTable& table : syncTables()) {
        if (table.name == name) {
            return &table;
        }
    }
    return nullptr;
}

QString sourceParentTable(const SqlValue& source) {
    // The kind is tested before the text is read. A null, a number or any text other than
    // "practice" therefore selects the interview sessions.
    const bool practice =
        source.kind() == SqlValue::Kind::Text && source.toText() == QStringLiteral("practice");
    return practice ? QStringLiteral("practice_sessions") : QStringLiteral("interview_sessions");
}

}  // namespace tandiq

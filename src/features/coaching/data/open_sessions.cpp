/*
 * Closes sessions that were left without an end time. One query selects them, each row is then
 * deleted or given an end, and the paths of unwanted recordings are collected along the way. Files
 * are removed only after the transaction, because a rollback can restore rows but not deleted
 * files.
 */
#include "features/coaching/data/open_sessions.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "features/coaching/domain/coach_status.h"

namespace tandiq {

namespace {

// No path, a missing file, a directory and an empty file all count as no recording.
bool recordingKept(const std::optional<QString>& path) {
    if (!path) {
        return false;
    }
    const QFileInfo file(*path);
    return file.isFile() && file.size() > 0;
}

}  // namespace

void endOpenSessions(DatabaseSession& db, const DatabaseTables& tables,
                     const QDateTime& startedBefore) {
    QStringList unwanted;
    db.transaction([&](DatabaseSession& tx) {
        SelectQuery open;
        // The origin test leaves sessions of other devices alone. The bound is in whole seconds
        // and strict, so a session stored with that same second is not touched.
        open.condition = where(QStringLiteral("\"ended_at\" IS NULL AND \"started_at\" < ? AND "
                                              "\"origin\" = (SELECT device FROM sync_state)"),
                               {startedBefore.toSecsSinceEpoch()});
        for (const InterviewSession& session : tx.select(tables.interviewSessions(), open)) {
            const SqlCondition byId = where(QStringLiteral("\"id\" = ?"), {session.id});
            // An aggregate without GROUP BY gives one row even for no lines: a count of 0 and a
            // null maximum.
            const std::vector<SqlRow> latest =
                tx.customSelect(QStringLiteral("SELECT COUNT(*), MAX(at) FROM transcript_segments "
                                               "WHERE session_id = ?"),
                                {session.id});
            const qint64 lines = latest.front().at(0).toInt64();
            const bool kept = recordingKept(session.recordingPath);
            // A path is collected for two reasons: nothing was said, even if the file is fine, or
            // the file is missing or empty. Removing a missing file merely returns false.
            if (session.recordingPath && (lines == 0 || !kept)) {
                unwanted.push_back(*session.recordingPath);
            }
            if (lines == 0) {
                tx.deleteWhere(tables.interviewSessions(), byId);
                continue;
            }
            InterviewSessionsCompanion ended;
            // MAX passes over null times, so it is null here only when none of the lines has one.
            const SqlValue& lastLine = latest.front().at(1);
            ended.endedAt = std::optional<QDateTime>(
                lastLine.isNull() ? session.startedAt
                                  : QDateTime::fromSecsSinceEpoch(lastLine.toInt64()));
            // With a usable recording the coach status is left as it was, so the session keeps its
            // place in the coaching job.
            if (!kept) {
                ended.recordingPath = std::optional<QString>();
                ended.coachStatus = std::optional<QString>(coachStatusName(CoachStatus::noMic));
            }
            tx.update(tables.interviewSessions(), ended, byId);
        }
    });
    for (const QString& path : unwanted) {
        QFile::remove(path);
    }
}

}  // namespace tandiq

#include "features/history/data/session_history_repository_impl.h"

#include <unordered_map>

#include "core/database/sqlite/local_offset_span.h"
#include "features/history/data/history_failures.h"
#include "features/history/domain/summary_input.h"

namespace tandiq {
namespace {

// The statements and conditions, made outside the coroutines: g++ 12 cannot
// compile QStringLiteral inside a coroutine body.
const QString kSessionsNewestFirst = QStringLiteral(
    "SELECT id, started_at, ended_at, coach_score FROM interview_sessions "
    "ORDER BY started_at DESC");
const QString kQuestionCounts =
    QStringLiteral("SELECT session_id, COUNT(id) AS n FROM qa_pairs GROUP BY session_id");

SqlCondition withId(qint64 id) {
    return where(QStringLiteral("\"id\" = ?"), {SqlValue(id)});
}

SelectQuery ofSessionInOrder(qint64 id) {
    return SelectQuery{.condition = where(QStringLiteral("\"session_id\" = ?"), {SqlValue(id)}),
                       .orderBy = QStringLiteral("\"at\" ASC, \"id\" ASC")};
}

// Whole seconds since the epoch as the local wall-clock time. The zone's
// offset is looked up once per span between two of its transitions, not for
// each row: with TZ unset every lookup reads the zone file again, which for
// thousands of sessions costs more than the query. The value carries that
// offset, so it shows the local date and time and compares as the instant.
class LocalTimes {
public:
    QDateTime operator()(qint64 secondsSinceEpoch) {
        if (!span_.isValid()) {
            return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch);
        }
        return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::OffsetFromUTC,
                                             span_.offsetAt(secondsSinceEpoch));
    }
    std::optional<QDateTime> operator()(const std::optional<qint64>& secondsSinceEpoch) {
        if (!secondsSinceEpoch) {
            return std::nullopt;
        }
        return (*this)(*secondsSinceEpoch);
    }

private:
    LocalOffsetSpan span_;
};

std::vector<SessionSummary> summariesOf(const std::vector<SqlRow>& rows,
                                        const std::vector<SqlRow>& counts) {
    std::unordered_map<qint64, int> questionCounts;
    for (const SqlRow& count : counts) {
        questionCounts[count.readInt(QStringLiteral("session_id"))] =
            static_cast<int>(count.readInt(QStringLiteral("n")));
    }
    std::vector<SessionSummary> sessions;
    sessions.reserve(rows.size());
    LocalTimes localTime;
    for (const SqlRow& row : rows) {
        const qint64 id = row.readInt(QStringLiteral("id"));
        const auto count = questionCounts.find(id);
        sessions.push_back(SessionSummary{
            .id = id,
            .startedAt = localTime(row.readInt(QStringLiteral("started_at"))),
            .endedAt = localTime(row.readNullableInt(QStringLiteral("ended_at"))),
            .questionCount = count == questionCounts.end() ? 0 : count->second,
            .coachScore = row.readNullableDouble(QStringLiteral("coach_score")),
        });
    }
    return sessions;
}

SessionDetail detailOf(const InterviewSession& session, const std::vector<QaPair>& pairs,
                       const std::vector<TranscriptSegment>& segments) {
    SessionDetail detail{.id = session.id,
                         .startedAt = session.startedAt,
                         .endedAt = session.endedAt,
                         .notes = session.summary,
                         .questions = {},
                         .transcript = {}};
    detail.questions.reserve(pairs.size());
    for (const QaPair& pair : pairs) {
        detail.questions.push_back(QuestionAnswer{pair.question, pair.answer});
    }
    detail.transcript.reserve(static_cast<qsizetype>(segments.size()));
    for (const TranscriptSegment& segment : segments) {
        detail.transcript.append(segment.speaker == QStringLiteral("you")
                                     ? QStringLiteral("You: ") + segment.content
                                     : segment.content);
    }
    return detail;
}

// The list's rows, read on the database worker.
std::vector<SessionSummary> readSummaries(DatabaseSession& session) {
    return summariesOf(session.customSelect(kSessionsNewestFirst),
                       session.customSelect(kQuestionCounts));
}

QString joinedAndTrimmed(const std::vector<QString>& pieces) {
    QString text;
    for (const QString& piece : pieces) {
        text += piece;
    }
    return text.trimmed();
}

InterviewSessionsCompanion notesChange(const QString& notes) {
    InterviewSessionsCompanion change;
    change.summary = std::optional<QString>(notes);
    return change;
}

}  // namespace

SessionHistoryRepositoryImpl::SessionHistoryRepositoryImpl(std::shared_ptr<AppDatabase> database,
                                                           std::shared_ptr<LlmService> llm)
    : database_(std::move(database)), llm_(std::move(llm)) {}

QCoro::Task<Result<std::vector<SessionSummary>>> SessionHistoryRepositoryImpl::getSessions() {
    return historyGuard(readSessions());
}

QCoro::Task<Result<SessionDetail>> SessionHistoryRepositoryImpl::getSession(qint64 id) {
    return historyGuard(readDetail(id));
}

QCoro::Task<Result<QString>> SessionHistoryRepositoryImpl::summarize(qint64 id) {
    return historyGuard(writeNotes(id));
}

QCoro::Task<Result<Unit>> SessionHistoryRepositoryImpl::deleteSession(qint64 id) {
    return historyGuard(removeSession(id));
}

QCoro::Task<std::vector<SessionSummary>> SessionHistoryRepositoryImpl::readSessions() {
    // One job on the worker: both reads and the rows' conversion happen there,
    // while the page is being built. Only the columns the list shows are read
    // (a session's job description and notes can be long).
    QCoro::Task<std::vector<SessionSummary>> read = database_->run(readSummaries);
    co_return co_await std::move(read);
}

QCoro::Task<SessionDetail> SessionHistoryRepositoryImpl::readDetail(qint64 id) {
    const std::optional<InterviewSession> session =
        co_await database_->selectSingleOrNull(database_->interviewSessions(), withId(id));
    if (!session) {
        throw MissingSession();
    }
    const std::vector<QaPair> pairs =
        co_await database_->select(database_->qaPairs(), ofSessionInOrder(id));
    const std::vector<TranscriptSegment> segments =
        co_await database_->select(database_->transcriptSegments(), ofSessionInOrder(id));
    co_return detailOf(*session, pairs, segments);
}

QCoro::Task<QString> SessionHistoryRepositoryImpl::writeNotes(qint64 id) {
    const SessionDetail detail = co_await readDetail(id);
    Stream<QString> reply = llm_->summarize(summaryInput(detail));
    const std::vector<QString> pieces = co_await reply.toList();
    const QString notes = joinedAndTrimmed(pieces);
    co_await database_->update(database_->interviewSessions(), notesChange(notes), withId(id));
    co_return notes;
}

QCoro::Task<Unit> SessionHistoryRepositoryImpl::removeSession(qint64 id) {
    co_await database_->deleteWhere(database_->interviewSessions(), withId(id));
    co_return unit;
}

}  // namespace tandiq

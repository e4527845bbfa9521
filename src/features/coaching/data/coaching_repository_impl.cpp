/*
 * Connects the coaching feature to the account's database and starts coaching jobs. Reviewing
 * hands a copy of the services to a new job, which does the work once its stream is listened to.
 * The other calls are short database operations: they read stored results, list the sessions still
 * to be coached, or set a status from which a later review continues. Only loading turns an
 * exception into a failure value; the others let it reach the awaiting caller.
 */
#include "features/coaching/data/coaching_repository_impl.h"

#include "core/ai/ai_json.h"
#include "core/error/common_failures.h"
#include "features/coaching/data/coaching_store.h"
#include "features/coaching/data/open_sessions.h"

namespace tandiq {

namespace {

// The stored coaching of a session; none without a known status.
std::optional<SessionCoaching> storedCoaching(DatabaseSession& db, const DatabaseTables& tables,
                                              qint64 id) {
    const std::optional<InterviewSession> session = coaching_store::session(db, tables, id);
    const std::optional<CoachStatus> status =
        session ? parseCoachStatus(session->coachStatus) : std::nullopt;
    if (!status) {
        return std::nullopt;
    }
    SessionCoaching coaching{
        .status = *status,
        .score = session->coachScore,
        .fixes = decodeStrings(session->coachFixes),
        .reviews = {},
    };
    for (const AnswerReviewRow& row : coaching_store::reviews(db, tables, id)) {
        AnswerReview review{row.question, row.spoken, std::nullopt};
        // A row without a score is an answer stored without a review, such as an empty one. Its
        // coaching stays unset, which keeps it apart from a review with a score of 0.
        if (row.score) {
            review.coaching = AnswerCoaching{
                .score = static_cast<int>(*row.score),
                .good = decodeStrings(row.good),
                .missed = decodeStrings(row.missed),
                .topics = {},
                .better = decodeStrings(row.better),
            };
        }
        coaching.reviews.push_back(std::move(review));
    }
    return coaching;
}

}  // namespace

CoachingRepositoryImpl::CoachingRepositoryImpl(CoachingServices services)
    : services_(std::move(services)) {}

Stream<Result<CoachingProgress>> CoachingRepositoryImpl::review(qint64 sessionId) {
    return CoachingJob::start(services_, sessionId);
}

QCoro::Task<Result<std::optional<SessionCoaching>>> CoachingRepositoryImpl::load(qint64 sessionId) {
    const std::shared_ptr<AppDatabase> db = services_.database;
    QCoro::Task<std::optional<SessionCoaching>> read =
        db->run([db, sessionId](DatabaseSession& session) {
            return storedCoaching(session, *db, sessionId);
        });
    std::exception_ptr error;
    try {
        std::optional<SessionCoaching> coaching = co_await std::move(read);
        // A session that is missing or has no known status comes back as a success holding no
        // value, not as a failure.
        co_return coaching;
    } catch (const std::exception&) {
        error = std::current_exception();
    }
    co_return unknownFailureOf<StorageFailure>(error);
}

QCoro::Task<std::vector<qint64>> CoachingRepositoryImpl::unfinished() {
    // Lists ended sessions that began on this device, oldest first, with the id settling equal
    // start times. A failed session is not among these statuses, so it comes back only after a
    // retry. The names must match the stored text of the statuses, or a session would silently
    // drop out of the list.
    QCoro::Task<std::vector<SqlRow>> read = services_.database->customSelect(
        QStringLiteral("SELECT id FROM interview_sessions WHERE coach_status IN "
                       "('pending', 'transcribing', 'coaching', 'liveLines') AND ended_at IS NOT "
                       "NULL AND origin = (SELECT device FROM sync_state) "
                       "ORDER BY started_at ASC, id ASC"));
    const std::vector<SqlRow> rows = co_await std::move(read);
    std::vector<qint64> ids;
    ids.reserve(rows.size());
    for (const SqlRow& row : rows) {
        ids.push_back(row.at(0).toInt64());
    }
    co_return ids;
}

QCoro::Task<> CoachingRepositoryImpl::retry(qint64 sessionId) {
    const std::shared_ptr<AppDatabase> db = services_.database;
    QCoro::Task<> write = db->run([db, sessionId](DatabaseSession& session) {
        const std::optional<InterviewSession> row =
            coaching_store::session(session, *db, sessionId);
        if (row) {
            // A recording path still in the row means that the spoken lines were never saved,
            // because saving them clears the path; such a session starts again with the
            // transcription. Without a path only the review is repeated. This sets the status and
            // starts no job.
            coaching_store::setStatus(
                session, *db, sessionId,
                row->recordingPath ? CoachStatus::pending : CoachStatus::coaching);
        }
    });
    co_await std::move(write);
}

QCoro::Task<> CoachingRepositoryImpl::endOpenSessions(QDateTime startedBefore) {
    const std::shared_ptr<AppDatabase> db = services_.database;
    QCoro::Task<> write = db->run([db, startedBefore](DatabaseSession& session) {
        // The namespace is spelled out because the member function of the same name would
        // otherwise hide the free one.
        tandiq::endOpenSessions(session, *db, startedBefore);
    });
    co_await std::move(write);
}

}  // namespace tandiq

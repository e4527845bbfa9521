#pragma once

#include <optional>
#include <vector>

#include "core/database/session/database_session.h"
#include "core/database/tables/database_tables.h"
#include "core/topics/topic_store.h"
#include "features/coaching/domain/coaching_entities.h"

// The coaching job's reads and writes, each one job on the database worker.
namespace tandiq::coaching_store {

std::optional<InterviewSession> session(DatabaseSession& db, const DatabaseTables& tables,
                                        qint64 id);

void setStatus(DatabaseSession& db, const DatabaseTables& tables, qint64 id, CoachStatus status);

// In one transaction: the candidate's lines that are not echoes of the
// interviewer replace the session's earlier ones, the recording path is
// cleared and the status becomes "coaching".
void storeSpoken(DatabaseSession& db, const DatabaseTables& tables, qint64 id,
                 const std::vector<SpokenLine>& lines);

struct ReviewStart {
    std::vector<AnswerPair> pairs;
    int stored = 0;  // reviews stored so far: positions 0 .. stored - 1
};

// The session's questions paired with the candidate's stored lines, and the
// number of reviews stored.
ReviewStart reviewStart(DatabaseSession& db, const DatabaseTables& tables, qint64 id);

// In one transaction: the answers from position `first` on with their
// reviews (none for an empty answer), and their topic attempts. Stores
// nothing and answers false when the session's stored reviews are not
// exactly positions 0 .. first - 1 (another run got there first).
bool storeReviews(DatabaseSession& db, const DatabaseTables& tables, qint64 id, int first,
                  const std::vector<AnswerPair>& answers,
                  const std::vector<std::optional<AnswerCoaching>>& reviews,
                  const std::vector<TopicAttempt>& attempts);

// The session's stored reviews in position order.
std::vector<AnswerReviewRow> reviews(DatabaseSession& db, const DatabaseTables& tables, qint64 id);

// In one update: status "done", the score and the fixes.
void finish(DatabaseSession& db, const DatabaseTables& tables, qint64 id,
            std::optional<double> score, const QStringList& fixes);

// A list of texts as stored: a JSON array.
QString encodeTexts(const QStringList& texts);

}  // namespace tandiq::coaching_store

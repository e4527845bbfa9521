/*
 * Moves one session's coaching data between the database and the pairing, echo and topic rules.
 * storeSpoken filters the candidate's lines, replaces the earlier ones and moves the session on to
 * "coaching"; reviewStart reads those lines back, pairs them with the questions and counts the
 * answers already stored; storeReviews appends the next batch, and finish writes the closing
 * result. The number of answer_reviews rows is the resume point, so answers have to be stored in
 * position order without gaps. Steps that must hold together share a transaction.
 */
#include "features/coaching/data/coaching_store.h"

#include <nlohmann/json.hpp>

#include "features/coaching/domain/coaching_rules.h"

namespace tandiq::coaching_store {

namespace {

// The value is both written and searched for: storeSpoken deletes and inserts by it and
// reviewStart reads by it, so a changed text would no longer find the rows already stored.
const QString kYou = QStringLiteral("you");
const QString kInterviewer = QStringLiteral("interviewer");

SqlCondition byId(qint64 id) {
    return where(QStringLiteral("\"id\" = ?"), {id});
}

SqlCondition ofSession(qint64 id) {
    return where(QStringLiteral("\"session_id\" = ?"), {id});
}

// No order is requested here. Both users can take the rows as they come, because dropEcho sorts
// the interviewer's lines and pairAnswers sorts the candidate's.
SelectQuery linesOf(qint64 id, const QString& speaker) {
    SelectQuery query;
    query.condition =
        where(QStringLiteral("\"session_id\" = ? AND \"speaker\" = ?"), {id, speaker});
    return query;
}

// COUNT gives one row even when nothing matches, so front() has a row to read for a session
// without reviews.
qint64 reviewCount(DatabaseSession& db, qint64 id) {
    return db
        .customSelect(QStringLiteral("SELECT COUNT(*) FROM answer_reviews WHERE session_id = ?"),
                      {id})
        .front()
        .at(0)
        .toInt64();
}

AnswerReviewsCompanion reviewRow(qint64 id, int position, const AnswerPair& answer,
                                 const std::optional<AnswerCoaching>& review) {
    AnswerReviewsCompanion row =
        AnswerReviewsCompanion::insert(id, position, answer.question, answer.spoken);
    // An answer without a review still becomes a row, with the four coaching fields left
    // unassigned. Leaving the row out would make the row count fall behind the positions.
    if (review) {
        row.score = std::optional<qint64>(review->score);
        row.good = encodeTexts(review->good);
        row.missed = encodeTexts(review->missed);
        row.better = encodeTexts(review->better);
    }
    return row;
}

}  // namespace

// Texts go through UTF-8, which the JSON library expects. An empty list is stored as [] and not as
// an empty text.
QString encodeTexts(const QStringList& texts) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString& text : texts) {
        list.push_back(text.toStdString());
    }
    return QString::fromStdString(list.dump());
}

std::optional<InterviewSession> session(DatabaseSession& db, const DatabaseTables& tables,
                                        qint64 id) {
    return db.selectSingleOrNull(tables.interviewSessions(), byId(id));
}

void setStatus(DatabaseSession& db, const DatabaseTables& tables, qint64 id, CoachStatus status) {
    InterviewSessionsCompanion change;
    change.coachStatus = std::optional<QString>(coachStatusName(status));
    db.update(tables.interviewSessions(), change, byId(id));
}

void storeSpoken(DatabaseSession& db, const DatabaseTables& tables, qint64 id,
                 const std::vector<SpokenLine>& lines) {
    db.transaction([&](DatabaseSession& tx) {
        // The interviewer's lines are read inside the transaction, so the echo check and the
        // replacement work on the same state of the session.
        std::vector<InterviewerLine> interviewer;
        for (const TranscriptSegment& row :
             tx.select(tables.transcriptSegments(), linesOf(id, kInterviewer))) {
            interviewer.push_back(InterviewerLine{row.at, row.content});
        }
        // Deleting first makes a repeated run replace its lines instead of doubling them. The
        // interviewer's rows stay, since the condition names the speaker. Dereferencing the
        // condition relies on linesOf having set it.
        tx.deleteWhere(tables.transcriptSegments(), *linesOf(id, kYou).condition);
        std::vector<TranscriptSegmentsCompanion> rows;
        for (const SpokenLine& line : dropEcho(lines, interviewer)) {
            // Only the start time is stored. The end was needed for the echo window and is gone
            // after this step.
            TranscriptSegmentsCompanion row =
                TranscriptSegmentsCompanion::insert(id, line.text, line.start);
            row.speaker = kYou;
            rows.push_back(std::move(row));
        }
        tx.batchInsert(tables.transcriptSegments(), rows);
        InterviewSessionsCompanion change;
        // Assigning an empty optional is what clears the column; it differs from leaving the field
        // unassigned.
        change.recordingPath = std::optional<QString>();
        // The status changes together with the lines, so a session that reaches "coaching" here
        // already has its transcript and no longer needs the recording.
        change.coachStatus = std::optional<QString>(coachStatusName(CoachStatus::coaching));
        tx.update(tables.interviewSessions(), change, byId(id));
    });
}

ReviewStart reviewStart(DatabaseSession& db, const DatabaseTables& tables, qint64 id) {
    SelectQuery asked;
    asked.condition = ofSession(id);
    std::vector<AskedQuestion> questions;
    for (const QaPair& pair : db.select(tables.qaPairs(), asked)) {
        // A question without its own asking time falls back to the time of its pair.
        questions.push_back(AskedQuestion{pair.askedAt.value_or(pair.at), pair.question});
    }
    std::vector<SpokenLine> spoken;
    for (const TranscriptSegment& line :
         db.select(tables.transcriptSegments(), linesOf(id, kYou))) {
        // The row has one time, so it serves as both start and end; pairAnswers looks at the start
        // alone.
        spoken.push_back(SpokenLine{line.at, line.at, line.content});
    }
    // All pairs are returned, including those already reviewed. With 5 pairs and 2 stored, the
    // next batch begins at index 2.
    return ReviewStart{pairAnswers(std::move(questions), std::move(spoken)),
                       static_cast<int>(reviewCount(db, id))};
}

bool storeReviews(DatabaseSession& db, const DatabaseTables& tables, qint64 id, int first,
                  const std::vector<AnswerPair>& answers,
                  const std::vector<std::optional<AnswerCoaching>>& reviews,
                  const std::vector<TopicAttempt>& attempts) {
    return db.transaction([&](DatabaseSession& tx) {
        // The count is checked inside the transaction that inserts. If a run started with first =
        // 2 and the table now holds 3 rows, it stops before writing, so no position is stored
        // twice.
        if (reviewCount(tx, id) != first) {
            return false;
        }
        // Both lists are read with the same index, so reviews needs an entry, possibly empty, for
        // each answer. With first = 4, two answers get positions 4 and 5.
        for (std::size_t i = 0; i < answers.size(); ++i) {
            tx.insert(tables.answerReviews(),
                      reviewRow(id, first + static_cast<int>(i), answers[i], reviews[i]));
        }
        // Attempts are recorded in the same transaction as the reviews, so a batch turned away by
        // the count check cannot count its topics again.
        TopicStore::recordIn(tx, tables.improveTopics(), attempts);
        return true;
    });
}

std::vector<AnswerReviewRow> reviews(DatabaseSession& db, const DatabaseTables& tables, qint64 id) {
    SelectQuery query;
    query.condition = ofSession(id);
    query.orderBy = QStringLiteral("\"position\" ASC");
    return db.select(tables.answerReviews(), query);
}

// An empty score is passed on as it is, for a session in which no answer was scored. Status and
// result share one update, so "done" does not appear before the score and fixes.
void finish(DatabaseSession& db, const DatabaseTables& tables, qint64 id,
            std::optional<double> score, const QStringList& fixes) {
    InterviewSessionsCompanion done;
    done.coachStatus = std::optional<QString>(coachStatusName(CoachStatus::done));
    done.coachScore = score;
    done.coachFixes = std::optional<QString>(encodeTexts(fixes));
    db.update(tables.interviewSessions(), done, byId(id));
}

}  // namespace tandiq::coaching_store

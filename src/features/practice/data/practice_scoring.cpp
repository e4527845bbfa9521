/*
 * Takes the candidate's answer to a question, has the AI score it and records what follows from
 * the score. The answer is saved on its own while the AI works, so it outlives a failed request;
 * the score, the weak points and the topic attempt are then written together in one transaction. A
 * revisit question also settles the weak point it probes, which closes at 7 or more and otherwise
 * stays open with one more sighting. Skipping only marks the question and asks the AI nothing.
 */
#include <nlohmann/json.hpp>

#include "core/topics/topic_store.h"
#include "features/practice/data/json_texts.h"
#include "features/practice/data/practice_contexts.h"
#include "features/practice/data/practice_guard.h"
#include "features/practice/data/practice_reads.h"
#include "features/practice/data/practice_replies.h"
#include "features/practice/data/practice_repository_impl.h"
#include "features/practice/domain/practice_rules.h"

namespace tandiq {

namespace reads = practice_reads;

namespace {

SqlCondition byId(qint64 id) {
    return where(QStringLiteral("\"id\" = ?"), {id});
}

QString jsonList(const QStringList& texts) {
    return QString::fromStdString(jsonTexts(texts).dump());
}

// Notes a weak point the scorer named: a new open row, or one more sighting of
// the open row of the same skill with the same normalised text.
void noteWeakPoint(DatabaseSession& session, const AppDatabase& db, const QString& skill,
                   const QString& description, const QDateTime& now) {
    const QString normalized = normalizeWeakPoint(description);
    // A description without any letter a-z or digit has no normalised form to match on, so nothing
    // is noted for it.
    if (normalized.isEmpty()) {
        return;
    }
    // Only open rows are matched. A weakness that comes back after it was closed starts a new row,
    // and the closed one keeps its closing time.
    const std::optional<WeakPointRow> open = session.selectSingleOrNull(
        db.weakPoints(),
        where(QStringLiteral("\"open\" = 1 AND \"skill\" = ? AND \"normalized\" = ?"),
              {skill, normalized}));
    if (!open) {
        session.insert(db.weakPoints(),
                       WeakPointsCompanion::insert(skill, description.trimmed(), normalized, now));
        return;
    }
    WeakPointsCompanion seen;
    seen.timesSeen = open->timesSeen + 1;
    session.update(db.weakPoints(), seen, byId(open->id));
}

// Stores the score, keeps the weak points up to date and records the skill as
// a topic attempt; gives the question read again.
PracticeQuestion storeScore(DatabaseSession& session, const AppDatabase& db,
                            const PracticeQuestion& question, const AnswerFeedback& feedback,
                            const TopicRef& topic, const QDateTime& now) {
    PracticeQuestionsCompanion scored;
    scored.score = std::optional<qint64>(feedback.score);
    scored.good = jsonList(feedback.good);
    scored.missed = jsonList(feedback.missed);
    scored.weakPoint = feedback.weakPoint;
    session.update(db.practiceQuestions(), scored, byId(question.id));

    // `probed` is set only for a revisit whose weak point still exists and is still open. One
    // closed in the meantime counts as not probed, so it is neither counted again nor given a new
    // closing time.
    std::optional<WeakPointRow> probed;
    if (question.isRevisit && question.weakPointId) {
        probed = session.selectSingleOrNull(db.weakPoints(), byId(*question.weakPointId));
        if (probed && !probed->open) {
            probed.reset();
        }
    }
    if (probed) {
        WeakPointsCompanion change;
        // A score of 6 leaves the point open and raises timesSeen from, say, 2 to 3; a score of 7
        // closes it and leaves the count alone.
        if (feedback.score < 7) {
            change.timesSeen = probed->timesSeen + 1;
        } else {
            change.open = false;
            change.closedAt = std::optional<QDateTime>(now);
        }
        session.update(db.weakPoints(), change, byId(probed->id));
    }
    // Skips a named weak point that is the probed one, since it was settled just above. Without
    // the comparison, a 6 would count the same sighting twice, and an 8 would close the point and
    // at once open a new row for it. A different weakness is still noted, even on a good score.
    if (feedback.weakPoint &&
        (!probed || normalizeWeakPoint(*feedback.weakPoint) != probed->normalized)) {
        noteWeakPoint(session, db, question.skill, *feedback.weakPoint, now);
    }

    // The attempt's reason is the named weak point, else the first missed item, else empty.
    QString reason = feedback.weakPoint.value_or(QString());
    if (reason.isEmpty() && !feedback.missed.empty()) {
        reason = feedback.missed.front();
    }
    TopicStore::recordIn(session, db.improveTopics(),
                         {TopicAttempt{
                             .at = now,
                             .category = topic.category,
                             .missed = feedback.missed,
                             .name = topic.name,
                             .reason = reason,
                             .score = feedback.score,
                             .sessionId = question.sessionId,
                             .source = QStringLiteral("practice"),
                         }});
    // Read after the updates in the same transaction, so the result carries the new score and
    // feedback.
    return reads::question(session, db, question.id);
}

}  // namespace

QCoro::Task<PracticeQuestion> PracticeRepositoryImpl::doSubmitAnswer(qint64 questionId,
                                                                     QString answer) {
    const QString trimmed = answer.trimmed();
    if (trimmed.isEmpty()) {
        throw PracticeInvalid(QStringLiteral("Type an answer, or Skip."));
    }
    std::shared_ptr<AppDatabase> db = database_;
    QCoro::Task<PracticeQuestion> readQuestion =
        db->run([db, questionId](DatabaseSession& session) {
            return reads::question(session, *db, questionId);
        });
    const PracticeQuestion question = co_await std::move(readQuestion);
    QCoro::Task<Profile> readProfile = profile();
    const Profile profile = co_await std::move(readProfile);
    const QStringList glossary = buildGlossary(profile);

    // The answer is kept whatever the AI replies. It goes to disk while the AI
    // reads it, so the candidate waits for one commit after the reply, not two.
    PracticeQuestionsCompanion answered;
    answered.answer = std::optional<QString>(trimmed);
    QCoro::Task<> storeAnswer = db->run([db, answered, questionId](DatabaseSession& session) {
        session.update(db->practiceQuestions(), answered, byId(questionId));
    });

    // `question` was read before the answer was stored, so the answer is passed separately.
    // Everything is captured by value because the callback may run again on a retry.
    std::function<QString()> context = [question, trimmed, glossary]() {
        return scoreContext(question, trimmed, glossary);
    };
    QString reply;
    // C++ allows no co_await inside a catch handler, so the failure is held here until the stored
    // answer has been awaited.
    std::exception_ptr askFailure;
    try {
        QCoro::Task<QString> ask = askAi(QStringLiteral("practice_score"), std::move(context));
        reply = co_await std::move(ask);
    } catch (...) {
        askFailure = std::current_exception();
    }
    // Awaited before any rethrow, so a failed AI request does not end the operation with the write
    // still pending. If the write itself fails, its error is the one that surfaces and no score is
    // stored.
    co_await std::move(storeAnswer);
    if (askFailure) {
        std::rethrow_exception(askFailure);
    }
    // An unreadable reply throws here, before the transaction: the question keeps its answer and
    // has no feedback.
    const AnswerFeedback feedback = parseFeedback(reply);

    const TopicRef topic = matchTopic(question.skill, profile.skills);
    // One time for the whole result, taken after the reply: it dates a closed weak point, a newly
    // noted one and the topic attempt alike.
    const QDateTime scoredAt = now();
    // One transaction: the score never stands without its weak points and topic,
    // and a scored answer costs one commit to disk, not one per row touched.
    QCoro::Task<PracticeQuestion> store =
        db->transaction([db, question, feedback, topic, scoredAt](DatabaseSession& session) {
            return storeScore(session, *db, question, feedback, topic, scoredAt);
        });
    PracticeQuestion result = co_await std::move(store);
    co_return result;
}

QCoro::Task<PracticeQuestion> PracticeRepositoryImpl::doSkip(qint64 questionId) {
    std::shared_ptr<AppDatabase> db = database_;
    PracticeQuestionsCompanion skipped;
    skipped.skipped = true;
    QCoro::Task<PracticeQuestion> job =
        db->run([db, skipped, questionId](DatabaseSession& session) {
            // Nothing but the skipped mark is set, so weak points and topic attempts stay as they
            // are. Reading the row back in the same job also makes an unknown id fail with an
            // error.
            session.update(db->practiceQuestions(), skipped, byId(questionId));
            return reads::question(session, *db, questionId);
        });
    PracticeQuestion question = co_await std::move(job);
    co_return question;
}

}  // namespace tandiq

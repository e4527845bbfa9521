// The review phase of the coaching job: pairing, the review batches, the
// summary and the final score.
#include "core/ai/ai_json.h"
#include "core/profile/profile_documents.h"
#include "core/services/llm/retry_on_rate_limit.h"
#include "features/coaching/data/coaching_job.h"
#include "features/coaching/data/coaching_profile.h"
#include "features/coaching/data/coaching_requests.h"
#include "features/coaching/data/coaching_store.h"
#include "features/coaching/domain/coaching_replies.h"
#include "features/coaching/domain/coaching_rules.h"

namespace tandiq {

namespace {

const QString kLiveSource = QStringLiteral("live");

// The AI tasks.
QString answerTask() {
    return QStringLiteral("coach_answer");
}
QString summaryTask() {
    return QStringLiteral("coach_summary");
}

// Makes one attempt for each known topic a review matches. A review with two matched topics and
// three missed points gives two attempts, both with the same score and all three points.
std::vector<TopicAttempt> attemptsOf(const std::vector<AnswerCoaching>& reviews,
                                     const std::vector<Skill>& skills, const QDateTime& at,
                                     qint64 sessionId) {
    std::vector<TopicAttempt> attempts;
    for (const AnswerCoaching& review : reviews) {
        for (const TopicRef& topic : matchTopics(review.topics, skills)) {
            // The reason is the first missed point, or an empty string when nothing was missed.
            attempts.push_back(TopicAttempt{
                .at = at,
                .category = topic.category,
                .missed = review.missed,
                .name = topic.name,
                .reason = review.missed.value(0),
                .score = review.score,
                .sessionId = sessionId,
                .source = kLiveSource,
            });
        }
    }
    return attempts;
}

// The answers from `first` on that go into one request: at most three, up
// to the first empty one.
std::vector<AnswerPair> batchFrom(const std::vector<AnswerPair>& pairs, std::size_t first) {
    std::vector<AnswerPair> batch;
    for (std::size_t i = first; i < pairs.size() && batch.size() < kReviewBatch; ++i) {
        // An empty answer ends the batch because reviewAnswers stores it separately, and the
        // positions in a batch must follow one another without a gap.
        if (pairs[i].spoken.isEmpty()) {
            break;
        }
        batch.push_back(pairs[i]);
    }
    return batch;
}

}  // namespace

QCoro::Task<QString> CoachingJob::ask(QString task, QString context) {
    const std::shared_ptr<LlmService> llm = in_.llm;
    // The request is passed as a callable with its own copies of the texts, so each attempt can
    // send the same request anew.
    auto call = [llm, task, context]() { return llm->practice(task, context); };
    const RateLimitRetry retry{
        .fallbackWait = std::chrono::seconds(20), .maxWait = in_.waitLimit, .retries = 3};
    QCoro::Task<QString> asking = retryOnRateLimit(in_.sleeper, call, retry);
    QString reply = co_await std::move(asking);
    co_return reply;
}

QCoro::Task<std::vector<Skill>> CoachingJob::skills() {
    const std::shared_ptr<AppDatabase> db = in_.database;
    // A run that is already stopped throws in this call, outside the try below.
    QCoro::Task<ProfileDocuments> read =
        step([db](DatabaseSession& session) { return readProfileDocuments(session, *db); });
    ProfileDocuments documents;
    try {
        documents = co_await std::move(read);
    } catch (const Stopped&) {
        // A stop has to pass through; the catch-all below would turn it into an empty skill list
        // and the run would go on.
        throw;
    } catch (...) {
        // The skills serve only to match topics, so a failed read does not cost the answers their
        // reviews.
        co_return std::vector<Skill>{};
    }
    co_return readSkills(textOf(documents.skills));
}

QCoro::Task<> CoachingJob::storeReviews(int first, std::vector<AnswerPair> answers,
                                        std::vector<std::optional<AnswerCoaching>> reviews,
                                        std::vector<TopicAttempt> attempts) {
    const std::shared_ptr<AppDatabase> db = in_.database;
    const qint64 id = sessionId_;
    QCoro::Task<bool> write = step([db, id, first, answers = std::move(answers),
                                    reviews = std::move(reviews),
                                    attempts = std::move(attempts)](DatabaseSession& session) {
        return coaching_store::storeReviews(session, *db, id, first, answers, reviews, attempts);
    });
    if (!co_await std::move(write)) {
        // Stopped rather than an error, so that runAll closes the stream without marking the
        // session failed while the other run is working on it.
        throw Stopped();  // another run stored these answers first
    }
}

QCoro::Task<> CoachingJob::reviewAnswers(InterviewSession row) {
    const auto self = shared_from_this();
    const std::shared_ptr<AppDatabase> db = in_.database;
    const qint64 id = sessionId_;
    // The attempts are dated by the interview, not by the review, so a run resumed days later
    // gives them the same time.
    const QDateTime attemptsAt = row.endedAt.value_or(row.startedAt);

    QCoro::Task<coaching_store::ReviewStart> reading = step([db, id](DatabaseSession& session) {
        return coaching_store::reviewStart(session, *db, id);
    });
    const coaching_store::ReviewStart start = co_await std::move(reading);
    const std::vector<AnswerPair>& pairs = start.pairs;
    const int total = static_cast<int>(pairs.size());
    // Answers stored by an earlier run are skipped: with 7 answers and 3 stored, the work begins
    // at index 3 and the first report says 3 of 7.
    int next = start.stored;
    report(CoachingStage{id, next, total});

    QCoro::Task<ProfileDocuments> readProfile =
        step([db](DatabaseSession& session) { return readProfileDocuments(session, *db); });
    // Read once, so every batch of this run sends the same profile text.
    const QString profile = coachingProfile(co_await std::move(readProfile));

    // With 7 answers, none stored and the one at index 4 empty, the rounds cover 0 to 2, then 3,
    // then 4 without a request, then 5 and 6.
    while (next < total) {
        stopIfCancelled();
        if (pairs[next].spoken.isEmpty()) {
            std::vector<AnswerPair> empty{pairs[next]};
            std::vector<std::optional<AnswerCoaching>> noReview(1);
            co_await storeReviews(next, std::move(empty), std::move(noReview), {});
            ++next;
            continue;
        }
        // The answer at next is not empty here, so the batch holds at least one and the loop moves
        // forward.
        next += co_await reviewBatch(pairs, next, profile, attemptsAt);
        report(CoachingStage{id, next, total});
    }
    // Also reached when all answers were stored before, so a run that failed in the summary
    // repeats only the summary.
    co_await summarizeReviews();
}

// The references stay valid because reviewAnswers owns both objects and waits for this coroutine
// to end.
QCoro::Task<int> CoachingJob::reviewBatch(const std::vector<AnswerPair>& pairs, int first,
                                          const QString& profile, QDateTime attemptsAt) {
    std::vector<AnswerPair> batch = batchFrom(pairs, first);
    QString text = coachAnswerContext(profile, batch);
    // Answers are dropped from the end until the text fits or one is left, which
    // coachAnswerContext shortens itself. The dropped ones are not lost: the returned count leaves
    // them for the next round.
    while (text.size() > kMaxReviewContext && batch.size() >= 2) {
        batch.pop_back();
        text = coachAnswerContext(profile, batch);
    }
    const QString reply = co_await ask(answerTask(), text.left(kMaxReviewContext));
    // The request may have taken long, so a run cancelled meanwhile ends before its reply is used.
    stopIfCancelled();
    // Taken before the batch is moved away below; it is the number of answers put to the AI and
    // the step reviewAnswers advances by.
    const int size = static_cast<int>(batch.size());
    const std::vector<AnswerCoaching> reviews = parseCoaching(reply, size);
    const std::vector<Skill> known = co_await skills();
    std::vector<TopicAttempt> attempts = attemptsOf(reviews, known, attemptsAt, sessionId_);
    // storeReviews takes optional reviews because it also stores answers that have none.
    std::vector<std::optional<AnswerCoaching>> reviewed(reviews.begin(), reviews.end());
    co_await storeReviews(first, std::move(batch), std::move(reviewed), std::move(attempts));
    co_return size;
}

QCoro::Task<> CoachingJob::summarizeReviews() {
    const std::shared_ptr<AppDatabase> db = in_.database;
    const qint64 id = sessionId_;
    // Reads the reviews back from the database instead of collecting them during the run, so those
    // of an earlier, interrupted run count as well.
    QCoro::Task<std::vector<AnswerReviewRow>> readReviews = step(
        [db, id](DatabaseSession& session) { return coaching_store::reviews(session, *db, id); });
    const std::vector<AnswerReviewRow> stored = co_await std::move(readReviews);
    QStringList missed;
    std::vector<std::optional<int>> scores;
    for (const AnswerReviewRow& review : stored) {
        missed += decodeStrings(review.missed);
        // A missing score is passed on as missing, not as 0, so that sessionScore can tell an
        // unreviewed answer from a bad one.
        scores.push_back(review.score ? std::optional<int>(static_cast<int>(*review.score))
                                      : std::nullopt);
    }
    QStringList fixes;
    // When nothing was missed, no request is sent; the session still finishes, with an empty list
    // of fixes.
    if (!missed.isEmpty()) {
        const QString reply = co_await ask(summaryTask(), coachSummaryContext(missed));
        stopIfCancelled();
        fixes = parseFixes(reply);
    }
    const std::optional<double> score = sessionScore(scores);
    QCoro::Task<> finishing = step([db, id, score, fixes](DatabaseSession& session) {
        coaching_store::finish(session, *db, id, score, fixes);
    });
    co_await std::move(finishing);
    // Reported only after the final write has completed, so a listener that reloads the session
    // finds the stored result.
    report(CoachingFinished{id, score});
}

}  // namespace tandiq

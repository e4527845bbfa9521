/*
 * Streams the answer to one question and stores it with the open session. Nothing starts until the
 * stream is listened to; then the context is built, the question is sent with retries on rate
 * limits, and the pieces are passed on as they arrive. A complete reply is stored before the
 * stream closes. The steps share one run object, whose cancelled flag is set by the cancel and
 * checked after the waits on the model.
 */
#include "features/live_assist/data/live_answer.h"

#include "core/async/detach.h"
#include "core/async/local_time.h"
#include "core/profile/profile_store.h"
#include "core/services/llm/retry_on_rate_limit.h"
#include "features/live_assist/data/live_failures.h"
#include "features/live_assist/data/saved.h"

namespace tandiq {

namespace {

QCoro::Task<QString> buildContext(std::shared_ptr<AppDatabase> database,
                                  std::shared_ptr<LiveProfileCache> profiles, InterviewPrep prep,
                                  std::vector<EarlierAnswer> earlier, QStringList recentLines) {
    QCoro::Task<ProfileDocuments> read = readProfileDocuments(database);
    const ProfileDocuments documents = co_await std::move(read);
    // A reference into the cache, used up before the coroutine can suspend again.
    const LiveProfile& profile = profiles->profileFor(documents);
    co_return liveContext(profile, prep, earlier, recentLines);
}

// One live answer as it runs.
struct AnswerRun {
    StreamController<Result<QString>> out;
    QString question;
    QString buffer;
    // Set by the cancel handler alone; the other steps read it to stop without sending anything
    // more.
    bool cancelled = false;
    Subscription request;
    // What the current attempt waits on. It is replaced for each attempt, and a cancel completes
    // it to release the waiter.
    SharedCompletion attempt;
};

// How one attempt ended: with an error, or none for a complete reply (or a
// cancel). (A task cannot carry an exception_ptr as its value.)
struct AttemptOutcome {
    std::exception_ptr error;
};

// Sends the question once.
QCoro::Task<AttemptOutcome> attemptAnswer(std::shared_ptr<AnswerRun> run,
                                          std::shared_ptr<LlmService> llm, QString context) {
    // Each attempt needs a fresh completion, as the last one is already settled. The callbacks
    // hold this attempt's copy, so a late one can't settle the next attempt.
    run->attempt = SharedCompletion();
    SharedCompletion attempt = run->attempt;
    // The run owns the subscription, so callbacks holding it strongly would form a cycle.
    const std::weak_ptr<AnswerRun> weak = run;
    run->request = llm->answer(run->question, context)
                       .listen(
                           [weak](const QString& piece) {
                               const auto target = weak.lock();
                               // Pieces that arrive after a cancel are neither sent on nor added
                               // to the stored answer.
                               if (!target || target->cancelled) {
                                   return;
                               }
                               if (!piece.isEmpty()) {
                                   target->buffer += piece;
                               }
                               target->out.add(Result<QString>(piece));
                           },
                           [attempt](std::exception_ptr error) mutable { attempt.fail(error); },
                           [attempt]() mutable { attempt.complete(); },
                           /*cancelOnError=*/true);
    try {
        co_await attempt.wait();
    } catch (...) {
        co_return AttemptOutcome{std::current_exception()};
    }
    co_return AttemptOutcome{};
}

// Asks until a reply is complete, waiting out rate limits. False when the
// run was cancelled or ended with its failure.
QCoro::Task<bool> askWithRetry(std::shared_ptr<AnswerRun> run, std::shared_ptr<LlmService> llm,
                               std::shared_ptr<Sleeper> sleeper, QString context) {
    for (int retries = 0;; ++retries) {
        if (run->cancelled) {
            co_return false;
        }
        QCoro::Task<AttemptOutcome> attempt = attemptAnswer(run, llm, context);
        const std::exception_ptr error = (co_await std::move(attempt)).error;
        // Must come before the error check: a cancel completes the attempt without an error, which
        // would otherwise pass for a complete reply.
        if (run->cancelled) {
            co_return false;
        }
        if (!error) {
            co_return true;
        }
        const std::optional<std::chrono::milliseconds> wait =
            detail::rateLimitWait(error, retries, RateLimitRetry{});
        // No wait means no further try. The failure becomes the stream's last event, and the
        // stream is closed here, so the caller must not close it again.
        if (!wait) {
            run->out.add(Result<QString>(liveFailureOf(error)));
            run->out.close();
            co_return false;
        }
        // A cancel during the sleep is noticed at the top of the loop, before another request goes
        // out.
        co_await sleeper->sleep(*wait);
    }
}

// Stores the answer as a Q&A row of the session; a failed write leaves it out.
QCoro::Task<> storeAnswer(OpenSession session, QaPairsCompanion row) {
    const std::shared_ptr<PeriodDatabase> db = session.database;
    QCoro::Task<qint64> insert =
        db->run([db, row](DatabaseSession& s) { return s.insert(db->tables().qaPairs(), row); });
    co_await saved(std::move(insert));
}

QCoro::Task<> runAnswer(std::shared_ptr<AnswerRun> run, std::shared_ptr<AppDatabase> database,
                        std::shared_ptr<LiveProfileCache> profiles, std::shared_ptr<LlmService> llm,
                        std::shared_ptr<Sleeper> sleeper, std::shared_ptr<const Clock> clock,
                        std::optional<OpenSession> session, InterviewPrep prep,
                        std::vector<EarlierAnswer> earlier, QStringList recentLines) {
    // Taken before the context is built, so it marks the question, while the row's other time is
    // read after the reply. A question at 10:00:00 answered by 10:00:12 keeps both.
    const QDateTime askedAt = localNow(*clock);
    QString context;
    try {
        QCoro::Task<QString> build = buildContext(database, profiles, prep, earlier, recentLines);
        context = co_await std::move(build);
    } catch (...) {
        // Without a context no request is sent; the listener gets this one failure and the end of
        // the stream.
        run->out.add(Result<QString>(liveFailureOf(std::current_exception())));
        run->out.close();
        co_return;
    }
    QCoro::Task<bool> ask = askWithRetry(run, llm, sleeper, context);
    // False means that the run was cancelled or that its failure has already closed the stream.
    if (!co_await std::move(ask)) {
        co_return;
    }
    // Without an open session, or with an empty reply, nothing is stored and the stream still
    // closes normally.
    if (session && !run->buffer.isEmpty()) {
        QaPairsCompanion row =
            QaPairsCompanion::insert(session->id, run->question, run->buffer, localNow(*clock));
        row.askedAt = std::optional<QDateTime>(askedAt);
        QCoro::Task<> store = storeAnswer(*session, std::move(row));
        // Awaited before the close, so the attempt to store the row is over when the listener sees
        // the end.
        co_await std::move(store);
    }
    run->out.close();
}

}  // namespace

Stream<Result<QString>> liveAnswer(LiveAnswerInputs inputs, QString question, InterviewPrep prep,
                                   std::vector<EarlierAnswer> earlier, QStringList recentLines) {
    auto run = std::make_shared<AnswerRun>();
    run->question = std::move(question);
    const std::weak_ptr<AnswerRun> weak = run;
    run->out.setOnListen([weak, in = std::move(inputs), prep = std::move(prep),
                          earlier = std::move(earlier), recentLines = std::move(recentLines)] {
        if (const auto target = weak.lock()) {
            // The open session is read on listening, not when the stream is made, and passed as a
            // copy. The answer stays with that session even if its period ends meanwhile. The
            // strong pointer passed along keeps the run alive until it finishes.
            detach(runAnswer(target, in.database, in.profiles, in.llm, in.sleeper, in.clock,
                             *in.openSession, prep, earlier, recentLines));
        }
    });
    run->out.setOnCancel([weak] {
        if (const auto target = weak.lock()) {
            // The flag is set first, so that whatever wakes up from the steps below already sees
            // the cancel.
            target->cancelled = true;
            detach(target->request.cancel());
            // A cancelled request may call neither its error nor its done handler, so the waiting
            // attempt is released here.
            target->attempt.complete();
        }
    });
    return holdingProducer(run->out.stream(), run);
}

}  // namespace tandiq

/*
 * Times two steps of coaching: cleaning and pairing a long interview's lines in memory, and
 * storing reviewed answers in a database file in a temporary folder. The input is generated from
 * fixed formulas and a fixed start time, so runs are comparable. Both benchmarks time their
 * iterations themselves with the steady clock and hand the samples to one helper for the median
 * and p95. The storing benchmark keeps one database open throughout, so its batches build on each
 * other, and it closes the executor before the folder goes away.
 */
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>

#include "core/database/scope/database_module.h"
#include "core/sync/install_sync.h"
#include "features/coaching/data/coaching_store.h"
#include "features/coaching/domain/coaching_rules.h"
#include "support/benchmark_main.h"
#include "support/drive_task.h"

namespace {

using namespace tandiq;
using Steady = std::chrono::steady_clock;

constexpr int kSessionSeconds = 2 * 60 * 60;

// Takes a copy to sort, and needs at least one sample. Multiplying before dividing keeps the index
// exact enough: 50 samples give entries 25 and 47, and 300 give 150 and 285.
void reportMs(benchmark::State& state, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    state.counters["median_ms"] = values[values.size() / 2];
    state.counters["p95_ms"] = values[values.size() * 95 / 100];
}

// Turns seconds into the interview into a time, keeping milliseconds: 3.5 adds 3,500 ms.
QDateTime at(double seconds) {
    return QDateTime::fromSecsSinceEpoch(1767261600).addMSecs(static_cast<qint64>(seconds * 1000));
}

// The same seed gives the same words, which is what lets a candidate line repeat an interviewer
// line. Steps of 3 through 12 words visit four of them in turn: seed 0 gives "kafka we pipeline
// team" and then starts over.
QString sentence(int seed, int words) {
    static const QStringList vocabulary{
        QStringLiteral("kafka"),    QStringLiteral("streaming"), QStringLiteral("latency"),
        QStringLiteral("we"),       QStringLiteral("built"),     QStringLiteral("the"),
        QStringLiteral("pipeline"), QStringLiteral("don't"),     QStringLiteral("Postgres,"),
        QStringLiteral("team"),     QStringLiteral("shipped"),   QStringLiteral("metrics")};
    QStringList out;
    for (int i = 0; i < words; ++i) {
        out.push_back(vocabulary[(seed * 7 + i * 3) % vocabulary.size()]);
    }
    return out.join(u' ');
}

// A two-hour interview: a question every two minutes (60), an interviewer
// line every 4 s (1,800) and a candidate line every 3 s (2,400), a fifth of
// them repeating what the interviewer just said.
struct TwoHours {
    std::vector<AskedQuestion> questions;
    std::vector<InterviewerLine> interviewer;
    std::vector<SpokenLine> spoken;

    TwoHours() {
        for (int s = 0; s < kSessionSeconds; s += 120) {
            questions.push_back(AskedQuestion{at(s), QStringLiteral("Question at %1?").arg(s)});
        }
        for (int s = 0; s < kSessionSeconds; s += 4) {
            interviewer.push_back(InterviewerLine{at(s), sentence(s, 10)});
        }
        for (int s = 1, i = 0; s < kSessionSeconds; s += 3, ++i) {
            // An echo takes the seed of the latest interviewer line: at s = 31 (i = 10) that is
            // 28, the line spoken at 28 s. Both use 10 words, so the texts match exactly.
            const QString text = i % 5 == 0 ? sentence(s - s % 4, 10) : sentence(i, 12);
            spoken.push_back(SpokenLine{at(s + 2.5), at(s), text});
        }
    }
};

void PairAndDropEchoTwoHours(benchmark::State& state) {
    const TwoHours session;
    std::vector<double> ms;
    for (auto _ : state) {
        const Steady::time_point start = Steady::now();
        std::vector<SpokenLine> kept = dropEcho(session.spoken, session.interviewer);
        // dropEcho() returns a new vector, so it can be moved on while the session stays unchanged
        // for the next iteration.
        benchmark::DoNotOptimize(pairAnswers(session.questions, std::move(kept)));
        ms.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
    }
    reportMs(state, ms);
}

// A session with reviews stored so far; each iteration stores the next batch
// of three reviewed answers with their topic attempts.
void StoreOneReviewBatch(benchmark::State& state) {
    // Declared before the executor, so the folder is removed after it.
    QTemporaryDir folder;
    const std::shared_ptr<UserDatabaseExecutor> executor = makeUserDatabaseExecutor(
        folder.path(),
        [](DatabaseSession& session, bool backfill) { installSync(session, backfill); });
    const auto db = std::make_shared<AppDatabase>(executor);
    // The reviews and attempts below refer to this session row by its id.
    const qint64 id = bench::drive(
        db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(at(0))));
    const AnswerCoaching review{4,
                                {QStringLiteral("clear")},
                                {QStringLiteral("depth"), QStringLiteral("numbers")},
                                {TopicRef{QStringLiteral("technical"), QStringLiteral("Kafka")}},
                                {QStringLiteral("lead with the result")}};
    const std::vector<AnswerPair> answers(
        3, AnswerPair{QStringLiteral("What is Kafka?"), sentence(3, 120)});
    const std::vector<std::optional<AnswerCoaching>> reviews(3, review);
    std::vector<TopicAttempt> attempts;
    for (int i = 0; i < 3; ++i) {
        attempts.push_back(TopicAttempt{at(7200), QStringLiteral("technical"), review.missed,
                                        QStringLiteral("Kafka %1").arg(i), QStringLiteral("depth"),
                                        4, id, QStringLiteral("live")});
    }
    int first = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        const Steady::time_point start = Steady::now();
        // The job can capture locals by reference because drive() returns only once it has
        // finished.
        const bool stored = bench::drive(db->run([&](DatabaseSession& session) {
            return coaching_store::storeReviews(session, *db, id, first, answers, reviews,
                                                attempts);
        }));
        // Recorded before the check, so reportMs() has a sample even when the first batch fails.
        ms.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
        if (!stored) {
            state.SkipWithError("the batch was not stored");
            break;
        }
        // Moves on to unused positions: the batches start at 0, 3, 6 and so on, and the last of
        // 300 starts at 897.
        first += 3;
    }
    reportMs(state, ms);
    bench::drive(executor->close());
}

BENCHMARK(PairAndDropEchoTwoHours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(StoreOneReviewBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    return tandiq::bench::runBenchmarks(argc, argv);
}

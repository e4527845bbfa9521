#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "core/database/app_database.h"
#include "core/database/scope/database_module.h"
#include "support/benchmark_main.h"
#include "support/drive_task.h"

namespace {

using namespace tandiq;
using tandiq::bench::drive;

constexpr int kRows = 10000;
const QDateTime kNoon = QDateTime::fromSecsSinceEpoch(1741348800);

struct OpenDatabase {
    QTemporaryDir folder;
    std::shared_ptr<UserDatabaseExecutor> executor = makeUserDatabaseExecutor(folder.path());
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(executor);
    qint64 session = 0;

    OpenDatabase() {
        session =
            drive(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(kNoon)));
    }
    ~OpenDatabase() { drive(executor->close()); }
};

TranscriptSegmentsCompanion line(qint64 session, int index) {
    return TranscriptSegmentsCompanion::insert(
        session,
        QStringLiteral("Tell me about a time you disagreed with a colleague (%1)").arg(index),
        kNoon.addSecs(index));
}

QCoro::Task<> insertOneByOne(std::shared_ptr<AppDatabase> db, qint64 session) {
    for (int i = 0; i < kRows; ++i) {
        QCoro::Task<qint64> insert = db->insert(db->transcriptSegments(), line(session, i));
        co_await std::move(insert);
    }
}

// Each row its own awaited insert and commit: the live transcript's pattern.
void TranscriptInsertsOneByOne(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<OpenDatabase>();
        state.ResumeTiming();
        drive(insertOneByOne(open->db, open->session));
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(kRows) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

// All rows in one batch: coaching's pattern for the candidate's own lines.
void TranscriptBatchInsert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<OpenDatabase>();
        std::vector<TranscriptSegmentsCompanion> rows;
        for (int i = 0; i < kRows; ++i) {
            rows.push_back(line(open->session, i));
        }
        state.ResumeTiming();
        drive(open->db->batchInsert(open->db->transcriptSegments(), rows));
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(kRows) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

// A new file: the first statement opens it and runs the migration.
void OpenAndMigrateEmptyFile(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        auto executor = makeUserDatabaseExecutor(folder.path());
        AppDatabase db(executor);
        state.ResumeTiming();
        drive(db.customSelect(QStringLiteral("SELECT 1")));
        state.PauseTiming();
        drive(executor->close());
        state.ResumeTiming();
    }
}

BENCHMARK(TranscriptInsertsOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(TranscriptBatchInsert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(OpenAndMigrateEmptyFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    return tandiq::bench::runBenchmarks(argc, argv);
}

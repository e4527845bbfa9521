#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/database/app_database.h"
#include "core/database/scope/database_module.h"
#include "support/benchmark_main.h"
#include "support/drive_task.h"
#include "support/plain_sqlite.h"

namespace {

using namespace tandiq;
using tandiq::bench::drive;
using tandiq::bench::PlainSqlite;

constexpr int kRows = 10000;
// Fewer for one commit per row: each commit waits for the disk.
constexpr int kAwaitedRows = 1000;
const QDateTime kNoon = QDateTime::fromSecsSinceEpoch(1741348800);

// Where the files go: the disk, where each FULL commit waits for the device,
// or memory (/dev/shm), where the sync is free and what is left is the
// library's own work per row.
enum Medium : int64_t { kDisk = 0, kMemory = 1 };

QString folderBase(int64_t medium) {
    return medium == kMemory && QDir(QStringLiteral("/dev/shm")).exists()
               ? QStringLiteral("/dev/shm")
               : QDir::tempPath();
}

struct OpenDatabase {
    explicit OpenDatabase(int64_t medium)
        : folder(folderBase(medium) + QStringLiteral("/tandiq-bench-XXXXXX")) {
        session =
            drive(db->insert(db->interviewSessions(), InterviewSessionsCompanion::insert(kNoon)));
    }
    ~OpenDatabase() { close(); }

    void close() {
        if (!closed) {
            drive(executor->close());
            closed = true;
        }
    }

    // The file the executor writes to (the signed-out database).
    QString file() const { return folder.filePath(QStringLiteral("velvane.sqlite")); }

    QTemporaryDir folder;
    std::shared_ptr<UserDatabaseExecutor> executor = makeUserDatabaseExecutor(folder.path());
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(executor);
    qint64 session = 0;
    bool closed = false;
};

QString lineText(int index) {
    return QStringLiteral("Tell me about a time you disagreed with a colleague (%1)").arg(index);
}

// The rows both sides write, made before the clock runs.
std::vector<TranscriptSegmentsCompanion> lines(qint64 session, int count) {
    std::vector<TranscriptSegmentsCompanion> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        rows.push_back(TranscriptSegmentsCompanion::insert(session, lineText(i), kNoon.addSecs(i)));
    }
    return rows;
}

void countRows(benchmark::State& state, int rows) {
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

// One plain-SQLite run over a freshly migrated file of ours: every row its own
// autocommit, or all rows in one transaction.
void PlainSqliteInserts(benchmark::State& state, const char* synchronous, bool oneTransaction) {
    const int count = oneTransaction ? kRows : kAwaitedRows;
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<OpenDatabase>(state.range(0));
        const QString path = open->file();
        const qint64 session = open->session;
        open->close();
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) {
            texts.push_back(lineText(i).toStdString());
        }
        const qint64 noon = kNoon.toSecsSinceEpoch();
        {
            PlainSqlite plain(path, synchronous);
            state.ResumeTiming();
            if (oneTransaction) {
                plain.exec("BEGIN IMMEDIATE");
            }
            for (int i = 0; i < count; ++i) {
                plain.insert(session, texts[static_cast<size_t>(i)], noon + i);
            }
            if (oneTransaction) {
                plain.exec("COMMIT");
            }
            state.PauseTiming();
        }
        open.reset();
        state.ResumeTiming();
    }
    countRows(state, count);
}

QCoro::Task<> insertOneByOne(std::shared_ptr<AppDatabase> db,
                             std::vector<TranscriptSegmentsCompanion> rows) {
    for (const TranscriptSegmentsCompanion& row : rows) {
        QCoro::Task<qint64> insert = db->insert(db->transcriptSegments(), row);
        co_await std::move(insert);
    }
}

// Each row its own awaited insert and commit: the live transcript's pattern.
void TranscriptInsertsOneByOne(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<OpenDatabase>(state.range(0));
        std::vector<TranscriptSegmentsCompanion> rows = lines(open->session, kAwaitedRows);
        state.ResumeTiming();
        drive(insertOneByOne(open->db, std::move(rows)));
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
    countRows(state, kAwaitedRows);
}

QCoro::Task<> awaitEmptyJobs(std::shared_ptr<AppDatabase> db, int count) {
    for (int i = 0; i < count; ++i) {
        QCoro::Task<> job = db->run([](DatabaseSession&) {});
        co_await std::move(job);
    }
}

// The hand-off alone: an empty job awaited, as many times as there are rows in
// the one-by-one run. What the awaited inserts cost beyond plain SQLite's
// autocommits and this is the library's own work per row.
void WorkerRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<OpenDatabase>(state.range(0));
        state.ResumeTiming();
        drive(awaitEmptyJobs(open->db, kAwaitedRows));
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
    countRows(state, kAwaitedRows);
}

// All rows in one batch: coaching's pattern for the candidate's own lines.
void TranscriptBatchInsert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<OpenDatabase>(state.range(0));
        std::vector<TranscriptSegmentsCompanion> rows = lines(open->session, kRows);
        state.ResumeTiming();
        drive(open->db->batchInsert(open->db->transcriptSegments(), std::move(rows)));
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
    countRows(state, kRows);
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

// Each benchmark runs on the disk and in memory; its name ends in /0 or /1.
// The runs in memory are short and repeated: the machine is shared, and the
// medians compared shrug off a run another process slowed. On the disk each
// commit waits for the device, so those run once.
void onDisk(benchmark::internal::Benchmark* bench) {
    bench->ArgName("memory")->Arg(kDisk)->Unit(benchmark::kMillisecond)->UseRealTime();
}
void inMemory(benchmark::internal::Benchmark* bench) {
    bench->ArgName("memory")
        ->Arg(kMemory)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(7);
}

BENCHMARK(TranscriptInsertsOneByOne)->Apply(onDisk)->Iterations(3);
BENCHMARK(TranscriptInsertsOneByOne)->Apply(inMemory)->Iterations(3);
BENCHMARK_CAPTURE(PlainSqliteInserts, AutocommitsFull, "FULL", false)->Apply(onDisk)->Iterations(3);
BENCHMARK_CAPTURE(PlainSqliteInserts, AutocommitsFull, "FULL", false)
    ->Apply(inMemory)
    ->Iterations(3);
// What FULL costs over NORMAL on the disk: the same autocommits with the sync
// of each commit left to the next checkpoint.
BENCHMARK_CAPTURE(PlainSqliteInserts, AutocommitsNormal, "NORMAL", false)
    ->Apply(onDisk)
    ->Iterations(3);
BENCHMARK(WorkerRoundTrip)->Apply(inMemory)->Iterations(3);
BENCHMARK(TranscriptBatchInsert)->Apply(onDisk)->Iterations(5);
BENCHMARK(TranscriptBatchInsert)->Apply(inMemory)->Iterations(5);
BENCHMARK_CAPTURE(PlainSqliteInserts, OneTransactionFull, "FULL", true)
    ->Apply(onDisk)
    ->Iterations(5);
BENCHMARK_CAPTURE(PlainSqliteInserts, OneTransactionFull, "FULL", true)
    ->Apply(inMemory)
    ->Iterations(5);
BENCHMARK(OpenAndMigrateEmptyFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Prints the usual table, then our figures as ratios to their plain-SQLite
// baselines measured in the same run (the medians, when the runs are repeated:
// the machine is shared, and a median shrugs off a run another process slowed).
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Named by function and arguments alone, whatever the repetitions.
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    seconds_[name] = run.GetAdjustedRealTime();
                    medians_.insert(name);
                }
            } else if (medians_.count(name) == 0) {
                seconds_[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n");
        const std::string oneByOne = "TranscriptInsertsOneByOne/memory:%d";
        const std::string roundTrip = "WorkerRoundTrip/memory:%d";
        const std::string autocommits = "PlainSqliteInserts/AutocommitsFull/memory:%d";
        const std::string batch = "TranscriptBatchInsert/memory:%d";
        const std::string oneTransaction = "PlainSqliteInserts/OneTransactionFull/memory:%d";
        // In memory the commits cost nothing, so these show the library's own work.
        for (const int memory : {1, 0}) {
            const char* where = memory == 1 ? "in memory" : "on disk";
            ratio("awaited one-by-one inserts / plain autocommits", where, named(oneByOne, memory),
                  named(autocommits, memory));
            ratio("batch insert / plain SQLite in one transaction", where, named(batch, memory),
                  named(oneTransaction, memory));
        }
        // How much of the awaited inserts' cost is the hand-off to the worker and
        // back (an empty job awaited), and how much the work on the row.
        ratio("bare round trip through the worker / plain autocommit", "in memory",
              named(roundTrip, 1), named(autocommits, 1));
        ratio("awaited one-by-one inserts less the round trip / plain autocommits", "in memory",
              named(oneByOne, 1), named(autocommits, 1), named(roundTrip, 1));
        ratio("synchronous FULL / NORMAL, plain autocommits", "on disk", named(autocommits, 0),
              "PlainSqliteInserts/AutocommitsNormal/memory:0");
        // The hand-off per round trip beside plain SQLite's time per row.
        microseconds("bare round trip through the worker, in memory", named(roundTrip, 1),
                     kAwaitedRows);
        microseconds("plain autocommit of one row, in memory", named(autocommits, 1), kAwaitedRows);
    }

private:
    static std::string named(std::string pattern, int memory) {
        pattern.replace(pattern.find("%d"), 2, std::to_string(memory));
        return pattern;
    }

    // `ours`, less `lessThis` when named, over `baseline`.
    void ratio(const char* what, const char* where, const std::string& ours,
               const std::string& baseline, const std::string& lessThis = {}) {
        const auto a = seconds_.find(ours);
        const auto b = seconds_.find(baseline);
        const auto less = seconds_.find(lessThis);
        if (a == seconds_.end() || b == seconds_.end() || b->second <= 0 ||
            (!lessThis.empty() && less == seconds_.end())) {
            return;
        }
        const double seconds = a->second - (lessThis.empty() ? 0 : less->second);
        std::printf("ratio %-82s %.2fx\n", label(what, where).c_str(), seconds / b->second);
    }

    static std::string label(const char* what, const char* where) {
        std::string text = what;
        text.append(", ").append(where);
        return text;
    }

    void microseconds(const char* what, const std::string& name, int rows) {
        if (const auto found = seconds_.find(name); found != seconds_.end()) {
            // The times are in milliseconds per run of `rows` rows.
            std::printf("time  %-82s %.1f us\n", what, found->second * 1e3 / rows);
        }
    }

    std::map<std::string, double> seconds_;
    std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return tandiq::bench::runBenchmarks(argc, argv, &reporter);
}

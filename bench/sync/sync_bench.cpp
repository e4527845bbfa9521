#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backend_test_kit.h"
#include "core/database/app_database.h"
#include "core/database/scope/database_module.h"
#include "core/database/session/row_uid.h"
#include "core/sync/install_sync.h"
#include "core/sync/supabase_sync_remote.h"
#include "core/sync/sync_apply.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_outbox.h"
#include "standin.h"
#include "support/benchmark_main.h"
#include "support/plain_sqlite.h"
#include "support/run_task.h"

namespace {

using namespace tandiq;
using namespace std::chrono_literals;

constexpr int kRows = 10000;

struct OpenDatabase {
    explicit OpenDatabase(bool withSync)
        : executor(makeUserDatabaseExecutor(
              folder.path(),
              withSync ? SyncBookkeepingInstaller([](DatabaseSession& session, bool backfill) {
                  installSync(session, backfill);
              })
                       : SyncBookkeepingInstaller())),
          db(std::make_shared<AppDatabase>(executor)) {
        test::runTask(
            db->customStatement("INSERT INTO interview_sessions (started_at) VALUES (1)"));
    }
    ~OpenDatabase() { close(); }

    void close() {
        if (!closed) {
            test::runTask(executor->close());
            closed = true;
        }
    }

    // The one file in the folder: the signed-out account's database.
    QString file() const {
        return folder.filePath(QDir(folder.path()).entryList({QStringLiteral("*.sqlite")}).front());
    }

    QTemporaryDir folder;
    std::shared_ptr<UserDatabaseExecutor> executor;
    std::shared_ptr<AppDatabase> db;
    bool closed = false;
};

enum class Uid { none, byTrigger, byWriter };

// The text of the benchmark's transcript line `index`.
QString lineText(int index) {
    return QStringLiteral("Tell me about a time you disagreed with a colleague (%1)").arg(index);
}

// kRows transcript lines in one transaction, as the table layer writes them.
double insertSeconds(AppDatabase& db, Uid uid) {
    QElapsedTimer timer;
    timer.start();
    test::runTask(db.transaction([uid](DatabaseSession& session) {
        for (int i = 0; i < kRows; ++i) {
            const QString content = lineText(i);
            if (uid == Uid::byWriter) {
                session.customStatement(
                    "INSERT INTO transcript_segments (session_id, content, at, uid) VALUES (1, ?, "
                    "?, lower(hex(randomblob(16))))",
                    {content, 1741348800 + i});
            } else {
                session.customStatement(
                    "INSERT INTO transcript_segments (session_id, content, at) VALUES (1, ?, ?)",
                    {content, 1741348800 + i});
            }
        }
    }));
    return timer.nsecsElapsed() / 1e9;
}

// kRows transcript lines in one batch through the table layer, which gives
// each row its uid where the file has the bookkeeping.
double typedInsertSeconds(AppDatabase& db) {
    const QDateTime noon = QDateTime::fromSecsSinceEpoch(1741348800);
    std::vector<TranscriptSegmentsCompanion> rows;
    for (int i = 0; i < kRows; ++i) {
        rows.push_back(TranscriptSegmentsCompanion::insert(1, lineText(i), noon.addSecs(i)));
    }
    QElapsedTimer timer;
    timer.start();
    test::runTask(db.batchInsert(db.transcriptSegments(), rows));
    return timer.nsecsElapsed() / 1e9;
}

// The application's own path: the same batch through the table layer into a
// file without the bookkeeping and into one with it.
void TableLayerInsertsWithAndWithoutTriggers(benchmark::State& state) {
    double plain = 0;
    double synced = 0;
    for (auto _ : state) {
        OpenDatabase without(false);
        OpenDatabase with(true);
        plain += typedInsertSeconds(*without.db);
        synced += typedInsertSeconds(*with.db);
    }
    const double rows = static_cast<double>(kRows) * state.iterations();
    state.counters["plain rows/s"] = rows / plain;
    state.counters["synced rows/s"] = rows / synced;
    state.counters["ratio"] = synced / plain;
}

// The floor under the figure above: the same lines written to the same two
// files through SQLite's C API alone, one prepared statement each, the synced
// lines with uids made as the table layer makes them. What is left is the
// price of the uid index and the outbox triggers in SQLite itself.
void SqliteAloneInsertsWithAndWithoutTriggers(benchmark::State& state) {
    std::vector<std::string> texts;
    std::vector<std::string> uids;
    for (int i = 0; i < kRows; ++i) {
        texts.push_back(lineText(i).toStdString());
        uids.push_back(newRowUid().toStdString());
    }
    // On a thread of its own, as the application's connection lives on the
    // database worker's.
    const auto seconds = [&](OpenDatabase& file, bool withUid) {
        file.close();
        double elapsed = 0;
        std::thread writer([&] {
            bench::PlainSqlite plain(file.file(), "FULL", withUid);
            QElapsedTimer timer;
            timer.start();
            plain.exec("BEGIN IMMEDIATE");
            for (int i = 0; i < kRows; ++i) {
                const auto row = static_cast<size_t>(i);
                plain.insert(1, texts[row], 1741348800 + i, withUid ? uids[row] : std::string());
            }
            plain.exec("COMMIT");
            elapsed = timer.nsecsElapsed() / 1e9;
        });
        writer.join();
        return elapsed;
    };
    double plain = 0;
    double synced = 0;
    for (auto _ : state) {
        OpenDatabase without(false);
        OpenDatabase with(true);
        plain += seconds(without, false);
        synced += seconds(with, true);
    }
    const double rows = static_cast<double>(kRows) * state.iterations();
    state.counters["plain rows/s"] = rows / plain;
    state.counters["synced rows/s"] = rows / synced;
    state.counters["ratio"] = synced / plain;
}

// The same inserts into a file without the triggers and into one with them,
// in one run: the ratio is the price of the outbox, with the uid made by the
// trigger and with the uid given by the writer.
void InsertsWithAndWithoutTriggers(benchmark::State& state) {
    double plain = 0;
    double byTrigger = 0;
    double byWriter = 0;
    for (auto _ : state) {
        // Timed by hand: the files are made and closed outside the figures.
        OpenDatabase without(false);
        OpenDatabase with(true);
        OpenDatabase withGiven(true);
        plain += insertSeconds(*without.db, Uid::none);
        byTrigger += insertSeconds(*with.db, Uid::byTrigger);
        byWriter += insertSeconds(*withGiven.db, Uid::byWriter);
    }
    const double rows = static_cast<double>(kRows) * state.iterations();
    state.counters["plain rows/s"] = rows / plain;
    state.counters["synced rows/s"] = rows / byTrigger;
    state.counters["synced, uid given, rows/s"] = rows / byWriter;
    state.counters["ratio"] = byTrigger / plain;
    state.counters["ratio, uid given"] = byWriter / plain;
}

// The client's own work of a push, without the wire: 10,000 lines written
// through the table layer, read
// in batches and removed, each batch read while the one before it is still
// queued (and skipped), as when that one is on the wire.
void PushBatchesReadAndRemovedOnTheWorker(benchmark::State& state) {
    double readSeconds = 0;
    double removeSeconds = 0;
    double batches = 0;
    for (auto _ : state) {
        OpenDatabase source(true);
        typedInsertSeconds(*source.db);
        QElapsedTimer timer;
        const auto read = [&](const std::vector<OutboxEntry>& leaving) {
            timer.restart();
            PushBatch batch = test::runTask(source.db->run([&leaving](DatabaseSession& session) {
                return readPushBatch(session, SyncEngine::kPushBatch, SyncEngine::kMaxRowBytes,
                                     leaving);
            }));
            readSeconds += timer.nsecsElapsed() / 1e9;
            return batch;
        };
        PushBatch sent = read({});
        while (!sent.entries.empty()) {
            PushBatch next = read(sent.entries);
            timer.restart();
            test::runTask(source.db->run(
                [&sent](DatabaseSession& session) { removePushed(session, sent.entries); }));
            removeSeconds += timer.nsecsElapsed() / 1e9;
            batches += 1;
            sent = std::move(next);
        }
    }
    state.counters["read ms/batch"] = readSeconds * 1e3 / batches;
    state.counters["remove ms/batch"] = removeSeconds * 1e3 / batches;
}

// The client's own work of a pull, without the wire: a device's 10,000
// changes (as its push sends them) applied to a second device in one
// transaction.
void PulledChangesAppliedOnTheWorker(benchmark::State& state) {
    double applySeconds = 0;
    for (auto _ : state) {
        OpenDatabase source(true);
        OpenDatabase target(true);
        typedInsertSeconds(*source.db);
        std::vector<RemoteRow> changes = test::runTask(source.db->run([](DatabaseSession& session) {
            std::vector<RemoteRow> all;
            for (;;) {
                PushBatch batch =
                    readPushBatch(session, SyncEngine::kPushBatch, SyncEngine::kMaxRowBytes);
                if (batch.entries.empty()) {
                    return all;
                }
                for (RemoteRow& change : batch.changes) {
                    change.seq = static_cast<qint64>(all.size()) + 1;
                    all.push_back(std::move(change));
                }
                removePushed(session, batch.entries);
            }
        }));
        const qint64 cursor = changes.back().seq;
        QElapsedTimer timer;
        timer.start();
        test::runTask(target.db->run([&changes, cursor](DatabaseSession& session) {
            return applyPulledChanges(session, std::move(changes), cursor, [] { return true; });
        }));
        applySeconds += timer.nsecsElapsed() / 1e9;
    }
    state.counters["applied rows/s"] = (kRows + 1.0) * state.iterations() / applySeconds;
}

std::optional<test::Standin> standin() {
    const QString dir = qEnvironmentVariable("TANDIQ_STANDIN_DIR");
    QFile url(dir + "/url");
    QFile key(dir + "/apikey");
    if (dir.isEmpty() || !url.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return test::Standin{QString::fromUtf8(url.readAll()).trimmed(),
                         QString::fromUtf8(key.readAll()).trimmed()};
}

struct Account {
    explicit Account(const test::Standin& standin) : kit(standin.baseUrl, standin.apiKey) {
        test::runTask(kit.client->initialize());
        const QString email = test::Standin::uniqueEmail("bench");
        test::runTask(kit.client->auth().signInWithOtp(email, std::nullopt, true));
        test::runTask(kit.client->auth().verifyOtp(email, standin.lastCode(email)));
        remote = std::make_shared<SupabaseSyncRemote>(kit.client);
    }
    test::ClientKit kit;
    std::shared_ptr<SupabaseSyncRemote> remote;
};

// Pushes a fresh account's 10,000 rows, written through the table layer as the
// application writes them, then pulls them into a second device.
void PushAndPullTenThousandRows(benchmark::State& state) {
    const std::optional<test::Standin> server = standin();
    if (!server) {
        state.SkipWithError("TANDIQ_STANDIN_DIR names no running stand-in");
        return;
    }
    double pushSeconds = 0;
    double pullSeconds = 0;
    for (auto _ : state) {
        Account account(*server);
        OpenDatabase source(true);
        OpenDatabase target(true);
        // 9,999 lines and their session: 10,000 changes.
        typedInsertSeconds(*source.db);
        test::runTask(
            source.db->customStatement("DELETE FROM transcript_segments WHERE id = (SELECT max(id) "
                                       "FROM transcript_segments)"));
        test::runTask(source.db->customStatement("DELETE FROM sync_outbox WHERE deleted = 1"));
        SyncEngine pushing(source.db, account.remote, [] { return true; });
        SyncEngine pulling(target.db, account.remote, [] { return true; });
        QElapsedTimer timer;
        timer.start();
        test::runTask(pushing.push(), 120s);
        pushSeconds += timer.nsecsElapsed() / 1e9;
        timer.restart();
        test::runTask(pulling.pull(), 120s);
        pullSeconds += timer.nsecsElapsed() / 1e9;
        const auto pulled =
            test::runTask(target.db->customSelect("SELECT count(*) FROM transcript_segments"));
        if (pulled.front().at(0).toInt64() != kRows - 1) {
            state.SkipWithError("the pull did not bring every row");
        }
    }
    const double rows = static_cast<double>(kRows) * state.iterations();
    state.counters["push rows/s"] = rows / pushSeconds;
    state.counters["pull rows/s"] = rows / pullSeconds;
}

BENCHMARK(TableLayerInsertsWithAndWithoutTriggers)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(SqliteAloneInsertsWithAndWithoutTriggers)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(InsertsWithAndWithoutTriggers)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(PushBatchesReadAndRemovedOnTheWorker)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(PulledChangesAppliedOnTheWorker)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(PushAndPullTenThousandRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return tandiq::bench::runBenchmarks(argc, argv);
}

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <string>

#include "backend_test_kit.h"
#include "core/async/detach.h"
#include "core/sync/supabase_sync_remote.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_service.h"
#include "core/sync/sync_tables.h"
#include "support/event_loop_helpers.h"
#include "support/loopback_http_server.h"
#include "support/run_task.h"
#include "sync_fixture.h"

namespace tandiq::test {
namespace {

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using Request = LoopbackHttpServer::Request;
using Reply = LoopbackHttpServer::Reply;

const char* const kRowsPath = "/rest/v1/sync_rows";
const char* const kPushPath = "/rest/v1/rpc/sync_push";
const char* const kStamp = "2025-03-01T09:15:02.417Z";

// The cursor a pull asks after.
qint64 askedAfter(const Request& request) {
    static const QRegularExpression after(QStringLiteral("[?&]seq=gt\\.(\\d+)"));
    return after.match(QString::fromLatin1(request.target)).captured(1).toLongLong();
}

// The real remote over HTTP, with an account as far as the service can tell:
// the loopback server asks for no session.
class AccountRemote final : public SyncRemote {
public:
    explicit AccountRemote(std::shared_ptr<SyncRemote> inner) : inner_(std::move(inner)) {}
    std::optional<QString> account() const override { return QStringLiteral("account-1"); }
    QCoro::Task<> push(std::vector<RemoteRow> rows) override {
        return inner_->push(std::move(rows));
    }
    QCoro::Task<PulledPage> pull(qint64 after, int limit) override {
        return inner_->pull(after, limit);
    }

private:
    std::shared_ptr<SyncRemote> inner_;
};

// The sync engine and service over the real HTTP client and remote, against a
// loopback server that answers as each test says.
class SyncOverHttpTest : public SyncDatabaseTest {
protected:
    void SetUp() override {
        SyncDatabaseTest::SetUp();
        runTask(kit.client->initialize());
        server.answerWith([this](const Request& request) { return answer(request); });
    }
    void TearDown() override {
        if (service) {
            auto stopped = std::make_shared<bool>(false);
            detach([](std::shared_ptr<SyncService> running,
                      std::shared_ptr<bool> done) -> QCoro::Task<> {
                co_await running->stop();
                *done = true;
            }(service, stopped));
            clock->advance(SyncService::kStopWait);
            ASSERT_TRUE(waitUntil([&] { return *stopped; }));
        }
        SyncDatabaseTest::TearDown();
    }

    // The pages of sync_rows come from `rowsAfter`; pushes are accepted.
    Reply answer(const Request& request) {
        if (request.target.startsWith(kRowsPath)) {
            return rowsAfter(askedAfter(request));
        }
        return Reply{204, "", std::nullopt};
    }
    // Serves `items` (JSON texts) by their place in the list, as if each had
    // the sequence number of its place counted from 1.
    void serveItems(std::vector<std::string> items) {
        rowsAfter = [items](qint64 after) {
            std::string page = "[";
            for (std::size_t i = static_cast<std::size_t>(after); i < items.size(); ++i) {
                page += (page.size() > 1 ? "," : "") + items[i];
            }
            return Reply{200, QByteArray::fromStdString(page + "]"), std::nullopt};
        };
    }

    qint64 cursor() { return integer("SELECT cursor FROM sync_state"); }
    // `expression` over the row of `tbl` whose key is `key`, as text.
    std::string ofRow(const std::string& expression, const char* tbl, const char* key) {
        const QString table = QString::fromUtf8(tbl);
        return text(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                        .arg(QString::fromStdString(expression), table, syncTable(table)->key),
                    {QString::fromUtf8(key)})
            .toStdString();
    }
    bool pull() {
        SyncEngine engine(
            db, remote, [] { return true; }, {},
            [this](const QString& line) { log.push_back(line.toStdString()); });
        return runTask(engine.pull());
    }
    void startService() {
        service =
            SyncService::create(db, std::make_shared<AccountRemote>(remote), clock,
                                std::make_shared<FakeSleeper>(clock), nullptr,
                                [this](const QString& line) { log.push_back(line.toStdString()); });
        runTask(service->start(0ms));
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    LoopbackHttpServer server;
    ClientKit kit{server.url(), "sb_publishable_test_key", {}, clock};
    std::shared_ptr<SyncRemote> remote = std::make_shared<SupabaseSyncRemote>(kit.client);
    std::function<Reply(qint64)> rowsAfter = [](qint64) { return Reply{}; };
    std::shared_ptr<SyncService> service;
    // The sync's debug log lines.
    std::vector<std::string> log;
};

// A well-formed change of the row of `tbl` whose key is `key`.
std::string changeItem(qint64 seq, const std::string& tbl, const std::string& key,
                       ordered_json data) {
    const ordered_json item = {
        {"tbl", tbl},       {"uid", key},           {"data", std::move(data)},
        {"deleted", false}, {"updated_at", kStamp}, {"seq", seq}};
    return item.dump();
}

std::string documentChange(qint64 seq, const std::string& kind, const std::string& content) {
    return changeItem(seq, "context_documents", kind,
                      {{"name", "n"}, {"content", content}, {"updated_at", 1}});
}

std::string notesChange(qint64 seq, const std::string& content) {
    return documentChange(seq, "notes", content);
}

// The data of a weak point and of an interview session, each with the
// columns a new row needs.
ordered_json weakPointData() {
    return {{"skill", "sql"}, {"description", "joins"}, {"normalized", "joins"}, {"created_at", 1}};
}
ordered_json sessionData() {
    return {{"started_at", 1700000000}};
}

// `data` with `column` set to `value`, in its place when `data` has it.
ordered_json with(ordered_json data, const char* column, ordered_json value) {
    data[column] = std::move(value);
    return data;
}

// An item that is not a well-formed change is skipped with a log line naming
// its table, its key and what is wrong; the rest of the page applies.
TEST_F(SyncOverHttpTest, MalformedItemsAreSkippedAndLoggedNeverApplied) {
    struct Case {
        // The item, with @ standing for its sequence number.
        std::string item;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {R"({"seq":@,"tbl":"weak_points","uid":"wp-1"})",
         "weak_points wp-1: deleted is missing, updated_at is missing"},
        {R"({"seq":@,"tbl":7,"uid":"wp-1","data":null,"deleted":true,"updated_at":"2025-03-01T09:15:02Z"})",
         "7 wp-1: tbl is not text"},
        {R"({"seq":@,"tbl":"weak_points","uid":"wp-1","data":"str","deleted":false,"updated_at":"2025-03-01T09:15:02Z"})",
         "weak_points wp-1: data is not an object or null"},
        {R"({"seq":@,"tbl":"weak_points","uid":"wp-1","data":null,"deleted":"yes","updated_at":"2025-03-01T09:15:02Z"})",
         "weak_points wp-1: deleted is not true or false"},
        {R"({"seq":@,"tbl":"weak_points","uid":"wp-1","data":null,"deleted":false,"updated_at":"yesterday"})",
         "weak_points wp-1: updated_at is not a date-time with a time zone"},
        {R"({"seq":@,"tbl":"weak_points","uid":42,"data":null,"deleted":true,"updated_at":"2025-03-01T09:15:02Z"})",
         "weak_points 42: uid is not text"},
        {R"({"seq":"@","tbl":"weak_points","uid":"wp-1","data":null,"deleted":true,"updated_at":"2025-03-01T09:15:02Z"})",
         "weak_points wp-1: seq is not an integer"},
    };
    std::vector<std::string> items;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& each = cases[i];
        std::string item = each.item;
        const auto seq = static_cast<qint64>(items.size()) + 1;
        item.replace(item.find('@'), 1, std::to_string(seq));
        items.push_back(item);
        items.push_back(notesChange(seq + 1, "after case " + std::to_string(i)));
        serveItems(items);
        exec(
            "INSERT OR IGNORE INTO weak_points (skill, description, normalized, created_at, uid) "
            "VALUES ('sql', 'joins', 'joins', 1, 'wp-1')");
        exec("DELETE FROM sync_outbox");
        log.clear();

        EXPECT_TRUE(pull()) << each.logged;
        EXPECT_EQ(integer("SELECT count(*) FROM weak_points WHERE uid = 'wp-1' AND skill = 'sql'"),
                  1)
            << each.logged;
        EXPECT_EQ(log, std::vector<std::string>{std::string("Sync skipped a malformed change of ") +
                                                each.logged});
        // The good change after it applies, and the cursor goes past both.
        EXPECT_EQ(text("SELECT content FROM context_documents WHERE kind = 'notes'").toStdString(),
                  "after case " + std::to_string(i))
            << each.logged;
        EXPECT_EQ(cursor(), seq + 1) << each.logged;
        EXPECT_EQ(count("sync_orphans"), 0) << each.logged;
        EXPECT_EQ(count("sync_outbox"), 0) << each.logged;
    }
}

// A change with a value that does not fit its local column is skipped with a
// log line naming every such value: never stored, nor kept to be tried again.
// The well-formed change after it in the same page applies.
TEST_F(SyncOverHttpTest, ChangesWithValuesOfTheWrongTypeAreSkippedAndLoggedNeverStored) {
    struct Case {
        const char* tbl;
        const char* key;
        ordered_json data;
        // What the log line says after the table and the key.
        const char* faults;
    };
    const ordered_json notes = {
        {"name", "notes"}, {"content", "Remember Kafka"}, {"updated_at", 1}};
    const ordered_json weakPoint = weakPointData();
    const ordered_json session = sessionData();
    const std::vector<Case> cases = {
        {"context_documents", "notes", with(notes, "updated_at", "yesterday"),
         "updated_at is not a date-time in whole seconds"},
        {"weak_points", "wp-1", with(weakPoint, "times_seen", "many"),
         "times_seen is not an integer"},
        {"weak_points", "wp-1", with(weakPoint, "times_seen", 1.5), "times_seen is not an integer"},
        {"interview_sessions", "s-1", with(session, "coach_score", "high"),
         "coach_score is not a number"},
        {"context_documents", "notes", with(notes, "content", 42), "content is not text"},
        {"weak_points", "wp-1", with(weakPoint, "description", nullptr), "description is not text"},
        {"interview_sessions", "s-1", with(session, "started_at", nullptr),
         "started_at is not a date-time in whole seconds"},
        {"weak_points", "wp-1", with(weakPoint, "open", 2), "open is not true, false, 0 or 1"},
        {"interview_sessions", "s-1", with(session, "use_voice_profile", "yes"),
         "use_voice_profile is not true, false, 0 or 1"},
        {"context_documents", "notes", with(notes, "content", {{"text", "x"}}),
         "content is not text"},
        {"weak_points", "wp-1", with(weakPoint, "times_seen", ordered_json::array({1})),
         "times_seen is not an integer"},
        {"transcript_segments",
         "seg-1",
         {{"session_id", {{"uid", "s-1"}}}, {"content", "Q?"}, {"at", 1}},
         "session_id is not a uid"},
        {"weak_points", "wp-1", with(with(weakPoint, "times_seen", "many"), "created_at", "today"),
         "created_at is not a date-time in whole seconds, times_seen is not an integer"},
    };
    std::vector<std::string> items;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& each = cases[i];
        const std::string line = std::string(each.tbl) + " " + each.key + ": " + each.faults;
        const auto seq = static_cast<qint64>(items.size()) + 1;
        items.push_back(changeItem(seq, each.tbl, each.key, each.data));
        items.push_back(documentChange(seq + 1, "resume", "after case " + std::to_string(i)));
        serveItems(items);
        log.clear();

        EXPECT_TRUE(pull()) << line;
        EXPECT_EQ(log, std::vector<std::string>{"Sync skipped a malformed change of " + line});
        EXPECT_EQ(ofRow("count(*)", each.tbl, each.key), "0") << line;
        EXPECT_EQ(text("SELECT content FROM context_documents WHERE kind = 'resume'").toStdString(),
                  "after case " + std::to_string(i))
            << line;
        EXPECT_EQ(cursor(), seq + 1) << line;
        EXPECT_EQ(count("sync_orphans"), 0) << line;
    }
}

// A value in a form its column takes besides its own (an integer for a real,
// true or false for a boolean, a number without a fraction for an integer)
// is stored as the table layer stores it.
TEST_F(SyncOverHttpTest, ValuesInEveryFormTheirColumnTakesAreStored) {
    struct Case {
        const char* tbl;
        const char* key;
        ordered_json data;
        const char* column;
        // The stored value as SQLite quotes it.
        const char* stored;
    };
    const ordered_json weakPoint = weakPointData();
    const ordered_json session = sessionData();
    const std::vector<Case> cases = {
        {"interview_sessions", "s-1", with(session, "coach_score", 7), "coach_score", "7.0"},
        {"interview_sessions", "s-2", with(session, "coach_score", 7.25), "coach_score", "7.25"},
        {"interview_sessions", "s-3", with(session, "use_voice_profile", 0), "use_voice_profile",
         "0"},
        {"interview_sessions", "s-4", with(session, "use_voice_profile", 1), "use_voice_profile",
         "1"},
        {"interview_sessions", "s-5", with(session, "use_voice_profile", true), "use_voice_profile",
         "1"},
        {"weak_points", "wp-1", with(weakPoint, "open", false), "open", "0"},
        {"weak_points", "wp-2", with(weakPoint, "times_seen", 3.0), "times_seen", "3"},
        {"interview_sessions", "s-6", with(session, "ended_at", nullptr), "ended_at", "NULL"},
        {"interview_sessions", "s-7", with(session, "summary", nullptr), "summary", "NULL"},
        {"interview_sessions", "s-8", {{"started_at", 1700000000.0}}, "started_at", "1700000000"},
    };
    std::vector<std::string> items;
    for (const Case& each : cases) {
        items.push_back(
            changeItem(static_cast<qint64>(items.size()) + 1, each.tbl, each.key, each.data));
    }
    serveItems(items);

    EXPECT_TRUE(pull());
    EXPECT_EQ(log, std::vector<std::string>{});
    EXPECT_EQ(count("sync_orphans"), 0);
    for (const Case& each : cases) {
        EXPECT_EQ(ofRow("quote(" + std::string(each.column) + ")", each.tbl, each.key), each.stored)
            << each.tbl << " " << each.key;
    }
}

TEST_F(SyncOverHttpTest, AWellFormedChangeWithoutDataIsADeletion) {
    exec(
        "INSERT INTO weak_points (skill, description, normalized, created_at, uid) VALUES "
        "('sql', 'joins', 'joins', 1, 'wp-1')");
    exec("DELETE FROM sync_outbox");
    serveItems({R"({"seq":1,"tbl":"weak_points","uid":"wp-1","data":null,"deleted":false,)"
                R"("updated_at":"2025-03-01T09:15:02Z"})"});
    EXPECT_TRUE(pull());
    EXPECT_EQ(count("weak_points"), 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(cursor(), 1);
}

// Pulled rows are held to the size limit of pushed rows: one at the limit is
// taken, one a byte over it is skipped with a log line.
TEST_F(SyncOverHttpTest, PulledRowsOverThePushLimitAreSkippedAndLogged) {
    exec("INSERT INTO context_documents VALUES ('notes', 'n', 'local', 1)");
    exec("DELETE FROM sync_outbox");
    const auto sized = [](qint64 bytes) {
        ordered_json data = {{"name", "n"}, {"content", ""}, {"updated_at", 1}};
        const auto padding = static_cast<std::size_t>(bytes) - data.dump().size();
        data["content"] = std::string(padding, 'x');
        return data;
    };
    const ordered_json atLimit = sized(SyncEngine::kMaxRowBytes);
    const ordered_json overLimit = sized(SyncEngine::kMaxRowBytes + 1);
    ASSERT_EQ(static_cast<qint64>(overLimit.dump().size()), SyncEngine::kMaxRowBytes + 1);
    const auto item = [](const char* kind, const ordered_json& data, qint64 seq) {
        return ordered_json{{"tbl", "context_documents"}, {"uid", kind},          {"data", data},
                            {"deleted", false},           {"updated_at", kStamp}, {"seq", seq}}
            .dump();
    };
    serveItems({item("resume", atLimit, 1), item("notes", overLimit, 2)});

    EXPECT_TRUE(pull());
    EXPECT_EQ(text("SELECT content FROM context_documents WHERE kind = 'notes'").toStdString(),
              "local");
    EXPECT_EQ(integer("SELECT length(content) FROM context_documents WHERE kind = 'resume'"),
              static_cast<qint64>(atLimit["content"].get<std::string>().size()));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Sync skipped an oversized change of context_documents notes: " +
                          std::to_string(SyncEngine::kMaxRowBytes + 1) + " bytes of data");
    EXPECT_EQ(cursor(), 2);
    EXPECT_EQ(count("sync_orphans"), 0);
}

// A backend that answers every pull with the same full page whatever the
// cursor: the cycle ends with one logged error after the second page, local
// changes still go out, and the next cycle tries again.
TEST_F(SyncOverHttpTest, APageThatDoesNotLeadPastTheCursorEndsTheCycle) {
    std::string page = "[";
    for (int seq = 1; seq <= SyncEngine::kPullPage; ++seq) {
        page += (seq > 1 ? "," : "") + notesChange(seq, "page");
    }
    page += "]";
    // Bounded, so that a client that keeps asking stops at last.
    constexpr std::size_t kSamePages = 20;
    rowsAfter = [this, body = QByteArray::fromStdString(page)](qint64) {
        return Reply{200, server.count(kRowsPath) <= kSamePages ? body : "[]", std::nullopt};
    };
    exec("INSERT INTO context_documents VALUES ('resume', 'cv', 'local', 1)");

    startService();
    ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));
    EXPECT_EQ(server.count(kRowsPath), 2u);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Sync failed, retrying later: The backend's changes after sequence number " +
                          std::to_string(SyncEngine::kPullPage) + " do not lead past it");
    ASSERT_EQ(server.count(kPushPath), 1u);
    EXPECT_TRUE(server.requests().back().body.contains(R"("uid":"resume")"));
    EXPECT_EQ(count("sync_outbox"), 0);
    EXPECT_EQ(count("context_documents"), 1);
    EXPECT_EQ(cursor(), 0);

    clock->advance(SyncService::kPeriod);
    ASSERT_TRUE(waitUntil([&] { return server.count(kRowsPath) == 4; }));
    ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));
    EXPECT_EQ(log.size(), 2u);
}

// A reply that trickles in a byte at a time ends at the request's deadline;
// the next cycle runs as usual once the backend answers again.
TEST_F(SyncOverHttpTest, ATricklingReplyEndsAtItsDeadlineAndTheNextCycleRuns) {
    auto healthy = std::make_shared<bool>(false);
    rowsAfter = [healthy](qint64) {
        return *healthy ? Reply{} : Reply{200, QByteArray(100000, ' '), 10ms};
    };
    // A deadline the test can wait for, still ample for a sound reply on loopback.
    ClientKit hurried(server.url(), "sb_publishable_test_key", {}, clock, {}, 1s);
    runTask(hurried.client->initialize());
    remote = std::make_shared<SupabaseSyncRemote>(hurried.client);
    startService();
    ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Sync failed, retrying later: The request timed out");

    *healthy = true;
    clock->advance(SyncService::kPeriod);
    ASSERT_TRUE(waitUntil([&] { return server.count(kRowsPath) == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));
    EXPECT_EQ(log.size(), 1u);
}

// A redirect to another server is not followed: the key, the token and the
// pushed rows go nowhere else, the rows stay queued and the failure is logged
// once a cycle.
TEST_F(SyncOverHttpTest, ARedirectToAnotherServerFailsTheCycleAndKeepsTheRowsQueued) {
    LoopbackHttpServer stranger(QHostAddress(QStringLiteral("127.0.0.2")));
    startService();
    ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));
    // The pulls and the pushes redirected, then the pushes alone.
    for (const char* redirected : {"/rest/v1/", kPushPath}) {
        server.answerWith([this, &stranger, redirected](const Request& request) {
            if (request.target.startsWith(redirected)) {
                return Reply::redirectTo(stranger.url().toUtf8() + "/steal");
            }
            return answer(request);
        });
        exec("DELETE FROM context_documents");
        exec("DELETE FROM sync_outbox");
        exec("INSERT INTO context_documents VALUES ('notes', 'n', 'private notes', 1)");
        const std::size_t pushes = server.count(kPushPath);
        log.clear();

        runTask(service->syncNow());
        EXPECT_EQ(server.count(kPushPath), pushes + 1) << redirected;
        EXPECT_TRUE(stranger.requests().empty()) << redirected;
        EXPECT_EQ(count("sync_outbox"), 1) << redirected;
        EXPECT_EQ(log, std::vector<std::string>{"Sync failed, retrying later: The server "
                                                "redirected the request to another server"})
            << redirected;
    }
}

// A page cut short by a dropped connection is a failed pull, however whole
// the part that came looks: nothing of it applies and the failure is logged.
TEST_F(SyncOverHttpTest, APageCutShortFailsTheCycleAndNothingOfItApplies) {
    const QByteArray page = QByteArray::fromStdString("[" + notesChange(1, "remote") + "]\n");
    struct Case {
        QByteArray body;
        qsizetype cutAfter;
    };
    const std::vector<Case> cases = {
        {"[]\n", 2},
        {page, page.size() / 2},
        {page, page.size() - 1},
    };
    startService();
    ASSERT_TRUE(waitUntil([&] { return !service->hasRunInFlight(); }));
    for (const Case& c : cases) {
        rowsAfter = [c](qint64) { return Reply::cutShort(200, c.body, c.cutAfter); };
        log.clear();
        runTask(service->syncNow());
        const std::string shown = c.body.left(c.cutAfter).toStdString();
        EXPECT_EQ(log, std::vector<std::string>{"Sync failed, retrying later: Connection closed"})
            << shown;
        EXPECT_EQ(count("context_documents"), 0) << shown;
        EXPECT_EQ(cursor(), 0) << shown;
    }
}

}  // namespace
}  // namespace tandiq::test

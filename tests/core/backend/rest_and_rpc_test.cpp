#include <gtest/gtest.h>

#include "backend_test_kit.h"
#include "core/backend/backend_exceptions.h"
#include "support/loopback_http_server.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using test::LoopbackHttpServer;
using test::runTask;

class RestAndRpcTest : public ::testing::Test {
protected:
    void SetUp() override { runTask(kit.client->initialize()); }

    void answer(int status, QByteArray body) {
        server.answerWith([status, body](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::Reply{status, body, std::nullopt};
        });
    }
    const LoopbackHttpServer::Request& lastRequest() const { return server.requests().back(); }

    LoopbackHttpServer server;
    test::ClientKit kit{server.url(), "sb_publishable_test_key"};
};

TEST_F(RestAndRpcTest, ASelectSendsColumnsFilterOrderAndLimitWithTheKey) {
    const QByteArray reply = R"([{"seq":6,"tbl":"qa_pairs"}])";
    answer(200, reply);
    const ordered_json rows = runTask(kit.client->select("sync_rows", {"seq", "tbl", "data"})
                                          .greaterThan("seq", "5")
                                          .orderAscending("seq")
                                          .limit(500)
                                          .execute());
    EXPECT_EQ(rows, ordered_json::parse(reply.toStdString()));
    EXPECT_TRUE(lastRequest().head.startsWith(
        "GET /rest/v1/sync_rows?select=seq,tbl,data&seq=gt.5&order=seq.asc.nullslast"
        "&limit=500 HTTP/1.1\r\n"));
    EXPECT_TRUE(lastRequest().head.contains("apikey: sb_publishable_test_key"));
    // Nobody signed in: the key stands in as the bearer.
    EXPECT_TRUE(lastRequest().head.contains("Authorization: Bearer sb_publishable_test_key"));
}

TEST_F(RestAndRpcTest, FilterValuesArePercentEncodedSoTheyCannotChangeTheQuery) {
    RestSelect select = kit.client->select("t", {"a"}).greaterThan("a", "1&limit=9 +x#");
    EXPECT_EQ(select.pathAndQuery(), "/rest/v1/t?select=a&a=gt.1%26limit%3D9%20%2Bx%23");
}

TEST_F(RestAndRpcTest, NamesThatAreNotPlainIdentifiersAreRefused) {
    EXPECT_THROW(kit.client->select("t?x=1", {"a"}), std::invalid_argument);
    EXPECT_THROW(kit.client->select("t", {"a,b"}), std::invalid_argument);
    EXPECT_THROW(kit.client->select("t", {"a"}).orderAscending("a.desc"), std::invalid_argument);
    EXPECT_THROW(runTask(kit.client->rpc("../auth/v1/logout", ordered_json::object())),
                 std::invalid_argument);
    EXPECT_THROW(runTask(kit.client->rpc("f", ordered_json::array())), std::invalid_argument);
}

TEST_F(RestAndRpcTest, AnRpcPostsItsArgumentObjectInOrderAndReturnsTheAnswer) {
    answer(200, R"({"accepted":2})");
    ordered_json arguments = ordered_json::object();
    arguments["rows"] = ordered_json::array({{{"tbl", "qa_pairs"}, {"at", 7.0}}});
    arguments["device"] = "d1";
    const ordered_json answer = runTask(kit.client->rpc("sync_push", arguments));
    EXPECT_EQ(answer["accepted"], 2);
    EXPECT_TRUE(lastRequest().head.startsWith("POST /rest/v1/rpc/sync_push HTTP/1.1\r\n"));
    EXPECT_EQ(lastRequest().body, R"({"rows":[{"tbl":"qa_pairs","at":7.0}],"device":"d1"})");
}

TEST_F(RestAndRpcTest, AnErrorReplyBecomesAPostgrestExceptionWithItsFields) {
    answer(400, R"({"code":"P0001","details":"d","hint":null,"message":"bad row"})");
    try {
        runTask(kit.client->rpc("sync_push", ordered_json::object()));
        FAIL() << "expected a PostgrestException";
    } catch (const PostgrestException& error) {
        EXPECT_EQ(error.status(), 400);
        EXPECT_EQ(error.message(), "bad row");
        EXPECT_EQ(error.code(), "P0001");
        EXPECT_EQ(error.details(), "d");
        EXPECT_EQ(error.hint(), "");
    }
}

TEST_F(RestAndRpcTest, AFunctionWithoutAnswerGivesNull) {
    answer(204, "");
    EXPECT_TRUE(runTask(kit.client->rpc("noop", ordered_json::object())).is_null());
}

// A reply that keeps coming a byte at a time is never idle long enough for the
// transfer time-out: the request's deadline ends it.
TEST_F(RestAndRpcTest, AReplyThatTricklesInEndsAtTheRequestDeadline) {
    server.answerWith([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Reply{200, QByteArray(100000, ' '), 10ms};
    });
    test::ClientKit hurried(server.url(), "sb_publishable_test_key", {}, {}, {}, 300ms);
    runTask(hurried.client->initialize());
    try {
        runTask(hurried.client->select("sync_rows", {"seq"}).execute(), 20s);
        FAIL() << "expected a SocketException";
    } catch (const SocketException& error) {
        EXPECT_EQ(error.message(), "The request timed out");
    }
}

// A connection dropped before the announced length of the body came leaves
// part of it: the request fails, whatever the part looks like.
TEST_F(RestAndRpcTest, AReplyCutShortIsAFailedRequest) {
    struct Case {
        int status;
        QByteArray body;
        qsizetype cutAfter;
    };
    const QByteArray page = R"([{"seq":6,"tbl":"qa_pairs"}])";
    const QByteArray refusal = R"({"code":"P0001","message":"bad row"})";
    const std::vector<Case> cases = {
        {200, page, 0},
        {200, page, page.size() / 2},
        {200, page, page.size() - 1},
        {400, refusal, refusal.size() / 2},
    };
    for (const Case& c : cases) {
        server.answerWith([c](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::Reply::cutShort(c.status, c.body, c.cutAfter);
        });
        const QString shown = QStringLiteral("%1 cut after %2").arg(c.status).arg(c.cutAfter);
        EXPECT_THROW(runTask(kit.client->select("sync_rows", {"seq"}).execute()), SocketException)
            << shown.toStdString();
    }
}

// A redirect to another origin is not followed: the key and the bearer go
// nowhere else, and the request fails.
TEST_F(RestAndRpcTest, ARedirectToAnotherOriginFailsTheRequest) {
    LoopbackHttpServer otherHost(QHostAddress(QStringLiteral("127.0.0.2")));
    LoopbackHttpServer otherPort;
    for (LoopbackHttpServer* other : {&otherHost, &otherPort}) {
        const QByteArray location = other->url().toUtf8() + "/steal";
        server.answerWith([location](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::Reply::redirectTo(location);
        });
        try {
            runTask(kit.client->select("sync_rows", {"seq"}).execute());
            ADD_FAILURE() << location.toStdString() << ": expected a SocketException";
        } catch (const SocketException& error) {
            EXPECT_EQ(error.message(), "The server redirected the request to another server");
        }
        EXPECT_TRUE(other->requests().empty()) << location.toStdString();
    }
}

TEST_F(RestAndRpcTest, ARedirectToTheSameOriginIsFollowed) {
    const QByteArray moved = R"([{"seq":7}])";
    server.answerWith([moved](const LoopbackHttpServer::Request& request) {
        if (request.target.startsWith("/rest/v1/moved")) {
            return LoopbackHttpServer::Reply{200, moved};
        }
        return LoopbackHttpServer::Reply::redirectTo("/rest/v1/moved");
    });
    EXPECT_EQ(runTask(kit.client->select("sync_rows", {"seq"}).execute()),
              ordered_json::parse(moved.toStdString()));
    EXPECT_EQ(server.count("/rest/v1/moved"), 1u);
}

}  // namespace
}  // namespace tandiq

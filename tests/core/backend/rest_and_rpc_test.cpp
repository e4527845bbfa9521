#include <gtest/gtest.h>
#include <QTcpServer>
#include <QTcpSocket>

#include "backend_test_kit.h"
#include "core/backend/backend_exceptions.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using nlohmann::ordered_json;
using test::runTask;

// A one-request-at-a-time HTTP server on loopback that records each request
// and answers with the reply the test set.
class RecordingServer {
public:
    RecordingServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { onData(socket); });
            }
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    int replyStatus = 200;
    QByteArray replyBody = "[]";
    QByteArray requestLine;
    QByteArray requestHeaders;
    QByteArray requestBody;

private:
    void onData(QTcpSocket* socket) {
        buffer_ += socket->readAll();
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QByteArray head = buffer_.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:")) {
                length = line.mid(15).trimmed().toLongLong();
            }
        }
        if (buffer_.size() < end + 4 + length) {
            return;
        }
        requestLine = head.left(head.indexOf("\r\n"));
        requestHeaders = head;
        requestBody = buffer_.mid(end + 4, length);
        buffer_.clear();
        socket->write("HTTP/1.1 " + QByteArray::number(replyStatus) +
                      " X\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(replyBody.size()) + "\r\n\r\n" + replyBody);
    }

    QTcpServer server_;
    QByteArray buffer_;
};

class RestAndRpcTest : public ::testing::Test {
protected:
    void SetUp() override { runTask(kit.client->initialize()); }

    RecordingServer server;
    test::ClientKit kit{server.url(), "sb_publishable_test_key"};
};

TEST_F(RestAndRpcTest, ASelectSendsColumnsFilterOrderAndLimitWithTheKey) {
    server.replyBody = R"([{"seq":6,"tbl":"qa_pairs"}])";
    const ordered_json rows = runTask(kit.client->select("sync_rows", {"seq", "tbl", "data"})
                                          .greaterThan("seq", "5")
                                          .orderAscending("seq")
                                          .limit(500)
                                          .execute());
    EXPECT_EQ(rows, ordered_json::parse(server.replyBody.toStdString()));
    EXPECT_EQ(server.requestLine,
              "GET /rest/v1/sync_rows?select=seq,tbl,data&seq=gt.5&order=seq.asc.nullslast"
              "&limit=500 HTTP/1.1");
    EXPECT_TRUE(server.requestHeaders.contains("apikey: sb_publishable_test_key"));
    // Nobody signed in: the key stands in as the bearer.
    EXPECT_TRUE(server.requestHeaders.contains("Authorization: Bearer sb_publishable_test_key"));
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
    server.replyBody = R"({"accepted":2})";
    ordered_json arguments = ordered_json::object();
    arguments["rows"] = ordered_json::array({{{"tbl", "qa_pairs"}, {"at", 7.0}}});
    arguments["device"] = "d1";
    const ordered_json answer = runTask(kit.client->rpc("sync_push", arguments));
    EXPECT_EQ(answer["accepted"], 2);
    EXPECT_EQ(server.requestLine, "POST /rest/v1/rpc/sync_push HTTP/1.1");
    EXPECT_EQ(server.requestBody, R"({"rows":[{"tbl":"qa_pairs","at":7.0}],"device":"d1"})");
}

TEST_F(RestAndRpcTest, AnErrorReplyBecomesAPostgrestExceptionWithItsFields) {
    server.replyStatus = 400;
    server.replyBody = R"({"code":"P0001","details":"d","hint":null,"message":"bad row"})";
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
    server.replyStatus = 204;
    server.replyBody = "";
    EXPECT_TRUE(runTask(kit.client->rpc("noop", ordered_json::object())).is_null());
}

}  // namespace
}  // namespace tandiq

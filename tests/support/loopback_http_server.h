#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QTcpSocket;

namespace tandiq::test {

// An HTTP/1.1 server on loopback that records every request and answers each
// as the test says, also as a sound server would not: with a body that
// trickles in one byte at a time, or one cut short by a closed connection.
class LoopbackHttpServer {
public:
    struct Request {
        QByteArray method;
        // The path and query as sent.
        QByteArray target;
        // The request line and the headers.
        QByteArray head;
        QByteArray body;
    };
    struct Reply {
        Reply() = default;
        Reply(int status, QByteArray body,
              std::optional<std::chrono::milliseconds> trickle = std::nullopt);
        // A 307 to `location`.
        static Reply redirectTo(QByteArray location);
        // The head announces all of `body`, but only its first `sent` bytes go
        // out before the connection closes.
        static Reply cutShort(int status, QByteArray body, qsizetype sent);

        int status = 200;
        QByteArray body = "[]";
        // Set: the head goes out at once, then the body one byte per interval.
        std::optional<std::chrono::milliseconds> trickle;
        // Set: sent as the Location header.
        QByteArray location;
        // Set: only this many bytes of the body go out.
        std::optional<qsizetype> cutAfter;
    };
    using Answer = std::function<Reply(const Request&)>;

    // Listens on `address`: another loopback address than the default one
    // is another host to a client.
    explicit LoopbackHttpServer(const QHostAddress& address = QHostAddress::LocalHost);
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    QString url() const;
    // How the requests from now on are answered; at first 200 with "[]".
    void answerWith(Answer answer);

    const std::vector<Request>& requests() const { return requests_; }
    // How many requests so far had a target starting with `prefix`.
    std::size_t count(const QByteArray& prefix) const;

private:
    void onData(QTcpSocket* socket);
    void send(QTcpSocket* socket, const Reply& reply);

    Answer answer_;
    std::vector<Request> requests_;
    // What each connection has sent of its next request so far.
    QHash<QTcpSocket*, QByteArray> pending_;
    // Last: its connections, closing as it goes, still reach the members above.
    QTcpServer server_;
};

}  // namespace tandiq::test

/*
 * Collects the bytes of each connection until a whole request is there, records it, and writes
 * back what the test's answer function returns. Data runs from the socket's readyRead signal
 * through onData, which cuts requests out of a buffer kept per connection, to send, which writes
 * the head and then the body whole, cut or trickled. It all hangs on Qt signals, so a test must
 * run the event loop for requests to be served.
 */
#include "support/loopback_http_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace tandiq::test {

LoopbackHttpServer::Reply::Reply(int status, QByteArray body,
                                 std::optional<std::chrono::milliseconds> trickle)
    : status(status), body(std::move(body)), trickle(trickle) {}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::redirectTo(QByteArray location) {
    Reply reply(307, QByteArray());
    reply.location = std::move(location);
    return reply;
}

LoopbackHttpServer::Reply LoopbackHttpServer::Reply::cutShort(int status, QByteArray body,
                                                              qsizetype sent) {
    Reply reply(status, std::move(body));
    reply.cutAfter = sent;
    return reply;
}

LoopbackHttpServer::LoopbackHttpServer(const QHostAddress& address)
    : answer_([](const Request&) { return Reply{}; }) {
    server_.listen(address);
    // One newConnection signal may stand for several waiting connections, hence the loop. With the
    // socket as context object, the handlers go when the socket does.
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { onData(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                pending_.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

QString LoopbackHttpServer::url() const {
    return QStringLiteral("http://%1:%2")
        .arg(server_.serverAddress().toString())
        .arg(server_.serverPort());
}

void LoopbackHttpServer::answerWith(Answer answer) {
    answer_ = std::move(answer);
}

std::size_t LoopbackHttpServer::count(const QByteArray& prefix) const {
    std::size_t found = 0;
    for (const Request& request : requests_) {
        found += request.target.startsWith(prefix) ? 1 : 0;
    }
    return found;
}

void LoopbackHttpServer::onData(QTcpSocket* socket) {
    QByteArray& buffer = pending_[socket];
    buffer += socket->readAll();
    // One read can hold part of a request or several at once: the loop serves each complete one
    // and leaves the rest in the buffer for the next readyRead.
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:")) {
                // Skips the 15 characters of "content-length:"; trimmed() also drops the "\r" that
                // splitting at "\n" leaves. Without this header the length stays 0 and the body is
                // empty.
                length = line.mid(15).trimmed().toLongLong();
            }
        }
        // The 4 is the blank-line separator: with the head ending at 60 and a length of 10, 74
        // bytes must have arrived.
        if (buffer.size() < end + 4 + length) {
            return;
        }
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        Request request{requestLine.value(0), requestLine.value(1), head,
                        buffer.mid(end + 4, length)};
        buffer.remove(0, end + 4 + length);
        requests_.push_back(request);
        send(socket, answer_(request));
    }
}

void LoopbackHttpServer::send(QTcpSocket* socket, const Reply& reply) {
    // Content-Length counts the full body even when cutAfter sends less: cutShort(200, "[1,2]", 2)
    // announces 5 bytes and writes "[1".
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) +
                      " X\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(reply.body.size()) + "\r\n";
    if (!reply.location.isEmpty()) {
        head += "Location: " + reply.location + "\r\n";
    }
    socket->write(head + "\r\n");
    if (reply.cutAfter) {
        socket->write(reply.body.left(*reply.cutAfter));
        socket->disconnectFromHost();
        return;
    }
    if (!reply.trickle) {
        socket->write(reply.body);
        return;
    }
    // As a child of the socket, the timer dies with it, so a client that hangs up ends the
    // trickle.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = reply.body] {
        // For "[]" two ticks write a byte each, and the third finds sent at 2 and stops the timer.
        if (*sent == body.size()) {
            timer->deleteLater();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start(*reply.trickle);
}

}  // namespace tandiq::test

#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace tandiq {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // Longest pause in the transfer before it counts as a lost connection;
    // zero waits for ever (streams that may pause long).
    std::chrono::milliseconds transferTimeout{30000};
    // Longest the whole exchange may take, from sending to the body's end;
    // zero sets no limit. A reply that trickles in a byte at a time never
    // pauses long enough for the transfer time-out.
    std::chrono::milliseconds deadline{0};
    // On: a redirect to the same origin (scheme, host and port) is followed,
    // one to another origin fails the request. Off: a redirect is answered as
    // it is (status and Location), not followed.
    bool followRedirects = true;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;

    // The first header of that name (names compare without case), or empty.
    QByteArray header(const QByteArray& name) const;
};

// A reply whose body is read piece by piece as it arrives (server-sent events).
class HttpBodyStream {
public:
    explicit HttpBodyStream(QNetworkReply* reply);
    ~HttpBodyStream();
    HttpBodyStream(const HttpBodyStream&) = delete;
    HttpBodyStream& operator=(const HttpBodyStream&) = delete;

    int status() const;
    QByteArray header(const QByteArray& name) const;
    // The bytes that arrived since the last read; empty once the body has ended.
    // A connection lost mid-body ends it like a normal end; transportError()
    // then tells the two apart.
    QCoro::Task<QByteArray> read();
    void abort();
    // Once the body has ended: the transport failure that ended it, if any
    // (a dropped connection, a body cut short).
    std::optional<QString> transportError() const;

private:
    QNetworkReply* reply_;
};

// The process's HTTP client over Qt Network. Answers every reply that carries
// an HTTP status, error statuses included; throws SocketException when no
// reply arrived (refused, unreachable, dropped, a redirect not followed) or
// when it failed after its status had come (timed out, cut short).
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    QCoro::Task<HttpResponse> send(HttpRequest request);
    // Completes once the reply's status and headers are in.
    QCoro::Task<std::unique_ptr<HttpBodyStream>> open(HttpRequest request);

private:
    QNetworkReply* start(const HttpRequest& request);
    std::unique_ptr<QNetworkAccessManager> network_;
};

}  // namespace tandiq

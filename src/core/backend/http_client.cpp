#include "core/backend/http_client.h"

#include <QBuffer>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "core/async/shared_completion.h"
#include "core/backend/backend_exceptions.h"

namespace tandiq {
namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const {
        if (reply != nullptr) {
            reply->deleteLater();
        }
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

int statusOf(const QNetworkReply* reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

HttpHeaders headersOf(const QNetworkReply* reply) {
    HttpHeaders headers;
    for (const auto& pair : reply->rawHeaderPairs()) {
        headers.append({pair.first, pair.second});
    }
    return headers;
}

// Whether the reply failed on its way rather than answered: the network
// layer's errors (refused, dropped, cut short, timed out, a redirect to
// another origin refused) and a redirect whose target is unusable. Qt also
// turns error statuses into errors of their own; those are answers.
bool failedInTransport(const QNetworkReply* reply) {
    const QNetworkReply::NetworkError error = reply->error();
    return (error != QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError) ||
           error == QNetworkReply::ProtocolUnknownError;
}

// Whether the body is shorter than the length its head announced. Qt 6.4 at
// times finishes an error reply whose connection dropped mid-body as whole,
// without a transport error. (Qt drops the announced length when it unpacks a
// compressed body.)
bool isCutShort(const QNetworkReply* reply, const QByteArray& body) {
    bool announced = false;
    const qint64 length = reply->rawHeader("Content-Length").toLongLong(&announced);
    return announced && body.size() < length;
}

// Whether Qt goes on from a reply with this status (to the redirect's target,
// or to an error when it refuses to) instead of handing the reply over.
bool isFollowedRedirect(const HttpRequest& request, const QNetworkReply* reply) {
    if (!request.followRedirects) {
        return false;
    }
    switch (statusOf(reply)) {
        case 301:
        case 302:
        case 303:
        case 305:
        case 307:
        case 308:
            return true;
        default:
            return false;
    }
}

// The text of a transport failure. Qt's texts name the host at most, never a
// header or body, so no token can slip into it.
QString transportError(const QNetworkReply* reply) {
    switch (reply->error()) {
        case QNetworkReply::OperationCanceledError:
            return QStringLiteral("The request timed out");
        case QNetworkReply::InsecureRedirectError:
            return QStringLiteral("The server redirected the request to another server");
        default:
            return reply->errorString();
    }
}

}  // namespace

QByteArray HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

HttpBodyStream::HttpBodyStream(QNetworkReply* reply) : reply_(reply) {}

HttpBodyStream::~HttpBodyStream() {
    reply_->abort();
    reply_->deleteLater();
}

int HttpBodyStream::status() const {
    return statusOf(reply_);
}

QByteArray HttpBodyStream::header(const QByteArray& name) const {
    return reply_->rawHeader(name);
}

QCoro::Task<QByteArray> HttpBodyStream::read() {
    QNetworkReply* reply = reply_;
    while (true) {
        if (reply->isFinished() && reply->bytesAvailable() == 0) {
            co_return QByteArray();
        }
        QByteArray bytes = co_await qCoro(reply).readAll();
        if (!bytes.isEmpty()) {
            co_return bytes;
        }
        // A dropped connection can end the reading before the reply has
        // finished: wait for that, so the end comes with its transport error
        // rather than looking like a clean end of the body.
        if (!reply->isFinished()) {
            co_await qCoro(reply, &QNetworkReply::finished);
        }
    }
}

void HttpBodyStream::abort() {
    reply_->abort();
}

std::optional<QString> HttpBodyStream::transportError() const {
    if (!reply_->isFinished() || !failedInTransport(reply_)) {
        return std::nullopt;
    }
    return tandiq::transportError(reply_);
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() = default;

QNetworkReply* HttpClient::start(const HttpRequest& request) {
    // Made for the first request: a signed-out start sends none, and the
    // manager brings in much of Qt Network's code and state.
    if (!network_) {
        network_ = std::make_unique<QNetworkAccessManager>();
    }
    QNetworkRequest wire(request.url);
    for (const auto& [name, value] : request.headers) {
        wire.setRawHeader(name, value);
    }
    wire.setTransferTimeout(static_cast<int>(request.transferTimeout.count()));
    // A redirect elsewhere would carry the key and the token (every header
    // goes along) to a server they are not meant for.
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                      request.followRedirects ? QNetworkRequest::SameOriginRedirectPolicy
                                              : QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = request.body.isEmpty() && request.method == "GET"
                               ? network_->get(wire)
                               : network_->sendCustomRequest(wire, request.method, request.body);
    if (request.deadline > std::chrono::milliseconds::zero()) {
        // Aborting ends the reply as a time-out does; the timer goes with it.
        auto* deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
        deadline->start(request.deadline);
    }
    return reply;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
    ReplyPtr reply(start(request));
    co_await qCoro(reply.get()).waitForFinished();
    HttpResponse response;
    response.status = statusOf(reply.get());
    // A reply that failed after its status came holds only part of its body.
    if (response.status == 0 || failedInTransport(reply.get())) {
        throw SocketException(transportError(reply.get()));
    }
    response.headers = headersOf(reply.get());
    response.body = reply->readAll();
    if (isCutShort(reply.get(), response.body)) {
        // In the words Qt has for the same failure when it notices it.
        throw SocketException(QStringLiteral("Connection closed"));
    }
    co_return response;
}

QCoro::Task<std::unique_ptr<HttpBodyStream>> HttpClient::open(HttpRequest request) {
    QNetworkReply* reply = start(request);
    auto stream = std::make_unique<HttpBodyStream>(reply);
    // Qt announces the head of each redirect before it follows or refuses it:
    // the stream starts at the head of the reply that is handed over.
    const auto headIn = [&request, reply] {
        return reply->isFinished() || (statusOf(reply) != 0 && !isFollowedRedirect(request, reply));
    };
    while (!headIn()) {
        SharedCompletion changed;
        const auto done = [changed]() mutable { changed.complete(); };
        const QMetaObject::Connection metaData =
            QObject::connect(reply, &QNetworkReply::metaDataChanged, done);
        const QMetaObject::Connection finished =
            QObject::connect(reply, &QNetworkReply::finished, done);
        co_await changed.wait();
        QObject::disconnect(metaData);
        QObject::disconnect(finished);
    }
    // Finished on a redirect's head: the redirect was refused or led nowhere.
    if (statusOf(reply) == 0 || isFollowedRedirect(request, reply)) {
        throw SocketException(transportError(reply));
    }
    co_return stream;
}

}  // namespace tandiq

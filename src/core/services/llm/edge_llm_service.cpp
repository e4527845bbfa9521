/*
 * Turns AI requests into authorised JSON calls on one endpoint and hands the reply back as a
 * stream of pieces, as one joined text or as a parsed transcript. A streamed request does nothing
 * until its stream is listened to. Then runStream runs detached, streamInto fetches the headers
 * and opens the reply, and forwardPieces feeds the bytes to an SseReader and passes on what it
 * yields. StreamRun is the state this work shares with the cancel callback. A cancel can arrive
 * while a coroutine is suspended, so the flag is checked again before the run goes on to its next
 * stage.
 */
#include "core/services/llm/edge_llm_service.h"

#include <QScopeGuard>
#include <QStringDecoder>

#include "core/async/detach.h"
#include "core/backend/backend_exceptions.h"
#include "core/error/format_exception.h"
#include "core/services/llm/sse_reader.h"

namespace tandiq {
namespace {

using nlohmann::ordered_json;

QByteArray bodyBytes(const ordered_json& body) {
    return QByteArray::fromStdString(body.dump());
}

// The keys keep this order in the request, because ordered_json dumps members as they were
// inserted.
ordered_json taskBody(const QString& task, const QString& context) {
    return ordered_json{{"task", task.toStdString()}, {"context", context.toStdString()}};
}

// A null value means the header is absent and gives nullopt; a header that is present but empty
// still gives an empty text.
std::optional<QString> headerText(const QByteArray& value) {
    if (value.isNull()) {
        return std::nullopt;
    }
    return QString::fromLatin1(value);
}

// The body of a plain reply as text: in the charset its Content-Type names,
// UTF-8 for JSON without one, otherwise ISO-8859-1.
QString replyText(const HttpResponse& response) {
    // Lower case makes the parameter name and the charset comparable without regard to how the
    // server wrote them.
    const QByteArray contentType = response.header("Content-Type").toLower();
    QByteArray charset;
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.startsWith("charset=")) {
            // Skips the 8 characters of "charset=". With `application/json; charset="utf-8"` this
            // leaves the quoted name, and the quotes are stripped below, giving utf-8.
            charset = trimmed.mid(8).trimmed();
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"')) {
                charset = charset.mid(1, charset.size() - 2);
            }
        }
    }
    if (charset.isEmpty() && contentType.split(';').first().trimmed() == "application/json") {
        charset = "utf-8";
    }
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        // A charset name the decoder does not know is no error: the text falls through to Latin-1,
        // which can decode any byte.
        if (decoder.isValid()) {
            return decoder.decode(response.body);
        }
    }
    return QString::fromLatin1(response.body);
}

LlmException refusal(int status, const QByteArray& body, const QByteArray& retryAfter) {
    return LlmException::fromReply(status, QString::fromUtf8(body), headerText(retryAfter));
}

}  // namespace

// The state of one streamed request, shared by the coroutine that reads the reply and the callback
// that cancels it. The coroutine sets `body` and clears it again; the callback sets `cancelled`
// and may abort through `body`, so the pointer must never outlive the reply it points to.
struct EdgeLlmService::StreamRun {
    StreamController<QString> controller;
    bool cancelled = false;
    HttpBodyStream* body = nullptr;  // while the reply is open
};

EdgeLlmService::EdgeLlmService(const AppConfig& config, std::shared_ptr<BackendClient> backend,
                               std::shared_ptr<HttpClient> http)
    : endpoint_(config.baseUrl + QStringLiteral("/functions/v1/ai-answer")),
      apiKey_(config.apiKey),
      backend_(std::move(backend)),
      http_(std::move(http)) {}

QCoro::Task<HttpHeaders> EdgeLlmService::headers(bool withBody) {
    // Keeps the service alive across the refresh below, which `auth`, a reference into the backend
    // client, depends on as well.
    auto self = shared_from_this();
    BackendAuth& auth = self->backend_->auth();
    const std::optional<BackendSession> session = auth.currentSession();
    if (!session || session->user.isAnonymous) {
        throw LlmException::notSignedIn();
    }
    if (auth.isExpired(*session)) {
        co_await auth.refreshSession();
    }
    // Read again because `session` is a copy taken before the refresh and still holds the old
    // token. The session may also be gone by now, for instance when the user signed out during the
    // wait.
    const std::optional<BackendSession> current = auth.currentSession();
    if (!current) {
        throw LlmException::notSignedIn();
    }
    co_return HttpHeaders{
        {"Authorization", "Bearer " + current->accessToken.toUtf8()},
        {"apikey", self->apiKey_.toUtf8()},
        {"Content-Type", withBody ? "application/json; charset=utf-8" : "application/json"},
    };
}

// The headers are fetched inside the try block too, so having nobody signed in ends as quietly as
// a failed request.
QCoro::Task<> EdgeLlmService::warmUp() {
    auto self = shared_from_this();
    try {
        HttpRequest request;
        request.url = self->endpoint_;
        request.headers = co_await self->headers(false);
        co_await self->http_->send(std::move(request));
    } catch (...) {
        // Waking the endpoint is a courtesy; nothing depends on it.
    }
}

Stream<QString> EdgeLlmService::answer(QString question, QString context) {
    return streamed(
        ordered_json{{"question", question.toStdString()}, {"context", context.toStdString()}});
}

QCoro::Task<QString> EdgeLlmService::practice(QString task, QString context) {
    return joined(taskBody(task, context));
}

Stream<QString> EdgeLlmService::summarize(QString context) {
    return streamed(taskBody(QStringLiteral("summary"), context));
}

QCoro::Task<QString> EdgeLlmService::extractResumeSkills(QString text) {
    return joined(taskBody(QStringLiteral("skills"), text));
}

// Collects a streamed reply into one text by listening to the same stream the live callers get; a
// reply without pieces gives an empty text.
QCoro::Task<QString> EdgeLlmService::joined(ordered_json body) {
    // A named stream: g++ 12 mishandles temporaries inside a co_await.
    const Stream<QString> stream = streamed(std::move(body));
    const std::vector<QString> pieces = co_await stream.toList();
    QString text;
    for (const QString& piece : pieces) {
        text += piece;
    }
    co_return text;
}

Stream<QString> EdgeLlmService::streamed(ordered_json body) {
    auto run = std::make_shared<StreamRun>();
    // The callbacks hold the run until the stream lets go of them (after its
    // end or cancel).
    run->controller.setOnListen(
        [self = shared_from_this(), run, body] { detach(runStream(self, run, body)); });
    // The flag is set before the abort, so whatever the abort wakes up already sees the run as
    // cancelled. Before the reply is open there is nothing to abort and the flag alone stops the
    // run.
    run->controller.setOnCancel([run] {
        run->cancelled = true;
        if (run->body != nullptr) {
            run->body->abort();
        }
    });
    return run->controller.stream();
}

// Runs detached, so no caller could receive an exception: each failure is turned into an error on
// the stream. The `self` and `run` parameters live in the coroutine frame and keep both objects
// alive for streamInto and forwardPieces, which take only references.
QCoro::Task<> EdgeLlmService::runStream(std::shared_ptr<EdgeLlmService> self,
                                        std::shared_ptr<StreamRun> run, ordered_json body) {
    StreamController<QString>& out = run->controller;
    try {
        co_await self->streamInto(*run, std::move(body));
    } catch (...) {
        // After a cancel, an error is most likely just the abort itself, and nothing may be
        // delivered any more.
        if (!run->cancelled && !out.isClosed()) {
            out.addError(std::current_exception());
        }
    }
    // Also reached after an error, so a listener gets the error first and then the end of the
    // stream.
    if (!run->cancelled) {
        out.close();
    }
}

QCoro::Task<> EdgeLlmService::streamInto(StreamRun& run, ordered_json body) {
    HttpRequest request;
    request.method = "POST";
    request.url = endpoint_;
    request.headers = co_await headers(true);
    request.body = bodyBytes(body);
    // A reply may pause long between pieces; the caller cancels when it gives up.
    request.transferTimeout = std::chrono::milliseconds(0);
    // A cancel during the token refresh found no reply to abort; stopping here keeps the request
    // from being sent at all.
    if (run.cancelled) {
        co_return;
    }
    const std::unique_ptr<HttpBodyStream> reply = co_await http_->open(std::move(request));
    // A cancel while the reply was opening could only set the flag, as `run.body` was still null.
    // Returning destroys the reply.
    if (run.cancelled) {
        co_return;
    }
    // A cancel aborts the reply while it is open, and only then.
    run.body = reply.get();
    // Declared after `reply`, so it runs first on every way out, exceptions included, and a later
    // cancel cannot abort a destroyed stream.
    const auto closed = qScopeGuard([&run] { run.body = nullptr; });
    // A refusal carries its explanation in a plain body, not in events, so the body is read to its
    // end before it is thrown.
    if (reply->status() != 200) {
        QByteArray text;
        for (QByteArray bytes = co_await reply->read(); !bytes.isEmpty();
             bytes = co_await reply->read()) {
            text += bytes;
        }
        if (run.cancelled) {
            co_return;
        }
        throw refusal(reply->status(), text, reply->header("Retry-After"));
    }
    co_await forwardPieces(run, *reply);
}

QCoro::Task<> EdgeLlmService::forwardPieces(StreamRun& run, HttpBodyStream& reply) {
    SseReader reader;
    while (true) {
        const QByteArray bytes = co_await reply.read();
        // Checked before the bytes are looked at, so that a read ended by an abort is not reported
        // as a broken connection.
        if (run.cancelled) {
            co_return;
        }
        SseReader::Output output;
        // An empty read means the body is over, either complete or cut off; only transportError
        // tells the two apart.
        if (bytes.isEmpty()) {
            if (const std::optional<QString> failure = reply.transportError()) {
                throw SocketException(*failure);
            }
            output = reader.finish();
        } else {
            output = reader.feed(bytes);
        }
        // Pieces go out before the error is thrown, so the text that preceded a malformed event
        // still reaches the listener.
        for (QString& piece : output.pieces) {
            run.controller.add(std::move(piece));
        }
        if (output.error) {
            throw FormatException(*output.error);
        }
        // After "[DONE]" the loop stops without waiting for the server to close the connection.
        if (bytes.isEmpty() || output.done) {
            co_return;
        }
    }
}

QCoro::Task<QString> EdgeLlmService::transcribeAudio(QByteArray wavBytes, QString prompt) {
    auto self = shared_from_this();
    HttpRequest request;
    request.method = "POST";
    request.url = self->endpoint_;
    request.headers = co_await self->headers(true);
    // JSON cannot carry raw bytes, so the audio travels as Base64, which makes it about a third
    // larger.
    const ordered_json body{{"task", "transcribe"},
                            {"audio", wavBytes.toBase64().toStdString()},
                            {"context", prompt.toStdString()}};
    request.body = bodyBytes(body);
    // No time-out here: the cloud gate bounds the call.
    request.transferTimeout = std::chrono::milliseconds(0);
    const HttpResponse response = co_await self->http_->send(std::move(request));
    const QString text = replyText(response);
    if (response.status != 200) {
        throw LlmException::fromReply(response.status, text,
                                      headerText(response.header("Retry-After")));
    }
    const QByteArray utf8 = text.toUtf8();
    // Parsing without exceptions lets a broken reply surface as a FormatException instead of the
    // JSON library's own error type.
    const ordered_json reply = ordered_json::parse(utf8.constData(), utf8.constData() + utf8.size(),
                                                   nullptr, /*allow_exceptions=*/false);
    if (reply.is_discarded()) {
        throw FormatException(QStringLiteral("The transcription reply is not JSON"));
    }
    if (!reply.is_object()) {
        throw FormatException(QStringLiteral("The transcription reply is not a JSON object"));
    }
    const auto transcript = reply.find("text");
    // An object without a text string counts as an empty transcript, not as a failure.
    if (transcript == reply.end() || !transcript->is_string()) {
        co_return QString();
    }
    co_return QString::fromStdString(transcript->get_ref<const std::string&>()).trimmed();
}

}  // namespace tandiq

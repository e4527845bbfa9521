// The streamed AI reply: parsing throughput of the reader (MB/s), and the
// time from a piece's last byte leaving a local server's socket to its
// delivery by EdgeLlmService on the event loop (median and p95; the goal is
// at most 2 ms).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <vector>

#include "core/backend/backend_client.h"
#include "core/backend/preferences_store.h"
#include "core/config/app_config.h"
#include "core/services/llm/edge_llm_service.h"
#include "core/services/llm/sse_reader.h"
#include "support/benchmark_main.h"

namespace {

using namespace tandiq;
using Steady = std::chrono::steady_clock;

// Puts an SSE comment line in front of each data line and ends with the [DONE] event. The piece
// text holds a three-byte and a two-byte UTF-8 character, so reads of a fixed size can cut through
// a character as well as through a line.
QByteArray replyBody(int pieces) {
    QByteArray body;
    for (int i = 0; i < pieces; ++i) {
        body += ": keep-alive\n";
        body += "data: {\"t\":\"piece " + QByteArray::number(i) +
                " of a streamed answer \xe2\x80\x94 Z\xc3\xbcrich\"}\n\n";
    }
    body += "data: [DONE]\n\n";
    return body;
}

void BM_SseReaderThroughput(benchmark::State& state) {
    const QByteArray body = replyBody(20000);
    const qsizetype read = state.range(0);
    for (auto _ : state) {
        // A fresh reader per pass, so no partial line or finished state carries over from the body
        // before.
        SseReader reader;
        std::size_t pieces = 0;
        for (qsizetype start = 0; start < body.size(); start += read) {
            // mid() stops at the end of the body, so the last read may be shorter. It also copies
            // its bytes, and that copy is part of the measured time.
            pieces += reader.feed(body.mid(start, read)).pieces.size();
        }
        benchmark::DoNotOptimize(pieces);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_SseReaderThroughput)->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond);

// Starts the client signed in without touching the disk. Removing the session leaves the stored
// text in place, and none of these coroutines suspends.
class MemorySessionStorage : public SessionStorage {
public:
    explicit MemorySessionStorage(QString session) : session_(std::move(session)) {}
    QCoro::Task<> initialize() override { co_return; }
    QCoro::Task<bool> hasSession() override { co_return true; }
    QCoro::Task<std::optional<QString>> readSession() override { co_return session_; }
    QCoro::Task<> storeSession(QString session) override {
        session_ = session;
        co_return;
    }
    QCoro::Task<> removeSession() override { co_return; }

private:
    QString session_;
};

class NoPreferences : public PreferencesStore {
public:
    std::optional<QString> value(const QString&) override { return std::nullopt; }
    void setValue(const QString&, const QString&) override {}
    void remove(const QString&) override {}
};

// Answers one streamed reply: a piece every `interval`, each an HTTP chunk
// written and flushed on its own; notes when each piece left the socket.
class PieceServer {
public:
    // Sizes sent_ up front, so sendNext() can write by index. Listening without a port lets the
    // system pick a free one, which baseUrl() reads back. The timer is only configured here; it
    // starts once a request has arrived.
    PieceServer(int pieces, std::chrono::milliseconds interval) : pieces_(pieces), sent_(pieces) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
        timer_.setInterval(interval);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { sendNext(); });
    }

    QString baseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
    }
    // Entry i belongs to piece i and holds the clock's zero time until that piece is flushed.
    const std::vector<Steady::time_point>& sent() const { return sent_; }

private:
    void accept() {
        socket_ = server_.nextPendingConnection();
        QObject::connect(socket_, &QTcpSocket::readyRead, [this] {
            request_ += socket_->readAll();
            const qsizetype headerEnd = request_.indexOf("\r\n\r\n");
            // The request may arrive in several reads, so nothing is answered before the blank
            // line that ends its header. Later reads must not start a second reply: the active
            // timer covers the time while pieces go out, and next_ > 0 the time after it stops.
            if (headerEnd < 0 || timer_.isActive() || next_ > 0) {
                return;
            }
            socket_->write(
                "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n"
                "Transfer-Encoding: chunked\r\n\r\n");
            socket_->flush();
            timer_.start();
        });
    }

    // An HTTP chunk is its size in hex, the data and a line break: the 14 bytes of the [DONE]
    // event go out as "e", then the event. Flushing hands the bytes to the system now instead of
    // on a later turn of the event loop.
    void writeChunk(const QByteArray& data) {
        socket_->write(QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n");
        socket_->flush();
    }

    void sendNext() {
        // With 400 pieces, ticks 1 to 400 send pieces 0 to 399 and tick 401 ends the reply.
        if (next_ == pieces_) {
            timer_.stop();
            writeChunk("data: [DONE]\n\n");
            // A chunk of size zero ends a chunked body.
            socket_->write("0\r\n\r\n");
            socket_->flush();
            return;
        }
        writeChunk("data: {\"t\":\"" + QByteArray::number(next_) + "\"}\n\n");
        sent_[static_cast<std::size_t>(next_)] = Steady::now();
        ++next_;
    }

    int pieces_;
    int next_ = 0;
    std::vector<Steady::time_point> sent_;
    QTcpServer server_;
    QTcpSocket* socket_ = nullptr;
    QByteArray request_;
    QTimer timer_;
};

template <class T>
T drive(QCoro::Task<T> task) {
    QEventLoop loop;
    std::optional<T> value;
    // The task and both pointers are parameters, not captures: the lambda object is gone after
    // this statement, while parameters live in the coroutine's frame. The pointers stay valid
    // because drive() waits for the value.
    [](QCoro::Task<T> running, std::optional<T>* out, QEventLoop* quit) -> QCoro::Task<> {
        *out = co_await std::move(running);
        quit->quit();
    }(std::move(task), &value, &loop);
    // A task that finished at once has already called quit() on a loop that was not running, which
    // has no effect; exec() would then wait forever.
    if (!value) {
        loop.exec();
    }
    return std::move(*value);
}

void BM_PieceDeliveryLatency(benchmark::State& state) {
    constexpr int kPieces = 400;
    std::vector<double> latenciesMs;
    for (auto _ : state) {
        PieceServer server(kPieces, std::chrono::milliseconds(2));
        BackendSession session;
        session.accessToken = QStringLiteral("bench-token");
        session.refreshToken = QStringLiteral("bench-refresh");
        session.expiresAt = QDateTime::currentSecsSinceEpoch() + 3600 * 24;
        session.user.id = QStringLiteral("u1");
        auto backend = BackendClient::create(BackendClientOptions{
            .baseUrl = server.baseUrl(),
            .apiKey = QStringLiteral("bench"),
            .sessionStorage = std::make_shared<MemorySessionStorage>(session.serialize()),
            .storageKey = QStringLiteral("bench"),
            .preferences = std::make_shared<NoPreferences>(),
            .http = std::make_shared<HttpClient>(),
            .clock = std::make_shared<SystemClock>(),
            .sleeper = std::make_shared<TimerSleeper>(),
            .autoRefreshToken = false,
        });
        // drive() keeps its result in an optional, which cannot hold void, so the initialization
        // is wrapped to return a bool.
        drive([](std::shared_ptr<BackendClient> client) -> QCoro::Task<bool> {
            co_await client->initialize();
            co_return true;
        }(backend));
        auto service = std::make_shared<EdgeLlmService>(
            AppConfig{QString(), server.baseUrl(), QStringLiteral("bench"), QString()}, backend,
            std::make_shared<HttpClient>());

        std::vector<Steady::time_point> delivered(kPieces);
        QEventLoop loop;
        Subscription subscription =
            service->answer(QStringLiteral("q"), QString())
                .listen([&delivered](
                            const QString& piece) { delivered[piece.toUInt()] = Steady::now(); },
                        [&loop](std::exception_ptr) { loop.quit(); }, [&loop] { loop.quit(); });
        loop.exec();
        for (int i = 0; i < kPieces; ++i) {
            latenciesMs.push_back(
                std::chrono::duration<double, std::milli>(delivered[i] - server.sent()[i]).count());
        }
    }
    // Three iterations of 400 pieces give 1,200 samples: the median is entry 600 and the p95 entry
    // 1,140.
    std::sort(latenciesMs.begin(), latenciesMs.end());
    state.counters["median_ms"] = latenciesMs[latenciesMs.size() / 2];
    state.counters["p95_ms"] = latenciesMs[latenciesMs.size() * 95 / 100];
}
BENCHMARK(BM_PieceDeliveryLatency)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return tandiq::bench::runBenchmarks(argc, argv);
}

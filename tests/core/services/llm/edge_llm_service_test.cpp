#include <gtest/gtest.h>

#include "core/backend/backend_exceptions.h"
#include "core/error/format_exception.h"
#include "core/services/llm/edge_llm_service.h"
#include "core/services/llm/retry_on_rate_limit.h"
#include "standin_ai_user.h"
#include "support/closed_port.h"
#include "support/event_loop_helpers.h"
#include "support/loopback_http_server.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using test::ClientKit;
using test::LoopbackHttpServer;
using test::processPostedEvents;
using test::runTask;
using test::Standin;
using test::waitUntil;

// What a listener of a stream has seen so far, errors kept as they came.
struct Seen {
    std::vector<QString> pieces;
    std::exception_ptr error;
    bool done = false;
    Subscription subscription;

    QString text() const {
        QString joined;
        for (const QString& piece : pieces) {
            joined += piece;
        }
        return joined;
    }
};

std::shared_ptr<Seen> listen(Stream<QString> stream) {
    // The callbacks share ownership of the record, so one that arrives after the caller has let go
    // still writes to a live object.
    auto seen = std::make_shared<Seen>();
    seen->subscription = stream.listen(
        [seen](const QString& piece) { seen->pieces.push_back(piece); },
        [seen](std::exception_ptr error) { seen->error = error; }, [seen] { seen->done = true; });
    return seen;
}

// Gives the stored exception back as an E. No error and an error of another type both give
// nullopt, so an expectation on the result fails in either case.
template <class E>
std::optional<E> errorOf(std::exception_ptr error) {
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const E& expected) {
        return expected;
    } catch (...) {
    }
    return std::nullopt;
}

QString expectedAnswer(const QString& question, const QString& context) {
    return QStringLiteral("Answer to \"%1\" (%2 characters of context).")
        .arg(question)
        .arg(context.size());
}

class EdgeLlmServiceTest : public ::testing::Test, protected test::StandinAiUser {
protected:
    void SetUp() override {
        reachStandin("ai");
        service = aiAt(standin.baseUrl);
    }

    void release() { standin.releaseAi(email); }
    ordered_json requests() { return standin.aiRequests(email); }

    // Waits for the stream's end or error.
    static void finish(const std::shared_ptr<Seen>& seen) {
        // Stops on the end or on an error, so callers must check which of the two it was. A
        // failing ASSERT leaves this helper and not the test.
        ASSERT_TRUE(waitUntil([&] { return seen->done || seen->error; }, 10s));
    }

    // Runs a task that is expected to be refused and returns the exception. Other exception types
    // pass through to the test. If nothing is thrown, the failure is recorded and a status of 0 is
    // returned, so that the caller's checks can go on.
    LlmException refusalOf(QCoro::Task<QString> task) {
        try {
            runTask(std::move(task));
        } catch (const LlmException& error) {
            return error;
        }
        ADD_FAILURE() << "expected an LlmException";
        return LlmException(0, QString());
    }

    std::shared_ptr<EdgeLlmService> service;
};

TEST_F(EdgeLlmServiceTest, StreamsTheAnswerPieceByPieceWhileTheReplyIsStillOpen) {
    signIn();
    // The server sends two pieces and then waits for release(), which makes "still open" a fixed
    // state and not a race.
    script(ordered_json::array({{{"hold_after", 2}}}));
    const QString question = QStringLiteral("What is Kafka?");
    const QString context = QStringLiteral("Résumé: streams");
    auto seen = listen(service->answer(question, context));

    ASSERT_TRUE(waitUntil([&] { return seen->pieces.size() == 2; }, 10s));
    processPostedEvents();
    EXPECT_EQ(seen->pieces.size(), 2u);
    EXPECT_FALSE(seen->done);  // the server holds the rest of the reply back

    release();
    finish(seen);
    EXPECT_FALSE(seen->error);
    EXPECT_EQ(seen->text(), expectedAnswer(question, context));
    // More than four pieces in total shows that the rest was streamed too and not delivered as one
    // block after the release.
    EXPECT_GT(seen->pieces.size(), 4u);

    const ordered_json sent = requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "POST");
    // ordered_json compares members in their order, so the order of the keys in the body is
    // checked as well.
    EXPECT_EQ(sent[0]["body"],
              (ordered_json{{"question", "What is Kafka?"}, {"context", "Résumé: streams"}}));
    EXPECT_EQ(sent[0]["content_type"], "application/json; charset=utf-8");
    EXPECT_EQ(sent[0]["apikey"], standin.apiKey.toStdString());
}

TEST_F(EdgeLlmServiceTest, PutsTogetherCharactersSplitAcrossNetworkWrites) {
    signIn();
    // One byte per write, with a pause between writes so they arrive apart.
    script(ordered_json::array({{{"chunk_bytes", 1}, {"pause_ms", 2}}}));
    // ü takes two bytes in UTF-8, the two Japanese characters three each and the emoji four, so
    // with single-byte writes each of them arrives in parts. Decoding a part by itself would put
    // replacement characters into the text.
    const QString question = QString::fromUtf16(u"Zürich 東京 \U0001F600?");
    auto seen = listen(service->answer(question, QString()));
    finish(seen);
    EXPECT_FALSE(seen->error);
    EXPECT_EQ(seen->text(), expectedAnswer(question, QString()));
}

TEST_F(EdgeLlmServiceTest, ReadsOnlyTheDataLinesAndStopsAtDone) {
    signIn();
    // Lines end here in CRLF, LF and a lone CR, and the space after "data:" may be missing. The
    // empty text and the number 7 give no piece. Dashes become hyphens and the no-break space a
    // plain one, as the expected pieces show. [DONE] is recognised with spaces around it, and the
    // "late" line after it is dropped. The literal is split before 1995 because the digits would
    // otherwise be read as part of the hex escape.
    const std::string body =
        "event: message\n: keep-alive\nid: 1\n\n"
        "data: {\"t\":\"1990\xe2\x80\x93"
        "1995\"}\r\n"
        "data: {\"t\":\"\"}\n"
        "data: {\"t\":7}\n"
        "data:{\"t\":\" a \xe2\x80\x94 b\"}\r"
        "data: {\"t\":\"x\xc2\xa0y\"}\n\n"
        "data:   [DONE]  \n"
        "data: {\"t\":\"late\"}\n";
    // Writes of five bytes let prefixes, line ends and multi-byte characters fall across the
    // borders between reads.
    script(ordered_json::array({{{"raw", body}, {"chunk_bytes", 5}}}));
    auto seen = listen(service->summarize(QStringLiteral("notes")));
    finish(seen);
    EXPECT_FALSE(seen->error);
    EXPECT_TRUE(seen->done);
    EXPECT_EQ(seen->pieces,
              (std::vector<QString>{QStringLiteral("1990-1995"), QStringLiteral(" a - b"),
                                    QStringLiteral("x y")}));
    EXPECT_EQ(requests()[0]["body"], (ordered_json{{"task", "summary"}, {"context", "notes"}}));
}

TEST_F(EdgeLlmServiceTest, ABrokenConnectionReportsTheTransportErrorAfterThePiecesBeforeIt) {
    signIn();
    script(ordered_json::array({{{"cut_after", 2}}}));
    auto seen = listen(service->answer(QStringLiteral("Tell me about yourself"), QString()));
    finish(seen);
    // Pieces delivered before the cut are kept; the error comes after them and does not replace
    // them.
    EXPECT_EQ(seen->pieces,
              (std::vector<QString>{QStringLiteral("Answer "), QStringLiteral("to ")}));
    // Qt 6.4 may take the half event and the closed connection in one read and
    // then report the chunked body as finished; the cut line left behind then
    // fails to decode. Either way a cut reply never ends like a whole one.
    EXPECT_TRUE(errorOf<SocketException>(seen->error) || errorOf<FormatException>(seen->error))
        << "a cut reply is a transport error (or, when Qt misses the cut, a cut line)";
}

TEST_F(EdgeLlmServiceTest, ABodyThatEndsCleanlyWithoutDoneJustEndsTheStream) {
    signIn();
    script(ordered_json::array({{{"no_done", true}}}));
    auto seen = listen(service->answer(QStringLiteral("Why?"), QString()));
    finish(seen);
    // Unlike the cut connection above, this body is complete as far as HTTP is concerned, so the
    // missing [DONE] is no error.
    EXPECT_FALSE(seen->error);
    EXPECT_TRUE(seen->done);
    EXPECT_EQ(seen->text(), expectedAnswer(QStringLiteral("Why?"), QString()));
}

TEST_F(EdgeLlmServiceTest, ADataLineThatIsNotAnObjectEndsTheStreamWithAFormatError) {
    signIn();
    // The middle line is valid JSON but an array. The piece before it is kept, and the stream ends
    // there, so "b" does not arrive.
    script(ordered_json::array(
        {{{"raw", "data: {\"t\":\"a\"}\ndata: [1, 2]\ndata: {\"t\":\"b\"}\n"}}}));
    auto seen = listen(service->answer(QStringLiteral("q"), QString()));
    finish(seen);
    EXPECT_EQ(seen->pieces, std::vector<QString>{QStringLiteral("a")});
    EXPECT_TRUE(errorOf<FormatException>(seen->error));
}

TEST_F(EdgeLlmServiceTest, RefusalsCarryStatusBodyAndRetryAfter) {
    signIn();
    // The replies are used up one per request in this order, so the four calls below must stay in
    // step with them.
    script(ordered_json::array({
        {{"status", 429}, {"body", "Too many requests"}, {"retry_after", "5"}},
        {{"status", 429}, {"body", "later"}, {"retry_after", "Wed, 21 Oct 2026 07:28:00 GMT"}},
        {{"status", 500}, {"body", "Model overloaded"}},
        {{"status", 401}, {"body", "Invalid JWT"}},
    }));
    const LlmException limited = refusalOf(service->practice(QStringLiteral("x"), QString()));
    EXPECT_EQ(limited.statusCode(), 429);
    EXPECT_EQ(limited.message(), QStringLiteral("Too many requests"));
    // The header's plain number is read as seconds. The date form in the next reply gives no
    // value, while status and body are still reported.
    EXPECT_EQ(limited.retryAfter(), std::optional<std::chrono::seconds>(5s));

    const LlmException dated = refusalOf(service->practice(QStringLiteral("x"), QString()));
    EXPECT_EQ(dated.statusCode(), 429);
    EXPECT_FALSE(dated.retryAfter());

    const LlmException failed = refusalOf(service->extractResumeSkills(QStringLiteral("cv")));
    EXPECT_EQ(failed.statusCode(), 500);
    EXPECT_EQ(failed.message(), QStringLiteral("Model overloaded"));
    EXPECT_FALSE(failed.retryAfter());

    const LlmException unauthorised = refusalOf(service->practice(QStringLiteral("x"), QString()));
    EXPECT_EQ(unauthorised.statusCode(), 401);
    EXPECT_EQ(unauthorised.message(), QStringLiteral("Invalid JWT"));
    // Index 2 is the third request, the one made by extractResumeSkills.
    EXPECT_EQ(requests()[2]["body"], (ordered_json{{"task", "skills"}, {"context", "cv"}}));
}

TEST_F(EdgeLlmServiceTest, TheEndpointRefusesARequestWithoutAValidToken) {
    const ordered_json body{{"question", "q"}, {"context", ""}};
    EXPECT_EQ(standin.status("POST", "/functions/v1/ai-answer", body), 401);
    EXPECT_EQ(standin.status("POST", "/functions/v1/ai-answer", body, QStringLiteral("a.b.c")),
              401);
}

TEST_F(EdgeLlmServiceTest, A429ThenSuccessAfterRetryAfterWaitsOnlyOnTheInjectedClock) {
    signIn();
    script(ordered_json::array({{{"status", 429}, {"body", "slow"}, {"retry_after", "5"}}}));
    auto sleeper = std::make_shared<test::FakeSleeper>(kit->clock);
    // Each call starts a new request and collects its whole stream. The refusal therefore comes
    // out as the task's exception, where retryOnRateLimit can catch it and call again.
    auto call = [service = service] {
        return service->answer(QStringLiteral("Why us?"), QString()).toList();
    };
    auto result = std::make_shared<std::optional<std::vector<QString>>>();
    auto failure = std::make_shared<std::exception_ptr>();
    // The closure is a temporary, so the coroutine gets its state as parameters, which are copied
    // into its frame and outlive this statement.
    [](std::shared_ptr<test::FakeSleeper> sleeper, decltype(call) call,
       std::shared_ptr<std::optional<std::vector<QString>>> result,
       std::shared_ptr<std::exception_ptr> failure) -> QCoro::Task<> {
        try {
            *result = co_await retryOnRateLimit(sleeper, call);
        } catch (...) {
            *failure = std::current_exception();
        }
    }(sleeper, call, result, failure);
    // Waiting for a failure too keeps a broken retry from using up the whole ten seconds.
    ASSERT_TRUE(waitUntil([&] { return !sleeper->requested().empty() || *failure; }, 10s));
    EXPECT_EQ(sleeper->requested(), std::vector<std::chrono::milliseconds>{5000ms});
    EXPECT_EQ(requests().size(), 1u);  // nothing is sent while the clock stands
    // Moves the clock by just the five seconds the server asked for, which ends the sleep and lets
    // the second request go out.
    kit->clock->advance(5s);
    ASSERT_TRUE(waitUntil([&] { return result->has_value() || *failure; }, 10s));
    ASSERT_FALSE(*failure);
    EXPECT_FALSE((*result)->empty());
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(EdgeLlmServiceTest, NobodySignedInFailsWith401BeforeAnyRequest) {
    const LlmException error = refusalOf(service->practice(QStringLiteral("x"), QString()));
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_EQ(error.message(), QStringLiteral("Not signed in."));
    auto seen = listen(service->answer(QStringLiteral("q"), QString()));
    finish(seen);
    // The stream reports the missing sign-in through its error callback, with the same status the
    // plain call throws.
    EXPECT_EQ(errorOf<LlmException>(seen->error)->statusCode(), 401);
    // Warming up swallows the missing sign-in, and the empty request list below shows that it sent
    // nothing either.
    EXPECT_NO_THROW(runTask(service->warmUp()));
    EXPECT_TRUE(requests().empty());
}

TEST_F(EdgeLlmServiceTest, AnAnonymousSessionCountsAsNotSignedIn) {
    // A client of its own, because the fixture's client must not pick up the anonymous session.
    // The session goes into storage first, and initialize() then loads it from there.
    ClientKit anonymous(standin.baseUrl, standin.apiKey);
    const BackendSession session =
        BackendSession::fromJson(standin.anonymousSession(), QDateTime::currentSecsSinceEpoch());
    ASSERT_TRUE(session.user.isAnonymous);
    runTask(anonymous.storage->storeSession(session.serialize()));
    runTask(anonymous.client->initialize());
    // Makes sure that a session is present, so the refusal below comes from its being anonymous
    // and not from an empty client.
    ASSERT_TRUE(anonymous.client->auth().currentSession());
    auto service = std::make_shared<EdgeLlmService>(
        AppConfig{QString(), standin.baseUrl, standin.apiKey, QString()}, anonymous.client,
        std::make_shared<HttpClient>());
    const LlmException error = refusalOf(service->practice(QStringLiteral("x"), QString()));
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_EQ(error.message(), QStringLiteral("Not signed in."));
}

TEST_F(EdgeLlmServiceTest, NothingListeningGivesTheNetworkErrorKind) {
    signIn();
    const QString nowhere = tandiq::test::addressWhereNothingListens();
    ASSERT_FALSE(nowhere.isEmpty());
    auto offline = aiAt(nowhere);
    auto seen = listen(offline->answer(QStringLiteral("q"), QString()));
    finish(seen);
    EXPECT_TRUE(errorOf<SocketException>(seen->error));
    // A plain request reports the same kind of error as the stream, while warmUp keeps it to
    // itself.
    EXPECT_THROW(runTask(offline->transcribeAudio(QByteArray("RIFF"))), SocketException);
    EXPECT_NO_THROW(runTask(offline->warmUp()));
}

// Neither a streamed answer nor a plain request follows a redirect to another
// server: the key and the token go nowhere else.
TEST_F(EdgeLlmServiceTest, ARedirectToAnotherServerFailsTheRequest) {
    signIn();
    LoopbackHttpServer redirecting;
    // Another loopback address is another host, and so another origin, without leaving the
    // machine.
    LoopbackHttpServer stranger(QHostAddress(QStringLiteral("127.0.0.2")));
    redirecting.answerWith([&stranger](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Reply::redirectTo(stranger.url().toUtf8() + "/steal");
    });
    auto redirected = aiAt(redirecting.url());
    auto seen = listen(redirected->answer(QStringLiteral("q"), QString()));
    finish(seen);
    const std::optional<SocketException> streamError = errorOf<SocketException>(seen->error);
    ASSERT_TRUE(streamError);
    EXPECT_EQ(streamError->message(), "The server redirected the request to another server");
    EXPECT_THROW(runTask(redirected->transcribeAudio(QByteArray("RIFF"))), SocketException);
    // One request from the stream and one from the transcription: neither was repeated after the
    // redirect, and the second server saw none.
    EXPECT_EQ(redirecting.requests().size(), 2u);
    EXPECT_TRUE(stranger.requests().empty());
}

// A streamed answer redirected to the same origin comes from the redirect's
// target, not from the head of the redirect.
TEST_F(EdgeLlmServiceTest, AStreamRedirectedToTheSameOriginComesFromItsTarget) {
    signIn();
    LoopbackHttpServer server;
    server.answerWith([](const LoopbackHttpServer::Request& request) {
        // Any target other than /moved is redirected there, so the test does not depend on the
        // path the service asks for.
        if (request.target == "/moved") {
            return LoopbackHttpServer::Reply{200, "data: {\"t\":\"moved\"}\n\ndata: [DONE]\n\n"};
        }
        return LoopbackHttpServer::Reply::redirectTo("/moved");
    });
    auto seen = listen(aiAt(server.url())->answer(QStringLiteral("q"), QString()));
    finish(seen);
    EXPECT_FALSE(seen->error);
    EXPECT_EQ(seen->text(), QStringLiteral("moved"));
    ASSERT_EQ(server.count("/moved"), 1u);
    // The request to the redirect's target is still a POST and has not turned into a GET.
    EXPECT_EQ(server.requests().back().method, "POST");
}

TEST_F(EdgeLlmServiceTest, CancellingMidStreamDeliversNothingAfterwards) {
    signIn();
    script(ordered_json::array({{{"hold_after", 1}}}));
    auto seen = listen(service->answer(QStringLiteral("Describe a conflict"), QString()));
    ASSERT_TRUE(waitUntil([&] { return seen->pieces.size() == 1; }, 10s));
    // Cancelled while the server still holds back the rest, so the release below sends pieces that
    // would show up in seen if the stream were still connected.
    runTask(seen->subscription.cancel());
    release();
    // A later request of the same user goes through, so the stand-in has
    // finished with the cancelled one's release by then.
    auto next = listen(service->answer(QStringLiteral("next"), QString()));
    finish(next);
    processPostedEvents();
    EXPECT_EQ(seen->pieces.size(), 1u);
    // Cancelling counts neither as an end nor as an error, so neither callback runs.
    EXPECT_FALSE(seen->done);
    EXPECT_FALSE(seen->error);
}

TEST_F(EdgeLlmServiceTest, TranscribesWavBytesAndWarmsUpWithAGet) {
    signIn();
    // 44 + 64 = 108 bytes, the number the reply repeats. The bytes are filler and no real WAV
    // header, which is enough because the service sends them on as base64 without change.
    const QByteArray wav(44 + 64, '\x01');
    // The reply is JSON without a charset: read as UTF-8.
    EXPECT_EQ(runTask(service->transcribeAudio(wav, QString::fromUtf16(u"Kafka, Zürich"))),
              QString::fromUtf16(u"Heard 108 bytes of WAV. Prompt: Kafka, Zürich"));
    runTask(service->warmUp());
    const ordered_json sent = requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["body"], (ordered_json{{"task", "transcribe"},
                                             {"audio", wav.toBase64().toStdString()},
                                             {"context", "Kafka, Zürich"}}));
    EXPECT_EQ(sent[1]["method"], "GET");
}

TEST_F(EdgeLlmServiceTest, AnExpiredSessionIsRefreshedBeforeTheRequest) {
    signIn();
    // Access tokens made within one second are equal: the rotated refresh
    // token tells that a refresh took place.
    const QString before = kit->client->auth().currentSession()->refreshToken;
    // Takes the fake clock past the end of the session, so the service has to refresh before it
    // can send the question.
    kit->clock->advance(2h);
    auto seen = listen(service->answer(QStringLiteral("q"), QString()));
    finish(seen);
    EXPECT_FALSE(seen->error);
    EXPECT_NE(kit->client->auth().currentSession()->refreshToken, before);
}

}  // namespace
}  // namespace tandiq

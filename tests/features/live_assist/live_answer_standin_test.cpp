#include "features/practice/qstring_printer.h"

#include <nlohmann/json.hpp>

#include "features/live_assist/data/live_context.h"
#include "live_repository_fixture.h"
#include "standin_ai_user.h"
#include "support/closed_port.h"

namespace tandiq::test {
namespace {

using nlohmann::ordered_json;

// The whole text the user sees for a rate limit. The retry table compares failures by it, so a
// change of wording in the app must be made here too.
const QString kBusy = QStringLiteral(
    "The free AI limit is busy. Wait a few seconds, then click the question in the transcript "
    "to retry.");

// Live answers from the backend stand-in's AI endpoint over loopback: the real
// AI client and a real database with the sync bookkeeping.
class LiveAnswerStandinTest : public LiveRepositoryTest, protected StandinAiUser {
protected:
    void SetUp() override {
        LiveRepositoryTest::SetUp();
        reachStandin("live");
        repository = makeRepository(aiAt(standin.baseUrl));
    }

    // Opening a session also sends a warm-up, which aiRequests lists as well. Keeping the POSTs
    // alone leaves the answer requests, so a count of 1 after open() and one question means that
    // one question.
    ordered_json answerRequests() {
        ordered_json posts = ordered_json::array();
        for (const ordered_json& request : standin.aiRequests(email)) {
            if (request["method"] == "POST") {
                posts.push_back(request);
            }
        }
        return posts;
    }

    struct Answered {
        QStringList pieces;
        std::optional<Failure> failure;
        bool done = false;
    };
    // Asks one question and pumps events until the stream is done, for at most 20 seconds. The
    // callbacks share ownership of the result, so it outlives this call if they do. On a timeout
    // the expectation fails, but whatever was gathered is still returned. A failure does not end
    // the wait: only the done callback does.
    Answered ask(QString question, std::vector<EarlierAnswer> earlier = {},
                 QStringList recent = {}) {
        auto answered = std::make_shared<Answered>();
        Subscription listening =
            repository->answer(std::move(question), prep(), std::move(earlier), std::move(recent))
                .listen(
                    [answered](const Result<QString>& piece) {
                        if (piece.isOk()) {
                            answered->pieces.push_back(piece.value());
                        } else {
                            answered->failure = piece.failure();
                        }
                    },
                    {}, [answered] { answered->done = true; });
        EXPECT_TRUE(waitUntil([answered] { return answered->done; }, std::chrono::seconds(20)));
        return *answered;
    }
    std::vector<QaPair> pairs() { return runTask(db->select(db->qaPairs())); }
};

TEST_F(LiveAnswerStandinTest, AnAnswerStreamsInPiecesAndIsStoredUnderItsSession) {
    signIn();
    open();
    const qint64 session = sessions().at(0).id;
    // Taken before the clock moves on, so the expected times of askedAt plus 5 seconds can only
    // come from a clock read after the session was opened.
    const QDateTime askedAt = localNow(*clock);
    clock->advance(std::chrono::seconds(5));

    // An earlier answer is written answer first, then question: "A log" answers "Q before".
    const Answered answered = ask(QStringLiteral("What is Kafka?"), {{"A log", "Q before"}},
                                  {QStringLiteral("Just now")});
    EXPECT_FALSE(answered.failure);
    // At least four pieces, which shows that the text arrived as a stream and not in one block.
    EXPECT_GT(answered.pieces.size(), 3);
    const QString context =
        liveContext(LiveProfile{}, prep(), {{"A log", "Q before"}}, {QStringLiteral("Just now")});
    const QString whole = QStringLiteral("Answer to \"What is Kafka?\" (%1 characters of context).")
                              .arg(context.size());
    EXPECT_EQ(answered.pieces.join(QString()), whole);

    const ordered_json sent = answerRequests();
    ASSERT_EQ(sent.size(), 1u);
    // The dumps compare text, and ordered_json keeps keys as inserted. The body must therefore
    // hold question before context and no further key.
    EXPECT_EQ(
        sent[0]["body"].dump(),
        ordered_json({{"question", "What is Kafka?"}, {"context", context.toStdString()}}).dump());

    const std::vector<QaPair> stored = pairs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].sessionId, session);
    EXPECT_EQ(stored[0].question, QStringLiteral("What is Kafka?"));
    EXPECT_EQ(stored[0].answer, whole);
    EXPECT_EQ(stored[0].askedAt, askedAt.addSecs(5));
    EXPECT_EQ(stored[0].at, askedAt.addSecs(5));
    EXPECT_EQ(queued(QStringLiteral("qa_pairs")), 1);
    stop();
}

TEST_F(LiveAnswerStandinTest, ARateLimitIsRetriedOnceWithinTwentySeconds) {
    signIn();
    struct Case {
        const char* name;
        ordered_json steps;
        std::vector<std::chrono::milliseconds> waits;
        std::optional<Failure> failure;
        std::size_t requests;
    };
    // The limit lies between the first and third rows: 20 seconds is waited out, 21 fails with no
    // wait at all. A missing retry-after still records a wait of zero, so {0 s} means a retry was
    // made and an empty list means none was.
    const std::vector<Case> table{
        {"retry-after 20 waits and asks again",
         ordered_json::array({{{"status", 429}, {"retry_after", "20"}}}),
         {std::chrono::seconds(20)},
         std::nullopt,
         2},
        {"no retry-after asks again at once",
         ordered_json::array({{{"status", 429}}}),
         {std::chrono::seconds(0)},
         std::nullopt,
         2},
        {"retry-after 21 fails at once",
         ordered_json::array({{{"status", 429}, {"retry_after", "21"}}}),
         {},
         QuotaFailure(kBusy),
         1},
        {"a second 429 fails",
         ordered_json::array({{{"status", 429}}, {{"status", 429}}}),
         {std::chrono::seconds(0)},
         QuotaFailure(kBusy),
         2},
        {"another status is a server failure",
         ordered_json::array({{{"status", 500}, {"body", "model overloaded"}}}),
         {},
         ServerFailure(QStringLiteral("AI error: model overloaded")),
         1},
    };
    std::size_t requests = 0;
    for (const Case& row : table) {
        SCOPED_TRACE(row.name);
        // The sleeper also keeps its waits from row to row; without this, the second row would
        // still see the 20 seconds of the first.
        sleeper->waits.clear();
        // A step is used up by one request. The first row scripts a single 429 and makes two
        // requests, so its second request gets the ordinary answer.
        script(row.steps);
        const Answered answered = ask(QStringLiteral("Why Go?"));
        EXPECT_EQ(sleeper->waits, row.waits);
        EXPECT_EQ(answered.failure, row.failure);
        // Pieces and a failure exclude each other here: a row that fails must have streamed
        // nothing, and a row that succeeds must have streamed something.
        EXPECT_EQ(answered.pieces.isEmpty(), row.failure.has_value());
        requests += row.requests;
        EXPECT_EQ(answerRequests().size(), requests);
    }
    // No session was open: nothing is stored.
    EXPECT_TRUE(pairs().empty());
}

TEST_F(LiveAnswerStandinTest, ACancelledAnswerIsNotStored) {
    signIn();
    open();
    // The period's warm-up is a request too: it must not take the scripted step.
    ASSERT_TRUE(waitUntil([this] { return standin.aiRequests(email).size() == 1; }));
    script(ordered_json::array({{{"hold_after", 2}}}));
    auto pieces = std::make_shared<int>(0);
    Subscription listening = repository->answer(QStringLiteral("What is Rust?"), prep(), {}, {})
                                 .listen([pieces](const Result<QString>&) { ++*pieces; });
    ASSERT_TRUE(waitUntil([pieces] { return *pieces == 2; }, std::chrono::seconds(20)));
    runTask(listening.cancel());
    standin.releaseAi(email);
    // A second question in the same session proves that storing works, so the single row below
    // means the first answer was dropped and not that nothing is ever saved.
    const Answered next = ask(QStringLiteral("Second question?"));
    EXPECT_FALSE(next.failure);
    const std::vector<QaPair> stored = pairs();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].question, QStringLiteral("Second question?"));
    stop();
}

// The order gives each failure its cause: the first question is asked before signIn(), the second
// after it but with a client pointed at an address where nothing listens.
TEST_F(LiveAnswerStandinTest, SignedOutAndOfflineAnswersFailWithTheirTexts) {
    EXPECT_EQ(ask(QStringLiteral("Anyone?")).failure,
              AuthFailure(QStringLiteral("Your sign-in expired. Sign out and sign in again.")));
    signIn();
    const QString nowhere = addressWhereNothingListens();
    ASSERT_FALSE(nowhere.isEmpty());
    repository = makeRepository(aiAt(nowhere));
    EXPECT_EQ(ask(QStringLiteral("Anyone?")).failure, NetworkFailure());
}

// The stand-in's summary task and its queued cloud transcriptions, which an
// end-to-end run of live assist reads its words from.
TEST_F(LiveAnswerStandinTest, TheStandinSummarisesAndTranscribesWhatTheTestQueued) {
    // These calls go to the AI client itself, without the repository, so no session is needed.
    signIn();
    const std::shared_ptr<LlmService> ai = aiAt(standin.baseUrl);
    const std::vector<QString> pieces =
        runTask(ai->summarize(QStringLiteral("Q: Why Go?\nA: Speed")).toList());
    EXPECT_GT(pieces.size(), 1u);
    EXPECT_EQ(QStringList(pieces.begin(), pieces.end()).join(QString()),
              QStringLiteral("Call notes: Q: Why Go? (19 characters)."));

    // Queued transcripts are handed out in order, one for each call. The third call finds the
    // queue empty and gets the fallback, which names the size of the upload: 44 bytes.
    standin.queueTranscripts(email,
                             {QStringLiteral("Tell me about Kafka"), QStringLiteral("Why?")});
    const QByteArray wav(44, '\0');
    EXPECT_EQ(runTask(ai->transcribeAudio(wav)), QStringLiteral("Tell me about Kafka"));
    EXPECT_EQ(runTask(ai->transcribeAudio(wav)), QStringLiteral("Why?"));
    EXPECT_EQ(runTask(ai->transcribeAudio(wav)), QStringLiteral("Heard 44 bytes of WAV."));
}

}  // namespace
}  // namespace tandiq::test

/*
 * Runs the coaching job through the real AI client against a local backend, to check what the
 * scripted AI fake cannot: request order, HTTP refusals, broken streams and stalls. Each test
 * signs in as a new user, stores two answered questions, optionally scripts how the endpoint
 * behaves for that user, and runs the job. The result is judged by the events, the rows in the
 * database and the requests the backend recorded.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "backend_test_kit.h"
#include "coaching_repository_fixture.h"
#include "core/services/llm/edge_llm_service.h"
#include "features/practice/qstring_printer.h"
#include "standin.h"

namespace tandiq::test {
namespace {

using nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The coaching job against the backend stand-in's AI endpoint over loopback,
// through the real AI client, with its switches for refusals, stalls and cuts.
class CoachingStandinTest : public CoachingRepositoryTest {
protected:
    // The base runs first because the repository below reuses its database and fakes. Then the
    // order is fixed by the sign-in: the client is initialised, the code is requested, and only
    // then can the last code for that address be read and verified.
    void SetUp() override {
        CoachingRepositoryTest::SetUp();
        standin = Standin::fromEnvironment();
        kit = std::make_unique<ClientKit>(standin.baseUrl, standin.apiKey);
        runTask(kit->client->initialize());
        // Scripts and recorded requests are looked up by this address, so a fresh one keeps the
        // tests from seeing each other's traffic.
        email = Standin::uniqueEmail("coaching");
        runTask(kit->client->auth().signInWithOtp(email, std::nullopt, true));
        runTask(kit->client->auth().verifyOtp(email, standin.lastCode(email)));
        // Replaces the repository of the base fixture. The scripted AI fake is no longer
        // connected, so its request list says nothing in these tests; the recorded requests of the
        // backend take its place. The wait limit of 60 seconds decides which rate limits are
        // waited out.
        repository = std::make_shared<CoachingRepositoryImpl>(CoachingServices{
            .database = db,
            .speechToText = speech,
            .llm = std::make_shared<EdgeLlmService>(
                AppConfig{QString(), standin.baseUrl, standin.apiKey, QString()}, kit->client,
                std::make_shared<HttpClient>()),
            .voiceProfile = voice,
            .sleeper = sleeper,
            .waitLimit = std::chrono::seconds(60),
        });
    }

    // Two answers: four words on Kafka, ten on streaming.
    qint64 answered() {
        // With the status "coaching" and no recording the job has nothing to transcribe and goes
        // straight to the reviews. The questions are 60 seconds apart, so each line falls clearly
        // into the window of its own question.
        const qint64 id = addSession({.status = QStringLiteral("coaching"), .recorded = false});
        ask(id, QStringLiteral("What is Kafka?"), 0);
        spoke(id, QStringLiteral("It is a log"), 5);
        ask(id, QStringLiteral("Why streaming?"), 60);
        spoke(id, QStringLiteral("one two three four five six seven eight nine ten"), 65);
        return id;
    }

    Standin standin;
    std::unique_ptr<ClientKit> kit;
    QString email;
};

TEST_F(CoachingStandinTest, ReviewsSummaryAndScoreComeFromTheEndpoint) {
    const qint64 id = answered();
    const auto events = runToEnd(id);
    EXPECT_EQ(failureOf(events), std::nullopt);
    EXPECT_EQ(status(id), QStringLiteral("done"));
    // The mean of the two scores below: (4 + 10) / 2 = 7.
    EXPECT_EQ(session(id).coachScore, 7.0);
    // The list is stored as JSON text in one column, so the comparison covers its exact form,
    // brackets and quotes included.
    EXPECT_EQ(session(id).coachFixes, QStringLiteral(R"(["Practise: More on Kafka"])"));
    const std::vector<AnswerReviewRow> stored = reviews(id);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].score, 4);
    EXPECT_EQ(stored[0].better, QStringLiteral(R"(["Lead with an example of Kafka"])"));
    EXPECT_EQ(stored[1].score, 10);
    const auto topics = runTask(db->select(db->improveTopics()));
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics[0].name, QStringLiteral("Kafka"));
    EXPECT_EQ(topics[0].category, QStringLiteral("technical"));

    std::vector<std::string> tasks;
    // Only POST entries are read for a task; a recorded request with another method is passed
    // over, so it cannot upset the count.
    for (const ordered_json& request : standin.aiRequests(email)) {
        if (request["method"] == "POST") {
            tasks.push_back(request["body"]["task"].get<std::string>());
        }
    }
    // Two answers but one coach_answer request: they travel in one batch, and the summary is asked
    // for only after it.
    EXPECT_THAT(tasks, ElementsAre("coach_answer", "coach_summary"));
}

TEST_F(CoachingStandinTest, RefusalsAndDamagedRepliesFailTheSessionWithTheirText) {
    struct Case {
        const char* name;
        ordered_json steps;
        QString message;
    };
    // The rate limit of 120 seconds exceeds the repository's limit of 60, so the job fails at once
    // instead of waiting. The last case is a well-formed stream whose text is "Sorry": the
    // transport succeeds and the failure comes from reading the text as a review.
    const std::vector<Case> table{
        {"a long rate limit", ordered_json::array({{{"status", 429}, {"retry_after", "120"}}}),
         QStringLiteral("The free AI limit is busy. Press Retry in a minute.")},
        {"a server error", ordered_json::array({{{"status", 500}, {"body", "edge down"}}}),
         QStringLiteral("AI error: edge down")},
        {"an expired sign-in", ordered_json::array({{{"status", 401}, {"body", "expired"}}}),
         QStringLiteral("Your sign-in expired. Sign out and sign in again.")},
        {"a reply that is not JSON",
         ordered_json::array({{{"raw", "data: {\"t\": \"Sorry\"}\n\ndata: [DONE]\n\n"}}}),
         QStringLiteral("The AI sent a review we could not read. Press Retry.")},
    };
    for (const Case& test : table) {
        // A new session per case, so a failed one from an earlier round cannot satisfy the checks;
        // all of them read by this id.
        const qint64 id = answered();
        standin.scriptAi(email, test.steps);
        const auto events = runToEnd(id);
        EXPECT_EQ(failureOf(events), test.message) << test.name;
        EXPECT_EQ(status(id), QStringLiteral("failed")) << test.name;
        EXPECT_THAT(reviews(id), IsEmpty()) << test.name;
    }
}

// The counterpart of the 120-second case: 5 seconds is within the limit, so the job waits once for
// exactly the time the server named and then asks again.
TEST_F(CoachingStandinTest, AShortRateLimitIsWaitedOut) {
    const qint64 id = answered();
    standin.scriptAi(email, ordered_json::array({{{"status", 429}, {"retry_after", "5"}}}));
    EXPECT_EQ(failureOf(runToEnd(id)), std::nullopt);
    EXPECT_THAT(sleeper->waits, ElementsAre(std::chrono::seconds(5)));
    EXPECT_EQ(status(id), QStringLiteral("done"));
}

TEST_F(CoachingStandinTest, ACutReplyFailsAndTheRetryFinishes) {
    const qint64 id = answered();
    // The script has a single step and so covers a single request; the one after the retry gets a
    // normal reply.
    standin.scriptAi(email, ordered_json::array({{{"cut_after", 3}}}));
    const auto first = runToEnd(id);
    // Only the presence of a failure matters here, not its wording.
    ASSERT_TRUE(failureOf(first).has_value());
    EXPECT_EQ(status(id), QStringLiteral("failed"));
    // The session is stored as failed at this point, so it is put back with retry before the job
    // is run again.
    runTask(repository->retry(id));
    EXPECT_EQ(failureOf(runToEnd(id)), std::nullopt);
    EXPECT_EQ(status(id), QStringLiteral("done"));
    // Two rows and not more: the failed attempt left none behind that the second one would add to.
    EXPECT_EQ(reviews(id).size(), 2u);
}

TEST_F(CoachingStandinTest, AStalledReplyIsDroppedWhenTheJobStops) {
    const qint64 id = answered();
    standin.scriptAi(email, ordered_json::array({{{"hold_after", 2}}}));
    const auto run = start(id);
    // The request must have arrived before the cancel, otherwise the test would stop a job that
    // had not yet asked anything.
    ASSERT_TRUE(waitUntil([this] { return standin.aiRequests(email).size() == 1; }));
    runTask(run->subscription.cancel());
    // Released only after the cancel, so the rest of the reply is late by design. The event rounds
    // and the database read after it give a wrongly kept reply time to be stored before the
    // checks.
    standin.releaseAi(email);
    processPostedEvents(20);
    runTask(db->select(db->interviewSessions()));
    EXPECT_EQ(status(id), QStringLiteral("coaching"));
    EXPECT_THAT(reviews(id), IsEmpty());
    // No retry is needed here: a stop leaves the status at "coaching", from which a run simply
    // continues.
    EXPECT_EQ(failureOf(runToEnd(id)), std::nullopt);
    EXPECT_EQ(reviews(id).size(), 2u);
}

}  // namespace
}  // namespace tandiq::test

#include "qstring_printer.h"

#include <gmock/gmock.h>

#include "backend_test_kit.h"
#include "core/profile/profile_store.h"
#include "core/services/llm/edge_llm_service.h"
#include "database_fixture.h"
#include "features/practice/data/practice_contexts.h"
#include "features/practice/data/practice_repository_impl.h"
#include "practice_fakes.h"
#include "standin.h"
#include "support/closed_port.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using nlohmann::ordered_json;
using ::testing::ElementsAre;

// The practice engine against the backend stand-in's AI endpoint over
// loopback: the real AI client, a real database and the real profile reading.
class PracticeStandinTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        standin = Standin::fromEnvironment();
        kit = std::make_unique<ClientKit>(standin.baseUrl, standin.apiKey);
        runTask(kit->client->initialize());
        // The recorded requests are looked up by this address, so a fresh one keeps another test's
        // traffic out of exact counts such as the three requests of a day of practice.
        email = Standin::uniqueEmail("practice");
        profiles = std::make_shared<ProfileDocumentStore>(db);
        // Kafka is the one skill in the profile, which is why a session started without topics can
        // be expected to ask about it.
        ASSERT_TRUE(runTask(profiles->saveSkills({Skill{QStringLiteral("Kafka"), QString(),
                                                        QStringLiteral("technical")}}))
                        .isOk());
        repository = repositoryAt(standin.baseUrl);
    }

    // Only the AI address differs between two repositories made here. Database, profiles,
    // signed-in client and sleeper are shared, so a second repository sees the sessions of the
    // first, and its waits land in the same recorder. The fixed seed makes the random choices
    // repeatable.
    std::shared_ptr<PracticeRepositoryImpl> repositoryAt(const QString& baseUrl) {
        auto llm = std::make_shared<EdgeLlmService>(
            AppConfig{QString(), baseUrl, standin.apiKey, QString()}, kit->client,
            std::make_shared<HttpClient>());
        return std::make_shared<PracticeRepositoryImpl>(db, llm, profiles,
                                                        std::make_shared<SeededPracticeRandom>(11),
                                                        std::make_shared<FakeClock>(), sleeper);
    }

    void signIn() {
        runTask(kit->client->auth().signInWithOtp(email, std::nullopt, true));
        runTask(kit->client->auth().verifyOtp(email, standin.lastCode(email)));
    }
    // Each element of the array answers one request, in order. A retry therefore takes the next
    // element.
    void script(ordered_json steps) { standin.scriptAi(email, std::move(steps)); }
    ordered_json requests() { return standin.aiRequests(email); }
    // Unwraps the result at once, so it suits only questions that must succeed. Tests of failures
    // call nextQuestion themselves.
    PracticeQuestion ask(qint64 session) {
        return runTask(repository->nextQuestion(session)).value();
    }

    Standin standin;
    std::unique_ptr<ClientKit> kit;
    QString email;
    std::shared_ptr<ProfileDocumentStore> profiles;
    std::shared_ptr<RecordingSleeper> sleeper = std::make_shared<RecordingSleeper>();
    std::shared_ptr<PracticeRepositoryImpl> repository;
};

TEST_F(PracticeStandinTest, ADayOfPracticeAsksScoresAndReports) {
    signIn();
    const qint64 session = runTask(repository->startSession(10, {})).value().id;

    const PracticeQuestion question = ask(session);
    EXPECT_EQ(question.skill, QStringLiteral("Kafka"));
    const QString prefix = QStringLiteral("Level 1 question on Kafka: ");
    ASSERT_TRUE(question.question.startsWith(prefix)) << question.question.toStdString();
    // Cuts off the known prefix and the one closing character, which leaves the bare angle to look
    // up in the list the engine picks from.
    const QString angle = question.question.mid(prefix.size()).chopped(1);
    EXPECT_NE(std::find(kQuestionAngles.begin(), kQuestionAngles.end(), angle.toStdString()),
              kQuestionAngles.end());

    // The spaces around the answer are deliberate: the request checked below carries it trimmed.
    const PracticeQuestion scored =
        runTask(repository->submitAnswer(question.id, QStringLiteral(" Topics hold partitions ")))
            .value();
    ASSERT_TRUE(scored.feedback);
    EXPECT_EQ(scored.feedback->score, 3);
    EXPECT_THAT(scored.feedback->good, ElementsAre("Answered in 3 words"));
    EXPECT_THAT(scored.feedback->missed, ElementsAre("More on Kafka"));
    EXPECT_EQ(scored.feedback->weakPoint, QStringLiteral("Kafka in depth"));

    const PracticeSession finished = runTask(repository->finishSession(session)).value();
    ASSERT_TRUE(finished.report);
    // One answer scored 3 gives the average 3.0, both in the summary and in the skill's row.
    EXPECT_EQ(finished.report->summary, QStringLiteral("1 answers, average 3.0"));
    EXPECT_EQ(
        finished.report->perSkill,
        (std::vector<SkillScore>{{QStringLiteral("Kafka"), 3.0, QStringLiteral("1 answered")}}));
    EXPECT_THAT(finished.report->weakPoints, ElementsAre("Kafka in depth"));
    EXPECT_THAT(finished.report->prepareTomorrow, ElementsAre("Kafka"));

    // The bodies went out as the endpoint reads them.
    const ordered_json sent = requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["body"]["task"], "practice_question");
    // The context travels as a JSON string inside the JSON body, so it is parsed a second time.
    // Parsing both sides makes spacing irrelevant, but ordered_json still compares the order of
    // the keys. The question is passed through dump() so that its quotes and escapes are valid.
    EXPECT_EQ(
        ordered_json::parse(sent[1]["body"]["context"].get<std::string>()),
        ordered_json::parse(
            "{\"question\":" + ordered_json(question.question.toStdString()).dump() +
            R"(,"skill":"Kafka","level":1,"answer":"Topics hold partitions","glossary":["Kafka"]})"));
    EXPECT_EQ(sent[2]["body"]["task"], "practice_report");
}

TEST_F(PracticeStandinTest, RefusalsAndDamagedRepliesBecomeTheirFailures) {
    signIn();
    const qint64 session = runTask(repository->startSession(10, {})).value().id;

    // The single step refuses the first request. The retry finds the script used up and gets an
    // ordinary question, after one recorded wait of the 3 seconds the reply asked for.
    script(ordered_json::array({{{"status", 429}, {"body", "slow down"}, {"retry_after", "3"}}}));
    EXPECT_TRUE(runTask(repository->nextQuestion(session)).isOk());
    EXPECT_THAT(sleeper->waits, ElementsAre(std::chrono::seconds(3)));

    // Two refusals in a row show that there is one retry. A requested wait of 30 seconds fails at
    // once: with one step scripted, a retry would have succeeded. The last two replies arrive
    // intact but hold no usable question, one being plain text and the other giving the number 7
    // where text is needed.
    const std::vector<std::pair<ordered_json, Failure>> cases{
        {ordered_json::array({{{"status", 429}}, {{"status", 429}}}),
         QuotaFailure(QStringLiteral("The free AI limit is busy. Wait a few seconds and retry."))},
        {ordered_json::array({{{"status", 429}, {"retry_after", "30"}}}),
         QuotaFailure(QStringLiteral("The free AI limit is busy. Wait a few seconds and retry."))},
        {ordered_json::array({{{"status", 500}, {"body", "model overloaded"}}}),
         ServerFailure(QStringLiteral("AI error: model overloaded"))},
        {ordered_json::array({{{"raw", "data: {\"t\": \"No JSON today\"}\n\ndata: [DONE]\n\n"}}}),
         UnknownFailure(QStringLiteral("The AI reply was unreadable. Try again."))},
        {ordered_json::array(
             {{{"raw", "data: {\"t\": \"{\\\"question\\\": 7}\"}\n\ndata: [DONE]\n\n"}}}),
         UnknownFailure(QStringLiteral("The AI reply was unreadable. Try again."))},
    };
    for (const auto& [steps, failure] : cases) {
        script(steps);
        const Result<PracticeQuestion> result = runTask(repository->nextQuestion(session));
        ASSERT_TRUE(result.isFailure()) << steps.dump();
        EXPECT_EQ(result.failure(), failure) << steps.dump();
    }
    // Only the first, retried request stored a question.
    EXPECT_EQ(runTask(repository->getSession(session)).value().questions.size(), 1u);
}

TEST_F(PracticeStandinTest, ScoresOutOfRangeAreClampedAndAMissingScoreIsZero) {
    signIn();
    const qint64 session = runTask(repository->startSession(10, {})).value().id;
    const qint64 question = ask(session).id;
    // Scores end up as whole numbers from 0 to 10: 14 becomes 10, -2 becomes 0, the text "7.5" is
    // read as a number and rounded to 8, and a reply without a score counts as 0. The same
    // question is answered four times, each time with new feedback.
    const std::vector<std::pair<const char*, int>> replies{{R"({"score": 14, "good": "all"})", 10},
                                                           {R"({"score": -2})", 0},
                                                           {R"({"score": "7.5"})", 8},
                                                           {R"({"good": ["x"]})", 0}};
    for (const auto& [reply, score] : replies) {
        // The model's reply is itself text inside the event's JSON, so dump() escapes its quotes.
        const std::string event =
            "data: " + ordered_json{{"t", reply}}.dump() + "\n\ndata: [DONE]\n\n";
        script(ordered_json::array({{{"raw", event}}}));
        const PracticeQuestion scored =
            runTask(repository->submitAnswer(question, QStringLiteral("an answer"))).value();
        EXPECT_EQ(scored.feedback->score, score) << reply;
    }
}

TEST_F(PracticeStandinTest, SignedOutAndOfflineRequestsFailWithTheirTexts) {
    // Starting a session needs no sign-in; asking for a question does.
    const qint64 session = runTask(repository->startSession(10, {})).value().id;
    const Result<PracticeQuestion> signedOut = runTask(repository->nextQuestion(session));
    EXPECT_EQ(signedOut.failure(),
              AuthFailure(QStringLiteral("Your sign-in expired. Sign out and sign in again.")));

    signIn();
    const QString nowhere = tandiq::test::addressWhereNothingListens();
    ASSERT_FALSE(nowhere.isEmpty());
    // The client is signed in by now, so the unreachable address is what makes this request fail.
    auto offline = repositoryAt(nowhere);
    EXPECT_EQ(runTask(offline->nextQuestion(session)).failure(), NetworkFailure());
    // Neither failed request left a question behind, and reading the session works offline.
    EXPECT_EQ(runTask(offline->getSession(session)).value().questions.size(), 0u);
}

}  // namespace
}  // namespace tandiq::test

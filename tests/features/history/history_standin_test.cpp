#include <gmock/gmock.h>

#include "backend_test_kit.h"
#include "core/services/llm/edge_llm_service.h"
#include "history_world.h"
#include "standin.h"
#include "support/closed_port.h"

namespace tandiq::test {
namespace {

using nlohmann::ordered_json;

// The AI call notes against the backend stand-in's AI endpoint over
// loopback: the real AI client, a real database and the real repository.
class HistoryStandinTest : public HistoryWorld {
protected:
    void SetUp() override {
        HistoryWorld::SetUp();
        standin = Standin::fromEnvironment();
        kit = std::make_unique<ClientKit>(standin.baseUrl, standin.apiKey);
        runTask(kit->client->initialize());
        email = Standin::uniqueEmail("history");
        runTask(kit->client->auth().signInWithOtp(email, std::nullopt, true));
        runTask(kit->client->auth().verifyOtp(email, standin.lastCode(email)));
        // Takes the place of the repository that the base set-up built over the scripted AI.
        repository = repositoryAt(standin.baseUrl);
        session = addSession(at(7, 14, 5), at(7, 14, 40));
        addQuestion(session, "Why Go?", "Speed.", at(7, 14, 10));
        addLine(session, "Why Go?", at(7, 14, 9), "interviewer");
        addLine(session, "It is simple.", at(7, 14, 11), "you");
    }

    // Callers vary the address alone: the database and the kit's client are shared, so a
    // repository with a dead address still finds the same session.
    std::shared_ptr<SessionHistoryRepositoryImpl> repositoryAt(const QString& baseUrl) {
        auto ai = std::make_shared<EdgeLlmService>(
            AppConfig{QString(), baseUrl, standin.apiKey, QString()}, kit->client,
            std::make_shared<HttpClient>());
        return std::make_shared<SessionHistoryRepositoryImpl>(db, ai);
    }

    std::optional<QString> storedNotes() {
        return runTask(repository->getSession(session)).value().notes;
    }

    Standin standin;
    std::unique_ptr<ClientKit> kit;
    QString email;
    qint64 session = 0;
};

TEST_F(HistoryStandinTest, TheNotesAreTheAisJoinedReplyAndAreStored) {
    const Result<QString> notes = runTask(repository->summarize(session));
    ASSERT_TRUE(notes.isOk()) << notes.failure().message().toStdString();
    // This text is 69 UTF-16 units long, so the reply must end in "(69 characters).". The
    // interviewer's line goes in bare, while the line stored for "you" gains the "You: " prefix.
    const QString input =
        "Questions detected:\n- Why Go?\n\nTranscript:\nWhy Go?\nYou: It is simple.";
    EXPECT_EQ(notes.value(),
              QStringLiteral("Call notes: Questions detected: (%1 characters).").arg(input.size()));
    EXPECT_EQ(storedNotes(), notes.value());

    const ordered_json requests = standin.aiRequests(email);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back()["body"],
              (ordered_json{{"task", "summary"}, {"context", input.toStdString()}}));
}

struct RefusalCase {
    const char* name;
    ordered_json step;
    const char* message;
};

TEST_F(HistoryStandinTest, RefusalsReadAsTheirTextsAndKeepTheOldNotes) {
    setNotes(session, QStringLiteral("Old notes"));
    const RefusalCase cases[] = {
        {"rate limit",
         {{"status", 429}, {"body", "slow down"}, {"retry_after", "5"}},
         "AI rate limit reached. Try again in a minute."},
        {"server error",
         {{"status", 500}, {"body", "model overloaded"}},
         "AI error: model overloaded"},
    };
    for (const RefusalCase& refusal : cases) {
        // One step is scripted right before the one call that uses it, so each case meets its own
        // refusal.
        standin.scriptAi(email, ordered_json::array({refusal.step}));
        const Result<QString> notes = runTask(repository->summarize(session));
        ASSERT_TRUE(notes.isFailure()) << refusal.name;
        EXPECT_EQ(notes.failure().message(), refusal.message) << refusal.name;
        // Both cases run on the same session, so the second also shows that the first refusal left
        // the notes alone.
        EXPECT_EQ(storedNotes(), QString("Old notes")) << refusal.name;
    }
}

TEST_F(HistoryStandinTest, NoConnectionReadsAsNoInternet) {
    const auto offline = repositoryAt(addressWhereNothingListens());
    const Result<QString> notes = runTask(offline->summarize(session));
    ASSERT_TRUE(notes.isFailure());
    EXPECT_EQ(notes.failure(), NetworkFailure());
}

}  // namespace
}  // namespace tandiq::test

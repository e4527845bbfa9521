/*
 * Exercises how the practice repository opens a session and produces the next question, from
 * choosing a topic to storing the row. A test first queues the random draws and the AI replies or
 * errors, since nextQuestion consumes both while it runs. It then checks three places: the
 * returned result, the context recorded by the scripted AI, and the rows left in the database. The
 * draws are taken in order, first one that picks the topic, then one angle for each request sent,
 * so the queued numbers must match the path under test.
 */
#include "core/backend/backend_exceptions.h"
#include "practice_repository_fixture.h"
#include "qstring_printer.h"

namespace tandiq::test {
namespace {

using nlohmann::ordered_json;
using ::testing::ElementsAre;

// Topics are trimmed and blank ones dropped, but duplicates survive: " Caching " and "Caching"
// give two equal entries, in the order they were passed.
TEST_F(PracticeRepositoryTest, StartSessionKeepsTrimmedTopicsOrNone) {
    const PracticeSession focus =
        runTask(repository->startSession(15, {QStringLiteral(" Caching "), QStringLiteral("  "),
                                              QStringLiteral("Queues"), QStringLiteral("Caching")}))
            .value();
    EXPECT_THAT(focus.focusTopics, ElementsAre("Caching", "Queues", "Caching"));
    EXPECT_EQ(focus.startedAt, now());
    EXPECT_EQ(focus.endedAt, std::nullopt);
    EXPECT_TRUE(focus.questions.empty());

    // A list made up only of blanks counts as no focus at all. The column is then null instead of
    // an empty list, which is what the row read below confirms.
    const PracticeSession blank =
        runTask(repository->startSession(5, {QStringLiteral(" "), QString()})).value();
    EXPECT_TRUE(blank.focusTopics.empty());
    const PracticeSessionRow row =
        runTask(db->selectSingle(db->practiceSessions(), where("\"id\" = ?", {blank.id})));
    EXPECT_EQ(row.focusTopics, std::nullopt);
    EXPECT_EQ(row.plannedMinutes, 5);
}

// Here the prompt context is pinned as exact text, together with the rule that the stored skill
// and level come from the chosen target and not from the AI reply.
TEST_F(PracticeRepositoryTest, NextQuestionAsksWithTheWholeContextAndStoresThePick) {
    profiles->profile.experienceYears = 4;
    // Rust is marked as a key skill but is not in the profile, so the context lists just Go under
    // keySkills.
    markKeySkills(R"(["Go", "Rust"])");
    setLevel(QStringLiteral("Go"), 2, now().addDays(-3));
    const qint64 session = newSession();
    // The key skill Go is the sole candidate, so draw 0 out of 1 takes it, and draw 3 out of 10
    // takes the angle about a related concept. The bounds checked at the end confirm both ranges.
    random->then({}, {0, 3});
    // The reply wraps its JSON in prose, pads the question and claims level 9 and skill Rust. The
    // text is extracted and trimmed, while the claimed level and skill are ignored in favour of Go
    // at level 2.
    llm->reply(QStringLiteral(
        R"(Here you go: {"question": "  Why goroutines?  ", "level": 9, "skill": "Rust"})"));

    const PracticeQuestion question = runTask(repository->nextQuestion(session)).value();

    ASSERT_EQ(llm->requests.size(), 1u);
    EXPECT_EQ(llm->requests[0].task, QStringLiteral("practice_question"));
    // The comparison is on text, so the order of the keys matters as well as their values. Excel
    // is missing from the skills because its category is tools, and SQL has no stored level and is
    // sent as 1.
    EXPECT_EQ(llm->requests[0].context,
              QStringLiteral(R"({"skills":[{"name":"SQL","level":1},{"name":"Go","level":2}],)"
                             R"("experienceYears":4,"keySkills":["Go"],)"
                             R"("target":{"skill":"Go","level":2},"askedToday":[],)"
                             R"("askedBefore":[],)"
                             R"("angle":"compare it with a closely related concept"})"));
    EXPECT_EQ(question.question, QStringLiteral("Why goroutines?"));
    EXPECT_EQ(question.skill, QStringLiteral("Go"));
    EXPECT_EQ(question.level, 2);
    EXPECT_EQ(question.sessionId, session);
    EXPECT_FALSE(question.isRevisit);
    EXPECT_EQ(question.weakPointId, std::nullopt);
    EXPECT_EQ(question.answer, std::nullopt);
    EXPECT_EQ(question.feedback, std::nullopt);
    EXPECT_THAT(random->bounds, ElementsAre(1, 10));
}

// Covers the other kind of pick, a revisit of an open weak point, and the two lists that keep the
// AI from repeating itself.
TEST_F(PracticeRepositoryTest, ARevisitNamesItsWeakPointAndEarlierQuestions) {
    const qint64 session = newSession();
    const qint64 other = newSession();
    const QDateTime base = now().addDays(-2);
    // The skill alternates between "sql" and "SQL" to show that earlier questions are matched
    // without regard to case. The times lie one second apart, which gives the newest-first order a
    // definite answer.
    for (int i = 0; i < 14; ++i) {
        addQuestion(other, i % 2 ? QStringLiteral("sql") : QStringLiteral("SQL"),
                    QStringLiteral("old %1").arg(i), base.addSecs(i));
    }
    // Belongs to another skill, so it must not turn up in askedBefore once SQL is the target.
    addQuestion(other, QStringLiteral("Go"), QStringLiteral("other skill"), base);
    for (int i = 0; i < 3; ++i) {
        addQuestion(session, QStringLiteral("Go"), QStringLiteral("today %1").arg(i), now());
    }
    const qint64 weak = addWeakPoint(QStringLiteral("SQL"), QStringLiteral("Joins are vague"));
    // Three new topics asked: a revisit without a coin; one candidate; angle 0.
    random->then({}, {0, 0});
    llm->reply(QStringLiteral(R"({"question": "Explain a left join."})"));

    const PracticeQuestion question = runTask(repository->nextQuestion(session)).value();

    const ordered_json context = lastContext();
    EXPECT_EQ(context["target"],
              ordered_json::parse(R"({"skill":"SQL","level":1,"weakPoint":"Joins are vague"})"));
    // Questions of the running session are listed oldest first and across skills: these are Go
    // questions although the target is SQL.
    EXPECT_EQ(context["askedToday"], ordered_json::parse(R"(["today 0","today 1","today 2"])"));
    // Only the twelve newest of the fourteen old questions are sent, newest first: 13 down to 2,
    // so "old 1" and "old 0" fall off.
    std::vector<std::string> expected;
    for (int i = 13; i >= 2; --i) {
        expected.push_back("old " + std::to_string(i));
    }
    EXPECT_EQ(context["askedBefore"], ordered_json(expected));
    EXPECT_TRUE(question.isRevisit);
    EXPECT_EQ(question.weakPointId, weak);
    EXPECT_EQ(question.skill, QStringLiteral("SQL"));
}

// A focus session draws on its own topics, so an empty profile is no obstacle. Caching is marked
// as a key skill, yet the context reports none and both topics stay candidates.
TEST_F(PracticeRepositoryTest, AFocusSessionNeedsNoResumeAndHasNoKeySkills) {
    profiles->profile.skills.clear();
    markKeySkills(R"(["Caching"])");
    const qint64 session = newSession({QStringLiteral("Caching"), QStringLiteral("Queues")});
    // With two topics to choose from, draw 1 selects the second, Queues; the 0 after it selects
    // the first angle.
    random->then({}, {1, 0});
    llm->reply(QStringLiteral(R"({"question": "What is a dead-letter queue?"})"));
    const PracticeQuestion question = runTask(repository->nextQuestion(session)).value();
    EXPECT_EQ(question.skill, QStringLiteral("Queues"));
    const ordered_json context = lastContext();
    // Both keys are still sent, as an empty array and as JSON null, so the context keeps its
    // shape. For a new topic, by contrast, the target has no weakPoint key at all.
    EXPECT_EQ(context["keySkills"], ordered_json::array());
    EXPECT_EQ(context["experienceYears"], nullptr);
    EXPECT_FALSE(context["target"].contains("weakPoint"));
}

// Each refusal has to come before the AI is asked and before a row is written. No draws or replies
// are queued here, and the last two checks cover all four cases together.
TEST_F(PracticeRepositoryTest, NextQuestionRefusals) {
    const qint64 ended = newSession();
    // The end time is written straight to the row, so this test does not depend on finishSession.
    runTask(db->update(
        db->practiceSessions(),
        [&] {
            PracticeSessionsCompanion end;
            end.endedAt = std::optional<QDateTime>(now());
            return end;
        }(),
        where("\"id\" = ?", {ended})));
    Failure failure = failureOf(runTask(repository->nextQuestion(ended)));
    EXPECT_EQ(failure.kind(), FailureKind::Validation);
    EXPECT_EQ(failure.message(), QStringLiteral("This session has ended."));

    failure = failureOf(runTask(repository->nextQuestion(9999)));
    EXPECT_EQ(failure.kind(), FailureKind::Storage);
    EXPECT_EQ(failure.message(), QStringLiteral("That practice day no longer exists."));

    const qint64 daily = newSession();
    // A daily session needs a technical skill. A profile holding nothing but a tools skill is
    // therefore refused with the request to add a resume.
    profiles->profile.skills = {Skill{QStringLiteral("Excel"), QString(), QStringLiteral("tools")}};
    failure = failureOf(runTask(repository->nextQuestion(daily)));
    EXPECT_EQ(failure.kind(), FailureKind::Validation);
    EXPECT_EQ(failure.message(), QStringLiteral("Add your resume in Profile first."));

    // A profile that cannot be read surfaces as a Validation failure, although the cause is a
    // StorageFailure; its message is passed on unchanged.
    profiles->readFailure = StorageFailure(QStringLiteral("Database error: locked"));
    failure = failureOf(runTask(repository->nextQuestion(daily)));
    EXPECT_EQ(failure.kind(), FailureKind::Validation);
    EXPECT_EQ(failure.message(), QStringLiteral("Database error: locked"));
    EXPECT_TRUE(llm->requests.empty());
    EXPECT_EQ(count("practice_questions"), 0);
}

// Covers a question that is not a string, one that is blank, a reply without JSON and one with
// broken JSON. The user sees the same message for each, and no half-made question is stored.
TEST_F(PracticeRepositoryTest, AnUnreadableQuestionStoresNothing) {
    const qint64 session = newSession();
    for (const char* reply : {R"({"question": 42})", R"({"question": "  "})", "no json at all",
                              R"({"question": "unclosed")"}) {
        // The topic and the angle are drawn before the reply is read, so even an attempt that
        // fails uses up two draws.
        random->then({}, {0, 0});
        llm->reply(QString::fromUtf8(reply));
        const Failure failure = failureOf(runTask(repository->nextQuestion(session)));
        EXPECT_EQ(failure.kind(), FailureKind::Unknown) << reply;
        EXPECT_EQ(failure.message(), QStringLiteral("The AI reply was unreadable. Try again."));
    }
    EXPECT_EQ(count("practice_questions"), 0);
}

// A rate-limited request is repeated once after the wait the service names. A wait of 5 seconds is
// accepted, one of 30 is not, and a second refusal ends the attempt.
TEST_F(PracticeRepositoryTest, RateLimitsAreRetriedOnceWithinTwentySeconds) {
    const qint64 session = newSession();
    // Each attempt draws its own angle.
    random->then({}, {0, 4, 8});
    // Of the draws queued above, 0 picks the topic once for both requests, 4 is the angle of the
    // refused request and 8 that of the repeat. The two contexts below therefore differ in their
    // angle.
    llm->fail(LlmException(429, QStringLiteral("busy"), std::chrono::seconds(5)));
    llm->reply(QStringLiteral(R"({"question": "Q?"})"));
    ASSERT_TRUE(runTask(repository->nextQuestion(session)).isOk());
    EXPECT_THAT(sleeper->waits, ElementsAre(std::chrono::seconds(5)));
    EXPECT_EQ(nlohmann::json::parse(llm->requests[0].context.toStdString())["angle"],
              "a common mistake or pitfall");
    EXPECT_EQ(lastContext()["angle"], "a small worked example");

    random->then({}, {0, 0, 0});
    // Neither error names a wait, so the repeat follows after a recorded wait of zero seconds. The
    // second 429 is final and becomes a Quota failure.
    llm->fail(LlmException(429, QStringLiteral("busy")));
    llm->fail(LlmException(429, QStringLiteral("busy")));
    Failure failure = failureOf(runTask(repository->nextQuestion(session)));
    EXPECT_EQ(failure.kind(), FailureKind::Quota);
    EXPECT_EQ(failure.message(),
              QStringLiteral("The free AI limit is busy. Wait a few seconds and retry."));
    EXPECT_THAT(sleeper->waits, ElementsAre(std::chrono::seconds(5), std::chrono::seconds(0)));

    random->then({}, {0, 0});
    // Thirty seconds is too long to keep the user waiting, so the call fails without sleeping or
    // asking again. That is why one angle and one error are enough, and why the number of waits
    // stays at two.
    llm->fail(LlmException(429, QStringLiteral("busy"), std::chrono::seconds(30)));
    failure = failureOf(runTask(repository->nextQuestion(session)));
    EXPECT_EQ(failure.kind(), FailureKind::Quota);
    EXPECT_EQ(sleeper->waits.size(), 2u);
    EXPECT_EQ(llm->pending(), 0u);
    // Out of the three calls, just the first succeeded and left a row.
    EXPECT_EQ(count("practice_questions"), 1);
}

TEST_F(PracticeRepositoryTest, AiAndNetworkErrorsBecomeTheirFailures) {
    const qint64 session = newSession();
    // Two draws for each of the three calls. None of these errors is retried, so one scripted
    // error per call is enough.
    random->then({}, {0, 0, 0, 0, 0, 0});
    llm->fail(LlmException(500, QStringLiteral("upstream exploded")));
    // A 401 gets its own advice to sign in again, whereas the 500 before it passes the text of the
    // service on behind "AI error: ".
    llm->fail(LlmException(401, QStringLiteral("Not signed in.")));
    llm->fail(SocketException(QStringLiteral("Connection refused")));
    const Failure server = failureOf(runTask(repository->nextQuestion(session)));
    EXPECT_EQ(server.kind(), FailureKind::Server);
    EXPECT_EQ(server.message(), QStringLiteral("AI error: upstream exploded"));
    const Failure auth = failureOf(runTask(repository->nextQuestion(session)));
    EXPECT_EQ(auth.message(), QStringLiteral("Your sign-in expired. Sign out and sign in again."));
    const Failure network = failureOf(runTask(repository->nextQuestion(session)));
    EXPECT_EQ(network.kind(), FailureKind::Network);
    EXPECT_EQ(network.message(), QStringLiteral("No internet connection."));
}

TEST_F(PracticeRepositoryTest, SeveralQuestionsRecordWhatWasAsked) {
    markKeySkills(R"(["Go"])");
    const qint64 session = newSession();
    for (int i = 0; i < 3; ++i) {
        // Draws are queued afresh for each round, one for the topic and one for the angle.
        random->then({}, {0, 0});
        llm->reply(QStringLiteral(R"({"question": "Q%1"})").arg(i));
        ASSERT_TRUE(runTask(repository->nextQuestion(session)).isOk());
    }
    const PracticeSession read = runTask(repository->getSession(session)).value();
    std::vector<QString> skills;
    for (const PracticeQuestion& question : read.questions) {
        skills.push_back(question.skill);
    }
    // The key skill takes the first three new topics (10 x K >= 7 x (N + 1)
    // first holds at N = K = 3).
    EXPECT_THAT(skills, ElementsAre("Go", "Go", "Go"));
    // This is the context of the third request. It was built before that question was stored, so
    // Q2 is not in it.
    EXPECT_EQ(lastContext()["askedToday"], ordered_json::parse(R"(["Q0","Q1"])"));
}

}  // namespace
}  // namespace tandiq::test

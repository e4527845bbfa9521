/*
 * Checks how the practice feature is wired into the service locator: which objects are shared,
 * which are made anew, and that each use case reaches the repository behind it. The fixture
 * registers the services the feature builds on and then lets registerPractice add its own. The
 * tests resolve objects from that locator and run their calls against the fixture's database and
 * scripted AI service.
 */
#include "app/di/register_practice.h"
#include "core/async/clock.h"
#include "features/practice/domain/usecases/add_improve_topic.h"
#include "features/practice/domain/usecases/add_key_skill.h"
#include "features/practice/domain/usecases/finish_practice_session.h"
#include "features/practice/domain/usecases/get_improve_topics.h"
#include "features/practice/domain/usecases/get_practice_home.h"
#include "features/practice/domain/usecases/get_practice_session.h"
#include "features/practice/domain/usecases/list_practice_sessions.h"
#include "features/practice/domain/usecases/next_practice_question.h"
#include "features/practice/domain/usecases/remove_improve_topic.h"
#include "features/practice/domain/usecases/set_key_skill.h"
#include "features/practice/domain/usecases/skip_practice_question.h"
#include "features/practice/domain/usecases/start_practice_session.h"
#include "features/practice/domain/usecases/submit_practice_answer.h"
#include "features/practice/presentation/practice_session_cubit.h"
#include "practice_repository_fixture.h"
#include "qstring_printer.h"
#include "session_fakes.h"

namespace tandiq::test {
namespace {

// Hotkeys, microphone, speech and the listening guard are fakes, so resolving a session holder
// touches no device. The clock and the sleeper are the real ones.
class RegisterPracticeTest : public PracticeRepositoryTest {
protected:
    void SetUp() override {
        PracticeRepositoryTest::SetUp();
        locator.registerSingleton<AppDatabase>(db);
        locator.registerSingleton<LlmService>(llm);
        locator.registerSingleton<HotkeyService>(std::make_shared<SessionHotkeys>());
        locator.registerSingleton<MicCaptureService>(std::make_shared<SessionMicrophone>());
        locator.registerSingleton<SpeechToTextService>(std::make_shared<SessionRecognizer>());
        locator.registerSingleton<TextToSpeechService>(std::make_shared<SessionVoice>());
        locator.registerSingleton<ListeningGuard>(std::make_shared<SessionGuard>());
        locator.registerSingleton<Clock>(std::make_shared<SystemClock>());
        locator.registerSingleton<Sleeper>(std::make_shared<TimerSleeper>());
        registerPractice(locator);
    }
    ServiceLocator locator;
};

TEST_F(RegisterPracticeTest, TheRepositoryIsOneAndEveryUseCaseIsNew) {
    EXPECT_EQ(locator.get<PracticeRepository>(), locator.get<PracticeRepository>());
    EXPECT_NE(locator.get<GetPracticeHome>(), locator.get<GetPracticeHome>());
    // The sum follows the registrations: nine services from SetUp, the repository, thirteen use
    // cases, then the session holder and the voice settings, 25 in all. A registration added to
    // either place changes it.
    EXPECT_EQ(locator.resolveAll(), 9u + 1u + 13u + 2u);
}

// Each visit of the session screen gets a holder of its own; the read-aloud
// switch is one for the run of the program.
TEST_F(RegisterPracticeTest, EverySessionHolderIsNewAndTheVoiceSettingsAreOne) {
    const auto first = locator.get<PracticeSessionCubit>();
    const auto second = locator.get<PracticeSessionCubit>();
    EXPECT_NE(first, second);
    EXPECT_EQ(locator.get<VoiceSettings>(), locator.get<VoiceSettings>());
    // Both holders belong to this test, so it closes them and runs each closing task to its end
    // before the fixture goes away.
    runTask(first->close());
    runTask(second->close());
}

TEST_F(RegisterPracticeTest, UseCasesForwardToTheRepository) {
    const PracticeSession started =
        runTask(locator.get<StartPracticeSession>()->call(
                    StartPracticeParams{20, {QStringLiteral("Caching")}}))
            .value();
    EXPECT_EQ(runTask(locator.get<GetPracticeSession>()->call(started.id)).value(), started);
    // The reply is queued before the question is asked, since the request takes it.
    llm->reply(QStringLiteral(R"({"question": "What is a cache stampede?"})"));
    const PracticeQuestion question =
        runTask(locator.get<NextPracticeQuestion>()->call(started.id)).value();
    EXPECT_EQ(question.skill, QStringLiteral("Caching"));
    // An empty answer is refused without closing the question, which is why it can still be
    // skipped next.
    const Failure refused = failureOf(runTask(
        locator.get<SubmitPracticeAnswer>()->call(SubmitAnswerParams{question.id, QString()})));
    EXPECT_EQ(refused.message(), QStringLiteral("Type an answer, or Skip."));
    EXPECT_TRUE(runTask(locator.get<SkipPracticeQuestion>()->call(question.id)).value().skipped);
    // The only question was skipped, so the summary is a fixed text, and no further AI reply is
    // queued for it.
    EXPECT_EQ(
        runTask(locator.get<FinishPracticeSession>()->call(started.id)).value().report->summary,
        QStringLiteral("No questions answered."));
    EXPECT_EQ(runTask(locator.get<ListPracticeSessions>()->call({})).value().size(), 1u);
    // Adding a key skill returns the whole updated home, equal to what a fresh read gives.
    const PracticeHome marked =
        runTask(locator.get<AddKeySkill>()->call(QStringLiteral("Go"))).value();
    EXPECT_EQ(runTask(locator.get<GetPracticeHome>()->call({})).value(), marked);
    EXPECT_TRUE(marked.skills.front().isKey);
    // Clearing the mark keeps the skill in the list and only turns isKey off.
    const PracticeHome unmarked =
        runTask(locator.get<SetKeySkill>()->call(SetKeySkillParams{QStringLiteral("Go"), false}))
            .value();
    EXPECT_FALSE(unmarked.skills.front().isKey);
    EXPECT_EQ(runTask(locator.get<AddImproveTopic>()->call(QStringLiteral("Kafka"))).value().size(),
              1u);
    EXPECT_EQ(runTask(locator.get<GetImproveTopics>()->call({})).value().size(), 1u);
    // The topic was added as "Kafka" and is removed as "kafka", so letter case does not count when
    // topics are matched.
    EXPECT_TRUE(
        runTask(locator.get<RemoveImproveTopic>()->call(QStringLiteral("kafka"))).value().empty());
}

}  // namespace
}  // namespace tandiq::test

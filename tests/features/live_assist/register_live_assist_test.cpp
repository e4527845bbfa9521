/*
 * Checks that the registration builds a working live assist whose holder obeys the control used at
 * start-up and on account changes. SetUp fills the locator with what the registration needs and
 * then calls it, and the tests resolve the holder and drive it through the fakes. What a period
 * leaves behind is read from the database, not from the holder's state. TearDown closes the holder
 * before the base fixture goes.
 */
#include "features/practice/qstring_printer.h"

#include "app/di/register_live_assist.h"
#include "app/startup/account_controls.h"
#include "core/async/clock.h"
#include "features/live_assist/presentation/live_assist_cubit.h"
#include "features/live_assist/presentation/review_notice_cubit.h"
#include "live_fakes.h"
#include "live_repository_fixture.h"

namespace tandiq::test {
namespace {

// Live assist as the locator builds it, over a real database and the fakes
// for what needs a sound card, a speech model, the AI or a screen; start-up
// reaches the holder through its control.
class RegisterLiveAssistTest : public LiveRepositoryTest {
protected:
    void SetUp() override {
        LiveRepositoryTest::SetUp();
        // The type argument is the type the object is looked up by, so a fake is found under the
        // service it replaces. Calls without one register the object under its own type.
        locator.registerSingleton<LoopcatchService>(loopcatch);
        locator.registerSingleton<SpeechToTextService>(speech);
        locator.registerSingleton<LlmService>(llm);
        locator.registerSingleton<AppDatabase>(db);
        locator.registerSingleton<AnswerWindowService>(window);
        locator.registerSingleton<DocumentParserService>(
            std::make_shared<PagrixDocumentParserService>(QStringLiteral(TANDIQ_PDF_TEXT_MODULE)));
        locator.registerSingleton<MicRecordingService>(recordings);
        locator.registerSingleton<VoiceProfile>(voice);
        locator.registerSingleton<MicCaptureService>(mic);
        locator.registerSingleton(
            std::make_shared<DeviceCapabilities>(DeviceCapabilities::current()));
        locator.registerSingleton(std::make_shared<QuestionDetectorService>());
        locator.registerSingleton<HotkeyService>(hotkeys);
        locator.registerSingleton<ListeningGuard>(guard);
        locator.registerSingleton(std::make_shared<MicrophoneUse>());
        locator.registerSingleton<Clock>(std::make_shared<SystemClock>());
        locator.registerSingleton<Sleeper>(std::make_shared<TimerSleeper>());
        registerLiveAssist(locator);
    }
    void TearDown() override {
        // Asking the locator for a holder that no test resolved would build one just to close it.
        if (locator.isBuilt<LiveAssistCubit>()) {
            runTask(locator.get<LiveAssistCubit>()->close());
        }
        // The base comes last because ending a period still writes to the database that the base
        // fixture provides.
        LiveRepositoryTest::TearDown();
    }
    void press(HotkeyAction action) {
        hotkeys->press(action);
        processPostedEvents();
    }

    ServiceLocator locator;
    std::shared_ptr<FakeHotkeys> hotkeys = std::make_shared<FakeHotkeys>();
    std::shared_ptr<CountingGuard> guard = std::make_shared<CountingGuard>();
};

// Equal pointers mean one shared instance and unequal ones a new object for each call. Both
// results live until the comparison ends, so a new use case cannot reuse the address of the first.
TEST_F(RegisterLiveAssistTest, OneRepositoryAndHolderAndNewUseCases) {
    EXPECT_EQ(locator.get<LiveAssistRepository>(), locator.get<LiveAssistRepository>());
    EXPECT_EQ(locator.get<LiveAssistCubit>(), locator.get<LiveAssistCubit>());
    EXPECT_NE(locator.get<GenerateAnswer>(), locator.get<GenerateAnswer>());
    EXPECT_NE(locator.get<DetectQuestion>(), locator.get<DetectQuestion>());
    EXPECT_EQ(locator.get<ReviewNoticeCubit>(), locator.get<ReviewNoticeCubit>());
    // The services (with the microphone use, the clock and the sleeper), the repository, ten
    // use cases, the holder, its control and the review notice.
    EXPECT_EQ(locator.resolveAll(), 16u + 1u + 10u + 3u);
}

TEST_F(RegisterLiveAssistTest, HotkeysStartAndStopAPeriodThatIsStored) {
    const std::shared_ptr<LiveAssistControl> control = locator.get<LiveAssistControl>();
    const std::shared_ptr<LiveAssistCubit> holder = locator.get<LiveAssistCubit>();
    processPostedEvents();
    InterviewPrep prep;
    // This alone makes the prep ready. With neither a job description nor this flag, a start is
    // refused with a message.
    prep.noJobDescription = true;
    holder->updatePrep(prep);

    press(HotkeyAction::toggleListening);
    // The set-up runs asynchronously, so the test waits until the speech stream has a listener
    // before it adds events.
    ASSERT_TRUE(waitUntil([this] { return speech->events.hasListener(); }));
    speech->events.add(SttReady{});
    speech->say(QStringLiteral("What is your biggest weakness?"), SpeakerLabel::interviewer);
    ASSERT_TRUE(waitUntil([holder] { return holder->state().items.size() == 1; }));
    EXPECT_EQ(holder->state().status, LiveStatus::listening);
    ASSERT_TRUE(waitUntil([this] { return llm->requests.size() == 1; }));
    llm->requests[0].reply.add(QStringLiteral("Patience"));
    // The card counts as done once the reply stream closes, not when its text arrives.
    llm->requests[0].reply.close();
    ASSERT_TRUE(
        waitUntil([holder] { return holder->state().items[0].status == AnswerStatus::done; }));

    // Practice mode stops the period and turns the keys off.
    runTask(control->setPracticeMode(true));
    EXPECT_EQ(holder->state().status, LiveStatus::idle);
    // The same key started a period above. Here the status stays idle, and the single stored
    // session below confirms that no second one was opened.
    press(HotkeyAction::toggleListening);
    EXPECT_EQ(holder->state().status, LiveStatus::idle);

    const std::vector<InterviewSession> stored = sessions();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored[0].endedAt.has_value());
    EXPECT_EQ(lines().size(), 1u);
    const std::vector<QaPair> pairs = runTask(db->select(db->qaPairs()));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].answer, QStringLiteral("Patience"));
    // The prep is stored with the session as a context document. at(0) throws if none was written,
    // which fails the test.
    EXPECT_EQ(runTask(db->select(db->contextDocuments())).at(0).kind, QStringLiteral("prep"));
}

TEST_F(RegisterLiveAssistTest, TheAccountHooksEndThePeriodBeforeTheSwitch) {
    const std::shared_ptr<LiveAssistControl> control = locator.get<LiveAssistControl>();
    const std::shared_ptr<LiveAssistCubit> holder = locator.get<LiveAssistCubit>();
    InterviewPrep prep;
    prep.noJobDescription = true;
    holder->updatePrep(prep);
    holder->start();
    ASSERT_TRUE(waitUntil([this] { return speech->events.hasListener(); }));
    // No ready event comes before this line, and it is still stored.
    speech->say(QStringLiteral("Tell me about Kafka"), SpeakerLabel::interviewer);
    ASSERT_TRUE(waitUntil([this] { return lines().size() == 1; }));

    runTask(control->leaveAccount());
    // The leave hook returned after the period ended in this account.
    EXPECT_TRUE(sessions().at(0).endedAt.has_value());
    EXPECT_EQ(guard->stopped, 1);
    runTask(executor->switchTo(QStringLiteral("velvane_second")));
    holder->start();
    // Between leaveAccount and restart a start leaves the holder idle, so no period opens while
    // the account changes.
    EXPECT_EQ(holder->state().status, LiveStatus::idle);
    runTask(control->restart());
    // The prep is given again, so the start that follows has a ready one.
    holder->updatePrep(prep);
    holder->start();
    EXPECT_EQ(holder->state().status, LiveStatus::starting);
    // Stopped during its set-up, the period removes its row when the set-up
    // reaches its next step.
    runTask(holder->stop());
    // The first account holds an ended session, so an empty list can only be that of the account
    // switched to.
    EXPECT_TRUE(waitUntil([this] { return sessions().empty(); }));
}

}  // namespace
}  // namespace tandiq::test

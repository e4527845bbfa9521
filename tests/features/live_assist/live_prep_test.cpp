/*
 * Drives the live assist cubit over a fake repository to check how the prep, the voice profile
 * flag and the window switches reach its state. A test sets the fake's answers, runs a cubit task
 * to its end, then reads both the state and the calls the fake recorded. The last test needs no
 * cubit and checks the plain rules of the prep, the transcript line and the round names.
 */
#include "features/practice/qstring_printer.h"

#include "live_world.h"

namespace tandiq::test {
namespace {

TEST(LivePrep, TheStoredPrepAndVoiceProfileLoadAtCreation) {
    auto repository = std::make_shared<FakeLiveRepository>();
    InterviewPrep stored;
    stored.company = QStringLiteral("Acme");
    stored.round = InterviewRound::hr;
    LiveWorld world;
    world.repository->storedPrep = stored;
    world.repository->voiceProfile = true;
    runTask(world.cubit->loadPrep());
    EXPECT_EQ(world.state().prep, stored);
    EXPECT_TRUE(world.state().hasVoiceProfile);

    // A failed load replaces the earlier prep with the default and leaves the error unset, so the
    // user sees an empty form and no message.
    world.repository->storedPrep = StorageFailure(QStringLiteral("gone"));
    runTask(world.cubit->loadPrep());
    EXPECT_EQ(world.state().prep, InterviewPrep{});
    EXPECT_EQ(world.state().error, std::nullopt);
}

TEST(LivePrep, AJobDescriptionFileFillsThePrepOrSetsTheError) {
    LiveWorld world;
    world.repository->jobDescription = QStringLiteral("Build pipelines");
    InterviewPrep prep;
    // Ticked first, so that the attachment below can be seen to clear it.
    prep.noJobDescription = true;
    world.cubit->updatePrep(prep);
    // The file name is what follows the last separator, and a backslash has to count as one
    // wherever the test runs.
    runTask(world.cubit->attachJobDescription(QStringLiteral("C:\\jobs\\role.PDF")));
    EXPECT_EQ(world.state().prep.jobDescription, QStringLiteral("Build pipelines"));
    EXPECT_EQ(world.state().prep.jobDescriptionFile, QStringLiteral("role.PDF"));
    EXPECT_FALSE(world.state().prep.noJobDescription);
    EXPECT_EQ(world.repository->readPaths.back(), QStringLiteral("C:\\jobs\\role.PDF"));

    // The extension is checked before the repository is asked, so readPaths still holds just the
    // first path. Neither attachment saves the prep.
    runTask(world.cubit->attachJobDescription(QStringLiteral("/home/me/role.docx")));
    EXPECT_EQ(world.state().error, QStringLiteral("Choose a PDF or TXT file, or paste the text."));
    EXPECT_EQ(world.repository->readPaths.size(), 1u);
    EXPECT_TRUE(world.repository->savedPreps.empty());
}

TEST(LivePrep, TheCompactSwitchAndTheWindowToggleReportTheirFailures) {
    LiveWorld world;
    runTask(world.cubit->toggleCompact());
    EXPECT_TRUE(world.state().compact);
    world.repository->windowResult =
        UnknownFailure(QStringLiteral("Could not resize the window: no window"));
    // The request to leave compact mode reaches the repository and fails, so the state stays at
    // true. The recorded calls are therefore true, then false.
    runTask(world.cubit->toggleCompact());
    EXPECT_TRUE(world.state().compact);
    EXPECT_EQ(world.state().error, QStringLiteral("Could not resize the window: no window"));
    EXPECT_EQ(world.repository->compactCalls, (std::vector<bool>{true, false}));

    world.press(HotkeyAction::toggleWindow);
    EXPECT_EQ(world.repository->toggles, 1);
    EXPECT_EQ(world.state().status, LiveStatus::idle);
    EXPECT_EQ(world.state().error, QStringLiteral("Could not resize the window: no window"));
}

TEST(LivePrep, RefreshingTheVoiceProfilePublishesOnlyAChange) {
    LiveWorld world;
    int published = 0;
    // Counts published states. Delivery goes through the event loop, so posted events are
    // processed before the counter is read.
    Subscription states =
        world.cubit->stream().listen([&published](const LiveAssistState&) { ++published; });
    // The profile is absent both before and after this refresh, so there is no change to publish.
    runTask(world.cubit->refreshVoiceProfile());
    processPostedEvents();
    EXPECT_EQ(published, 0);
    world.repository->voiceProfile = true;
    runTask(world.cubit->refreshVoiceProfile());
    processPostedEvents();
    EXPECT_EQ(published, 1);
    EXPECT_TRUE(world.state().hasVoiceProfile);
    // The listener holds a reference to the local counter, so it is cancelled while the counter
    // still exists.
    runTask(states.cancel());
}

TEST(LivePrep, ReadinessAndTranscriptTextFollowTheirRules) {
    InterviewPrep prep;
    EXPECT_FALSE(prep.readyToStart());
    // Whitespace counts as no job description. The tick set below is enough by itself, even with
    // this blank text still in place.
    prep.jobDescription = QStringLiteral("  \n ");
    EXPECT_FALSE(prep.readyToStart());
    EXPECT_FALSE(prep.hasJobDescription());
    prep.noJobDescription = true;
    EXPECT_TRUE(prep.readyToStart());
    prep = InterviewPrep{};
    prep.jobDescription = QStringLiteral(" Go ");
    EXPECT_TRUE(prep.readyToStart());
    EXPECT_TRUE(prep.hasJobDescription());
    EXPECT_EQ((TranscriptLine{QStringLiteral("Hi"), std::nullopt}).toString(),
              QStringLiteral("-: Hi"));
    EXPECT_EQ(roundName(InterviewRound::managerial), QStringLiteral("managerial"));
    EXPECT_EQ(roundOfName(QStringLiteral("hr")), InterviewRound::hr);
    // Round names are matched with case, so "HR" names no round although "hr" does.
    EXPECT_EQ(roundOfName(QStringLiteral("HR")), std::nullopt);
}

}  // namespace
}  // namespace tandiq::test

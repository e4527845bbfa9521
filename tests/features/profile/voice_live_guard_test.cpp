/*
 * Puts a live-assist holder over a fake repository next to the enrolment holder and lets both
 * compete for the microphone. Their only link is the shared `microphoneUse`: the one that starts
 * first holds it, and the other ends its start with an error in its state, before it opens a
 * stream. The tests take both orders of starting, then release the microphone and start again to
 * show that a refusal does not last.
 */
#include "live_fakes.h"
#include "live_holder.h"
#include "voice_world.h"

// Live listening and the enrolment read the one microphone: each refuses to
// start while the other reads it.
namespace tandiq::test {
namespace {

class VoiceLiveGuardTest : public VoiceWorld {
protected:
    void SetUp() override {
        VoiceWorld::SetUp();
        // Has to be the same microphoneUse that the enrolment holder was given; with one each,
        // neither would see the other and both would start.
        live = liveHolderOver(liveRepository, std::make_shared<FakeHotkeys>(),
                              std::make_shared<CountingGuard>(), microphoneUse);
        InterviewPrep prep;
        prep.noJobDescription = true;
        live->updatePrep(prep);
        processPostedEvents();
        load();
    }
    void TearDown() override {
        // Closed before the base class closes the enrolment holder and the database.
        runTask(live->close());
        VoiceWorld::TearDown();
    }
    void startLive() {
        live->start();
        processPostedEvents();
    }

    std::shared_ptr<FakeLiveRepository> liveRepository = std::make_shared<FakeLiveRepository>();
    std::shared_ptr<LiveAssistCubit> live;
};

TEST_F(VoiceLiveGuardTest, NoRecordingWhileLiveAssistStartsOrListens) {
    startLive();
    ASSERT_EQ(live->state().status, LiveStatus::starting);
    cubit->askConsent();
    record();
    EXPECT_EQ(state().step, VoiceStep::failed);
    EXPECT_EQ(state().error,
              std::optional<QString>(QString::fromUtf8(VoiceProfileCubit::kLiveListening)));
    // The refusal comes before any capture is opened or the service is asked, so nothing has to be
    // undone.
    EXPECT_EQ(microphone->captures, 0);
    EXPECT_TRUE(speakerId->enrolments.empty());

    // Moves the live holder from starting to listening; the refusal has to hold in both.
    liveRepository->listens.back().add(Result<ListenEvent>(ListeningReady{}));
    processPostedEvents();
    ASSERT_EQ(live->state().status, LiveStatus::listening);
    record();
    EXPECT_EQ(state().step, VoiceStep::failed);

    runTask(live->stop());
    // The step is still failed from the refusal, and a new try needs no second consent. One
    // capture in all shows that the two refused tries opened none.
    record();
    EXPECT_EQ(state().step, VoiceStep::recording);
    EXPECT_EQ(microphone->captures, 1);
}

TEST_F(VoiceLiveGuardTest, NoListeningWhileAnEnrolmentRecords) {
    recording();
    startLive();
    EXPECT_EQ(live->state().status, LiveStatus::idle);
    EXPECT_EQ(live->state().error,
              std::optional<QString>(QString::fromUtf8(LiveAssistCubit::kMicrophoneEnrolling)));
    // A refused start does not reach the repository; the one listen counted below belongs to the
    // start after the cancel.
    EXPECT_TRUE(liveRepository->listens.empty());

    runTask(cubit->cancel());
    startLive();
    EXPECT_EQ(live->state().status, LiveStatus::starting);
    EXPECT_EQ(liveRepository->listens.size(), 1u);
}

TEST_F(VoiceLiveGuardTest, TheMicrophoneStaysTheEnrolmentsUntilItsStopWasAnswered) {
    recording();
    // Can be set after the recording began, because the microphone looks at it only when its
    // capture is cancelled.
    microphone->stopHeld = true;
    cubit->finish();
    speakerId->end(EnrollDone{voiceprintOf(1)});
    ASSERT_TRUE(waitUntil([&] { return state().step == VoiceStep::ready; }));
    // `stops` counts the stops asked for and `stopped` those answered, so 1 and 0 mean that the
    // stop is on its way.
    ASSERT_EQ(microphone->stops, 1);
    ASSERT_EQ(microphone->stopped, 0);
    // The enrolment is over, but its stop is still on its way: listening
    // now would have its capture ended by that stop.
    startLive();
    EXPECT_EQ(live->state().status, LiveStatus::idle);

    // Answers the held stop; only this gives the microphone back, not the step ready that was
    // reached before.
    microphone->stopRelease.complete();
    processPostedEvents();
    EXPECT_EQ(microphone->stopped, 1);
    startLive();
    EXPECT_EQ(live->state().status, LiveStatus::starting);
}

}  // namespace
}  // namespace tandiq::test

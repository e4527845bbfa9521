/*
 * Plays recordings against the voice-profile holder by hand: the tests send the service's events
 * and the microphone's chunks, move a fake clock, and read the holder's state after each step. The
 * voiceprint and settings stores are real, so what was saved is checked by reading it back.
 * Scripted events have taken effect when the helper that sends them returns, while a save needs
 * waitUntil. Tests that need several holders make their own and close them, since the fixture
 * closes only `cubit`.
 */
#include <QDir>
#include <QFile>

#include "features/profile/presentation/qml_voice_profile.h"
#include "voice_world.h"

namespace tandiq::test {
namespace {

using namespace std::chrono_literals;

// A file that cannot be opened gives an empty array, so a caller has to rule that out before it
// checks that something is absent.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A chunk of 1600 samples all at `level` (0 to 1).
PcmChunk chunkAt(double level) {
    // Low byte first: 0.2 gives 6553.4, cut to 6553 or 0x1999, sent as 0x99 and 0x19. The cut is
    // why the levels are compared with a tolerance.
    const auto sample = static_cast<qint16>(level * 32767);
    PcmChunk chunk;
    for (int i = 0; i < 1600; ++i) {
        chunk.append(static_cast<char>(sample & 0xff));
        chunk.append(static_cast<char>((sample >> 8) & 0xff));
    }
    return chunk;
}

class VoiceProfileTest : public VoiceWorld {};

TEST_F(VoiceProfileTest, LoadingReadsTheModelTheVoiceprintAndTheSensitivity) {
    struct Case {
        bool model;
        bool stored;
        VoiceStep step;
    };
    // A missing model outweighs a stored voiceprint: the step is unavailable, yet createdAt is
    // still filled in.
    const std::vector<Case> cases = {
        {false, true, VoiceStep::unavailable},
        {true, false, VoiceStep::none},
        {true, true, VoiceStep::ready},
    };
    runTask(settings->write(
        ListeningSettings{}.copyWith(std::nullopt, std::nullopt, MatchSensitivity::high)));
    for (const Case& c : cases) {
        // The cases share one store, so what the case before has left is removed first.
        runTask(voiceprints->remove());
        if (c.stored) {
            runTask(voiceprints->save(voiceprintOf(1)));
        }
        speakerId->hasModel = c.model;
        const auto holder = makeCubit();
        EXPECT_EQ(holder->state().step, VoiceStep::loading);
        runTask(holder->load());
        EXPECT_EQ(holder->state().step, c.step) << c.model << c.stored;
        EXPECT_EQ(holder->state().createdAt.has_value(), c.stored);
        EXPECT_EQ(holder->state().sensitivity, MatchSensitivity::high);
        runTask(holder->close());
    }
}

TEST_F(VoiceProfileTest, AFinishedRecordingIsStoredSealedAndShownAsJustSaved) {
    load();
    recording();
    EXPECT_EQ(state().step, VoiceStep::recording);
    EXPECT_TRUE(state().started);
    EXPECT_EQ(microphone->captures, 1);

    qml::VoiceProfile shown(cubit);
    // The limit is 20 s of speech and not of audio: 19.9 s within 25 s is not enough, exactly 20 s
    // is. The progress is measured against 30 s, so 20 s fill two thirds.
    speakerId->send(EnrollProgress{19.9, 25});
    EXPECT_FALSE(shown.canFinish());
    speakerId->send(EnrollProgress{20, 26});
    EXPECT_TRUE(shown.canFinish());
    EXPECT_EQ(shown.speechSeconds(), 20);
    EXPECT_DOUBLE_EQ(shown.progress(), 20.0 / 30);

    cubit->finish();
    EXPECT_EQ(state().step, VoiceStep::processing);
    // finish() completes the signal handed to the service with the audio; the holder then stays in
    // processing until the service sends its last event.
    EXPECT_TRUE(speakerId->last().stop.isCompleted());
    speakerId->end(EnrollDone{voiceprintOf(0.75f)});
    ASSERT_TRUE(waitUntil([&] { return state().step == VoiceStep::ready; }));
    EXPECT_TRUE(state().justSaved);
    // The clock has not moved since the save, so now() is exactly the stored stamp.
    EXPECT_EQ(state().createdAt, std::optional<QDateTime>(now()));
    EXPECT_EQ(microphone->stopped, 1);

    const auto stored = runTask(voiceprints->read());
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->embedding, voiceprintOf(0.75f));
    // On disk only the sealed bytes: neither the document nor its numbers.
    const QByteArray onDisk = contents(folder() + "/secrets/" + voiceprints->key() + ".bin");
    // Without this, an unreadable file would pass both checks below.
    ASSERT_FALSE(onDisk.isEmpty());
    EXPECT_FALSE(onDisk.contains("embedding"));
    EXPECT_FALSE(onDisk.contains(stored->encode().toUtf8().right(40)));

    // The next visit shows the date.
    const auto nextVisit = makeCubit();
    runTask(nextVisit->load());
    EXPECT_EQ(nextVisit->state().step, VoiceStep::ready);
    // justSaved belongs to the holder that did the saving and is not stored with the voiceprint.
    EXPECT_FALSE(nextVisit->state().justSaved);
    runTask(nextVisit->close());
}

TEST_F(VoiceProfileTest, EnoughSpeechOrAudioGoesToProcessingWithoutDone) {
    struct Case {
        double speech;
        double total;
        VoiceStep step;
    };
    // Either limit is enough: 30 s of speech, or 75 s of audio however little speech it holds. The
    // first case stays just under both.
    const std::vector<Case> cases = {
        {29.9, 74.9, VoiceStep::recording},
        {30, 40, VoiceStep::processing},
        {10, 75, VoiceStep::processing},
    };
    load();
    for (const Case& c : cases) {
        recording();
        speakerId->send(EnrollProgress{c.speech, c.total});
        EXPECT_EQ(state().step, c.step) << c.speech << " " << c.total;
        // Brings the holder back from recording as well as from processing, so that the next case
        // can start anew.
        runTask(cubit->cancel());
    }
}

TEST_F(VoiceProfileTest, ARejectionShowsItsProblemAndTryAgainStartsFromZero) {
    load();
    recording();
    speakerId->send(EnrollProgress{12, 40});
    cubit->finish();
    speakerId->end(EnrollRejected{EnrollProblem::tooShort});
    EXPECT_EQ(state().step, VoiceStep::rejected);
    EXPECT_EQ(state().problem, std::optional<EnrollProblem>(EnrollProblem::tooShort));
    EXPECT_FALSE(microphoneUse->enrolmentRecording());

    // Consent is not asked for again after a rejection. The 12 s and 40 s of the first try must be
    // gone, and a second enrolment is started instead of going on with the old one.
    record();
    EXPECT_EQ(state().step, VoiceStep::recording);
    EXPECT_EQ(state().speechSeconds, 0);
    EXPECT_EQ(state().totalSeconds, 0);
    EXPECT_FALSE(state().started);
    EXPECT_FALSE(state().problem.has_value());
    EXPECT_EQ(speakerId->enrolments.size(), 2u);
}

TEST_F(VoiceProfileTest, AFailureOfTheServiceOrOfTheStoreShowsItsText) {
    load();
    recording();
    // The error is followed by the end of the stream; the end must not replace the failed step or
    // its text.
    speakerId->last().events.addError(SpeakerIdException(QStringLiteral("worker did not start")));
    speakerId->last().events.close();
    processPostedEvents();
    EXPECT_EQ(state().step, VoiceStep::failed);
    EXPECT_EQ(state().error,
              std::optional<QString>(QStringLiteral("SpeakerIdException: worker did not start")));

    // A secret store that cannot write: the secrets folder is a file.
    QFile blocker(folder() + "/secrets");
    // The folder has to go first, since a file cannot be created under the name of an existing
    // folder. Opening `blocker` for writing then creates it.
    ASSERT_TRUE(QDir(folder() + "/secrets").removeRecursively());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    record();
    speakerId->send(EnrollStarted{});
    cubit->finish();
    speakerId->end(EnrollDone{voiceprintOf(1)});
    // The service has delivered a voiceprint here; it is the save that fails, and later, so this
    // has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return state().step == VoiceStep::failed; }));
    EXPECT_FALSE(state().error.value_or(QString()).isEmpty());
}

TEST_F(VoiceProfileTest, CancellingReturnsToTheStoredProfileUntouched) {
    for (const bool stored : {false, true}) {
        runTask(voiceprints->remove());
        if (stored) {
            runTask(voiceprints->save(voiceprintOf(0.5f)));
        }
        const auto holder = makeCubit();
        runTask(holder->load());
        holder->askConsent();
        // Spelled out on `holder`, because the fixture's recording() drives `cubit`.
        holder->record();
        processPostedEvents();
        speakerId->send(EnrollStarted{});
        microphone->say(chunkAt(0.1));
        runTask(holder->cancel());
        EXPECT_EQ(holder->state().step, stored ? VoiceStep::ready : VoiceStep::none);
        EXPECT_TRUE(speakerId->last().cancelled);
        // The microphone is shared by both rounds, so the counts go 1 and 1, then 2 and 2: each
        // capture has been stopped by the time cancel() is done.
        EXPECT_EQ(microphone->stopped, microphone->captures);
        EXPECT_EQ(runTask(voiceprints->read()).has_value(), stored);
        if (stored) {
            EXPECT_EQ(runTask(voiceprints->read())->embedding, voiceprintOf(0.5f));
        }
        runTask(holder->close());
    }
}

// The real store, whose saves wait until the test lets them go on.
class HeldVoiceprints final : public VoiceprintStore {
public:
    using VoiceprintStore::VoiceprintStore;

    QCoro::Task<StoredVoiceprint> save(Embedding embedding) override {
        // Counted before the wait, so a count of 1 tells the test that the save has begun and is
        // being held.
        ++saves;
        // The coroutine waits on a copy in its own frame and not on the member.
        const SharedCompletion go = release;
        co_await go.wait();
        co_return co_await VoiceprintStore::save(std::move(embedding));
    }

    int saves = 0;
    SharedCompletion release;
};

TEST_F(VoiceProfileTest, AVoiceprintStoredAfterCancellingIsShown) {
    // Escape while the voiceprint that has come back is being stored.
    for (const bool before : {false, true}) {
        runTask(voiceprints->remove());
        if (before) {
            runTask(voiceprints->save(voiceprintOf(0.5f)));
        }
        // Replaces the fixture's store before makeCubit(), which hands over whatever `voiceprints`
        // points to at that moment.
        const auto held = std::make_shared<HeldVoiceprints>(
            secrets, [] { return QStringLiteral("velvane"); }, clock);
        voiceprints = held;
        const auto holder = makeCubit();
        runTask(holder->load());
        holder->askConsent();
        holder->record();
        processPostedEvents();
        speakerId->send(EnrollStarted{});
        holder->finish();
        // Sets the two stamps a minute apart: the date of the voiceprint stored before can then
        // not be mistaken for that of the new one.
        clock->advance(60s);
        speakerId->end(EnrollDone{voiceprintOf(0.75f)});
        ASSERT_TRUE(waitUntil([&] { return held->saves == 1; }));
        // The cancel falls between the start of the save and its end. It does not take the save
        // back, so the holder has to show what was stored after all.
        runTask(holder->cancel());
        held->release.complete();
        ASSERT_TRUE(waitUntil([&] {
            const auto stored = runTask(voiceprints->read());
            return stored && stored->embedding == voiceprintOf(0.75f);
        }));
        EXPECT_TRUE(waitUntil([&] { return holder->state().createdAt == now(); })) << before;
        EXPECT_EQ(holder->state().step, VoiceStep::ready) << before;
        EXPECT_TRUE(holder->state().justSaved) << before;
        runTask(holder->close());
    }
}

TEST_F(VoiceProfileTest, TheMeterFallsByATenthPerChunkAndPublishesEveryTenthOfASecond) {
    load();
    recording();
    microphone->say(chunkAt(0.2));  // the first chunk always publishes
    EXPECT_NEAR(state().level, 0.2, 1e-3);
    clock->advance(50ms);
    microphone->say(chunkAt(0));
    EXPECT_NEAR(state().level, 0.2, 1e-3);  // not yet published
    clock->advance(50ms);
    microphone->say(chunkAt(0));
    // The silent chunk 50 ms ago already lowered the meter to 0.18 without showing it; this one
    // lowers it to 0.162, and with 100 ms gone since the last publishing it is shown.
    EXPECT_NEAR(state().level, 0.2 * 0.9 * 0.9, 1e-3);
    clock->advance(99ms);
    microphone->say(chunkAt(0.4));
    // After 99 ms the louder chunk is not shown yet, so the state still has 0.162.
    EXPECT_NEAR(state().level, 0.2 * 0.81, 1e-3);
    // Publishing is limited only for the meter; the service got all four chunks.
    EXPECT_EQ(speakerId->last().chunks, 4);

    // A new recording starts its meter at silence.
    runTask(cubit->cancel());
    recording();
    qml::VoiceProfile shown(cubit);
    speakerId->send(EnrollProgress{0, 2.9});
    clock->advance(100ms);
    microphone->say(chunkAt(0));
    // A meter carried over from the cancelled recording would still be above zero after one silent
    // chunk.
    EXPECT_EQ(state().level, 0);
    EXPECT_FALSE(shown.tooQuiet());  // not in the first 3 s
    // With no speech and no level, the hint turns on between 2.9 s and 3.1 s of audio.
    speakerId->send(EnrollProgress{0, 3.1});
    EXPECT_TRUE(shown.tooQuiet());
}

TEST_F(VoiceProfileTest, DeletingAndTheSensitivityKeepWhatElseIsStored) {
    runTask(settings->write(ListeningSettings{}.copyWith(true, false, MatchSensitivity::low)));
    runTask(voiceprints->save(voiceprintOf(1)));
    load();
    runTask(cubit->setSensitivity(MatchSensitivity::high));
    EXPECT_EQ(state().sensitivity, MatchSensitivity::high);
    // Read back from the store and not from the state: writing only the new sensitivity would lose
    // the other two settings given above.
    const ListeningSettings stored = runTask(settings->read());
    EXPECT_EQ(stored.sensitivity, MatchSensitivity::high);
    EXPECT_TRUE(stored.cloud);
    EXPECT_FALSE(stored.denoise);

    runTask(cubit->deleteVoiceprint());
    EXPECT_EQ(state().step, VoiceStep::none);
    EXPECT_FALSE(state().createdAt.has_value());
    EXPECT_FALSE(runTask(voiceprints->read()).has_value());
}

TEST_F(VoiceProfileTest, NothingIsEmittedAfterClosingAndARunningRecordingEnds) {
    load();
    recording();
    // The fixture's TearDown closes the same holder again, so a second close has to be harmless.
    runTask(cubit->close());
    EXPECT_TRUE(speakerId->last().cancelled);
    EXPECT_FALSE(microphoneUse->enrolmentRecording());
    // 30 s of speech would move an open holder to processing; the closed one keeps its last state.
    speakerId->send(EnrollProgress{30, 30});
    EXPECT_EQ(state().step, VoiceStep::recording);
}

}  // namespace
}  // namespace tandiq::test

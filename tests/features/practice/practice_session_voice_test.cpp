/*
 * These tests cover the session's clock and its voice side: listening, flushing the recogniser,
 * falling back to typing and reading questions aloud. Recogniser events are fed in with hear() and
 * say(), and time moves only through pass(), so delays are exact and need no waiting. A listening
 * session has gone through SttReady and the opening SttFlushed; later answers ask for another
 * flush before they are sent. The tests share no state, as each builds its own SessionWorld.
 */
#include "features/practice/qstring_printer.h"

#include "session_world.h"

namespace tandiq::test {
namespace {

using namespace std::chrono_literals;

TEST(PracticeSessionClock, RunsOnlyWhileAnsweringOrReadingFeedback) {
    SessionWorld world;
    world.repository->hold(SessionRepository::question);
    world.begin(15);
    // Five seconds pass while the question is still loading, and none are taken from the plan.
    world.pass(5s);
    EXPECT_EQ(world.state().remaining, 15min);
    world.repository->release(SessionRepository::question);
    processPostedEvents();
    world.pass(3s);
    EXPECT_EQ(world.state().remaining, 15min - 3s);

    world.repository->hold(SessionRepository::score);
    world.answer(QStringLiteral("one two"));
    // Scoring pauses the clock: these 4 seconds do not count. The 2 seconds of feedback afterwards
    // do, so 3 + 2 = 5 seconds are gone in total.
    world.pass(4s);
    EXPECT_EQ(world.state().remaining, 15min - 3s);
    world.repository->release(SessionRepository::score);
    processPostedEvents();
    world.pass(2s);
    EXPECT_EQ(world.state().remaining, 15min - 5s);
    EXPECT_FALSE(world.state().timeUp);
}

TEST(PracticeSessionClock, ZeroMinutesAreUpAtTheFirstTick) {
    SessionWorld world;
    world.begin(0);
    // Nothing remains from the start, but the time is declared up by a tick, not by begin(). That
    // tick leaves the remaining time at zero and not below it.
    EXPECT_FALSE(world.state().timeUp);
    world.pass(1s);
    EXPECT_TRUE(world.state().timeUp);
    EXPECT_EQ(world.state().remaining, 0s);
}

// Time running out finishes nothing: the answer on screen is still scored,
// and going on after its feedback brings the report, not another question.
TEST(PracticeSessionClock, TimeUpMidAnswerLetsTheAnswerFinishThenReports) {
    SessionWorld world;
    world.begin(1);
    world.pass(59s);
    EXPECT_FALSE(world.state().timeUp);
    // One second was left, so the clock reaches zero during this step and stays there instead of
    // turning negative.
    world.pass(5s);
    EXPECT_TRUE(world.state().timeUp);
    EXPECT_EQ(world.state().remaining, 0s);
    EXPECT_EQ(world.state().phase, SessionPhase::answering);

    world.answer(QStringLiteral("still my answer"));
    EXPECT_EQ(world.state().phase, SessionPhase::feedback);
    // In feedback this key normally loads the next question. With the time up it requests the
    // report, so the number of questions asked stays at 1.
    world.press(HotkeyAction::answerLatest);
    EXPECT_EQ(world.state().phase, SessionPhase::done);
    EXPECT_EQ(world.repository->asked.size(), 1u);
    EXPECT_EQ(world.repository->finished.size(), 1u);
}

TEST(PracticeSessionVoice, SpeechBeforeTheOpeningFlushIsDropped) {
    SessionWorld world;
    world.begin();
    EXPECT_EQ(world.state().voice, VoiceStatus::preparing);
    world.hear(SttReady{});
    EXPECT_EQ(world.state().voice, VoiceStatus::listening);
    // Becoming ready triggers the opening flush. The state already says listening, but speech is
    // dropped until SttFlushed confirms it, which keeps the read-out question from ending up in
    // the draft.
    EXPECT_EQ(world.recognizer->flushes, 1);
    world.say(QStringLiteral("echo of the question"));
    EXPECT_EQ(world.state().draft, QString());
    world.hear(SttFlushed{});
    world.say(QStringLiteral("  An index "));
    world.say(QStringLiteral("speeds up reads"));
    // Each piece is trimmed and joined to the draft with a single space, whatever blanks the
    // recogniser adds.
    EXPECT_EQ(world.state().draft, QStringLiteral("An index speeds up reads"));
}

TEST(PracticeSessionVoice, DoneWaitsForTheLastSentence) {
    SessionWorld world;
    world.begin();
    world.listening();
    world.say(QStringLiteral("An index"));
    // The submitted field text replaces the draft built from speech, so the user's edit survives.
    // A sentence heard after this point is appended to it.
    world.run(world.cubit->submit(QStringLiteral("An index, edited")));
    EXPECT_EQ(world.state().voice, VoiceStatus::finishing);
    EXPECT_EQ(world.state().phase, SessionPhase::answering);
    // The first flush was the opening one, made inside listening(); the second comes from
    // submitting.
    EXPECT_EQ(world.recognizer->flushes, 2);
    world.say(QStringLiteral("speeds up reads"));
    world.hear(SttFlushed{});
    EXPECT_EQ(world.state().phase, SessionPhase::feedback);
    EXPECT_EQ(world.repository->answers, std::vector<QString>{"An index, edited speeds up reads"});
}

TEST(PracticeSessionVoice, DoneWithNothingMoreHeardSendsTheFieldAsItIs) {
    SessionWorld world;
    world.begin();
    world.listening();
    world.say(QStringLiteral("An index"));
    // The trailing blank shows that the field text is sent unchanged when no further speech
    // arrives; trimming applies to what is heard.
    world.run(world.cubit->submit(QStringLiteral("An index ")));
    world.hear(SttFlushed{});
    EXPECT_EQ(world.repository->answers, std::vector<QString>{"An index "});
}

TEST(PracticeSessionVoice, AFlushWithoutAnswerIsGivenUpAfterFourSeconds) {
    SessionWorld world;
    world.begin();
    world.listening();
    world.say(QStringLiteral("An index"));
    world.run(world.cubit->submit(QStringLiteral("An index")));
    // No SttFlushed ever comes in this test. At 3.9 seconds the answer is still held back, and the
    // next 100 ms complete the four seconds after which it is sent without the flush.
    world.pass(3900ms);
    EXPECT_EQ(world.state().voice, VoiceStatus::finishing);
    EXPECT_TRUE(world.repository->answers.empty());
    world.pass(100ms);
    EXPECT_EQ(world.state().phase, SessionPhase::feedback);
    EXPECT_EQ(world.repository->answers, std::vector<QString>{"An index"});
}

TEST(PracticeSessionVoice, ASecondDoneWhileFlushingIsIgnored) {
    SessionWorld world;
    world.begin();
    world.listening();
    world.run(world.cubit->submit(QStringLiteral("one")));
    // The first submit is still waiting for its flush, so this one must not send the answer twice
    // or start another wait.
    world.run(world.cubit->submit(QStringLiteral("one")));
    world.hear(SttFlushed{});
    EXPECT_EQ(world.repository->answers.size(), 1u);
    EXPECT_EQ(world.state().phase, SessionPhase::feedback);
}

TEST(PracticeSessionVoice, F8SubmitsTheDraftAndThenGoesOn) {
    SessionWorld world;
    world.begin();
    world.cubit->updateDraft(QStringLiteral("typed by hand"));
    world.press(HotkeyAction::answerLatest);
    EXPECT_EQ(world.repository->answers, std::vector<QString>{"typed by hand"});
    EXPECT_EQ(world.state().phase, SessionPhase::feedback);
    // The reanswer key has no effect on the feedback phase, unlike the key pressed after it, which
    // goes on to question 2.
    world.press(HotkeyAction::reanswer);
    EXPECT_EQ(world.state().phase, SessionPhase::feedback);
    world.press(HotkeyAction::answerLatest);
    EXPECT_EQ(world.state().phase, SessionPhase::answering);
    EXPECT_EQ(world.state().current->id, 2);
}

TEST(PracticeSessionVoice, AFailedMicrophoneTurnsToTypingAndTheSessionGoesOn) {
    SessionWorld world;
    world.begin();
    // The last capture is the microphone stream opened by begin(). An error in it ends voice input
    // and cancels the recogniser, but the phase is untouched.
    world.microphone->captures.back().addError(std::runtime_error("no device"));
    processPostedEvents();
    EXPECT_EQ(world.state().voice, VoiceStatus::unavailable);
    EXPECT_TRUE(world.state().typing);
    EXPECT_EQ(world.state().error,
              QStringLiteral("The microphone is not available. Type your answer instead."));
    EXPECT_EQ(world.recognizer->cancelled, 1);
    EXPECT_EQ(world.state().phase, SessionPhase::answering);

    world.answer(QStringLiteral("typed instead"));
    EXPECT_EQ(world.state().phase, SessionPhase::feedback);
    world.run(world.cubit->next());
    EXPECT_EQ(world.state().voice, VoiceStatus::unavailable);
    // The next question does not try the broken microphone again, so the number of captures stays
    // at 1.
    EXPECT_EQ(world.microphone->captures.size(), 1u);

    // Switching typing off tries the microphone again.
    world.cubit->setTyping(false);
    processPostedEvents();
    EXPECT_EQ(world.microphone->captures.size(), 2u);
    EXPECT_EQ(world.state().voice, VoiceStatus::preparing);
}

TEST(PracticeSessionVoice, UnavailableCloudRecognitionTurnsToTyping) {
    SessionWorld world;
    world.begin();
    world.listening();
    world.hear(SttCloudUnavailable{});
    EXPECT_EQ(world.state().voice, VoiceStatus::unavailable);
    EXPECT_TRUE(world.state().typing);
    EXPECT_EQ(
        world.state().error,
        QStringLiteral("Speech recognition is not available right now. Type your answer instead."));
}

TEST(PracticeSessionVoice, TypeInsteadStopsTheMicrophone) {
    SessionWorld world;
    world.begin();
    world.listening();
    world.cubit->setTyping(true);
    processPostedEvents();
    // Choosing to type gives off, not unavailable, which is kept for a microphone or recogniser
    // that failed.
    EXPECT_EQ(world.state().voice, VoiceStatus::off);
    EXPECT_EQ(world.recognizer->cancelled, 1);
    world.run(world.cubit->skip());
    // The choice outlasts the question: the one after the skip starts no new recognition run.
    EXPECT_EQ(world.recognizer->runs.size(), 1u);
    EXPECT_EQ(world.state().voice, VoiceStatus::off);
}

TEST(PracticeSessionReadAloud, ReadsTheQuestionThenListens) {
    // With false the world does not start muted, so questions are read aloud.
    SessionWorld world(false);
    world.begin();
    EXPECT_EQ(world.voice->spoken, std::vector<QString>{"Question 1?"});
    EXPECT_EQ(world.state().voice, VoiceStatus::speaking);
    // The recogniser gets ready while the question is read.
    EXPECT_EQ(world.recognizer->runs.size(), 1u);
    world.voice->endSpeech();
    processPostedEvents();
    // Listening is prepared once the reading has ended, so the question itself is not taken for an
    // answer.
    EXPECT_EQ(world.state().voice, VoiceStatus::preparing);
}

TEST(PracticeSessionReadAloud, DoneDuringTheReadingStopsItAndOpensOnlyOnce) {
    SessionWorld world(false);
    world.begin();
    // The empty answer is refused, but it still cuts the reading short and moves on to opening the
    // microphone.
    world.answer(QString());
    EXPECT_FALSE(world.voice->isSpeaking());
    EXPECT_EQ(world.state().error, QStringLiteral("Type an answer, or Skip."));
    EXPECT_EQ(world.state().voice, VoiceStatus::preparing);
    world.hear(SttReady{});
    // The reading was stopped and the answer refused, and both lead back to listening. A single
    // flush shows that the opening ran once.
    EXPECT_EQ(world.recognizer->flushes, 1);
}

TEST(PracticeSessionReadAloud, SkipDuringTheReadingReadsOnlyTheNextQuestion) {
    SessionWorld world(false);
    world.begin();
    world.run(world.cubit->skip());
    // Texts are recorded when their reading starts, so the interrupted first question is listed
    // too.
    EXPECT_EQ(world.voice->spoken, (std::vector<QString>{"Question 1?", "Question 2?"}));
    EXPECT_EQ(world.state().voice, VoiceStatus::speaking);
}

TEST(PracticeSessionReadAloud, MutingStopsTheReadingAndCarriesToTheNextSession) {
    SessionWorld world(false);
    world.begin();
    world.run(world.cubit->toggleMute());
    EXPECT_TRUE(world.state().muted);
    EXPECT_FALSE(world.voice->isSpeaking());
    EXPECT_EQ(world.state().voice, VoiceStatus::preparing);
    world.run(world.cubit->skip());
    // The second question appears without being read, which leaves the first as the sole spoken
    // text.
    EXPECT_EQ(world.voice->spoken.size(), 1u);

    // A second cubit built in the same world stands for a later visit. It starts out muted
    // although toggleMute() was called on the first one.
    const std::shared_ptr<PracticeSessionCubit> nextVisit = world.makeHolder();
    EXPECT_TRUE(nextVisit->state().muted);
    runTask(nextVisit->close());
}

}  // namespace
}  // namespace tandiq::test

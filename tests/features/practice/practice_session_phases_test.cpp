/*
 * These tests drive a practice session through its phases with fake collaborators from
 * SessionWorld and check which phase, stored answers and requests result. A table test parks a new
 * world in a start phase, fires one event and compares the phase that follows; the remaining tests
 * walk longer paths such as skipping, ending early, failing and retrying. A repository step put on
 * hold keeps the session waiting in the middle of a transition. After release(),
 * processPostedEvents() has to run before the checks, because the continuation arrives through the
 * event loop.
 */
#include "features/practice/qstring_printer.h"

#include <functional>

#include "session_world.h"

namespace tandiq::test {
namespace {

using Phase = SessionPhase;

// Gives phases a readable name in failure messages. It returns a plain pointer, so callers wrap
// one side of a comparison in std::string to compare the text and not the addresses.
const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::loadingQuestion:
            return "loadingQuestion";
        case Phase::answering:
            return "answering";
        case Phase::scoring:
            return "scoring";
        case Phase::feedback:
            return "feedback";
        case Phase::finishing:
            return "finishing";
        case Phase::done:
            return "done";
        case Phase::failed:
            return "failed";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // with switch warnings on can point at a new phase that has no name yet.
    return "?";
}

// Brings a fresh session into `phase`; the step it waits in stays held.
void reach(SessionWorld& world, Phase phase) {
    // These two phases arise while begin() loads the first question, so the hold or the failure
    // must be in place before begin() is called. Set afterwards, it would find the session already
    // answering.
    switch (phase) {
        case Phase::loadingQuestion:
            world.repository->hold(SessionRepository::question);
            world.begin();
            return;
        case Phase::failed:
            // The failure stays set after this, so a Retry would run into it again; the retry test
            // below resets it first.
            world.repository->questionFailure = NetworkFailure();
            world.begin();
            return;
        default:
            break;
    }
    world.begin();
    // F8 submits the draft, so the answering row needs text here: an empty answer is refused and
    // would not reach feedback. For Phase::answering this is the last step, as no branch below
    // matches.
    world.cubit->updateDraft(QStringLiteral("an answer on screen"));
    if (phase == Phase::scoring) {
        // The hold comes before the answer; without it scoring would complete at once and the
        // session would be in feedback.
        world.repository->hold(SessionRepository::score);
        world.answer(QStringLiteral("one two"));
    } else if (phase == Phase::feedback) {
        world.answer(QStringLiteral("one two three"));
    } else if (phase == Phase::finishing) {
        // Holding the report keeps the session in finishing. The done branch makes the same call
        // without a hold and runs through to the end.
        world.repository->hold(SessionRepository::report);
        world.run(world.cubit->endEarly());
    } else if (phase == Phase::done) {
        world.run(world.cubit->endEarly());
    }
}

using Event = std::function<void(SessionWorld&)>;

// This is the Done event, not Phase::done. The table below therefore calls its local for that
// phase `ended`, which keeps the two apart.
const Event done = [](SessionWorld& world) { world.answer(QStringLiteral("one two")); };
const Event next = [](SessionWorld& world) { world.run(world.cubit->next()); };
const Event skip = [](SessionWorld& world) { world.run(world.cubit->skip()); };
const Event end = [](SessionWorld& world) { world.run(world.cubit->endEarly()); };
const Event retry = [](SessionWorld& world) { world.run(world.cubit->retry()); };
// One key with two effects: while answering it submits the draft, and while feedback is shown it
// goes on to the next question.
const Event f8 = [](SessionWorld& world) { world.press(HotkeyAction::answerLatest); };
const Event f7 = [](SessionWorld& world) { world.press(HotkeyAction::toggleListening); };

// One row of the table. `event` is a label for the failure trace, while `act` is what gets run.
struct Transition {
    Phase from;
    const char* event;
    Event act;
    Phase to;
};

TEST(PracticeSessionPhases, FollowTheTableOfTransitions) {
    const Phase loading = Phase::loadingQuestion;
    const Phase answering = Phase::answering;
    const Phase scoring = Phase::scoring;
    const Phase feedback = Phase::feedback;
    const Phase finishing = Phase::finishing;
    const Phase ended = Phase::done;
    const Phase failed = Phase::failed;
    // An unchanged phase does not always mean that the event was ignored. Skip while answering
    // stores the skip and comes back to answering with question 2, and End while scoring is
    // remembered and takes effect once feedback arrives. Later tests check those effects, since
    // this table compares phases alone.
    const std::vector<Transition> table{
        {loading, "Done", done, loading},
        {loading, "Next", next, loading},
        {loading, "Skip", skip, loading},
        {loading, "End", end, ended},
        {loading, "F8", f8, loading},
        {loading, "Retry", retry, loading},
        {answering, "Done", done, feedback},
        {answering, "Next", next, answering},
        {answering, "Skip", skip, answering},
        {answering, "End", end, ended},
        {answering, "F8", f8, feedback},
        {answering, "F7", f7, answering},
        {answering, "Retry", retry, answering},
        {scoring, "Done", done, scoring},
        {scoring, "Next", next, scoring},
        {scoring, "Skip", skip, scoring},
        {scoring, "End", end, scoring},
        {scoring, "F8", f8, scoring},
        {scoring, "Retry", retry, scoring},
        {feedback, "Done", done, feedback},
        {feedback, "Next", next, answering},
        {feedback, "Skip", skip, feedback},
        {feedback, "End", end, ended},
        {feedback, "F8", f8, answering},
        {feedback, "F7", f7, feedback},
        {feedback, "Retry", retry, feedback},
        {finishing, "Done", done, finishing},
        {finishing, "Next", next, finishing},
        {finishing, "Skip", skip, finishing},
        {finishing, "End", end, finishing},
        {finishing, "F8", f8, finishing},
        {finishing, "Retry", retry, finishing},
        {ended, "Done", done, ended},
        {ended, "Next", next, ended},
        {ended, "Skip", skip, ended},
        {ended, "End", end, ended},
        {ended, "F8", f8, ended},
        {ended, "Retry", retry, ended},
        {failed, "Done", done, failed},
        {failed, "Next", next, failed},
        {failed, "Skip", skip, failed},
        {failed, "End", end, ended},
        {failed, "F8", f8, failed},
    };
    for (const Transition& row : table) {
        SCOPED_TRACE(std::string(phaseName(row.from)) + " + " + row.event);
        // A new world for each row keeps holds, failures and stored answers of one row out of the
        // next.
        SessionWorld world;
        reach(world, row.from);
        // A failure here ends the whole test, because an event fired from the wrong start phase
        // would say nothing about the row. The check after the event lets the remaining rows run.
        ASSERT_EQ(world.state().phase, row.from);
        row.act(world);
        EXPECT_EQ(phaseName(world.state().phase), std::string(phaseName(row.to)));
    }
}

TEST(PracticeSessionPhases, BeginShowsTheFirstQuestionWithThePlannedTime) {
    SessionWorld world;
    world.begin(15);
    EXPECT_EQ(world.state().id, 7);
    EXPECT_EQ(world.state().phase, Phase::answering);
    EXPECT_EQ(world.state().remaining, std::chrono::minutes(15));
    // The assertion guards the dereference in the next line.
    ASSERT_TRUE(world.state().current);
    EXPECT_EQ(world.state().current->question, QStringLiteral("Question 1?"));
    // The list records the session id with which a question was requested, not the question's id,
    // so one entry of 7 means one request for session 7.
    EXPECT_EQ(world.repository->asked, std::vector<qint64>{7});
    EXPECT_EQ(world.guard->started, 1);
}

TEST(PracticeSessionPhases, AScoredAnswerIsKeptAndTheNextQuestionStartsEmpty) {
    SessionWorld world;
    world.begin();
    world.answer(QStringLiteral("joins pick rows"));
    ASSERT_EQ(world.state().phase, Phase::feedback);
    ASSERT_EQ(world.state().answered.size(), 1u);
    EXPECT_EQ(world.state().current->feedback->score, 3);
    // The text stays on screen beside its feedback; next() is what clears it.
    EXPECT_EQ(world.state().draft, QStringLiteral("joins pick rows"));
    world.run(world.cubit->next());
    EXPECT_EQ(world.state().current->question, QStringLiteral("Question 2?"));
    EXPECT_EQ(world.state().draft, QString());
    EXPECT_EQ(world.state().answered.size(), 1u);
}

TEST(PracticeSessionPhases, AnEmptyAnswerReturnsToAnsweringWithTheMessage) {
    SessionWorld world;
    world.begin();
    // With the recogniser listening, the answer waits for the last speech to be flushed, so the
    // refusal comes after SttFlushed and not straight from the call.
    world.listening();
    world.answer(QString());
    world.hear(SttFlushed{});
    EXPECT_EQ(world.state().phase, Phase::answering);
    EXPECT_EQ(world.state().error, QStringLiteral("Type an answer, or Skip."));
    // Listening resumes.
    EXPECT_EQ(world.state().voice, VoiceStatus::listening);
    EXPECT_TRUE(world.state().answered.empty());
}

TEST(PracticeSessionPhases, ASkippedQuestionIsStoredAndNotCounted) {
    SessionWorld world;
    world.begin();
    world.run(world.cubit->skip());
    // Skips are recorded by question id: question 1 is stored and question 2 becomes the current
    // one.
    EXPECT_EQ(world.repository->skipped, std::vector<qint64>{1});
    EXPECT_EQ(world.state().current->id, 2);
    EXPECT_TRUE(world.state().answered.empty());
}

// End pressed while Skip waits for the engine: the session finishes and no
// next question is asked for, heard or stored.
TEST(PracticeSessionPhases, EndDuringASkipIsNotOvertakenByTheNextQuestion) {
    SessionWorld world;
    world.begin();
    world.listening();
    world.repository->hold(SessionRepository::skipping);
    world.run(world.cubit->skip());
    EXPECT_EQ(world.state().phase, Phase::loadingQuestion);
    // The report is held as well, so that finishing can be observed while the skip is still open.
    // Otherwise End would run straight to done.
    world.repository->hold(SessionRepository::report);
    world.run(world.cubit->endEarly());
    EXPECT_EQ(world.state().phase, Phase::finishing);
    // Recognition runs are counted before the skip is released. An equal count at the end shows
    // that no microphone was opened for a second question.
    const std::size_t transcriptions = world.recognizer->runs.size();

    // The skip is released first, so its continuation runs while the session is already finishing.
    // It must notice that and stop instead of loading question 2.
    world.repository->release(SessionRepository::skipping);
    processPostedEvents();
    EXPECT_EQ(world.state().phase, Phase::finishing);
    world.repository->release(SessionRepository::report);
    processPostedEvents();

    EXPECT_EQ(world.state().phase, Phase::done);
    EXPECT_EQ(world.repository->asked.size(), 1u);
    EXPECT_EQ(world.recognizer->runs.size(), transcriptions);
    EXPECT_EQ(world.microphone->captures.size(), transcriptions);
    EXPECT_EQ(world.state().voice, VoiceStatus::off);
    EXPECT_EQ(world.repository->finished, std::vector<qint64>{7});
}

TEST(PracticeSessionPhases, DoneOrF8DuringASkipChangeNothing) {
    SessionWorld world;
    world.begin();
    world.repository->hold(SessionRepository::skipping);
    world.run(world.cubit->skip());
    // The pending skip has put the session in loadingQuestion, where both inputs are ignored. They
    // are not queued either: after the release question 2 waits for an answer and nothing was
    // stored.
    world.answer(QStringLiteral("too late"));
    world.press(HotkeyAction::answerLatest);
    world.repository->release(SessionRepository::skipping);
    processPostedEvents();
    EXPECT_EQ(world.state().phase, Phase::answering);
    EXPECT_EQ(world.state().current->id, 2);
    EXPECT_TRUE(world.repository->answers.empty());
}

TEST(PracticeSessionPhases, EndWhileScoringFinishesOnceTheFeedbackArrives) {
    SessionWorld world;
    world.begin();
    world.repository->hold(SessionRepository::score);
    world.answer(QStringLiteral("one two"));
    world.run(world.cubit->endEarly());
    // End does not interrupt the scoring. It is remembered, and no report has been requested so
    // far.
    EXPECT_EQ(world.state().phase, Phase::scoring);
    EXPECT_TRUE(world.repository->finished.empty());
    world.repository->release(SessionRepository::score);
    processPostedEvents();
    EXPECT_EQ(world.state().phase, Phase::done);
    EXPECT_EQ(world.state().answered.size(), 1u);
    ASSERT_TRUE(world.state().report);
    EXPECT_EQ(world.state().report->summary, QStringLiteral("1 answers"));
}

// End pressed while an answer is scored stands until feedback has arrived:
// an answer refused as empty, or a scoring that failed, leaves the session
// open, and the answer that is then scored finishes it.
TEST(PracticeSessionPhases, EndWhileScoringStandsUntilAnAnswerIsScored) {
    struct Case {
        // `afterFirst` is the phase in which the first attempt leaves the session, and
        // `scoreAgain` is the way out of it that leads to a scored answer.
        const char* name;
        QString firstAnswer;
        std::optional<Failure> scoreFailure;
        Phase afterFirst;
        Event scoreAgain;
    };
    const Event answerAgain = [](SessionWorld& world) {
        world.answer(QStringLiteral("one two three"));
    };
    const Event retryScored = [](SessionWorld& world) {
        // The failure has to be cleared before the retry, or the second attempt would fail in the
        // same way.
        world.repository->scoreFailure.reset();
        world.run(world.cubit->retry());
    };
    const std::vector<Case> cases{
        {"refused as empty", QString(), std::nullopt, Phase::answering, answerAgain},
        {"scoring failed", QStringLiteral("one two"),
         ServerFailure(QStringLiteral("The AI is busy")), Phase::failed, retryScored},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SessionWorld world;
        world.begin();
        world.repository->scoreFailure = row.scoreFailure;
        // The hold matters for the empty answer too. It keeps the session in scoring when End is
        // pressed; had the refusal come earlier, End would have met the answering phase and
        // finished at once.
        world.repository->hold(SessionRepository::score);
        world.answer(row.firstAnswer);
        world.run(world.cubit->endEarly());
        world.repository->release(SessionRepository::score);
        processPostedEvents();
        EXPECT_EQ(phaseName(world.state().phase), std::string(phaseName(row.afterFirst)));
        EXPECT_TRUE(world.repository->finished.empty());

        // End is not pressed a second time here. The session reaches done because the earlier
        // press still stands.
        row.scoreAgain(world);
        EXPECT_EQ(phaseName(world.state().phase), std::string(phaseName(Phase::done)));
        EXPECT_EQ(world.state().answered.size(), 1u);
        EXPECT_EQ(world.repository->finished, std::vector<qint64>{7});
    }
}

TEST(PracticeSessionPhases, EachFailedStepIsRepeatedByRetry) {
    SessionWorld world;
    world.repository->questionFailure = NetworkFailure();
    world.begin();
    EXPECT_EQ(world.state().phase, Phase::failed);
    EXPECT_EQ(world.state().error, QStringLiteral("No internet connection."));
    // `retry` names the phase that a retry repeats. It is checked for loading, scoring and
    // finishing in turn, within one session.
    EXPECT_EQ(world.state().retry, Phase::loadingQuestion);
    world.repository->questionFailure.reset();
    world.run(world.cubit->retry());
    EXPECT_EQ(world.state().phase, Phase::answering);

    world.repository->scoreFailure = ServerFailure(QStringLiteral("The AI is busy"));
    world.answer(QStringLiteral("three little words"));
    EXPECT_EQ(world.state().retry, Phase::scoring);
    world.repository->scoreFailure.reset();
    world.run(world.cubit->retry());
    EXPECT_EQ(world.state().phase, Phase::feedback);
    // The retry sends the text kept from the failed attempt, with no new answer from the user.
    EXPECT_EQ(world.repository->answers.back(), QStringLiteral("three little words"));

    world.repository->reportFailure = ServerFailure(QStringLiteral("No report"));
    world.run(world.cubit->endEarly());
    EXPECT_EQ(world.state().phase, Phase::failed);
    EXPECT_EQ(world.state().retry, Phase::finishing);
    world.repository->reportFailure.reset();
    world.run(world.cubit->retry());
    EXPECT_EQ(world.state().phase, Phase::done);
    // Both scoring attempts reached the repository, the failed one and its retry, yet they make up
    // one answered question.
    EXPECT_EQ(world.repository->answers.size(), 2u);
    EXPECT_EQ(world.state().answered.size(), 1u);
}

TEST(PracticeSessionPhases, LeavingWhileScoringEmitsNothingAndStopsEverything) {
    SessionWorld world;
    world.begin();
    world.repository->hold(SessionRepository::score);
    world.answer(QStringLiteral("one two"));
    // The listener is attached after the answer was sent, so it would catch only states emitted
    // from here on, such as a late feedback.
    std::vector<SessionPhase> seen;
    world.cubit->stream().listen(
        [&seen](const PracticeSessionState& state) { seen.push_back(state.phase); });
    // The voice may have been stopped earlier in the session, so the check compares with this
    // count and not with zero.
    const int stopsBefore = world.voice->stops;
    runTask(world.cubit->close());
    // The score arrives after close(). Its continuation must not emit into the closed cubit.
    world.repository->release(SessionRepository::score);
    processPostedEvents();

    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(world.repository->answers.size(), 1u);
    EXPECT_EQ(world.recognizer->cancelled, 1);
    EXPECT_GT(world.voice->stops, stopsBefore);
    EXPECT_GE(world.guard->stopped, 1);
    const std::chrono::seconds left = world.state().remaining;
    world.pass(std::chrono::seconds(5));
    EXPECT_EQ(world.state().remaining, left);
}

}  // namespace
}  // namespace tandiq::test

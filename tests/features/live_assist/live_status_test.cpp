/*
 * Checks the life of a listening period: which event moves the cubit from one status to another,
 * and what happens to cards, transcript, answer streams and the listening guard on the way. A
 * table covers status and error, with a fresh world brought to the starting status for each row.
 * The separate tests cover the side effects, chiefly how starting, stopping, failing and leaving
 * an account differ in what they clear and cancel. They also cover practice mode, resuming the app
 * and a closed cubit.
 */
#include "features/practice/qstring_printer.h"

#include <functional>

#include "live_world.h"

namespace tandiq::test {
namespace {

// Compared with the state's error as a whole, so it has to match the cubit's message character for
// character.
const QString kNotReady =
    QStringLiteral("Add a job description, or tick \"I don't have a job description\".");

// Gives failures a readable name in place of a number. EXPECT_EQ compares two const char* values
// by address, so both sides of such a check have to come from this function.
const char* statusName(LiveStatus status) {
    switch (status) {
        case LiveStatus::idle:
            return "idle";
        case LiveStatus::starting:
            return "starting";
        case LiveStatus::listening:
            return "listening";
        case LiveStatus::failure:
            return "failure";
    }
    return "?";
}

// Brings a fresh world into `status`, with a heard line and an open card
// wherever a period has run.
void reach(LiveWorld& world, LiveStatus status) {
    // Walks the same path a user would: start, recogniser ready, one question heard, then a
    // failure. A failed world therefore comes from listening and holds one line and one card.
    if (status == LiveStatus::idle) {
        return;
    }
    world.startReady();
    if (status == LiveStatus::starting) {
        return;
    }
    world.send(ListeningReady{});
    world.hear(QStringLiteral("What is a hash map?"), 0, 1);
    if (status == LiveStatus::failure) {
        world.failListen(QStringLiteral("The microphone went away"));
    }
}

using Event = std::function<void(LiveWorld&)>;

const Event startReady = [](LiveWorld& world) { world.startReady(); };
// The empty prep has neither a job description nor the tick, so start must refuse it.
const Event startUnready = [](LiveWorld& world) {
    world.cubit->updatePrep(InterviewPrep{});
    world.cubit->start();
    processPostedEvents();
};
const Event ready = [](LiveWorld& world) { world.send(ListeningReady{}); };
const Event listenFails = [](LiveWorld& world) {
    world.failListen(QStringLiteral("Capture died"));
};
const Event stop = [](LiveWorld& world) { runTask(world.cubit->stop()); };
const Event leave = [](LiveWorld& world) { runTask(world.cubit->leaveAccount()); };
// Closes the listening stream without sending a failure first.
const Event streamEnds = [](LiveWorld& world) {
    world.repository->listening().close();
    processPostedEvents();
};

// One table row. The error is the one expected after the event, and std::nullopt means that none
// may be left over.
struct Transition {
    const char* event;
    LiveStatus from;
    Event act;
    LiveStatus to;
    std::optional<QString> error;
};

TEST(LiveStatus, FollowsTheTableOfTransitions) {
    const LiveStatus idle = LiveStatus::idle;
    const LiveStatus starting = LiveStatus::starting;
    const LiveStatus listening = LiveStatus::listening;
    const LiveStatus failed = LiveStatus::failure;
    // A refused start keeps the status, so a failed world stays failed and just its message
    // changes. Starting during a period does nothing. Stopping or leaving ends as idle without an
    // error from each status, and a stream that merely ends changes nothing.
    const std::vector<Transition> table{
        {"start, prep ready", idle, startReady, starting, std::nullopt},
        {"start, prep ready", failed, startReady, starting, std::nullopt},
        {"start, prep not ready", idle, startUnready, idle, kNotReady},
        {"start, prep not ready", failed, startUnready, failed, kNotReady},
        {"start", starting, startReady, starting, std::nullopt},
        {"start", listening, startReady, listening, std::nullopt},
        {"recogniser ready", starting, ready, listening, std::nullopt},
        {"listen failure", starting, listenFails, failed, QStringLiteral("Capture died")},
        {"listen failure", listening, listenFails, failed, QStringLiteral("Capture died")},
        {"stop", idle, stop, idle, std::nullopt},
        {"stop", starting, stop, idle, std::nullopt},
        {"stop", listening, stop, idle, std::nullopt},
        {"stop", failed, stop, idle, std::nullopt},
        {"leave account", idle, leave, idle, std::nullopt},
        {"leave account", starting, leave, idle, std::nullopt},
        {"leave account", listening, leave, idle, std::nullopt},
        {"leave account", failed, leave, idle, std::nullopt},
        {"stream ends by itself", starting, streamEnds, starting, std::nullopt},
        {"stream ends by itself", listening, streamEnds, listening, std::nullopt},
    };
    for (const Transition& row : table) {
        SCOPED_TRACE(std::string(statusName(row.from)) + " + " + row.event);
        LiveWorld world;
        reach(world, row.from);
        row.act(world);
        EXPECT_EQ(statusName(world.state().status), statusName(row.to));
        // For rows that begin as failed this also shows that the microphone message set by reach()
        // is gone or replaced.
        EXPECT_EQ(world.state().error, row.error);
    }
}

TEST(LiveStatus, StartingSavesThePrepTellsTheGuardAndClearsThePeriod) {
    LiveWorld world;
    reach(world, LiveStatus::failure);
    // Makes sure there is something to clear; otherwise the checks for empty lists below would
    // pass without proving anything.
    ASSERT_EQ(world.state().items.size(), 1u);
    ASSERT_EQ(world.transcript().size(), 1);
    InterviewPrep prep = LiveWorld::readyPrep();
    prep.company = QStringLiteral("Acme");
    world.cubit->updatePrep(prep);
    world.cubit->start();
    processPostedEvents();

    EXPECT_EQ(world.repository->savedPreps.back(), prep);
    EXPECT_EQ(world.repository->listenedPreps.back(), prep);
    // Once for the start inside reach() and once for the start above.
    EXPECT_EQ(world.guard->started, 2);
    EXPECT_TRUE(world.state().items.empty());
    EXPECT_TRUE(world.state().transcript.empty());
    EXPECT_FALSE(world.state().speechUnavailable);
    // The old card's stream was cancelled: a late piece reaches nothing.
    EXPECT_FALSE(world.repository->answers.at(0).reply.hasListener());
}

TEST(LiveStatus, AFailureKeepsCardsAndTranscriptAndLetsAnswersRunOn) {
    LiveWorld world;
    reach(world, LiveStatus::failure);
    // A failure ends the period for the guard just as a stop does.
    EXPECT_EQ(world.guard->stopped, 1);
    EXPECT_EQ(world.transcript(), QStringList{"interviewer: What is a hash map?"});
    // The card was still streaming when listening failed, and its answer can still arrive and
    // finish.
    world.reply(0, QStringLiteral("A table"));
    world.finish(0);
    EXPECT_EQ(world.state().items.at(0).answer, QStringLiteral("A table"));
    EXPECT_EQ(world.state().items.at(0).status, AnswerStatus::done);
    // F7 after a failure starts again.
    world.press(HotkeyAction::toggleListening);
    EXPECT_EQ(world.state().status, LiveStatus::starting);
    EXPECT_TRUE(world.state().items.empty());
}

TEST(LiveStatus, StopHidesStreamingCardsWhoseAnswersRunToTheirEnd) {
    LiveWorld world;
    reach(world, LiveStatus::listening);
    runTask(world.cubit->stop());
    EXPECT_EQ(world.guard->stopped, 1);
    // Listening is cancelled, but the answer's own stream keeps its listener although its card is
    // no longer shown. Starting again and leaving the account do cancel that stream.
    EXPECT_FALSE(world.repository->listening().hasListener());
    EXPECT_TRUE(world.state().items.empty());
    EXPECT_TRUE(world.repository->answers.at(0).reply.hasListener());
}

TEST(LiveStatus, CloudUnavailableShowsUntilTheNextHeardLine) {
    LiveWorld world;
    reach(world, LiveStatus::listening);
    world.send(ListeningCloudUnavailable{});
    EXPECT_TRUE(world.state().speechUnavailable);
    world.hear(QStringLiteral("Fine"), 10, 11);
    EXPECT_FALSE(world.state().speechUnavailable);
}

TEST(LiveStatus, PracticeModeIgnoresTheHotkeysAndStopsListening) {
    LiveWorld world;
    reach(world, LiveStatus::listening);
    // Entering practice mode in the middle of a period also stops it, which is why the guard is
    // told.
    runTask(world.cubit->setPracticeMode(true));
    EXPECT_EQ(world.state().status, LiveStatus::idle);
    EXPECT_EQ(world.guard->stopped, 1);
    // Taken after the stop, so that an unchanged count proves the hotkey opened no new period.
    const std::size_t listens = world.repository->listens.size();
    world.press(HotkeyAction::toggleListening);
    world.press(HotkeyAction::toggleWindow);
    EXPECT_EQ(world.repository->listens.size(), listens);
    EXPECT_EQ(world.repository->toggles, 0);

    // With practice mode off the same hotkey works both ways: the first press starts, and the
    // second stops even though the recogniser is not ready yet.
    runTask(world.cubit->setPracticeMode(false));
    world.press(HotkeyAction::toggleListening);
    EXPECT_EQ(world.state().status, LiveStatus::starting);
    world.press(HotkeyAction::toggleListening);
    EXPECT_EQ(world.state().status, LiveStatus::idle);
}

TEST(LiveStatus, BetweenLeavingAndEnteringAnAccountNothingStarts) {
    LiveWorld world;
    reach(world, LiveStatus::listening);
    runTask(world.cubit->leaveAccount());
    EXPECT_EQ(world.guard->stopped, 1);
    // Unlike a plain stop, leaving cancels the answers that are still running.
    EXPECT_FALSE(world.repository->answers.at(0).reply.hasListener());
    const std::size_t listens = world.repository->listens.size();
    // The ready prep set by reach() does not help here: no listen may open until restart() has
    // run.
    world.cubit->start();
    EXPECT_EQ(world.repository->listens.size(), listens);

    InterviewPrep stored;
    stored.company = QStringLiteral("Next account");
    world.repository->storedPrep = stored;
    // Loads the stored prep of the account being entered and allows starting again.
    runTask(world.cubit->restart());
    EXPECT_EQ(world.state().prep.company, QStringLiteral("Next account"));
    // The stored prep has just a company and would be refused, so a ready one is set before the
    // start.
    world.cubit->updatePrep(LiveWorld::readyPrep());
    world.cubit->start();
    EXPECT_EQ(world.repository->listens.size(), listens + 1);
}

TEST(LiveStatus, LeavingWhileIdleDoesNotTellTheGuard) {
    LiveWorld world;
    // No period was open, so there is no stop to report.
    runTask(world.cubit->leaveAccount());
    EXPECT_EQ(world.guard->stopped, 0);
}

TEST(LiveStatus, AppResumedAsksTheGuardAndResumesOnlyAnOpenListen) {
    LiveWorld world;
    // The result is the guard's answer, false until the test changes it. The repository is resumed
    // just in the last case, where a period is open, though the guard says true in the middle one
    // as well.
    EXPECT_FALSE(runTask(world.cubit->appResumed()));
    world.guard->resumedAnswer = true;
    EXPECT_TRUE(runTask(world.cubit->appResumed()));
    EXPECT_EQ(world.repository->resumes, 0);
    reach(world, LiveStatus::listening);
    EXPECT_TRUE(runTask(world.cubit->appResumed()));
    EXPECT_EQ(world.repository->resumes, 1);
}

TEST(LiveStatus, AClosedHolderPublishesNothing) {
    LiveWorld world;
    reach(world, LiveStatus::listening);
    // Set before closing, so that a refresh or load which still published would turn the flag to
    // true. Both calls must finish without touching the closed state.
    world.repository->voiceProfile = true;
    runTask(world.cubit->close());
    runTask(world.cubit->refreshVoiceProfile());
    runTask(world.cubit->loadPrep());
    EXPECT_FALSE(world.state().hasVoiceProfile);
    EXPECT_FALSE(world.repository->listening().hasListener());
}

}  // namespace
}  // namespace tandiq::test

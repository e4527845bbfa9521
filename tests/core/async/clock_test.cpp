/*
 * Tests the fake clock, whose sleeps end only when a test advances it, and the real timer and
 * system clock. Small coroutines are started and left asleep on a FakeSleeper; the test then moves
 * the clock and looks at what they recorded. Later tests destroy the clock during a sleep instead:
 * the sleep ends with FakeClockGone, the coroutine is freed, and only other exceptions are
 * reported.
 */
#include "core/async/clock.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QElapsedTimer>

#include "core/async/detach.h"
#include "support/fake_clock.h"
#include "support/reported_exceptions.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using namespace std::chrono_literals;
using test::FakeClock;
using test::FakeClockGone;
using test::FakeSleeper;
using test::ReportedExceptions;
using test::runTask;

// The shared pointers are passed by value so that the coroutine's frame owns them while it sleeps.
// The vector is only pointed to and must outlive the sleep.
QCoro::Task<> sleepThenRecord(std::shared_ptr<Sleeper> sleeper, std::chrono::milliseconds duration,
                              std::shared_ptr<Clock> clock, std::vector<Clock::TimePoint>* woke) {
    co_await sleeper->sleep(duration);
    woke->push_back(clock->now());
}

// Asks for the next sleep only when the last one has ended, so a single advance has to notice
// sleeps added while it is running.
QCoro::Task<> tick(std::shared_ptr<Sleeper> sleeper, int times, int* ticks) {
    for (int i = 0; i < times; ++i) {
        co_await sleeper->sleep(1s);
        ++*ticks;
    }
}

TEST(FakeClockTest, SleepsFinishWhenTheClockPassesTheirEnd) {
    auto clock = std::make_shared<FakeClock>();
    auto sleeper = std::make_shared<FakeSleeper>(clock);
    const Clock::TimePoint start = clock->now();
    std::vector<Clock::TimePoint> woke;
    // A QCoro task runs up to its first wait when called, so both sleeps are pending without being
    // awaited. The longer one comes first to keep the order of waking apart from the order of
    // asking.
    sleepThenRecord(sleeper, 3s, clock, &woke);
    sleepThenRecord(sleeper, 1s, clock, &woke);
    EXPECT_EQ(clock->pendingSleeps(), 2u);

    clock->advance(999ms);
    EXPECT_TRUE(woke.empty());
    clock->advance(1ms);
    ASSERT_EQ(woke.size(), 1u);
    EXPECT_EQ(woke[0], start + 1s);

    // Moves from 1s to 6s. The sleeper due at 3s must read 3s when it wakes, so the clock has to
    // stop there on the way.
    clock->advance(5s);
    ASSERT_EQ(woke.size(), 2u);
    EXPECT_EQ(woke[1], start + 3s) << "a sleep wakes at its own end time";
    EXPECT_EQ(clock->now(), start + 6s);
    EXPECT_EQ(sleeper->requested(), (std::vector<std::chrono::milliseconds>{3s, 1s}));
}

TEST(FakeClockTest, OneStepWakesARepeatingSleepEachTimeItFallsDue) {
    auto clock = std::make_shared<FakeClock>();
    auto sleeper = std::make_shared<FakeSleeper>(clock);
    int ticks = 0;
    tick(sleeper, 10, &ticks);
    // Ticks fall due at 1, 2, 3, 4 and 5 seconds; the sixth sleep, due at 6s, stays pending. The
    // next step reaches 15.5s and covers the remaining five.
    clock->advance(5500ms);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(clock->pendingSleeps(), 1u);
    clock->advance(10s);
    EXPECT_EQ(ticks, 10);
}

TEST(FakeClockTest, ZeroSleepFinishesAtOnce) {
    auto clock = std::make_shared<FakeClock>();
    auto sleeper = std::make_shared<FakeSleeper>(clock);
    // Nobody advances the clock here, so the task can finish only if a zero sleep does not wait
    // for it.
    runTask(sleeper->sleep(0ms));
    EXPECT_EQ(clock->pendingSleeps(), 0u);
}

// A loop that keeps its sleeper (as holders' loops do) and a token standing
// for what its frame holds.
QCoro::Task<> sleepForever(std::shared_ptr<Sleeper> sleeper, std::shared_ptr<int> held) {
    // The loop has no exit of its own, so its frame is freed only when sleep() throws.
    for (;;) {
        co_await sleeper->sleep(1h);
        ++*held;
    }
}

TEST(FakeClockTest, GoingAwayEndsTheSleepsItHoldsAndFreesTheirCoroutines) {
    ReportedExceptions reported;
    auto clock = std::make_shared<FakeClock>();
    auto held = std::make_shared<int>(0);
    // The only strong reference moves into the coroutine below, so this token expires exactly when
    // the frame is destroyed.
    const std::weak_ptr<int> token = held;
    const std::weak_ptr<FakeClock> clockToken = clock;
    detach(sleepForever(std::make_shared<FakeSleeper>(clock), std::move(held)));
    ASSERT_EQ(clock->pendingSleeps(), 1u);

    // Drops the test's reference. The sleeper inside the loop must therefore not own the clock, or
    // the clock and the loop would keep each other alive.
    clock.reset();
    EXPECT_TRUE(clockToken.expired()) << "the sleeping loop must not keep the clock alive";
    EXPECT_TRUE(token.expired()) << "the loop's coroutine is freed";
    EXPECT_TRUE(reported.messages.empty()) << "a loop ended with its test is no fault";
}

QCoro::Task<> failAfterTheSleep(std::shared_ptr<Sleeper> sleeper) {
    // Swallows the end of the clock and then fails for another reason, so the exception leaving
    // the coroutine is no longer FakeClockGone.
    try {
        co_await sleeper->sleep(1h);
    } catch (const FakeClockGone&) {
    }
    throw std::runtime_error("a real fault");
}

TEST(FakeClockTest, OtherFaultsOfTheSleepsItEndsAreStillReported) {
    ReportedExceptions reported;
    auto clock = std::make_shared<FakeClock>();
    detach(failAfterTheSleep(std::make_shared<FakeSleeper>(clock)));
    clock.reset();
    EXPECT_EQ(reported.messages, (std::vector<std::string>{"a real fault"}));
}

// Kept at namespace scope because a Qt message handler is a plain function pointer and cannot
// capture anything.
std::vector<std::string> loggedLines;

void keepLogLine(QtMsgType, const QMessageLogContext&, const QString& line) {
    loggedLines.push_back(line.toStdString());
}

TEST(FakeClockTest, WithTheDefaultReporterOnlyOtherFaultsAreLogged) {
    loggedLines.clear();
    // No ReportedExceptions is created here, so the default reporter stays in place and its output
    // is caught at the Qt log.
    const QtMessageHandler previous = qInstallMessageHandler(keepLogLine);
    auto clock = std::make_shared<FakeClock>();
    detach(sleepForever(std::make_shared<FakeSleeper>(clock), std::make_shared<int>(0)));
    detach(failAfterTheSleep(std::make_shared<FakeSleeper>(clock)));
    clock.reset();
    // The former handler is put back before the check, so messages from then on go their usual
    // way.
    qInstallMessageHandler(previous);
    EXPECT_EQ(loggedLines,
              (std::vector<std::string>{"Unhandled exception in asynchronous code: a real fault"}));
}

TEST(FakeClockTest, ASleepAfterTheClockWentAwayFails) {
    auto clock = std::make_shared<FakeClock>();
    FakeSleeper sleeper(clock);
    clock.reset();
    EXPECT_THROW(runTask(sleeper.sleep(1s)), FakeClockGone);
}

TEST(TimerSleeperTest, SleepsAtLeastTheDurationAskedFor) {
    TimerSleeper sleeper;
    QElapsedTimer elapsed;
    elapsed.start();
    runTask(sleeper.sleep(30ms));
    // Only the lower bound is checked, as a loaded machine may wake the sleeper much later.
    EXPECT_GE(elapsed.elapsed(), 30);
    runTask(sleeper.sleep(0ms));
}

TEST(SystemClockTest, ReadsTheSystemTime) {
    SystemClock clock;
    // The value is enclosed by two direct readings, which holds as long as the system time is not
    // set back in between.
    const auto before = std::chrono::system_clock::now();
    const auto read = clock.now();
    EXPECT_GE(read, before);
    EXPECT_LE(read, std::chrono::system_clock::now());
}

}  // namespace
}  // namespace tandiq

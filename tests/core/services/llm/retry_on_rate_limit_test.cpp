/*
 * Runs retryOnRateLimit against scripted failures in simulated time. The fixture's run starts the
 * retry as a detached coroutine, then alternates between processing posted events and moving the
 * fake clock on, until the coroutine marks a shared Outcome as finished. The tests compare that
 * outcome with the number of runs counted by the call and the waits recorded by the sleeper. The
 * clock and sleeper belong to the fixture, so recorded waits add up over several runs within one
 * test.
 */
#include <gtest/gtest.h>

#include "core/services/llm/retry_on_rate_limit.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using namespace std::chrono_literals;
using test::FakeClock;
using test::FakeSleeper;

// A call that fails with the given errors, one per run, then answers 42.
struct ScriptedCall {
    std::vector<std::exception_ptr> failures;
    int runs = 0;

    // The returned function keeps a pointer to this object, so the ScriptedCall must outlive the
    // retry. A run is counted before it can throw, so failed runs count too: with two failures,
    // runs 0 and 1 throw and run 2 answers 42.
    std::function<QCoro::Task<int>()> function() {
        return [this]() -> QCoro::Task<int> {
            const int run = runs++;
            if (run < static_cast<int>(failures.size())) {
                std::rethrow_exception(failures[run]);
            }
            co_return 42;
        };
    }
};

std::exception_ptr tooMany(std::optional<std::chrono::seconds> wait = std::nullopt) {
    return std::make_exception_ptr(LlmException(429, QStringLiteral("slow down"), wait));
}

// A finished run sets either value or status. An exception of another type escapes the coroutine
// in run and leaves finished false.
struct Outcome {
    std::optional<int> value;
    std::optional<int> status;  // of the LlmException it failed with
    bool finished = false;
};

class RetryOnRateLimitTest : public ::testing::Test {
protected:
    // Runs the retry, moving the fake clock on by each wait it asks for.
    Outcome run(ScriptedCall& call, RateLimitRetry options = {}) {
        // Shared with the coroutine, which still holds it if the loop below gives up first.
        auto outcome = std::make_shared<Outcome>();
        // The lambda captures nothing and takes all it needs as parameters: those are copied into
        // the coroutine frame, while captures would die with the temporary lambda at the end of
        // this statement.
        [](std::shared_ptr<FakeSleeper> sleeper, std::function<QCoro::Task<int>()> function,
           RateLimitRetry options, std::shared_ptr<Outcome> out) -> QCoro::Task<> {
            try {
                out->value = co_await retryOnRateLimit(sleeper, function, options);
            } catch (const LlmException& error) {
                out->status = error.statusCode();
            }
            out->finished = true;
        }(sleeper, call.function(), options, outcome);
        // The cap of 10 rounds turns a retry that never ends into a failed expectation instead of
        // a hang.
        for (int round = 0; round < 10 && !outcome->finished; ++round) {
            test::processPostedEvents();
            // requested() also keeps the waits already served, so its last entry is the current
            // one only while a sleep is pending.
            if (clock->pendingSleeps() > 0) {
                clock->advance(sleeper->requested().back());
            }
        }
        EXPECT_TRUE(outcome->finished);
        return *outcome;
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeSleeper> sleeper = std::make_shared<FakeSleeper>(clock);
};

// What the retry makes of a call's failures with the default settings.
struct DefaultsCase {
    const char* name;
    std::vector<std::exception_ptr> failures;
    std::optional<int> value;
    std::optional<int> status;
    int runs;
    std::vector<std::chrono::milliseconds> waits;
};

void PrintTo(const DefaultsCase& c, std::ostream* os) {
    *os << c.name;
}

class RetryWithTheDefaultsTest : public RetryOnRateLimitTest,
                                 public ::testing::WithParamInterface<DefaultsCase> {};

TEST_P(RetryWithTheDefaultsTest, AnswersOrThrowsAfterTheExpectedRunsAndWaits) {
    const DefaultsCase& c = GetParam();
    ScriptedCall call{c.failures};
    const Outcome outcome = run(call);
    EXPECT_EQ(outcome.value, c.value);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(call.runs, c.runs);
    EXPECT_EQ(sleeper->requested(), c.waits);
}

// By default there is one retry: two 429s give two runs with a 0ms wait between them, and the
// second is thrown. A wait of 30s is over the default limit, so the first 429 is thrown without
// any sleep.
INSTANTIATE_TEST_SUITE_P(
    Table, RetryWithTheDefaultsTest,
    ::testing::Values(
        DefaultsCase{"A429WithoutWaitIsRetriedAtOnceAndASecondIsThrown",
                     {tooMany(), tooMany()},
                     std::nullopt,
                     429,
                     2,
                     {0ms}},
        DefaultsCase{"WaitsTheRetryAfterOnTheClockThenAnswers",
                     {tooMany(5s)},
                     42,
                     std::nullopt,
                     2,
                     {5000ms}},
        DefaultsCase{
            "AWaitLongerThanTheLimitIsThrownAtOnce", {tooMany(30s)}, std::nullopt, 429, 1, {}}),
    [](const ::testing::TestParamInfo<DefaultsCase>& info) {
        // GoogleTest takes only letters, digits and underscores here, so the case names must keep
        // to those.
        return std::string(info.param.name);
    });

TEST_F(RetryOnRateLimitTest, OtherErrorsPassOnWithoutRetry) {
    for (const std::exception_ptr& failure :
         {std::make_exception_ptr(LlmException::notSignedIn()),
          std::make_exception_ptr(LlmException(500, QStringLiteral("boom")))}) {
        ScriptedCall call{{failure}};
        const Outcome outcome = run(call);
        EXPECT_FALSE(outcome.value);
        EXPECT_EQ(call.runs, 1);
    }
    EXPECT_TRUE(sleeper->requested().empty());
    // Goes through runTask because run catches nothing but LlmException.
    ScriptedCall foreign{{std::make_exception_ptr(std::runtime_error("socket"))}};
    const int runsBefore = foreign.runs;
    EXPECT_THROW(test::runTask(retryOnRateLimit(sleeper, foreign.function())), std::runtime_error);
    EXPECT_EQ(foreign.runs, runsBefore + 1);
}

TEST_F(RetryOnRateLimitTest, CoachingValuesRetryThreeTimesWithTheFallbackWait) {
    const RateLimitRetry coaching{.fallbackWait = 20s, .maxWait = 60s, .retries = 3};
    // Three retries after the first run make 4 runs. The 60s wait equals maxWait and is still
    // served, so the limit is inclusive; the two failures without a wait use the 20s fallback.
    ScriptedCall gives{{tooMany(), tooMany(60s), tooMany()}};
    EXPECT_EQ(run(gives, coaching).value, 42);
    EXPECT_EQ(gives.runs, 4);
    EXPECT_EQ(sleeper->requested(),
              (std::vector<std::chrono::milliseconds>{20000ms, 60000ms, 20000ms}));

    ScriptedCall exhausts{{tooMany(), tooMany(), tooMany(), tooMany()}};
    EXPECT_EQ(run(exhausts, coaching).status, 429);
    EXPECT_EQ(exhausts.runs, 4);
}

}  // namespace
}  // namespace tandiq

/*
 * Hands coroutines to detach, with nobody left to await them, and checks that an exception leaving
 * one ends up at the installed reporter while a normal end reports nothing. Each task first waits
 * on a SharedCompletion, so the test decides when it goes on. complete() resumes the waiting task
 * before it returns, which is why the expectations after it need no event loop.
 */
#include "core/async/detach.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/async/shared_completion.h"
#include "support/reported_exceptions.h"

namespace tandiq {
namespace {

using test::ReportedExceptions;

QCoro::Task<int> failAfter(SharedCompletion gate, std::string message) {
    co_await gate.wait();
    throw std::runtime_error(message);
}

QCoro::Task<> markAfter(SharedCompletion gate, bool* finished) {
    co_await gate.wait();
    *finished = true;
}

TEST(DetachTest, ExceptionOfADetachedTaskIsReported) {
    ReportedExceptions reported;
    SharedCompletion gate;
    detach(failAfter(gate, "escaped"));
    EXPECT_TRUE(reported.messages.empty());
    gate.complete();
    EXPECT_EQ(reported.messages, (std::vector<std::string>{"escaped"}));
}

TEST(DetachTest, DetachedTaskRunsToItsEndWithoutReport) {
    ReportedExceptions reported;
    SharedCompletion gate;
    bool finished = false;
    detach(markAfter(gate, &finished));
    gate.complete();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(reported.messages.empty());
}

TEST(DetachTest, TheReporterCanBeReplacedAndRestored) {
    std::vector<std::string> outer;
    const EscapedExceptionReporter original = setEscapedExceptionReporter(
        [&](std::exception_ptr error) { outer.push_back(test::whatOf(error)); });
    {
        // Takes the place of the lambda above for this block. Leaving the block must put that
        // lambda back, or "outer" would not reach the vector.
        ReportedExceptions inner;
        reportEscapedException(std::make_exception_ptr(std::runtime_error("inner")));
        EXPECT_EQ(inner.messages, (std::vector<std::string>{"inner"}));
    }
    reportEscapedException(std::make_exception_ptr(std::runtime_error("outer")));
    EXPECT_EQ(outer, (std::vector<std::string>{"outer"}));
    // The lambda refers to a local vector, so the earlier reporter has to be back before the test
    // returns.
    setEscapedExceptionReporter(original);
}

}  // namespace
}  // namespace tandiq

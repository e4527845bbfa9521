/*
 * Merges broadcast streams of integers and checks what gets through and when the sources are
 * listened to. Data events pass in the order in which their own streams deliver them, while errors
 * and the end of a source stay behind. The merged stream is itself a broadcast stream: it takes up
 * its sources with its first listener and leaves them with its last.
 */
#include "core/async/stream_group_lite.h"

#include <gtest/gtest.h>

#include "support/event_loop_helpers.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

TEST(StreamGroupLite, MergesDataEventsInArrivalOrderAndIgnoresErrorsAndEnds) {
    auto a = StreamController<int>::broadcast();
    auto b = StreamController<int>::broadcast();
    Stream<int> merged = StreamGroupLite::merge<int>({a.stream(), b.stream()});
    EXPECT_TRUE(merged.isBroadcast());
    std::vector<int> seen;
    bool done = false;
    int errors = 0;
    auto subscription = merged.listen([&](const int& v) { seen.push_back(v); },
                                      [&](std::exception_ptr) { ++errors; }, [&] { done = true; });
    // Events arrive at the merge when their own stream delivers them; each
    // is given time to arrive before the next.
    a.add(1);
    test::processPostedEvents();
    b.add(2);
    test::processPostedEvents();
    a.add(3);
    b.addError(std::runtime_error("ignored"));
    b.close();
    test::processPostedEvents();
    // Sent after b has closed: the merged stream must go on with the source that is left.
    a.add(4);
    ASSERT_TRUE(test::waitUntil([&] { return seen.size() == 4; }));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    // One more turn of the loop, so that an error or end still on its way would be counted before
    // the checks.
    test::processPostedEvents();
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(done);
    // The callbacks write to local variables by reference, so the listening ends before those go
    // out of scope.
    test::runTask(subscription.cancel());
}

TEST(StreamGroupLite, ListensWithTheFirstListenerAndLetsGoWithTheLast) {
    auto a = StreamController<int>::broadcast();
    Stream<int> merged = StreamGroupLite::merge<int>({a.stream()});
    EXPECT_FALSE(a.hasListener());
    std::vector<int> first;
    std::vector<int> second;
    auto one = merged.listen([&](const int& v) { first.push_back(v); });
    // Waits for the source to be listened to, because an event added to a broadcast stream without
    // listeners is lost.
    EXPECT_TRUE(test::waitUntil([&] { return a.hasListener(); }));
    auto two = merged.listen([&](const int& v) { second.push_back(v); });
    a.add(1);
    ASSERT_TRUE(test::waitUntil([&] { return first.size() == 1 && second.size() == 1; }));
    test::runTask(one.cancel());
    // The second listener still needs the source, so the first cancel must not release it.
    EXPECT_TRUE(a.hasListener());
    test::runTask(two.cancel());
    EXPECT_TRUE(test::waitUntil([&] { return !a.hasListener(); }));

    // A later listener listens afresh.
    std::vector<int> third;
    auto three = merged.listen([&](const int& v) { third.push_back(v); });
    EXPECT_TRUE(test::waitUntil([&] { return a.hasListener(); }));
    a.add(2);
    ASSERT_TRUE(test::waitUntil([&] { return third.size() == 1; }));
    EXPECT_EQ(third.front(), 2);
    test::runTask(three.cancel());
}

}  // namespace
}  // namespace tandiq

/*
 * Checks that a result object passes on exactly one answer, whatever is called on it afterwards.
 * The fixture builds results whose callback appends to a vector, so the tests see both the content
 * and the number of deliveries. Destroying a result that has no answer yet counts as answering it.
 */
#include "engine/channel/method_result.h"

#include <gtest/gtest.h>

#include <memory>

namespace tandiq::channel {
namespace {

class MethodResultTest : public ::testing::Test {
protected:
    std::unique_ptr<MethodResult> makeResult() {
        // The callback captures the fixture, so a result must not outlive it.
        return std::make_unique<MethodResult>(
            [this](MethodResponse response) { answers.push_back(std::move(response)); });
    }

    std::vector<MethodResponse> answers;
};

TEST_F(MethodResultTest, DeliversSuccess) {
    auto result = makeResult();
    result->success("value");
    EXPECT_TRUE(result->answered());
    EXPECT_EQ(answers, std::vector<MethodResponse>{MethodSuccess{"value"}});
}

TEST_F(MethodResultTest, DeliversError) {
    // The temporary result is destroyed at the end of this statement, and having answered it must
    // not add a second entry.
    makeResult()->error("speak_failed", "SpVoice failed (0x80040154)");
    EXPECT_EQ(answers, (std::vector<MethodResponse>{
                           MethodError{"speak_failed", "SpVoice failed (0x80040154)", {}}}));
}

TEST_F(MethodResultTest, DeliversNotImplemented) {
    makeResult()->notImplemented();
    EXPECT_EQ(answers, std::vector<MethodResponse>{MethodNotImplemented{}});
}

TEST_F(MethodResultTest, CountsOnlyTheFirstAnswer) {
    auto result = makeResult();
    result->error("first", "m");
    result->success("second");
    result->notImplemented();
    // Destruction after an answer stays silent: of the four chances to deliver, only the first
    // leaves an entry.
    result.reset();
    EXPECT_EQ(answers, (std::vector<MethodResponse>{MethodError{"first", "m", {}}}));
}

TEST_F(MethodResultTest, AnswersNotImplementedWhenDestroyedUnanswered) {
    auto result = makeResult();
    EXPECT_FALSE(result->answered());
    EXPECT_TRUE(answers.empty());
    result.reset();
    EXPECT_EQ(answers, std::vector<MethodResponse>{MethodNotImplemented{}});
}

}  // namespace
}  // namespace tandiq::channel

/*
 * Pins the wording of failure texts, a step followed by its code as eight upper-case hex digits,
 * and the rule that tells failure codes from successes.
 */
#include "loopcatch/native/common/failure_text.h"

#include <gtest/gtest.h>

#include <string>

#include "loopcatch/native/common/capture_steps.h"

namespace loopcatch {
namespace {

TEST(FailureText, StepThenEightUpperCaseHexDigits) {
    EXPECT_EQ(failureText(steps::kCaptureService, 0x88890003),
              "GetService IAudioCaptureClient failed (0x88890003)");
    EXPECT_EQ(failureText(steps::kDefaultEndpoint, kElementNotFound),
              "GetDefaultAudioEndpoint failed (0x80070490)");
    EXPECT_EQ(failureText(steps::kSpeak, 0x80004001), "ISpVoice::Speak failed (0x80004001)");
    EXPECT_EQ(failureText("Step", 0xabc), "Step failed (0x00000ABC)");
    // The PulseAudio error sits in the low digits under 0xA0000000, whose top bit makes isFailure
    // true for it.
    EXPECT_EQ(failureText(steps::kJoinApartment, pulseAudioFailure(6)),
              "CoInitializeEx failed (0xA0000006)");
}

TEST(FailureText, FitsTheNinetySixByteTextOfTheWindowsBuild) {
    const std::string longStep(200, 's');
    // 95 characters and the terminating null fill 96 bytes, so the long step is cut.
    EXPECT_EQ(failureText(longStep, 1).size(), 95u);
}

TEST(ResultCode, OnlyTheTopBitMeansFailure) {
    EXPECT_FALSE(isFailure(0));
    EXPECT_FALSE(isFailure(1));  // S_FALSE succeeds
    EXPECT_TRUE(isFailure(kGenericFailure));
    EXPECT_TRUE(isFailure(pulseAudioFailure(1)));
}

}  // namespace
}  // namespace loopcatch

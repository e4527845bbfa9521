/*
 * Checks that a desktop build reports the desktop flags, no memory limit for the speech model and
 * neither of the two flags for mobile or cloud use, and that two separate calls of current()
 * compare equal.
 */
#include "core/platform/device_capabilities.h"

#include <gtest/gtest.h>

namespace tandiq {
namespace {

TEST(DeviceCapabilitiesTest, DesktopHasTheFirstFourFlagsAndNoLimit) {
    const DeviceCapabilities capabilities = DeviceCapabilities::current();
    EXPECT_TRUE(capabilities.isDesktop);
    EXPECT_TRUE(capabilities.canCaptureSystemAudio);
    EXPECT_TRUE(capabilities.canRegisterGlobalHotkeys);
    EXPECT_TRUE(capabilities.canShowAnswerWindow);
    EXPECT_FALSE(capabilities.speechModelMemoryLimitMb.has_value());
    EXPECT_FALSE(capabilities.isMobile);
    EXPECT_FALSE(capabilities.needsCloudTranscription);
    EXPECT_EQ(capabilities, DeviceCapabilities::current());
}

}  // namespace
}  // namespace tandiq

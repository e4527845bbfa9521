/*
 * Pins the limits at which sizeClassFor and isTightScreen change their answer, with values on and
 * beside each limit.
 */
#include "core/ui/responsive/size_class.h"

#include <gtest/gtest.h>

namespace tandiq {
namespace {

// 600 already counts as medium, while 1024 is still medium. The halves show that widths are not
// rounded: 599.5 stays compact and 1024.5 is expanded.
TEST(SizeClass, BoundariesAt600And1024) {
    const struct {
        double width;
        SizeClass expected;
    } cases[] = {
        {0, SizeClass::compact},     {440, SizeClass::compact},     {599, SizeClass::compact},
        {599.5, SizeClass::compact}, {600, SizeClass::medium},      {900, SizeClass::medium},
        {1024, SizeClass::medium},   {1024.5, SizeClass::expanded}, {1025, SizeClass::expanded},
        {1280, SizeClass::expanded},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sizeClassFor(c.width), c.expected) << c.width;
    }
}

TEST(SizeClass, TightWhenEitherSideIsBelow600) {
    EXPECT_TRUE(isTightScreen(1280, 599));
    EXPECT_TRUE(isTightScreen(599, 800));
    EXPECT_TRUE(isTightScreen(440, 420));
    EXPECT_FALSE(isTightScreen(600, 600));
    EXPECT_FALSE(isTightScreen(1280, 800));
}

}  // namespace
}  // namespace tandiq

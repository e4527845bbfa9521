/*
 * Drives ResizeDrag by begin and then move, where each move takes the step since the last one and
 * returns the start width plus or minus the sum of the steps.
 */
#include "core/ui/resize_drag.h"

#include <gtest/gtest.h>

namespace tandiq {
namespace {

TEST(ResizeDrag, RightEdgeAddsTheDistanceDragged) {
    ResizeDrag drag;
    drag.begin(212);
    EXPECT_DOUBLE_EQ(drag.move(10), 222);
    EXPECT_DOUBLE_EQ(drag.move(20), 242);
    EXPECT_DOUBLE_EQ(drag.distance(), 30);
}

TEST(ResizeDrag, LeftEdgeSubtractsTheDistanceDragged) {
    ResizeDrag drag;
    drag.setLeftEdge(true);
    drag.begin(212);
    EXPECT_DOUBLE_EQ(drag.move(30), 182);
    // The steps add up to 30 - 50 = -20, and subtracting that widens the pane: 212 + 20 = 232.
    EXPECT_DOUBLE_EQ(drag.move(-50), 232);
}

TEST(ResizeDrag, NeitherClampsNorKeepsAnythingAcrossDrags) {
    ResizeDrag drag;
    drag.begin(212);
    EXPECT_DOUBLE_EQ(drag.move(500), 712);
    EXPECT_DOUBLE_EQ(drag.move(-1000), -288);
    // A second drag starts again from the width passed in at its start.
    drag.begin(360);
    EXPECT_DOUBLE_EQ(drag.distance(), 0);
    EXPECT_DOUBLE_EQ(drag.move(5), 365);
}

}  // namespace
}  // namespace tandiq

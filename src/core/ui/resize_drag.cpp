/*
 * Adds up the movements of a drag; begin must come first, as it sets the width and clears the last
 * distance.
 */
#include "core/ui/resize_drag.h"

namespace tandiq {

void ResizeDrag::setLeftEdge(bool leftEdge) {
    if (leftEdge_ == leftEdge) {
        return;
    }
    leftEdge_ = leftEdge;
    Q_EMIT leftEdgeChanged();
}

void ResizeDrag::begin(double width) {
    startWidth_ = width;
    distance_ = 0;
    Q_EMIT dragChanged();
}

double ResizeDrag::move(double dx) {
    distance_ += dx;
    Q_EMIT dragChanged();
    // From 200, moves of 10 and 5 propose 185 on the left edge and 215 on the right.
    return leftEdge_ ? startWidth_ - distance_ : startWidth_ + distance_;
}

}  // namespace tandiq

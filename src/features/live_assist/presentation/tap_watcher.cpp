/*
 * Mouse events of whichever window holds the item pass through eventFilter, which remembers a
 * press inside the item in down_ and lets the next release use it up, perhaps as a tap.
 */
#include "features/live_assist/presentation/tap_watcher.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <cmath>

namespace tandiq {

TapWatcher::TapWatcher(QQuickItem* parent) : QQuickItem(parent) {}

bool TapWatcher::isTap(QPointF down, QPointF up) {
    // A move of (6, 8) is 10 long, so a tap; (9, 12) is 15 long, so a drag.
    return std::hypot(up.x() - down.x(), up.y() - down.y()) <= kDragDistance;
}

void TapWatcher::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) {
        watch(value.window);
    }
    QQuickItem::itemChange(change, value);
}

void TapWatcher::watch(QQuickWindow* window) {
    if (window_) {
        window_->removeEventFilter(this);
    }
    window_ = window;
    // A press seen in the old window must not pair with a release in the new one.
    down_.reset();
    if (window_) {
        window_->installEventFilter(this);
    }
}

bool TapWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || !isVisible() ||
        (event->type() != QEvent::MouseButtonPress &&
         event->type() != QEvent::MouseButtonRelease)) {
        return false;
    }
    const QPointF at = static_cast<QMouseEvent*>(event)->scenePosition();
    if (event->type() == QEvent::MouseButtonPress) {
        // contains() expects item coordinates, while down_ stays in scene coordinates to compare
        // with the release.
        if (contains(mapFromScene(at))) {
            down_ = at;
        }
        return false;
    }
    if (const std::optional<QPointF> down = std::exchange(down_, std::nullopt);
        down && isTap(*down, at)) {
        Q_EMIT tapped();
    }
    return false;
}

}  // namespace tandiq

#include "core/async/event_loop.h"

#include <QMetaObject>
#include <QObject>

namespace tandiq {

namespace {

// One receiver per thread, so posted work runs on the thread that posted it.
QObject& threadAnchor() {
    thread_local QObject anchor;
    return anchor;
}

}  // namespace

void postToEventLoop(std::function<void()> task) {
    QMetaObject::invokeMethod(&threadAnchor(), std::move(task), Qt::QueuedConnection);
}

}  // namespace tandiq

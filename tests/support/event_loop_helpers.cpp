/*
 * Lets a test wait in a nested event loop, either until the events already queued have run or
 * until a condition holds. Both helpers need a QCoreApplication and both are bounded by a timer:
 * processPostedEvents throws when its time runs out, while waitUntil returns false.
 */
#include "support/event_loop_helpers.h"

#include <memory>
#include <stdexcept>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "core/async/event_loop.h"

namespace tandiq::test {

namespace {

void requireApplication() {
    if (QCoreApplication::instance() == nullptr) {
        throw std::logic_error("event-loop helpers need a QCoreApplication: link tandiq_test_main");
    }
}

}  // namespace

void processPostedEvents(int rounds) {
    requireApplication();
    for (int round = 0; round < rounds; ++round) {
        // The marker runs after every event queued before it.
        struct Marker {
            bool reached = false;
            QEventLoop* loop = nullptr;
        };
        // Shared with the posted callback, which may still be queued when this function has
        // thrown.
        auto marker = std::make_shared<Marker>();
        QEventLoop loop;
        marker->loop = &loop;
        postToEventLoop([marker] {
            marker->reached = true;
            if (marker->loop != nullptr) {
                marker->loop->quit();
            }
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(std::chrono::seconds(5));
        // A quit before exec has no effect, so entering the loop with the marker already reached
        // would wait for the guard.
        if (!marker->reached) {
            loop.exec();
        }
        // The loop is a local; a late callback must find null here, not a destroyed loop.
        marker->loop = nullptr;
        if (!marker->reached) {
            throw std::runtime_error("processPostedEvents: the event loop did not drain in 5 s");
        }
    }
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    requireApplication();
    if (condition()) {
        return true;
    }
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) {
            loop.quit();
        }
    });
    poll.start(std::chrono::milliseconds(2));
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeout);
    loop.exec();
    // Either timer may have ended the loop, so the condition itself decides, even at the deadline.
    return condition();
}

}  // namespace tandiq::test

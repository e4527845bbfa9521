#pragma once

#include <QObject>
#include <functional>

namespace tandiq {

// The threads of the speech and enrolment workers. Native speech objects must
// not outlive the application object, nor may a worker post a reply to an
// application that is gone: when the application object is destroyed, every
// worker is interrupted (its request port closed), replies stop being
// delivered, and the threads are joined.
class WorkerThreads {
public:
    // Runs `run` on a new thread; `interrupt` makes it end soon (it closes
    // the worker's request port).
    static void start(std::function<void()> run, std::function<void()> interrupt);

    // Queues `call` on the application's event loop; dropped once the
    // application object is being destroyed. Safe from any thread.
    static void postToApplication(std::function<void()> call);

    // Interrupts and joins every worker; later replies are dropped. Called
    // when the application object is destroyed.
    static void shutdown();
};

}  // namespace tandiq

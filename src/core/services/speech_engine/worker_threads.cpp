/*
 * Keeps a process-wide list of worker threads and ties their end to the application object.
 * start() adds a thread and clears out ended ones, while shutdown() takes the whole list,
 * interrupts and joins. One mutex guards the list and the application pointer, and
 * postToApplication() needs it too.
 */
#include "core/services/speech_engine/worker_threads.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace tandiq {

namespace {

struct Worker {
    std::thread thread;
    std::function<void()> interrupt;
    // Shared between the list entry and the thread's own lambda, so both see the same flag even
    // though the Worker is moved into the list.
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
};

struct Registry {
    std::mutex mutex;
    std::list<Worker> workers;
    QObject* application = nullptr;  // null once shut down
    bool hooked = false;
};

Registry& registry() {
    static Registry* instance = new Registry;  // never destroyed: threads may still look at it
    return *instance;
}

}  // namespace

void WorkerThreads::start(std::function<void()> run, std::function<void()> interrupt) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Hooks the shutdown routine once. If no application exists yet, a later start() tries again.
    if (!r.hooked && QCoreApplication::instance() != nullptr) {
        r.hooked = true;
        r.application = QCoreApplication::instance();
        qAddPostRoutine(&WorkerThreads::shutdown);
    }
    // Forget the threads that have ended.
    for (auto it = r.workers.begin(); it != r.workers.end();) {
        if (it->finished->load()) {
            // The flag is the thread's last step, so this join hardly waits, even with the mutex
            // held.
            it->thread.join();
            it = r.workers.erase(it);
        } else {
            ++it;
        }
    }
    Worker worker;
    worker.interrupt = std::move(interrupt);
    // run must not throw: an exception leaving a std::thread ends the process.
    worker.thread = std::thread([run = std::move(run), finished = worker.finished] {
        run();
        finished->store(true);
    });
    r.workers.push_back(std::move(worker));
}

void WorkerThreads::postToApplication(std::function<void()> call) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    QObject* application = r.application != nullptr ? r.application : QCoreApplication::instance();
    // A null application means shut down only once hooked is set; before that, the current
    // instance is used.
    if (application == nullptr || (r.hooked && r.application == nullptr)) {
        return;
    }
    QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
}

void WorkerThreads::shutdown() {
    Registry& r = registry();
    std::list<Worker> workers;
    {
        std::lock_guard lock(r.mutex);
        r.application = nullptr;
        // Taken out under the lock but joined outside it: a worker waiting for the mutex in
        // postToApplication() could otherwise never end.
        workers.swap(r.workers);
    }
    // All are interrupted before the first join, so they wind down side by side.
    for (Worker& worker : workers) {
        worker.interrupt();
    }
    for (Worker& worker : workers) {
        worker.thread.join();
    }
}

}  // namespace tandiq

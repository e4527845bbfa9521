#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "core/database/session/database_open_handler.h"

namespace tandiq {

class DatabaseSession;

// The thread that owns one database file's session. It shares nothing with the
// event loop but its message queue: jobs go in, and each job sends its own reply.
// The session (and so the file) exists only on this thread.
class DatabaseWorker {
public:
    using Job = std::function<void(DatabaseSession&)>;
    // Receives, on the worker, the error a job threw.
    using JobFailed = std::function<void(DatabaseSession&, std::exception_ptr)>;
    using CloseDone = std::function<void(std::exception_ptr)>;

    DatabaseWorker(QString path, std::shared_ptr<const DatabaseOpenHandler> openHandler);
    // Closes the session and waits for the thread when close() was not asked for.
    ~DatabaseWorker();

    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    // Queues a job; jobs run one at a time in the order given. An error the
    // job throws goes to `failed`, after the job itself has been let go of; the
    // thread goes on with the next job. Throws DatabaseException once a close
    // has been queued.
    void post(Job job, JobFailed failed);
    // Queues the last message: the jobs before it run, then the file is closed
    // and `done` is called on the worker thread with the close's error, if any.
    void postClose(CloseDone done);
    // Waits for the thread to end; call after the close has been reported.
    void join();

private:
    struct Message {
        enum class Kind { Run, Close };
        Kind kind;
        Job job;
        JobFailed failed;
        CloseDone closeDone;
    };

    void loop(QString path, std::shared_ptr<const DatabaseOpenHandler> openHandler);
    static void runJob(Message& message, DatabaseSession& session) noexcept;
    static void runClose(Message& message, DatabaseSession& session) noexcept;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Message> queue_;
    // Whether the queue holds a message, readable without the lock.
    std::atomic<bool> queued_{false};
    bool closeQueued_ = false;
    std::thread thread_;
};

}  // namespace tandiq

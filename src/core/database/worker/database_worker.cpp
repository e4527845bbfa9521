#include "core/database/worker/database_worker.h"

#include "core/async/escaped_exception.h"
#include "core/database/session/database_session.h"
#include "core/database/worker/spin_wait.h"

namespace tandiq {

namespace {

// About the time the event loop takes from a reply to the next job when it
// does not sleep in between (see ReplyMailbox).
constexpr std::chrono::microseconds kWatchForNextJob{50};

}  // namespace

DatabaseWorker::DatabaseWorker(QString path, std::shared_ptr<const DatabaseOpenHandler> openHandler)
    : thread_([this, path = std::move(path), openHandler = std::move(openHandler)]() mutable {
          loop(std::move(path), std::move(openHandler));
      }) {}

DatabaseWorker::~DatabaseWorker() {
    bool needsClose = false;
    {
        std::lock_guard lock(mutex_);
        needsClose = !closeQueued_;
    }
    if (needsClose) {
        postClose([](std::exception_ptr) {});
    }
    join();
}

void DatabaseWorker::post(Job job, JobFailed failed) {
    {
        std::lock_guard lock(mutex_);
        if (closeQueued_) {
            throw DatabaseException(QStringLiteral("The database connection is closed"));
        }
        queue_.push_back(Message{Message::Kind::Run, std::move(job), std::move(failed), {}});
        queued_.store(true, std::memory_order_release);
    }
    wake_.notify_one();
}

void DatabaseWorker::postClose(CloseDone done) {
    {
        std::lock_guard lock(mutex_);
        if (closeQueued_) {
            throw DatabaseException(QStringLiteral("The database connection is already closing"));
        }
        closeQueued_ = true;
        queue_.push_back(Message{Message::Kind::Close, {}, {}, std::move(done)});
        queued_.store(true, std::memory_order_release);
    }
    wake_.notify_one();
}

void DatabaseWorker::join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

void DatabaseWorker::loop(QString path, std::shared_ptr<const DatabaseOpenHandler> openHandler) {
    DatabaseSession session(std::move(path), std::move(openHandler));
    std::deque<Message> batch;
    for (;;) {
        // A caller that awaits one job after another sends the next moments
        // after the reply: watch for it a little before sleeping.
        spinFor(kWatchForNextJob, [this] { return queued_.load(std::memory_order_acquire); });
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !queue_.empty(); });
            batch.swap(queue_);
            queued_.store(false, std::memory_order_relaxed);
        }
        // Dispatch outside the lock so the event loop can queue more meanwhile.
        for (Message& message : batch) {
            if (message.kind == Message::Kind::Run) {
                runJob(message, session);
                continue;
            }
            runClose(message, session);
            return;
        }
        batch.clear();
    }
}

// Nothing a job throws may leave the thread (that would end the process): it
// becomes the job's error, and only a failing error path is left to the
// escaped-exception reporter.
void DatabaseWorker::runJob(Message& message, DatabaseSession& session) noexcept {
    std::exception_ptr error;
    try {
        message.job(session);
    } catch (...) {
        error = std::current_exception();
    }
    message.job = nullptr;  // let go of the job's captures here and now
    if (!error) {
        return;
    }
    try {
        message.failed(session, error);
    } catch (...) {
        reportEscapedException(std::current_exception());
    }
}

void DatabaseWorker::runClose(Message& message, DatabaseSession& session) noexcept {
    std::exception_ptr error;
    try {
        session.close();
    } catch (...) {
        error = std::current_exception();
    }
    try {
        message.closeDone(error);
    } catch (...) {
        reportEscapedException(std::current_exception());
    }
}

}  // namespace tandiq

#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "core/database/session/database_open_handler.h"
#include "core/database/session/database_session.h"
#include "core/database/session/table_update.h"
#include "core/database/worker/database_worker.h"
#include "core/database/worker/reply_mailbox.h"
#include "core/database/worker/worker_reply.h"

namespace tandiq {

// Receives, on the event loop, the tables a job changed and committed, before the
// job's caller is resumed.
using TableUpdateSink = std::function<void(const TableUpdates&)>;

// The event loop's handle on one database file: its worker thread and the async
// API over it. Every job is one message to the worker; its reply resumes the
// caller on the event loop of the thread that made the connection. Requires a
// QCoreApplication.
class DatabaseConnection : public std::enable_shared_from_this<DatabaseConnection> {
public:
    static std::shared_ptr<DatabaseConnection> create(
        QString path, std::shared_ptr<const DatabaseOpenHandler> openHandler);

    const QString& path() const { return path_; }
    bool isClosing() const { return closeReply_ != nullptr; }

    // Runs `job` on the worker with the session; the file is opened and migrated
    // first when this is its first job. Completes with the job's result or error.
    template <class F>
    QCoro::Task<std::invoke_result_t<F&, DatabaseSession&>> run(F job,
                                                                TableUpdateSink onCommitted = {}) {
        using R = std::invoke_result_t<F&, DatabaseSession&>;
        auto reply = std::make_shared<WorkerReply<R>>();
        ReplyMailbox* const mailbox = mailbox_.get();
        // A job that throws reaches its caller as the job's error, whatever it threw.
        worker_->post(
            [reply, mailbox,
             job = std::optional<F>(std::move(job))](DatabaseSession& session) mutable {
                if constexpr (std::is_void_v<R>) {
                    (*job)(session);
                    reply->setValue({});
                } else {
                    reply->setValue((*job)(session));
                }
                // What the job holds is let go of before the reply wakes the caller, so
                // the caller's objects are never destroyed last here, on the worker.
                job.reset();
                finishReply(*mailbox, reply, session);
            },
            [reply, mailbox](DatabaseSession& session, std::exception_ptr error) {
                reply->setError(std::move(error));
                finishReply(*mailbox, reply, session);
            });
        mailbox->expect();
        const auto keepAlive = shared_from_this();
        co_await reply->wait();
        if (!reply->updates().empty() && onCommitted) {
            onCommitted(reply->updates());
        }
        co_return reply->take();
    }

    // Runs the jobs already queued, then closes the file and ends the worker.
    // Later jobs fail. Every caller gets the same outcome.
    QCoro::Task<> close();

private:
    DatabaseConnection(QString path, std::shared_ptr<const DatabaseOpenHandler> openHandler);

    // On the worker: hands the committed tables to the reply and sends it.
    static void finishReply(ReplyMailbox& mailbox, std::shared_ptr<ReplyBase> reply,
                            DatabaseSession& session) {
        reply->updates() = session.takeCommittedUpdates();
        mailbox.post(std::move(reply));
    }

    QString path_;
    // Made before the worker and so outliving it: the worker posts to it to the end.
    std::unique_ptr<ReplyMailbox> mailbox_;
    std::unique_ptr<DatabaseWorker> worker_;
    std::shared_ptr<WorkerReply<void>> closeReply_;
};

}  // namespace tandiq

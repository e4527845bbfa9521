/*
 * Starts a database connection and shuts it down in order. Closing queues the worker's last
 * message, waits on the event loop for its reply, then joins the thread. Callers share one stored
 * reply, so a repeated close posts nothing more.
 */
#include "core/database/worker/database_connection.h"

#include <QCoreApplication>
#include <stdexcept>

namespace tandiq {

std::shared_ptr<DatabaseConnection> DatabaseConnection::create(
    QString path, std::shared_ptr<const DatabaseOpenHandler> openHandler) {
    if (QCoreApplication::instance() == nullptr) {
        throw std::logic_error("A database connection needs a QCoreApplication for its replies");
    }
    return std::shared_ptr<DatabaseConnection>(
        new DatabaseConnection(std::move(path), std::move(openHandler)));
}

DatabaseConnection::DatabaseConnection(QString path,
                                       std::shared_ptr<const DatabaseOpenHandler> openHandler)
    : path_(path),
      mailbox_(std::make_unique<ReplyMailbox>()),
      worker_(std::make_unique<DatabaseWorker>(path, std::move(openHandler))) {}

QCoro::Task<> DatabaseConnection::close() {
    const auto keepAlive = shared_from_this();
    // A second postClose would throw, so later callers wait on the first one's reply.
    if (!closeReply_) {
        closeReply_ = std::make_shared<WorkerReply<void>>();
        worker_->postClose(
            [reply = closeReply_, mailbox = mailbox_.get()](std::exception_ptr error) {
                if (error) {
                    reply->setError(error);
                } else {
                    reply->setValue({});
                }
                mailbox->post(reply);
            });
        // Still in time after posting, as replies are handed out on this same thread.
        mailbox_->expect();
    }
    const auto reply = closeReply_;
    co_await reply->wait();
    // The worker returns right after its last reply; joining is immediate.
    worker_->join();
    // Rethrows a failed close to each caller, after the thread has ended.
    reply->take();
}

}  // namespace tandiq

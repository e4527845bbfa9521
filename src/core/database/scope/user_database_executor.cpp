/*
 * Keeps one current connection and replaces it on a switch; connection, name and generation all
 * change before the first suspension, so code running during the wait sees them agree.
 */
#include "core/database/scope/user_database_executor.h"

#include "core/database/scope/database_names.h"

namespace tandiq {

UserDatabaseExecutor::UserDatabaseExecutor(DatabaseOpener opener)
    : opener_(std::move(opener)), name_(QString::fromLatin1(kSignedOutDatabaseName)) {
    current_ = opener_.open(name_);
}

QCoro::Task<> UserDatabaseExecutor::switchTo(QString name) {
    if (name == name_) {
        co_return;
    }
    // Opened before any member changes: if this throws, the old connection stays current.
    std::shared_ptr<DatabaseConnection> next = opener_.open(name);
    std::shared_ptr<DatabaseConnection> old = std::exchange(current_, std::move(next));
    name_ = std::move(name);
    ++generation_.value;
    co_await old->close();
}

QCoro::Task<> UserDatabaseExecutor::openCurrent() {
    // The local copy keeps this connection alive should a switch replace current_ during the wait.
    const std::shared_ptr<DatabaseConnection> connection = current_;
    co_await connection->run([](DatabaseSession& session) { (void)session.connection(); });
}

QCoro::Task<> UserDatabaseExecutor::close() {
    const std::shared_ptr<DatabaseConnection> connection = current_;
    co_await connection->close();
}

}  // namespace tandiq

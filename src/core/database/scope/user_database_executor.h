#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>

#include "core/database/scope/database_generation.h"
#include "core/database/scope/database_opener.h"
#include "core/database/worker/database_connection.h"

namespace tandiq {

// Stands under the database object and passes every job to the connection of
// the current database name; switching moves it to another account's file.
class UserDatabaseExecutor {
public:
    // Starts on the signed-out database "velvane".
    explicit UserDatabaseExecutor(DatabaseOpener opener);

    const QString& name() const { return name_; }
    const DatabaseOpener& opener() const { return opener_; }
    const std::shared_ptr<DatabaseConnection>& current() const { return current_; }

    // Sent to the connection current at the time of the call.
    template <class F>
    auto run(F job, TableUpdateSink onCommitted = {}) {
        return current_->run(std::move(job), std::move(onCommitted));
    }

    // Makes the connection for `name` current, then closes the old one and waits
    // for it; nothing when `name` is already current. A job given while the old
    // one closes already goes to the new file.
    QCoro::Task<> switchTo(QString name);

    // Opens (and migrates) the current file now instead of at its first
    // statement, so that a file that cannot be read fails here, before anything
    // uses it: UnreadableDatabaseException, naming the file.
    QCoro::Task<> openCurrent();

    // Raised by every switch to another name.
    DatabaseGeneration generation() const { return generation_; }
    bool isCurrent(DatabaseGeneration generation) const { return generation == generation_; }

    // Closes the current connection (the process is ending, or a test is done).
    QCoro::Task<> close();

private:
    DatabaseOpener opener_;
    QString name_;
    std::shared_ptr<DatabaseConnection> current_;
    DatabaseGeneration generation_;
};

}  // namespace tandiq

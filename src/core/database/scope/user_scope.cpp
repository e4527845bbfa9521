#include "core/database/scope/user_scope.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "core/async/escaped_exception.h"
#include "core/database/scope/database_names.h"
#include "core/database/sqlite/database_exception.h"
#include "core/error/exceptions.h"
#include "core/platform/owner_only_files.h"

namespace tandiq {

namespace {

// Copies the signed-out file into an account's file that does not exist yet.
// VACUUM INTO reads through SQLite, so a file in use (and its write-ahead log)
// is copied consistently; the copy lands under a staging name first, so an
// interrupted copy never passes for the account's file. The staging file is
// made empty and owner-only first (VACUUM INTO fills an empty file), so the
// copy is never readable by others.
void copyIntoNewFile(DatabaseSession& session, const QString& target) {
    if (QFileInfo::exists(target)) {
        return;
    }
    const QString staging = target + QStringLiteral(".adopting");
    QFile::remove(staging);
    if (!makeOwnerOnlyFile(staging)) {
        throw DatabaseException(QStringLiteral("Cannot create the private file %1").arg(staging));
    }
    try {
        session.customStatement(QStringLiteral("VACUUM INTO ?"), {staging});
    } catch (...) {
        QFile::remove(staging);
        throw;
    }
    if (!QFile::rename(staging, target)) {
        QFile::remove(staging);
        throw DatabaseException(
            QStringLiteral("Cannot move the copied signed-out data into %1").arg(target));
    }
}

}  // namespace

UserScope::UserScope(std::shared_ptr<UserDatabaseExecutor> executor,
                     std::shared_ptr<AppDatabase> database, QString sharedDataOwner)
    : executor_(std::move(executor)),
      database_(std::move(database)),
      sharedDataOwner_(sharedDataOwner.trimmed().toLower()) {}

QCoro::Task<> UserScope::switchTo(std::optional<ScopeUser> user) {
    const QString name =
        databaseNameForUserId(user ? std::optional<QString>(user->id) : std::nullopt);
    const SwitchQueue::Turn turn = co_await queue_.acquire();
    if (name == executor_->name()) {
        co_return;
    }
    co_await runHooks(leaveHooks_);
    if (user && ownsSharedData(*user)) {
        co_await adoptSharedData(name);
    }
    co_await executor_->switchTo(name);
    // A file that cannot be read ends the switch here: nothing has used it yet,
    // and the enter hooks (which start synchronisation) do not run on it.
    co_await executor_->openCurrent();
    database_->markTablesUpdated(database_->allTables());
    co_await runHooks(enterHooks_);
}

QCoro::Task<> UserScope::runHooks(std::vector<Hook> hooks) {
    for (const Hook& hook : hooks) {
        try {
            co_await hook();
        } catch (const std::runtime_error&) {
            // A hook's failure must not stop the account switch; by design it is
            // dropped without output.
        } catch (const ServiceException&) {
        } catch (const DatabaseException&) {
        } catch (...) {
            // A programming error in a hook is not dropped silently.
            reportEscapedException(std::current_exception());
        }
    }
}

bool UserScope::ownsSharedData(const ScopeUser& user) const {
    return !sharedDataOwner_.isEmpty() && user.email.toLower() == sharedDataOwner_;
}

QCoro::Task<> UserScope::adoptSharedData(QString name) {
    const DatabaseOpener& opener = executor_->opener();
    const QString signedOut = QString::fromLatin1(kSignedOutDatabaseName);
    const QString target = opener.fileFor(name);
    if (QFileInfo::exists(target) || !QFileInfo::exists(opener.fileFor(signedOut))) {
        co_return;
    }
    const auto copy = [target](DatabaseSession& session) { copyIntoNewFile(session, target); };
    if (executor_->name() == signedOut) {
        co_await executor_->current()->run(copy);
        co_return;
    }
    // Another account is open: read the signed-out file through a connection of its own.
    const std::shared_ptr<DatabaseConnection> source = opener.open(signedOut);
    std::exception_ptr failure;
    try {
        co_await source->run(copy);
    } catch (...) {
        failure = std::current_exception();
    }
    co_await source->close();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace tandiq

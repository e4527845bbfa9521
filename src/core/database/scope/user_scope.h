#pragma once

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/database/app_database.h"
#include "core/database/scope/switch_queue.h"
#include "core/database/scope/user_database_executor.h"

namespace tandiq {

// The signed-in user as the scope needs it.
struct ScopeUser {
    QString id;
    QString email;
    QString displayName;
};

// Moves the data layer from one account's database to the next: the leave hooks
// (in order, each awaited, errors dropped), the one-time adoption of the
// signed-out data for the configured account, the executor's switch, the
// opening of the new file, a refresh of every watching query, then the enter
// hooks the same way. Switches never
// interleave: one that arrives while another runs waits for it, and only then
// compares its name with the current one, so asking twice for the same account
// runs the hooks once.
class UserScope {
public:
    using Hook = std::function<QCoro::Task<>()>;

    // `sharedDataOwner`: the e-mail address of the one account that adopts the
    // signed-out data; empty (the default) means no account does.
    UserScope(std::shared_ptr<UserDatabaseExecutor> executor, std::shared_ptr<AppDatabase> database,
              QString sharedDataOwner = {});

    std::vector<Hook>& leaveHooks() { return leaveHooks_; }
    std::vector<Hook>& enterHooks() { return enterHooks_; }
    const QString& sharedDataOwner() const { return sharedDataOwner_; }

    // Completes when the enter hooks have finished (or at once, when the
    // account's database is already open). A user id that may not name a file
    // fails with InvalidUserIdException before anything runs. A new file that
    // cannot be read fails the switch after the move, with
    // UnreadableDatabaseException: the tables are not refreshed and the enter
    // hooks do not run.
    QCoro::Task<> switchTo(std::optional<ScopeUser> user);

private:
    static QCoro::Task<> runHooks(std::vector<Hook> hooks);
    QCoro::Task<> adoptSharedData(QString name);
    bool ownsSharedData(const ScopeUser& user) const;

    std::shared_ptr<UserDatabaseExecutor> executor_;
    std::shared_ptr<AppDatabase> database_;
    QString sharedDataOwner_;
    std::vector<Hook> leaveHooks_;
    std::vector<Hook> enterHooks_;
    SwitchQueue queue_;
};

}  // namespace tandiq

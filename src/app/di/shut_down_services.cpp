/*
 * Closes the database within a time limit, then releases the singletons; the coroutine and the
 * waiting function share ownership of CloseState, so a late close still finds it.
 */
#include "app/di/shut_down_services.h"

#include <QDebug>
#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <memory>

#include "core/async/detach.h"
#include "core/database/scope/user_database_executor.h"

namespace tandiq {
namespace {

struct CloseState {
    bool finished = false;
    QEventLoop loop;
};

QCoro::Task<> closeDatabase(std::shared_ptr<UserDatabaseExecutor> database,
                            std::shared_ptr<CloseState> state) {
    try {
        co_await database->close();
    } catch (const std::exception& error) {
        qWarning().noquote() << "Closing the database failed:" << error.what();
    }
    state->finished = true;
    state->loop.quit();
}

}  // namespace

void shutDownServices(ServiceLocator& locator, std::chrono::milliseconds databaseTimeout) {
    // Asked first, since `get` would build the executor merely to close it.
    if (locator.isBuilt<UserDatabaseExecutor>()) {
        auto state = std::make_shared<CloseState>();
        detach(closeDatabase(locator.get<UserDatabaseExecutor>(), state));
        // The close may finish inside `detach`; its `quit` then precedes `exec` and has no effect,
        // so entering the loop would wait out the timeout.
        if (!state->finished) {
            QTimer::singleShot(databaseTimeout, &state->loop, &QEventLoop::quit);
            state->loop.exec();
        }
        if (!state->finished) {
            qWarning() << "The database did not close in time";
        }
    }
    locator.releaseSingletons();
}

}  // namespace tandiq

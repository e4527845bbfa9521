#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "core/async/detach.h"
#include "core/async/stream.h"
#include "core/database/session/table_update.h"

namespace tandiq {

namespace detail {

template <class R>
struct QueryWatch {
    std::function<QCoro::Task<R>()> query;
    std::set<QString> readsFrom;
    std::weak_ptr<StreamCore<R>> target;
    Subscription updates;
    bool running = false;
    bool dirty = false;
    bool cancelled = false;
};

template <class R>
QCoro::Task<> runQueryWatch(std::shared_ptr<QueryWatch<R>> watch) {
    do {
        watch->dirty = false;
        std::optional<R> result;
        std::exception_ptr error;
        try {
            result.emplace(co_await watch->query());
        } catch (...) {
            error = std::current_exception();
        }
        const std::shared_ptr<StreamCore<R>> target = watch->target.lock();
        if (!target || watch->cancelled || target->isClosed()) {
            break;
        }
        if (error) {
            target->add(StreamEvent<R>(std::in_place_index<1>, error));
        } else {
            target->add(StreamEvent<R>(std::in_place_index<0>, std::move(*result)));
        }
    } while (watch->dirty && !watch->cancelled);
    watch->running = false;
}

// Runs the query again, or, while a run is under way, once more after it: a
// burst of changes gives one fresh result, never a stale last one.
template <class R>
void refreshQueryWatch(const std::shared_ptr<QueryWatch<R>>& watch) {
    if (watch->cancelled) {
        return;
    }
    if (watch->running) {
        watch->dirty = true;
        return;
    }
    watch->running = true;
    tandiq::detach(runQueryWatch(watch));
}

template <class R>
QCoro::Task<> cancelQueryWatch(std::shared_ptr<QueryWatch<R>> watch) {
    watch->cancelled = true;
    co_await watch->updates.cancel();
}

}  // namespace detail

// A single-listener stream of `query`'s result: run when listened to and again
// after every announced change of a table in `readsFrom`. A failed run is an
// error event; the watch goes on. Cancelling stops listening to the changes.
template <class R>
Stream<R> watchQuery(Stream<TableUpdates> updates, std::function<QCoro::Task<R>()> query,
                     std::set<QString> readsFrom) {
    auto core = std::make_shared<detail::StreamCore<R>>(false);
    auto watch = std::make_shared<detail::QueryWatch<R>>();
    watch->query = std::move(query);
    watch->readsFrom = std::move(readsFrom);
    // The stream's core must not hold itself through the watch; the watch sees it
    // weakly. While listened to, the listener on the table updates holds it, and
    // cancelling lets go of that listener.
    watch->target = core;
    core->setOnListen([watch, updates] {
        const std::shared_ptr<detail::StreamCore<R>> target = watch->target.lock();
        if (!target) {
            return;
        }
        watch->updates = updates.listen([watch, target](const TableUpdates& changed) {
            if (touchesAny(changed, watch->readsFrom)) {
                detail::refreshQueryWatch(watch);
            }
        });
        detail::refreshQueryWatch(watch);
    });
    core->setOnCancelTask([watch] { return detail::cancelQueryWatch(watch); });
    return Stream<R>(core);
}

}  // namespace tandiq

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
    // Set while listened to: the listener on the table updates holds the
    // watch, and so the stream.
    std::optional<StreamSink<R>> sink;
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
        if (!watch->sink || watch->cancelled) {
            break;
        }
        if (error) {
            watch->sink->addError(error);
        } else {
            watch->sink->add(std::move(*result));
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

}  // namespace detail

// A single-listener stream of `query`'s result: run when listened to and again
// after every announced change of a table in `readsFrom`. A failed run is an
// error event; the watch goes on. Cancelling stops listening to the changes.
template <class R>
Stream<R> watchQuery(Stream<TableUpdates> updates, std::function<QCoro::Task<R>()> query,
                     std::set<QString> readsFrom) {
    auto watch = std::make_shared<detail::QueryWatch<R>>();
    watch->query = std::move(query);
    watch->readsFrom = std::move(readsFrom);
    return relayStream<R>(
        false,
        [watch, updates](StreamSink<R> sink) {
            watch->sink = std::move(sink);
            Subscription subscription = updates.listen([watch](const TableUpdates& changed) {
                if (touchesAny(changed, watch->readsFrom)) {
                    detail::refreshQueryWatch(watch);
                }
            });
            detail::refreshQueryWatch(watch);
            return subscription;
        },
        [weak = std::weak_ptr<detail::QueryWatch<R>>(watch)] {
            if (const auto watch = weak.lock()) {
                watch->cancelled = true;
            }
        });
}

}  // namespace tandiq

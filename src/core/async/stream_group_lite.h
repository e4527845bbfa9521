#pragma once

#include <memory>
#include <vector>

#include <QCoroTask>

#include "core/async/stream.h"

namespace tandiq {

// Merges streams into one broadcast stream of their data events, in the order
// they arrive. The given streams are listened to when the first listener
// arrives; when the last one leaves, their subscriptions are cancelled one
// after another (each awaited) and forgotten, so a later listener listens
// afresh. Errors and ends of the given streams are not passed on, and the
// merged stream never ends by itself.
class StreamGroupLite {
public:
    template <class T>
    static Stream<T> merge(std::vector<Stream<T>> streams) {
        struct Group {
            std::vector<Stream<T>> sources;
            std::vector<Subscription> subscriptions;
            StreamController<T> output = StreamController<T>::broadcast();
        };
        auto group = std::make_shared<Group>();
        group->sources = std::move(streams);
        std::weak_ptr<Group> weak = group;
        group->output.setOnListen([weak] {
            const auto owner = weak.lock();
            if (!owner) {
                return;
            }
            for (const Stream<T>& source : owner->sources) {
                owner->subscriptions.push_back(source.listen(
                    [weak](const T& value) {
                        if (const auto target = weak.lock(); target && !target->output.isClosed()) {
                            target->output.add(value);
                        }
                    },
                    [](std::exception_ptr) {}, [] {}));
            }
        });
        group->output.setOnCancel([weak]() -> QCoro::Task<> {
            std::vector<Subscription> leaving;
            if (const auto owner = weak.lock()) {
                leaving = std::move(owner->subscriptions);
                owner->subscriptions.clear();
            }
            return cancelInTurn(std::move(leaving));
        });
        // The merged stream keeps its group alive for as long as it exists.
        return group->output.stream().map([group](const T& value) { return value; });
    }

private:
    static QCoro::Task<> cancelInTurn(std::vector<Subscription> subscriptions) {
        for (Subscription& subscription : subscriptions) {
            co_await subscription.cancel();
        }
    }
};

}  // namespace tandiq

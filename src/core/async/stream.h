#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <QCoroTask>

#include "core/async/detail/stream_core.h"
#include "core/async/subscription.h"

// Streams of events, pushed by a producer (StreamController) to listeners:
// - a single-subscription stream takes one listener ever; events added before
//   it listens wait for it, and a second listen() throws StreamStateError;
// - a broadcast stream takes any number of listeners; each gets the events
//   added while it listens, and events added while nobody listens are lost;
// - events are delivered on the event loop, never inside add() or listen();
// - pausing a subscription holds its events back and, for a single-subscription
//   stream, tells the producer (onPause/onResume) so it can stop producing;
// - cancel() stops delivery at once and finishes after the producer's
//   clean-up (onCancel, which may be a coroutine); the end of the stream also
//   runs onCancel, and onDone is called after it.
// Single-threaded: use a stream on the thread that made it.
namespace tandiq {

template <class T>
class StreamController;

template <class T>
class Stream {
public:
    using ValueType = T;

    explicit Stream(std::shared_ptr<detail::StreamCore<T>> core) : core_(std::move(core)) {}

    // An error event without onError goes to reportEscapedException. With
    // cancelOnError the first error ends the subscription.
    Subscription listen(std::function<void(const T&)> onData,
                        std::function<void(std::exception_ptr)> onError = {},
                        std::function<void()> onDone = {}, bool cancelOnError = false) const {
        return core_->listen(detail::StreamListener<T>{std::move(onData), std::move(onError),
                                                       std::move(onDone), cancelOnError});
    }

    bool isBroadcast() const { return core_->isBroadcast(); }

    static Stream value(T value) { return fromValues({std::move(value)}); }

    static Stream fromValues(std::vector<T> values);

    static Stream error(std::exception_ptr error);

    static Stream empty() { return fromValues({}); }

    // A stream of transform(event) for each event; errors and the end pass
    // through, and an exception thrown by transform becomes an error event.
    // Pausing or cancelling it pauses or cancels this one.
    template <class F>
    auto map(F transform) const -> Stream<std::decay_t<std::invoke_result_t<F&, const T&>>>;

    // The events for which keep(event) is true.
    template <class F>
    Stream where(F keep) const;

    // Every event until the end; the first error event is thrown instead.
    QCoro::Task<std::vector<T>> toList() const { return collect(*this); }

    // The first event (the subscription is cancelled after it); the first
    // error is thrown, and an end without events throws StreamStateError.
    QCoro::Task<T> first() const { return takeFirst(*this); }

private:
    static QCoro::Task<std::vector<T>> collect(Stream stream);
    static QCoro::Task<T> takeFirst(Stream stream);

    std::shared_ptr<detail::StreamCore<T>> core_;
};

// The producer's side of a stream. Copies refer to the same controller.
template <class T>
class StreamController {
public:
    using ValueType = T;

    // A single-subscription controller.
    StreamController() : core_(std::make_shared<detail::StreamCore<T>>(false)) {}

    static StreamController broadcast() {
        return StreamController(std::make_shared<detail::StreamCore<T>>(true));
    }

    Stream<T> stream() const { return Stream<T>(core_); }

    // Throws StreamStateError after close().
    void add(T value) {
        core_->add(detail::StreamEvent<T>(std::in_place_index<0>, std::move(value)));
    }

    void addError(std::exception_ptr error) {
        core_->add(detail::StreamEvent<T>(std::in_place_index<1>, std::move(error)));
    }

    template <class E>
    requires std::is_base_of_v<std::exception, std::decay_t<E>>
    void addError(E&& error) { addError(std::make_exception_ptr(std::forward<E>(error))); }

    // Sends the end; a second call does nothing.
    void close() { core_->close(); }

    // Finishes once the end has reached the listeners and the producer's
    // clean-up has run (at once for a broadcast stream nobody listens to).
    QCoro::Task<> done() const { return core_->done().wait(); }

    bool isClosed() const { return core_->isClosed(); }
    bool isBroadcast() const { return core_->isBroadcast(); }
    bool hasListener() const { return core_->hasListener(); }

    // Whether added events would wait: true before the first listener and
    // while the listener is paused; always false for a broadcast controller.
    bool isPaused() const { return core_->isPaused(); }

    // Called inside listen() (for a broadcast controller: when the first
    // listener arrives).
    void setOnListen(std::function<void()> callback) { core_->setOnListen(std::move(callback)); }

    // Single-subscription controllers only (StreamStateError otherwise).
    void setOnPause(std::function<void()> callback) { core_->setOnPause(std::move(callback)); }
    void setOnResume(std::function<void()> callback) { core_->setOnResume(std::move(callback)); }

    // Called when the listener leaves (for a broadcast controller: the last
    // one) by cancelling or because the stream ended. It may return a
    // QCoro::Task<>: cancel() then finishes after that task.
    template <class F>
    void setOnCancel(F callback) {
        if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
            core_->setOnCancel(std::function<void()>(std::move(callback)));
        } else {
            core_->setOnCancelTask(std::function<QCoro::Task<>()>(std::move(callback)));
        }
    }

private:
    explicit StreamController(std::shared_ptr<detail::StreamCore<T>> core)
        : core_(std::move(core)) {}

    std::shared_ptr<detail::StreamCore<T>> core_;
};

template <class T, class Open>
Stream<T> relayStream(bool broadcast, Open open, std::function<void()> onCancel = {});

// How a producer made with relayStream adds its events. Copies refer to the
// same stream and keep it alive, so a producer holds one only in what runs
// while it produces: its upstream listener. Events after the end are dropped.
template <class T>
class StreamSink {
public:
    void add(T value) const {
        if (!core_->isClosed()) {
            core_->add(detail::StreamEvent<T>(std::in_place_index<0>, std::move(value)));
        }
    }

    void addError(std::exception_ptr error) const {
        if (!core_->isClosed()) {
            core_->add(detail::StreamEvent<T>(std::in_place_index<1>, std::move(error)));
        }
    }

    void close() const { core_->close(); }

private:
    template <class U, class Open>
    friend Stream<U> relayStream(bool broadcast, Open open, std::function<void()> onCancel);

    explicit StreamSink(std::shared_ptr<detail::StreamCore<T>> core) : core_(std::move(core)) {}

    std::shared_ptr<detail::StreamCore<T>> core_;
};

// A hand-made stream whose events come from an upstream subscription:
// `open(StreamSink<T>)` runs when the stream is listened to (broadcast: by its
// first listener), adds what it likes and returns the upstream subscription,
// whose listener adds the rest through the sink. Pausing and resuming a
// single-subscription stream pass on to the upstream; cancelling runs
// `onCancel`, then cancels the upstream and finishes with it.
//
// The stream sees the upstream subscription weakly: the upstream's listener,
// holding the sink, keeps the stream alive, never the other way round, so a
// listener dropped without a cancel goes away with its upstream's producer.
// (A broadcast stream keeps `open` for its next first listener: when `open`
// holds a broadcast upstream, that upstream must end or be cancelled.)
template <class T, class Open>
Stream<T> relayStream(bool broadcast, Open open, std::function<void()> onCancel) {
    auto core = std::make_shared<detail::StreamCore<T>>(broadcast);
    auto upstream = std::make_shared<WeakSubscription>();
    core->setOnListen(
        [open = std::move(open), upstream, weak = std::weak_ptr<detail::StreamCore<T>>(core)] {
            if (std::shared_ptr<detail::StreamCore<T>> target = weak.lock()) {
                *upstream = WeakSubscription(open(StreamSink<T>(std::move(target))));
            }
        });
    if (!broadcast) {
        core->setOnPause([upstream] { upstream->lock().pause(); });
        core->setOnResume([upstream] { upstream->lock().resume(); });
    }
    core->setOnCancelTask([upstream, onCancel = std::move(onCancel)] {
        if (onCancel) {
            onCancel();
        }
        return upstream->lock().cancel();
    });
    return Stream<T>(core);
}

namespace detail {

// A stream of the values `forward` gives for the events of `source` (an empty
// optional skips the event); errors and the end pass through.
template <class U, class T, class Forward>
Stream<U> forwardStream(Stream<T> source, Forward forward) {
    return relayStream<U>(source.isBroadcast(), [source, forward](StreamSink<U> sink) {
        return source.listen(
            [sink, forward](const T& event) mutable {
                try {
                    if (std::optional<U> value = forward(event)) {
                        sink.add(std::move(*value));
                    }
                } catch (...) {
                    sink.addError(std::current_exception());
                }
            },
            [sink](std::exception_ptr error) { sink.addError(std::move(error)); },
            [sink] { sink.close(); });
    });
}

}  // namespace detail

// `events` as a stream that holds `producer` for as long as it is held and,
// once listened to, for as long as its listener stays. For a producer that
// owns the controller of `events`: the controller's callbacks then see the
// producer weakly, and a stream dropped unlistened frees both.
template <class T, class Producer>
Stream<T> holdingProducer(Stream<T> events, std::shared_ptr<Producer> producer) {
    return detail::forwardStream<T>(
        std::move(events),
        [producer = std::move(producer)](const T& event) { return std::optional<T>(event); });
}

template <class T>
Stream<T> Stream<T>::fromValues(std::vector<T> values) {
    StreamController<T> controller;
    for (T& value : values) {
        controller.add(std::move(value));
    }
    controller.close();
    return controller.stream();
}

template <class T>
Stream<T> Stream<T>::error(std::exception_ptr error) {
    StreamController<T> controller;
    controller.addError(std::move(error));
    controller.close();
    return controller.stream();
}

template <class T>
template <class F>
auto Stream<T>::map(F transform) const -> Stream<std::decay_t<std::invoke_result_t<F&, const T&>>> {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    return detail::forwardStream<U>(
        *this, [transform](const T& event) mutable { return std::optional<U>(transform(event)); });
}

template <class T>
template <class F>
Stream<T> Stream<T>::where(F keep) const {
    return detail::forwardStream<T>(*this, [keep](const T& event) mutable {
        return keep(event) ? std::optional<T>(event) : std::nullopt;
    });
}

template <class T>
QCoro::Task<std::vector<T>> Stream<T>::collect(Stream stream) {
    struct Collected {
        std::vector<T> values;
        SharedCompletion finished;
    };
    auto collected = std::make_shared<Collected>();
    stream.listen([collected](const T& value) { collected->values.push_back(value); },
                  [collected](std::exception_ptr error) { collected->finished.fail(error); },
                  [collected] { collected->finished.complete(); },
                  /*cancelOnError=*/true);
    co_await collected->finished.wait();
    co_return std::move(collected->values);
}

template <class T>
QCoro::Task<T> Stream<T>::takeFirst(Stream stream) {
    struct First {
        std::optional<T> value;
        Subscription subscription;
        SharedCompletion finished;
    };
    auto first = std::make_shared<First>();
    first->subscription = stream.listen(
        [first](const T& value) {
            if (!first->value) {
                first->value = value;
                first->finished.complete();
            }
        },
        [first](std::exception_ptr error) { first->finished.fail(error); },
        [first] {
            first->finished.fail(
                std::make_exception_ptr(StreamStateError("The stream ended without an event")));
        },
        /*cancelOnError=*/true);
    co_await first->finished.wait();
    co_await first->subscription.cancel();
    co_return std::move(*first->value);
}

}  // namespace tandiq

#pragma once

#include <algorithm>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QCoroTask>

#include "core/async/escaped_exception.h"
#include "core/async/event_loop.h"
#include "core/async/shared_completion.h"
#include "core/async/stream_error.h"
#include "core/async/subscription.h"

// The machinery behind Stream, StreamController and Subscription.
//
// Delivery: every event is queued in the listener's subscription and handed
// to the listener later, on the event loop of the thread that added it, in
// order. Nothing is ever delivered inside add() or listen(). A paused
// subscription keeps its queue until it is resumed; a cancelled one drops it.
namespace tandiq::detail {

struct StreamDone {};

template <class T>
using StreamEvent = std::variant<T, std::exception_ptr, StreamDone>;

template <class T>
struct StreamListener {
    std::function<void(const T&)> onData;
    std::function<void(std::exception_ptr)> onError;
    std::function<void()> onDone;
    bool cancelOnError = false;
};

template <class F, class... Args>
void invokeGuarded(const F& callback, Args&&... args) noexcept {
    if (!callback) {
        return;
    }
    try {
        callback(std::forward<Args>(args)...);
    } catch (...) {
        reportEscapedException(std::current_exception());
    }
}

// Completes `target` with the outcome of `source` once that is known.
inline void follow(SharedCompletion source, SharedCompletion target) {
    SharedCompletion::completeWhenDone(source.wait(), std::move(target));
}

template <class T>
class StreamCore;

template <class T>
class SubscriptionState final : public SubscriptionControl,
                                public std::enable_shared_from_this<SubscriptionState<T>> {
public:
    SubscriptionState(std::weak_ptr<StreamCore<T>> core, StreamListener<T> listener)
        : core_(std::move(core)), listener_(std::move(listener)) {}

    void enqueue(StreamEvent<T> event) {
        if (cancelStarted_) {
            return;
        }
        pending_.push_back(std::move(event));
        scheduleFlush();
    }

    // The done event, made in place: moving a variant that holds it through the
    // queue makes GCC 12 at -O3 warn that the other alternatives may be read
    // uninitialised (they are not: only the held one is moved).
    void enqueueDone() {
        if (cancelStarted_) {
            return;
        }
        pending_.emplace_back(std::in_place_index<2>);
        scheduleFlush();
    }

    void pause() override {
        if (cancelStarted_) {
            return;
        }
        if (++pauseCount_ == 1) {
            if (auto core = core_.lock()) {
                core->subscriptionPaused(this);
            }
        }
    }

    void resume() override {
        if (cancelStarted_ || pauseCount_ == 0) {
            return;
        }
        if (--pauseCount_ == 0) {
            if (auto core = core_.lock()) {
                core->subscriptionResumed(this);
            }
            scheduleFlush();
        }
    }

    bool isPaused() const override { return pauseCount_ > 0 && !cancelStarted_; }
    bool isCancelled() const override { return cancelStarted_; }

    QCoro::Task<> cancel() override {
        beginCancel();
        return cancelled_.wait();
    }

private:
    void scheduleFlush() {
        if (flushScheduled_ || pauseCount_ > 0 || pending_.empty() || cancelStarted_) {
            return;
        }
        flushScheduled_ = true;
        // A strong hold: queued events reach the listener even when nobody
        // else keeps the stream or the subscription.
        postToEventLoop([self = this->shared_from_this()] { self->flush(); });
    }

    void flush() {
        flushScheduled_ = false;
        delivering_ = true;
        while (!cancelStarted_ && pauseCount_ == 0 && !pending_.empty()) {
            StreamEvent<T> event = std::move(pending_.front());
            pending_.pop_front();
            deliver(std::move(event));
        }
        delivering_ = false;
        if (cancelStarted_) {
            listener_ = {};
        }
    }

    void deliver(StreamEvent<T> event) {
        if (auto* value = std::get_if<0>(&event)) {
            invokeGuarded(listener_.onData, *value);
        } else if (auto* error = std::get_if<1>(&event)) {
            if (listener_.cancelOnError) {
                finishAfterCleanup([error = *error, onError = std::move(listener_.onError)] {
                    deliverError(onError, error);
                });
            } else {
                deliverError(listener_.onError, *error);
            }
        } else {
            finishAfterCleanup(std::move(listener_.onDone));
        }
    }

    static void deliverError(const std::function<void(std::exception_ptr)>& onError,
                             std::exception_ptr error) {
        if (onError) {
            invokeGuarded(onError, error);
        } else {
            reportEscapedException(error);
        }
    }

    // The stream ended for this listener: tell the producer first, and call
    // `then` once the producer's clean-up has finished.
    void finishAfterCleanup(std::function<void()> then) {
        beginCancel();
        [](SharedCompletion cleanup, std::function<void()> last) -> QCoro::Task<> {
            try {
                co_await cleanup.wait();
            } catch (...) {
                reportEscapedException(std::current_exception());
            }
            invokeGuarded(last);
        }(cancelled_, std::move(then));
    }

    void beginCancel() {
        if (cancelStarted_) {
            return;
        }
        cancelStarted_ = true;
        pending_.clear();
        if (!delivering_) {
            listener_ = {};  // inside a callback, flush() lets go of them afterwards
        }
        std::optional<SharedCompletion> cleanup;
        if (auto core = core_.lock()) {
            cleanup = core->detachSubscription(this);
        }
        if (cleanup) {
            follow(*cleanup, cancelled_);
        } else {
            cancelled_.complete();
        }
    }

    std::weak_ptr<StreamCore<T>> core_;
    StreamListener<T> listener_;
    std::deque<StreamEvent<T>> pending_;
    int pauseCount_ = 0;
    bool flushScheduled_ = false;
    bool delivering_ = false;
    bool cancelStarted_ = false;
    SharedCompletion cancelled_;
};

template <class T>
class StreamCore : public std::enable_shared_from_this<StreamCore<T>> {
public:
    explicit StreamCore(bool broadcast) : broadcast_(broadcast) {}

    bool isBroadcast() const { return broadcast_; }
    bool isClosed() const { return closed_; }

    bool hasListener() const { return broadcast_ ? !listeners_.empty() : single_ != nullptr; }

    bool isPaused() const {
        if (broadcast_) {
            return false;
        }
        if (single_) {
            return single_->isPaused();
        }
        return !listenedOnce_;  // events wait for the first listener
    }

    void setOnListen(std::function<void()> callback) { onListen_ = std::move(callback); }
    void setOnPause(std::function<void()> callback) {
        requireSingleSubscription("onPause");
        onPause_ = std::move(callback);
    }
    void setOnResume(std::function<void()> callback) {
        requireSingleSubscription("onResume");
        onResume_ = std::move(callback);
    }
    void setOnCancel(std::function<void()> callback) {
        onCancelSync_ = std::move(callback);
        onCancelAsync_ = nullptr;
    }
    void setOnCancelTask(std::function<QCoro::Task<>()> callback) {
        onCancelAsync_ = std::move(callback);
        onCancelSync_ = nullptr;
    }

    void add(StreamEvent<T> event) {
        if (closed_) {
            throw StreamStateError("Cannot add an event to a stream controller after close()");
        }
        dispatch(std::move(event));
    }

    void close() {
        if (closed_) {
            return;
        }
        dispatch(StreamDone{});
        closed_ = true;
        if (!hasListener() && (broadcast_ || listenedOnce_)) {
            // Nobody is left to receive the end.
            done_.complete();
            releaseProducerCallbacks();
        }
    }

    SharedCompletion done() const { return done_; }

    Subscription listen(StreamListener<T> listener) {
        auto subscription =
            std::make_shared<SubscriptionState<T>>(this->weak_from_this(), std::move(listener));
        if (!broadcast_) {
            if (listenedOnce_) {
                throw StreamStateError(
                    "Stream has already been listened to: a single-subscription stream takes "
                    "one listener; use a broadcast stream for several");
            }
            listenedOnce_ = true;
            single_ = subscription;
            for (StreamEvent<T>& event : std::exchange(buffer_, {})) {
                subscription->enqueue(std::move(event));
            }
            // It cannot run again; what it holds (often the upstream) must
            // not outlive the listener's interest.
            invokeGuarded(std::exchange(onListen_, nullptr));
        } else if (closed_) {
            subscription->enqueueDone();
        } else {
            listeners_.push_back(subscription);
            if (listeners_.size() == 1) {
                invokeProducer(onListen_);
            }
        }
        return Subscription(subscription);
    }

    void subscriptionPaused(const SubscriptionState<T>* subscription) {
        if (!broadcast_ && single_.get() == subscription) {
            invokeProducer(onPause_);
        }
    }

    void subscriptionResumed(const SubscriptionState<T>* subscription) {
        if (!broadcast_ && single_.get() == subscription) {
            invokeProducer(onResume_);
        }
    }

    // The subscription leaves (cancelled, or the stream ended for it). Returns
    // the producer's clean-up when it has one to wait for.
    std::optional<SharedCompletion> detachSubscription(const SubscriptionState<T>* subscription) {
        std::shared_ptr<SubscriptionState<T>> leaving;
        if (!broadcast_) {
            if (single_.get() != subscription) {
                return std::nullopt;
            }
            leaving = std::exchange(single_, nullptr);
        } else {
            auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                   [&](const auto& each) { return each.get() == subscription; });
            if (it == listeners_.end()) {
                return std::nullopt;
            }
            leaving = std::move(*it);
            listeners_.erase(it);
            if (!listeners_.empty()) {
                return std::nullopt;
            }
        }
        std::optional<SharedCompletion> cleanup = runOnCancel();
        if (!broadcast_ || closed_) {
            releaseProducerCallbacks();  // no listener can come any more
        }
        if (closed_) {
            if (cleanup) {
                follow(*cleanup, done_);
            } else {
                done_.complete();
            }
        }
        return cleanup;
    }

private:
    // On a copy: the callback may end the stream, which lets go of the original.
    static void invokeProducer(const std::function<void()>& callback) {
        const std::function<void()> copy = callback;
        invokeGuarded(copy);
    }

    void requireSingleSubscription(const char* callback) const {
        if (broadcast_) {
            throw StreamStateError(std::string("A broadcast stream controller has no ") + callback +
                                   " callback: its listeners pause on their own");
        }
    }

    void dispatch(StreamEvent<T> event) {
        if (broadcast_) {
            for (const auto& listener : listeners_) {
                listener->enqueue(event);
            }
        } else if (single_) {
            single_->enqueue(std::move(event));
        } else if (!listenedOnce_) {
            buffer_.push_back(std::move(event));
        }
        // else: the listener has cancelled; the event is dropped.
    }

    std::optional<SharedCompletion> runOnCancel() {
        if (onCancelAsync_) {
            // The callback's copy lives as long as its clean-up runs (a
            // coroutine lambda refers to its closure).
            auto callback = std::make_shared<std::function<QCoro::Task<>()>>(onCancelAsync_);
            SharedCompletion cleanup;
            SharedCompletion::completeWhenDone(
                [](std::shared_ptr<std::function<QCoro::Task<>()>> run) -> QCoro::Task<> {
                    co_await (*run)();
                }(callback),
                cleanup);
            return cleanup;
        }
        if (onCancelSync_) {
            const std::function<void()> callback = onCancelSync_;
            try {
                callback();
            } catch (...) {
                SharedCompletion failed;
                failed.fail(std::current_exception());
                return failed;
            }
        }
        return std::nullopt;
    }

    // Producer callbacks often hold the controller; letting go of them once
    // they cannot run again breaks that cycle.
    void releaseProducerCallbacks() {
        onListen_ = nullptr;
        onPause_ = nullptr;
        onResume_ = nullptr;
        onCancelSync_ = nullptr;
        onCancelAsync_ = nullptr;
    }

    const bool broadcast_;
    bool closed_ = false;
    bool listenedOnce_ = false;
    std::shared_ptr<SubscriptionState<T>> single_;
    std::vector<std::shared_ptr<SubscriptionState<T>>> listeners_;
    std::deque<StreamEvent<T>> buffer_;
    std::function<void()> onListen_;
    std::function<void()> onPause_;
    std::function<void()> onResume_;
    std::function<void()> onCancelSync_;
    std::function<QCoro::Task<>()> onCancelAsync_;
    SharedCompletion done_;
};

}  // namespace tandiq::detail

#pragma once

#include <memory>

#include <QCoroTask>

namespace tandiq {

namespace detail {

class SubscriptionControl {
public:
    virtual ~SubscriptionControl() = default;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual bool isPaused() const = 0;
    virtual bool isCancelled() const = 0;
    virtual QCoro::Task<> cancel() = 0;
};

}  // namespace detail

// A listener's hold on a stream. Copies refer to the same subscription;
// dropping every copy does not cancel it (as a started listener keeps
// listening until it cancels or the stream ends).
class Subscription {
public:
    // An empty subscription: pausing does nothing and cancelling completes at once.
    Subscription() = default;
    explicit Subscription(std::shared_ptr<detail::SubscriptionControl> control)
        : control_(std::move(control)) {}

    // Pauses are counted: each pause needs its own resume. While paused,
    // events wait in the subscription; a single-subscription producer is told.
    void pause() {
        if (control_) {
            control_->pause();
        }
    }
    void resume() {
        if (control_) {
            control_->resume();
        }
    }
    bool isPaused() const { return control_ && control_->isPaused(); }

    // True once cancelled or once the stream's end reached the listener.
    bool isCancelled() const { return !control_ || control_->isCancelled(); }

    // Stops delivery at once (events not yet delivered are dropped) and
    // finishes after the producer's clean-up. Every call, the first and any
    // later one, finishes with that same clean-up. Not awaiting it?
    // detach(subscription.cancel()) reports a clean-up that fails.
    QCoro::Task<> cancel() {
        if (control_) {
            return control_->cancel();
        }
        return []() -> QCoro::Task<> { co_return; }();
    }

private:
    friend class WeakSubscription;

    std::shared_ptr<detail::SubscriptionControl> control_;
};

// A hold on a subscription that does not keep it alive: for the side of a
// stream that must be able to cancel an upstream subscription without being
// part of what keeps that subscription listening.
class WeakSubscription {
public:
    WeakSubscription() = default;
    explicit WeakSubscription(const Subscription& subscription) : control_(subscription.control_) {}

    // The subscription while it is alive; an empty one after.
    Subscription lock() const { return Subscription(control_.lock()); }

private:
    std::weak_ptr<detail::SubscriptionControl> control_;
};

}  // namespace tandiq

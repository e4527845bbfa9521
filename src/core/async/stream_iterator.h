#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QCoroTask>

#include "core/async/detach.h"
#include "core/async/shared_completion.h"
#include "core/async/stream.h"

namespace tandiq {

// Reads a stream one event at a time from a coroutine, the way a loop over
// the stream's events would:
//     StreamIterator<Event> events(stream);
//     while (co_await events.moveNext()) { co_await handle(events.current()); }
// The stream is listened to on the first moveNext() and paused while the
// caller works on the current event, so events are handled one after another.
// Destroying the iterator cancels the subscription.
template <class T>
class StreamIterator {
public:
    explicit StreamIterator(Stream<T> stream)
        : state_(std::make_shared<State>(std::move(stream))) {}

    ~StreamIterator() {
        if (state_) {
            detach(state_->subscription.cancel());
        }
    }

    StreamIterator(StreamIterator&&) noexcept = default;
    StreamIterator& operator=(StreamIterator&&) = delete;
    StreamIterator(const StreamIterator&) = delete;
    StreamIterator& operator=(const StreamIterator&) = delete;

    // True with the next event in current(); false at the end. An error
    // event is thrown and ends the iteration. One call at a time.
    QCoro::Task<bool> moveNext() { return next(state_); }

    const T& current() const { return *state_->current; }

    // Stops early; finishes after the producer's clean-up.
    QCoro::Task<> cancel() {
        state_->ended = true;
        return state_->subscription.cancel();
    }

private:
    struct State {
        explicit State(Stream<T> source) : stream(std::move(source)) {}

        Stream<T> stream;
        Subscription subscription;
        std::optional<T> current;
        std::optional<SharedCompletion> step;
        bool listening = false;
        bool ended = false;
    };

    static QCoro::Task<bool> next(std::shared_ptr<State> state) {
        if (state->step && !state->step->isCompleted()) {
            throw StreamStateError("StreamIterator::moveNext() called while a call is pending");
        }
        if (state->ended) {
            co_return false;
        }
        state->current.reset();
        SharedCompletion step;
        state->step = step;
        if (!state->listening) {
            state->listening = true;
            state->subscription = listenFor(state);
        } else {
            state->subscription.resume();
        }
        co_await step.wait();
        co_return state->current.has_value();
    }

    static Subscription listenFor(const std::shared_ptr<State>& state) {
        const std::weak_ptr<State> weak = state;
        return state->stream.listen(
            [weak](const T& value) {
                if (auto s = weak.lock()) {
                    s->current = value;
                    s->subscription.pause();
                    s->step->complete();
                }
            },
            [weak](std::exception_ptr error) {
                if (auto s = weak.lock()) {
                    s->ended = true;
                    s->step->fail(error);
                }
            },
            [weak] {
                if (auto s = weak.lock()) {
                    s->ended = true;
                    s->step->complete();
                }
            },
            /*cancelOnError=*/true);
    }

    std::shared_ptr<State> state_;
};

}  // namespace tandiq

#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include <QCoroTask>

namespace tandiq {

// A one-shot outcome that any number of coroutines may await, before or after
// it happens; every one of them sees the same outcome. Copies share it.
class SharedCompletion {
public:
    SharedCompletion() : state_(std::make_shared<State>()) {}

    bool isCompleted() const { return state_->completed; }

    // The first call decides the outcome; later calls change nothing.
    void complete() { finish(nullptr); }
    void fail(std::exception_ptr error) { finish(std::move(error)); }

    // A task that finishes with the outcome (rethrowing a failure).
    QCoro::Task<> wait() const { return waitOn(state_); }

    // Completes `completion` with the outcome of `task` once it finishes.
    static void completeWhenDone(QCoro::Task<> task, SharedCompletion completion) {
        [](QCoro::Task<> running, SharedCompletion target) -> QCoro::Task<> {
            try {
                co_await std::move(running);
            } catch (...) {
                target.fail(std::current_exception());
                co_return;
            }
            target.complete();
        }(std::move(task), std::move(completion));
    }

private:
    struct State {
        bool completed = false;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

    struct Awaiter {
        std::shared_ptr<State> state;

        bool await_ready() const noexcept { return state->completed; }
        void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
        void await_resume() const {
            if (state->error) {
                std::rethrow_exception(state->error);
            }
        }
    };

    static QCoro::Task<> waitOn(std::shared_ptr<State> state) {
        // A named awaiter: g++ 12 destroys a braced temporary awaiter twice.
        Awaiter awaiter{std::move(state)};
        co_await awaiter;
    }

    void finish(std::exception_ptr error) {
        const std::shared_ptr<State> state = state_;  // waiters may drop the last other copy
        if (state->completed) {
            return;
        }
        state->completed = true;
        state->error = std::move(error);
        for (const std::coroutine_handle<> waiter : std::exchange(state->waiters, {})) {
            waiter.resume();
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace tandiq

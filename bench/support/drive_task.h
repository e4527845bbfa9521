#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace tandiq::bench {

// Runs a task to its end on a nested event loop (the replies of the database
// worker arrive through it) and gives its value or rethrows its error.
template <class T>
T drive(QCoro::Task<T> task) {
    struct State {
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
        std::exception_ptr error;
        QEventLoop loop;
    };
    auto state = std::make_shared<State>();
    [](QCoro::Task<T> running, std::shared_ptr<State> target) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(running);
                target->value.emplace(true);
            } else {
                target->value.emplace(co_await std::move(running));
            }
        } catch (...) {
            target->error = std::current_exception();
        }
        target->loop.quit();
    }(std::move(task), state);
    if (!state->value && !state->error) {
        state->loop.exec();
    }
    if (state->error) {
        std::rethrow_exception(state->error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*state->value);
    }
}

}  // namespace tandiq::bench
